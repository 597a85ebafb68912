// The home command line's road: parse, evaluate, print.

#include "language/eval_home.h"

#include "language/eval.h"
#include "language/parse.h"
#include "language/to_text.h"

// Turns one entry into its result text; the parsed object stays held throughout because a plain
// value evaluates to itself, making both pointers equal.
char16_t* EvalHomeEntry(const char16_t* text) {
    TQVObj* parsed = ParseText(text, nullptr, false, nullptr, nullptr);
    ObjAddRef(parsed);
    TQVObj* value = EvalObject(parsed);
    ObjAddRef(value);
    char16_t* line = ObjToText(value);
    ObjRelease(value);
    ObjRelease(parsed);
    return line;
}
