// Best rational approximation by continued fractions, and the fraction form of
// the formatters (a+b/c, improper b/c, optionally in parentheses).
#include <cstdint>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "decimal/dec_text_internal.h"

namespace {

// Euclid on 15-digit values ends long before this; the cap only guards the loop.
constexpr int k_maxFractionTerms = 200;
// The bisection over a partial quotient halves its interval each round; values
// of up to 1E500 need fewer than 1700 rounds.
constexpr int k_maxBisectionRounds = 2000;
constexpr int32_t k_toleranceExpMin = -499;
// log10(2), the base of the tolerance of a negative limit.
constexpr TDecimal k_log10Two = DecMakeConst(1, -1, 0x0301029995664000ULL);

const TDecimal& Const(TDecConstIndex index) { return DecConstTable[index]; }

TDecimal Tolerance(const TDecimal& x, const TDecimal& limit) {
    TDecimal tol;
    if (!DecLess(limit, Const(k_decConstOne))) {
        // One unit of the n-th significant digit of x.
        const int64_t exp = int64_t{x.m_exp} - DecToInt32(limit) + 1;
        DecSetValue(tol, k_decKindPositive,
                    exp < k_toleranceExpMin ? k_toleranceExpMin : static_cast<int32_t>(exp),
                    k_decMantOne);
        return tol;
    }
    if (!DecLess(limit, Const(k_decConstZero))) {
        tol = limit;
    } else {
        DecSub(k_log10Two, limit, tol);
    }
    if (tol.m_exp < k_toleranceExpMin) tol.m_exp = k_toleranceExpMin;
    return tol;
}

// |ax - h/k| < tol, with the quotient rounded.
bool Within(const TDecimal& ax, const TDecimal& h, const TDecimal& k, const TDecimal& tol) {
    TDecimal q;
    DecDiv(h, k, q);
    TDecimal err;
    DecSub(ax, q, err);
    return DecMagnitudeLess(err, tol);
}

// c = a * b + d, each step rounded.
TDecimal MulAdd(const TDecimal& a, const TDecimal& b, const TDecimal& d) {
    TDecimal r;
    DecMul(a, b, r);
    DecAdd(r, d, r);
    return r;
}

// c = a - m * b, each step rounded.
TDecimal MulSub(const TDecimal& a, const TDecimal& m, const TDecimal& b) {
    TDecimal r;
    DecMul(m, b, r);
    DecSub(a, r, r);
    return r;
}

struct TConvergent {
    TDecimal h, k;  // the last convergent h/k
    TDecimal hPrev, kPrev;
    TDecimal a;  // its partial quotient
};

// Develops the continued fraction of ax until a convergent lies within tol or
// the expansion is exact.
TConvergent Develop(const TDecimal& ax, const TDecimal& tol) {
    TConvergent c{Const(k_decConstOne), Const(k_decConstZero), Const(k_decConstZero),
                  Const(k_decConstOne), Const(k_decConstZero)};
    TDecimal p = ax;
    TDecimal q = Const(k_decConstOne);
    for (int i = 0; i < k_maxFractionTerms; ++i) {
        TDecimal r;
        DecIntDivRem(p, q, c.a, r);
        const TDecimal h = MulAdd(c.a, c.h, c.hPrev);
        const TDecimal k = MulAdd(c.a, c.k, c.kPrev);
        c.hPrev = c.h;
        c.kPrev = c.k;
        c.h = h;
        c.k = k;
        if (DecIsZero(r) || Within(ax, h, k, tol)) break;
        p = q;
        q = r;
    }
    return c;
}

// The simplest semiconvergent (h - m h')/(k - m k') still within tol: the
// largest such m in [0, a), found by bisection.
void Simplify(const TDecimal& ax, const TDecimal& tol, TConvergent& c) {
    if (!DecLess(Const(k_decConstOne), c.a)) return;
    TDecimal low = Const(k_decConstZero);
    TDecimal high = c.a;
    for (int round = 0; round < k_maxBisectionRounds; ++round) {
        TDecimal gap;
        DecSub(high, low, gap);
        if (!DecLess(Const(k_decConstOne), gap)) break;
        TDecimal mid;
        DecAdd(low, high, mid);
        DecMul(mid, Const(k_decConstHalf), mid);
        DecIntPart(mid, mid);
        // Beyond twelve digits the midpoint may round onto an end: stop there.
        if (DecEqual(mid, low) || DecEqual(mid, high)) break;
        if (Within(ax, MulSub(c.h, mid, c.hPrev), MulSub(c.k, mid, c.kPrev), tol)) {
            low = mid;
        } else {
            high = mid;
        }
    }
    c.h = MulSub(c.h, low, c.hPrev);
    c.k = MulSub(c.k, low, c.kPrev);
}

void Store(TDecimal& out, const TDecimal& value, bool negate) {
    TDecimal v = value;
    DecNormalize(0, v);
    if (negate) DecNegateInPlace(v);
    DecCopyValue(out, v);
}

}  // namespace

TDecStatus DecToFraction(const TDecimal& x, const TDecimal& limit, TDecimal* intPart,
                         TDecimal& numerator, TDecimal& denominator) {
    if (x.m_kind == k_decKindNaN || !DecIsFinite(limit)) {
        if (intPart != nullptr) DecSetNaN(*intPart);
        DecSetNaN(numerator);
        DecSetNaN(denominator);
        return 0;
    }
    const bool negative = x.m_kind < 0;
    if (!DecIsFinite(x)) {
        if (intPart != nullptr) {
            DecCopyValue(*intPart, x);
            DecCopyValue(numerator, x);
            DecCopyValue(denominator, Const(k_decConstOne));
        } else {
            DecCopyValue(numerator, Const(negative ? k_decConstMinusOne : k_decConstOne));
            DecCopyValue(denominator, Const(k_decConstZero));
        }
        return 0;
    }
    if (DecIsInteger(x)) {
        DecCopyValue(numerator, x);
        DecCopyValue(denominator, Const(k_decConstOne));
        return 0;
    }
    TDecimal ax;
    DecAbs(x, ax);
    const TDecimal tol = Tolerance(x, limit);
    TConvergent c = Develop(ax, tol);
    Simplify(ax, tol, c);
    if (intPart != nullptr) {
        TDecimal whole, rest;
        DecIntDivRem(c.h, c.k, whole, rest);
        Store(*intPart, whole, negative);
        Store(numerator, rest, negative);
    } else {
        Store(numerator, c.h, negative);
    }
    Store(denominator, c.k, false);
    return 0;
}

bool DecFormatFractionInto(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                           uint32_t flags) {
    const uint32_t partFlags = flags & ~(k_decFmtFraction | k_decFmtModeMask);
    const bool improper = (flags & k_decFmtImproper) != 0;
    TDecimal limit;
    DecFromUInt32((layout >> 16) & 0xFF, limit);
    TDecimal whole, numerator, denominator;
    DecToFraction(x, limit, improper ? nullptr : &whole, numerator, denominator);
    // An approximation that is a whole number is written as one, not as "20/1".
    if (DecEqual(denominator, Const(k_decConstOne)))
        return DecFormatInto(improper ? numerator : whole, w, chars, layout, partFlags);
    const bool parentheses = (flags & k_decFmtParentheses) != 0;
    if (parentheses) w.Put(U'(');
    if (!improper && !DecIsZero(whole)) {
        if (!DecFormatInto(whole, w, chars, layout, partFlags)) return false;
        if (numerator.m_kind > 0) w.Put(U'+');
    }
    if (!DecFormatInto(numerator, w, chars, layout, partFlags)) return false;
    w.Put(U'/');
    if (!DecFormatInto(denominator, w, chars, layout, partFlags)) return false;
    if (parentheses) w.Put(U')');
    return w.Ok();
}
