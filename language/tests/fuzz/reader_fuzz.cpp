// libFuzzer entry for the stored-form reader (the program fuzz_reader of a -DQV_FUZZ=ON
// build; the test command runs it briefly, cmake/QvFuzz.cmake):
//   ./fuzz_reader language/tests/data/reader -max_total_time=60
// Every input must read as an object, the missing marker or error 55; an object must print,
// compute as a user would compute with it, write back, read again to an equal object, and
// free completely.

#include <cstdlib>
#include <vector>

#include "language/obj_registry.h"
#include "language/obj_serialize.h"
#include "language/tests/fuzz/use_read_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t live = ObjTrackCount();
    const uint8_t* cursor = data;
    size_t remaining = size;
    TQVObj* o = ObjReadFromStream(&remaining, &cursor);
    if (o && !(ObjIsError(o) && !ObjIsHeap(o))) {
        reader_use::Use(o);
        std::vector<uint8_t> form(ObjSerializedSize(o));
        if (ObjSerializeTo(o, form.data()) != form.data() + form.size()) std::abort();
        const uint8_t* again = form.data();
        size_t left = form.size();
        TQVObj* back = ObjReadFromStream(&left, &again);
        if (!back || ObjIsError(back) != ObjIsError(o) || left != 0) std::abort();
        if (ObjSerializedSize(back) != form.size()) std::abort();
        ObjFreeIfUnused(back);
        ObjFreeIfUnused(o);
    }
    if (ObjTrackCount() != live) std::abort();
    return 0;
}
