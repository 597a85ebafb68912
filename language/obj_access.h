// Reading objects: numbers as decimals and integers, the strings of user functions,
// equations, containment and the common size of list arguments.
#pragma once

#include <cstdint>

#include "language/obj.h"

// The value as a decimal: a real, an integer, or a complex number whose imaginary part is +0.
// `out` may be null to only test.
bool ObjGetReal(const TQVObj* obj, TDecimal* out);
// The value as a complex number: reals and integers get the imaginary part +0.
bool ObjGetComplex(const TQVObj* obj, TDecComplex* out);
// An integer's value, or a real truncated to int64 (integral reals only unless anyReal);
// false for other kinds and when the conversion saturates at 2^63 - 1.
bool ObjGetInt64(const TQVObj* obj, int64_t* out, bool anyReal);
// The same, accepted only when the magnitude is below 2^31 - 1.
bool ObjGetInt32(const TQVObj* obj, int32_t* out, bool anyReal);

// The string of a user function after its first i + 1 strings: the name of parameter i + 1.
const char16_t* ObjSkipStrings(const TQVObj* ufn, int i);
// A user function's extra text (flag 0x04), else null.
const char16_t* ObjExtraText(const TQVObj* ufn);
// True with both sides when obj is a call of the `=` row.
bool ObjSplitEquation(const TQVObj* obj, TQVObj** left, TQVObj** right);
// Whether part is obj or occurs in it through items, arguments, unit values and
// user-function bodies (call auxiliaries are not searched). Walks with a stack of its own,
// so a tree of any depth is searched.
bool ObjContains(const TQVObj* obj, const TQVObj* part);

// The child slots every tree walk follows: list and program items, call arguments, a
// unit's value, a user function's body. A call's auxiliary object and a store call's value
// are not among them (each walk decides about those); other kinds have none.
struct TObjChildSlots {
    TQVObj* const* m_first = nullptr;
    int m_count = 0;
};
TObjChildSlots ObjChildSlots(const TQVObj* obj);
// Whether no path from obj down to a leaf holds more than `levels` objects (obj itself
// counts as one; children as the stored form nests them: items, arguments, a call's
// auxiliary object, a unit's value, a user function's body). A missing object has none.
bool ObjDepthWithin(const TQVObj* obj, int levels);
// -1 when no argument is a list, the common item count when all lists agree, -2 otherwise.
int ObjCommonListSize(int n, TQVObj* const* args);
