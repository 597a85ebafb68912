// Hyperbolic functions and their inverses, from e^x - 1 and ln(1 + x) so that small arguments
// keep their digits.
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"

namespace {

const TDecimal& One() { return DecConstTable[k_decConstOne]; }

}  // namespace

// Either output pointer may be null. x is not read again once ax is copied, so for a finite x an
// output may be x itself.
TDecStatus DecSinhCosh(const TDecimal& x, TDecimal* sinhOut, TDecimal* coshOut) {
    if (x.m_kind == k_decKindNaN || x.m_kind == k_decKindPosInf) {
        if (sinhOut != nullptr) DecCopyValue(*sinhOut, x);
        if (coshOut != nullptr) DecCopyValue(*coshOut, x);
        return 0;
    }
    if (x.m_kind == k_decKindNegInf) {
        if (sinhOut != nullptr) DecCopyValue(*sinhOut, x);
        if (coshOut != nullptr) DecSetInf(*coshOut, false);
        return 0;
    }
    const bool negative = x.m_kind < 0;
    TDecimal ax = x;
    DecAbsInPlace(ax);
    TDecimal big;
    TDecimal m;
    DecExpKernel(ax, &big, &m);
    // e = e^-|x|; 2 sinh|x| = (e^|x| - 1)(e + 1); cosh = e + sinh|x|.
    TDecimal e;
    DecDivFinite(One(), big, e);
    TDecimal s;
    DecAddTruncFinite(e, One(), s, 0);
    // No close numbers are subtracted, so a small |x| keeps its digits. For |x| = ln 2: big = 2, m
    // = 1, e = 0.5, and s = 1 * 1.5 / 2 = 0.75.
    DecMulFinite(m, s, s);
    DecHalveRaw(s, s);
    // This has to come before the sign goes onto s, because cosh is even and needs sinh|x|: 0.5 +
    // 0.75 = 1.25 for |x| = ln 2.
    if (coshOut != nullptr) DecAddTruncFinite(e, s, *coshOut, 0);
    if (sinhOut != nullptr) {
        if (negative && s.m_mant != 0) s.m_kind = k_decKindNegative;
        DecCopyValue(*sinhOut, s);
    }
    return ax.m_mant == 0 ? 0 : 1;
}

TDecStatus DecTanh(const TDecimal& x, TDecimal& out) {
    if (x.m_kind == k_decKindNaN) {
        DecSetNaN(out);
        return 0;
    }
    if (!DecIsFinite(x)) {
        DecCopyValue(out, x.m_kind > 0 ? One() : DecConstTable[k_decConstMinusOne]);
        return 0;
    }
    TDecimal s;
    TDecimal c;
    const TDecStatus status = DecSinhCosh(x, &s, &c);
    // cosh is at least 1, so a finite x never divides by zero; at ln 2 this is 0.75 / 1.25 = 0.6.
    DecDivFinite(s, c, out);
    return status;
}

TDecStatus DecAsinh(const TDecimal& x, TDecimal& out) {
    if (!DecIsFinite(x)) {
        DecCopyValue(out, x);
        return 0;
    }
    // ln(1 + (|x| + x^2 / (1 + sqrt(x^2 + 1)))).
    const bool negative = x.m_kind < 0;
    TDecimal ax = x;
    DecAbsInPlace(ax);
    TDecimal sq;
    DecMulFinite(ax, ax, sq);
    TDecimal r;
    DecAddTruncFinite(sq, One(), r, 0);
    DecSqrtRaw(r, r);
    DecAddTruncFinite(r, One(), r, 0);
    // The quotient equals sqrt(x^2 + 1) - 1 without the cancellation. For |x| = 0.75: 0.5625 /
    // 2.25 = 0.25, plus 0.75 gives 1, and the result is ln 2.
    DecDivFinite(sq, r, r);
    DecAddTruncFinite(ax, r, r, 0);
    const TDecStatus status = DecLnp1Raw(r, r);
    if (negative && r.m_mant != 0) r.m_kind = k_decKindNegative;
    DecCopyValue(out, r);
    return status;
}

TDecStatus DecAcosh(const TDecimal& x, TDecimal& out) {
    if (x.m_kind == k_decKindNaN || x.m_kind == k_decKindPosInf) {
        DecCopyValue(out, x);
        return 0;
    }
    // Minus infinity is not caught above and meets the domain test here.
    if (DecLess(x, One())) {
        DecSetNaN(out);
        return k_decStatusArgumentOutOfBounds;
    }
    // ln(1 + ((x - 1) + sqrt((x + 1)(x - 1)))).
    TDecimal xm;
    TDecimal xp;
    DecSubTruncFinite(x, One(), xm, 0);
    DecAddTruncFinite(x, One(), xp, 0);
    TDecimal r;
    // x^2 - 1 is taken as a product so that an x close to 1 keeps its digits. For x = 1.25: 2.25 *
    // 0.25 = 0.5625, root 0.75, plus 0.25 gives 1, hence ln 2.
    DecMulFinite(xp, xm, r);
    DecSqrtRaw(r, r);
    DecAddTruncFinite(xm, r, r, 0);
    const TDecStatus status = DecLnp1Raw(r, r);
    DecCopyValue(out, r);
    return status;
}

TDecStatus DecAtanh(const TDecimal& x, TDecimal& out) {
    if (!DecIsFinite(x)) {
        DecCopyValue(out, x);
        return 0;
    }
    TDecimal ax = x;
    DecAbsInPlace(ax);
    const bool negative = x.m_kind < 0;
    if (DecMagnitudeLess(One(), ax)) {
        DecSetNaN(out);
        return k_decStatusArgumentOutOfBounds;
    }
    // |x| is exactly 1 here. It must leave before the division below, whose divisor 1 - |x| would
    // be zero.
    if (!DecMagnitudeLess(ax, One())) {
        DecSetInf(out, negative);
        return k_decStatusInfiniteResult;
    }
    // 1/2 ln(1 + 2|x| / (1 - |x|)).
    TDecimal d;
    DecSubTruncFinite(One(), ax, d, 0);
    TDecimal r;
    DecDoubleRaw(ax, r);
    // The quotient is (1 + |x|) / (1 - |x|) - 1, the form DecLnp1Raw wants. For |x| = 0.6: 1.2 /
    // 0.4 = 3, and half of ln 4 is ln 2.
    DecDivFinite(r, d, r);
    TDecStatus status = DecLnp1Raw(r, r);
    DecHalveRaw(r, r);
    if (negative && r.m_mant != 0) r.m_kind = k_decKindNegative;
    DecCopyValue(out, r);
    return status;
}
