// libFuzzer entry for the list variable file's form (L0-L9): the bytes are one list of finite
// values or nothing, and a list read frees completely.

#include <cstdint>
#include <cstdlib>

#include "language/obj.h"
#include "language/obj_registry.h"
#include "system/sys_vars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t live = ObjTrackCount();
    if (TQVObj* list = SysListFromFileBytes(data, size)) ObjFreeIfUnused(list);
    if (ObjTrackCount() != live) std::abort();
    return 0;
}
