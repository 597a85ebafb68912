// The static objects: the 66 error objects and the shared reals of the decimal constants.
// Static objects have flag 0x01 clear: they are never counted, never freed and never written.

#include "decimal/dec_core.h"
#include "language/obj_new.h"

namespace {

struct TStaticErrors {
    TQVObj m_objects[k_objErrorCount];
    constexpr TStaticErrors() : m_objects() {
        for (int code = 0; code < k_objErrorCount; ++code) {
            m_objects[code] = TQVObj{k_objError, 0, 1, static_cast<uint8_t>(code)};
        }
    }
};
const TStaticErrors s_errors;

TQVObj* StaticReal(int index) { return ObjFromDecimal(&DecConstTable[index]); }

// The table index of each value -10..11.
constexpr int k_smallIntIndex[22] = {
    k_decConstMinusTen,   k_decConstMinusNine, k_decConstMinusEight, k_decConstMinusSeven,
    k_decConstMinusSix,   k_decConstMinusFive, k_decConstMinusFour,  k_decConstMinusThree,
    k_decConstMinusTwo,   k_decConstMinusOne,  k_decConstZero,       k_decConstOne,
    k_decConstTwo,        k_decConstThree,     k_decConstFour,       k_decConstFive,
    k_decConstSix,        k_decConstSeven,     k_decConstEight,      k_decConstNine,
    k_decConstTen,        k_decConstEleven,
};

}  // namespace

TQVObj* ObjErrorObject(int code) {
    if (code == k_errProgramInterrupted) {
        TQVObj* o = ObjAlloc(4);
        if (!o) return ObjErrorObject(k_errInsufficientMemory);
        *o = TQVObj{k_objError, k_objFlagHeap, 0, k_errProgramInterrupted};
        return o;
    }
    // A code outside the numbering cannot be shown; it stands for a malformed request.
    if (code < 0 || code >= k_objErrorCount) code = k_errInvalidInput;
    return const_cast<TQVObj*>(&s_errors.m_objects[code]);
}

TQVObj* ObjStaticInterrupted() {
    return const_cast<TQVObj*>(&s_errors.m_objects[k_errProgramInterrupted]);
}

TQVObj* ObjStaticZero() { return StaticReal(k_decConstZero); }
TQVObj* ObjStaticOne() { return StaticReal(k_decConstOne); }
TQVObj* ObjStaticMinusOne() { return StaticReal(k_decConstMinusOne); }
TQVObj* ObjStaticHalf() { return StaticReal(k_decConstHalf); }
TQVObj* ObjStaticTwo() { return StaticReal(k_decConstTwo); }

TQVObj* ObjIntObject(int64_t n) {
    if (n >= -10 && n <= 11) return StaticReal(k_smallIntIndex[n + 10]);
    return ObjNewInt64(n);
}
