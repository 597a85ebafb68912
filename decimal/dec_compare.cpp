// Comparisons, predicates, selections and sign operations. A NaN compares false both ways.
#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/dec_intparts.h"

using namespace dec_internal;

namespace {

// -Inf < negative < positive < +Inf; kind 3 ranks with the positives.
int KindRank(int8_t kind) {
    // The default branch also takes NaN, which has no place in the order, so callers must screen
    // NaN out before ranking, as DecLess and DecLessEq do.
    switch (kind) {
        case k_decKindNegInf: return 0;
        case k_decKindNegative: return 1;
        case k_decKindPosInf: return 3;
        default: return 2;
    }
}

bool IsPositiveZero(const TDecimal& x) { return x.m_kind == k_decKindPositive && x.m_mant == 0; }

// Letting the exponent decide first is right only for nonzero values whose leading digit is
// nonzero: 10 (exponent 1) then exceeds 9.5 (exponent 0) whatever the mantissas hold.
bool MagnitudeLessCore(const TDecimal& a, const TDecimal& b) {
    return a.m_exp != b.m_exp ? a.m_exp < b.m_exp : a.m_mant < b.m_mant;
}

}  // namespace

bool DecMagnitudeLess(const TDecimal& a, const TDecimal& b) {
    // Zeros are settled by mantissa first, because the exponent of a zero says nothing about its
    // size.
    if (b.m_mant == 0) return false;
    if (a.m_mant == 0) return true;
    return MagnitudeLessCore(a, b);
}

bool DecMagnitudeLessEq(const TDecimal& a, const TDecimal& b) {
    if (b.m_mant == 0) return a.m_mant == 0;
    if (a.m_mant == 0) return true;
    return a.m_exp != b.m_exp ? a.m_exp < b.m_exp : a.m_mant <= b.m_mant;
}

bool DecMagnitudeGreaterEq(const TDecimal& a, const TDecimal& b) { return DecMagnitudeLessEq(b, a); }

bool DecMagnitudeDiffers(const TDecimal& a, const TDecimal& b) {
    return a.m_exp != b.m_exp || a.m_mant != b.m_mant;
}

bool DecLess(const TDecimal& a, const TDecimal& b) {
    if (a.m_kind == k_decKindNaN || b.m_kind == k_decKindNaN) return false;
    const int ra = KindRank(a.m_kind);
    const int rb = KindRank(b.m_kind);
    if (ra != rb) return ra < rb;
    // Of two negatives the one with the larger magnitude is smaller, so the arguments swap: -5 <
    // -3 becomes the test 3 < 5.
    if (ra == 1) return DecMagnitudeLess(b, a);
    if (ra == 2) return DecMagnitudeLess(a, b);
    return false;  // equal infinities
}

bool DecLessEq(const TDecimal& a, const TDecimal& b) {
    if (a.m_kind == k_decKindNaN || b.m_kind == k_decKindNaN) return false;
    const int ra = KindRank(a.m_kind);
    const int rb = KindRank(b.m_kind);
    if (ra != rb) return ra < rb;
    if (ra == 1) return DecMagnitudeLessEq(b, a);
    if (ra == 2) return DecMagnitudeLessEq(a, b);
    return true;
}

bool DecGreater(const TDecimal& a, const TDecimal& b) { return DecLess(b, a); }

bool DecEqual(const TDecimal& a, const TDecimal& b) {
    return a.m_kind != k_decKindNaN && a.m_kind == b.m_kind && a.m_exp == b.m_exp &&
           a.m_mant == b.m_mant;
}

// Not the negation of DecEqual: with a NaN on either side both return false.
bool DecNotEqual(const TDecimal& a, const TDecimal& b) {
    return a.m_kind != k_decKindNaN && b.m_kind != k_decKindNaN &&
           (a.m_kind != b.m_kind || a.m_exp != b.m_exp || a.m_mant != b.m_mant);
}

bool DecSameSign(const TDecimal& a, const TDecimal& b) {
    return a.m_kind != k_decKindNaN && b.m_kind != k_decKindNaN &&
           IsNegativeKind(a.m_kind) == IsNegativeKind(b.m_kind);
}

// A single NaN loses to the other operand: in a it makes DecLess false and b is taken, in b it
// selects a directly. Ties give b.
void DecMin(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    DecCopyValue(out, b.m_kind != k_decKindNaN && !DecLess(a, b) ? b : a);
}

void DecMax(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    DecCopyValue(out, b.m_kind != k_decKindNaN && !DecLess(b, a) ? b : a);
}

bool DecIsInteger(const TDecimal& x) {
    if (x.m_kind == k_decKindNaN) return false;
    // Infinities count as integers here, so callers that need a finite value must exclude them.
    // Above exponent 14 the stored digits all lie left of the decimal point.
    if (!IsFiniteKind(x.m_kind) || x.m_exp > 14) return true;
    if (x.m_mant == 0) return true;
    // Besides rejecting fractions, this keeps the shift below within 0 to 56 bits.
    if (x.m_exp < 0) return false;
    // Digits take four bits each, with the leading one at bit 56. For 12.5 the exponent is 1, so
    // the mask covers the low 52 bits, finds the 5 and the answer is false.
    return (x.m_mant & ((1ULL << (4 * (14 - x.m_exp))) - 1)) == 0;
}

int DecIntParitySign(const TDecimal& x) {
    if (!IsFiniteKind(x.m_kind)) return 0;
    if (x.m_exp < 0 || x.m_exp > 14) return 1;
    // Shifts the units digit to the bottom, where its low bit gives the parity: 13 yields -1 and
    // 12 yields 1.
    return ((x.m_mant >> (4 * (14 - x.m_exp))) & 1) ? -1 : 1;
}

// Tests just the upper half of the mantissa, where a normalised value has its leading digit;
// IsPositiveZero tests all of it.
bool DecIsZero(const TDecimal& x) { return x.m_kind == k_decKindPositive && (x.m_mant >> 32) == 0; }
bool DecIsFinite(const TDecimal& x) { return IsFiniteKind(x.m_kind); }
bool DecKindIsPositive(const TDecimal& x) { return x.m_kind > 0; }
bool DecIsNaNExp1(const TDecimal& x) { return x.m_kind == k_decKindNaN && x.m_exp == 1; }
bool DecIsPositive(const TDecimal& x) { return DecLess(DecConstTable[k_decConstZero], x); }
bool DecGreaterThanOne(const TDecimal& x) { return DecLess(DecConstTable[k_decConstOne], x); }

bool DecIsNonNegInteger(const TDecimal& x) {
    return DecIsInteger(x) && x.m_kind > 0 && x.m_kind != k_decKindPosInf;
}

bool DecIsPositiveInteger(const TDecimal& x) {
    return DecIsInteger(x) && DecIsPositive(x) && x.m_kind != k_decKindPosInf;
}

bool DecIsIntegerAboveOne(const TDecimal& x) {
    return DecIsInteger(x) && DecGreaterThanOne(x) && x.m_kind != k_decKindPosInf;
}

void DecNegateKindInPlace(TDecimal& x) {
    // Zero keeps its positive kind, so negation creates no negative zero. The sign flip relies on
    // opposite kinds having opposite codes.
    if (!IsPositiveZero(x)) x.m_kind = static_cast<int8_t>(-x.m_kind);
}

void DecNegateInPlace(TDecimal& x) {
    // The alternative positive kind is folded first, since IsPositiveZero and the sign flip work
    // on the plain kind.
    if (x.m_kind == k_decKindPositiveAlt) x.m_kind = k_decKindPositive;
    DecNegateKindInPlace(x);
}

void DecNegate(const TDecimal& x, TDecimal& out) {
    DecCopyValue(out, x);
    DecNegateInPlace(out);
}

int8_t DecAbsInPlace(TDecimal& x) {
    if (x.m_kind == k_decKindPositiveAlt) x.m_kind = k_decKindPositive;
    if (x.m_kind < 0) x.m_kind = static_cast<int8_t>(-x.m_kind);
    return x.m_kind;
}

void DecAbs(const TDecimal& x, TDecimal& out) {
    DecCopyValue(out, x);
    DecAbsInPlace(out);
}
