// libFuzzer entry for the matrix variable file's form (M0-M9): the bytes are one valid matrix
// or nothing, and a matrix read frees completely.

#include <cstdint>
#include <cstdlib>

#include "language/obj.h"
#include "language/obj_registry.h"
#include "system/sys_vars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t live = ObjTrackCount();
    if (TQVObj* m = SysMatrixFromFileBytes(data, size)) ObjFreeIfUnused(m);
    if (ObjTrackCount() != live) std::abort();
    return 0;
}
