// Constructors of calculator objects, the static constants and the static error objects.
// Every constructor returns a heap-owned object with count 0 (owned by nobody until its
// first holder references it), a static object, or an error object.
#pragma once

#include <cstdint>

#include "language/obj.h"

// ---- Static objects ---------------------------------------------------------------------

// The static error object of a code 0-64; code 65 ("Program Interrupted") is a fresh heap
// object because BREAK and CONTINUE set further bits in its flags byte.
TQVObj* ObjErrorObject(int code);
// The static code-65 object, for the paths that return it directly (break key, KILL).
TQVObj* ObjStaticInterrupted();
// Shared static reals of the decimal constant table.
TQVObj* ObjStaticZero();
TQVObj* ObjStaticOne();
TQVObj* ObjStaticMinusOne();
TQVObj* ObjStaticHalf();
TQVObj* ObjStaticTwo();
// For n in -10..11 the static real of that value, otherwise ObjNewInt64(n). Callers that
// need a count must accept both kinds (ObjGetInt64 reads either).
TQVObj* ObjIntObject(int64_t n);

// ---- Numbers ----------------------------------------------------------------------------

TQVObj* ObjNewReal(const TDecimal& dec, uint8_t flags);
// Writes the value into a heap real (its count kept) exactly as ObjNewReal fills a new one.
void ObjWriteReal(TQVObj* o, const TDecimal& dec, uint8_t flags);
TQVObj* ObjNewRealNormalized(const TDecimal& dec);
// The real when status is 0 or 1, else the error object of that status.
TQVObj* ObjFromDecResult(TDecStatus status, const TDecimal& dec);
TQVObj* ObjNewRealFromPacked(uint32_t low, uint32_t high);
TQVObj* ObjNewRealFromInt(int32_t n);
// An integer object; the value is kept modulo 2^40 (sign-extended from bit 39).
TQVObj* ObjNewInt64(int64_t value);
TQVObj* ObjNewComplex(const TDecComplex& pair, uint8_t flags);
TQVObj* ObjNewComplexFromPacked(const TPackedDecimal& re, const TPackedDecimal& im);

// ---- Texts ------------------------------------------------------------------------------

// A string of n characters (0..65535) to be filled in by the caller; terminated.
TQVObj* ObjNewString(int n);
// A string copied from text; n = -1 measures up to the terminating zero. With `unquote`
// each pair of double quotes becomes one (and counts as one when measuring).
TQVObj* ObjNewStringFromText(const char16_t* text, int n, bool unquote);
TQVObj* ObjNewStringConcat(const TQVObj* a, const TQVObj* b);
// An identifier of n characters, split at the first '.' into prefix and name.
TQVObj* ObjNewIdentifier(const char16_t* text, int n);

// ---- Containers -------------------------------------------------------------------------

// n items of static zero; n >= 1000 gives error 38, n < 0 an empty list.
TQVObj* ObjNewList(int n);
// A list of the given items (references taken); n > 999 gives error 38.
TQVObj* ObjNewListFrom(TQVObj* const* items, int n);
TQVObj* ObjNewVector(int n);
// A matrix block from NumNewMatrix as a finished object; an empty block becomes 1 x 1 of the
// same dimension kind; null gives error 38.
TQVObj* ObjFinishMatrix(TQVObj* m);

// ---- Calls ------------------------------------------------------------------------------

// A call of `record` with n arguments (references taken); error 45 when a record is given and
// n is outside its minimum and maximum. A negative n means ~n arguments plus the value slot
// of a store call (flags 0x03); fill it with ObjSetStoreValue.
TQVObj* ObjNewCall(const TCmdRecord* record, TQVObj* const* args, int n);
TQVObj* ObjNewCall2(const TCmdRecord* record, TQVObj* a, TQVObj* b);
// A two-argument call of the built-in command of that name; null when no row has it.
TQVObj* ObjNewCall2ByName(const char16_t* name, TQVObj* a, TQVObj* b);
// A call by name: `name` (an identifier) in the auxiliary slot, no record.
TQVObj* ObjNewNamedCall(TQVObj* name, TQVObj* const* args, int n);
// Sets the value a store call stores. The call holds a reference to it, so that the value
// cannot disappear while the call exists.
void ObjSetStoreValue(TQVObj* call, TQVObj* value);

// ---- Units and user functions -----------------------------------------------------------

// A unit: `value` times the factor triples {prefix, unit index, power}; triples with power 0
// are dropped; no factor left gives the value itself; a unit value gives error 24 (the value
// is released). n is the length of the optional name.
TQVObj* ObjNewUnit(const char16_t* name, int n, const uint8_t* factors, int bytes, TQVObj* value);
// A user function from n + 1 plain identifiers (its name, then n parameters), an optional
// extra text and a body. Error 22 when an identifier has a prefix; the identifiers are
// released and the body held.
TQVObj* ObjNewUserFunction(TQVObj* const* ids, int n, const char16_t* extra, TQVObj* body);
