// libFuzzer entry for the parser (the program fuzz_parse of a -DQV_FUZZ=ON build; the test
// command runs it briefly, cmake/QvFuzz.cmake):
//   ./fuzz_parse -max_total_time=60
// Every input (UTF-16 units) must parse to an object or an error, never crash; an object must
// print, evaluate and free completely. The suite runs the same check briefly on generated text
// (language/tests/parse_fuzz_test.cpp).

#include <cstdlib>
#include <vector>

#include "language/eval_home.h"
#include "language/obj_registry.h"
#include "language/to_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t live = ObjTrackCount();
    std::vector<char16_t> text(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2) {
        char16_t c = char16_t(data[i] | data[i + 1] << 8);
        text[i / 2] = c ? c : u' ';
    }
    char16_t* line = EvalHomeEntry(text.data());
    if (!line) std::abort();
    ObjFreeText(line);
    if (ObjTrackCount() != live) std::abort();
    return 0;
}
