// Complex arithmetic, modulus, argument and the polar forms. Each result is formed in
// temporaries and then copied value by value, so an output may be an input and byte 0 of a
// complex object (its type) is never touched.
#include "decimal/dec_complex.h"
#include "decimal/dec_complex_internal.h"
#include "decimal/dec_core.h"
#include "decimal/dec_func_tables.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"

namespace deccomplex {

// Statuses rank by number, so a chain of calls can fold each new status into a running one and
// keep the gravest.
TDecStatus Worse(TDecStatus a, TDecStatus b) { return a > b ? a : b; }

// The real part is written before im is read, so im must not refer to out.m_re. Callers pass
// temporaries, or the imaginary part of the same object.
void Store(TDecComplex& out, const TDecimal& re, const TDecimal& im) {
    const uint8_t objectFlags = out.m_re.m_flags;
    DecCopyValue(out.m_re, re);
    out.m_re.m_flags = objectFlags;
    DecCopyValue(out.m_im, im);
}

void StoreReal(TDecComplex& out, const TDecimal& re) {
    TDecimal zero;
    DecSetZero(zero, k_decFlagNormalized);
    Store(out, re, zero);
}

// Modes other than radians and grads get 180, so callers working in H.MMSS pass degrees instead.
// Pi has no finite decimal form and comes with status 1; 180 and 200 are exact and give 0.
TDecStatus HalfTurn(int mode, TDecimal& out) {
    const int index = mode == k_decAngleRadians ? k_decTrigPi15
                      : mode == k_decAngleGrads ? k_decTrig200
                                                : k_decTrig180;
    DecCopyValue(out, DecTrigConstTable[index]);
    return mode == k_decAngleRadians ? 1 : 0;
}

}  // namespace deccomplex

using namespace deccomplex;

TDecStatus DecComplexAddRaw(const TDecComplex& a, const TDecComplex& b, TDecComplex& out) {
    TDecimal re;
    TDecimal im;
    const TDecStatus s1 = DecAddSubRaw(a.m_re, b.m_re, re, false);
    const TDecStatus s2 = DecAddSubRaw(a.m_im, b.m_im, im, false);
    Store(out, re, im);
    return Worse(s1, s2);
}

TDecStatus DecComplexSubRaw(const TDecComplex& a, const TDecComplex& b, TDecComplex& out) {
    TDecimal re;
    TDecimal im;
    const TDecStatus s1 = DecAddSubRaw(a.m_re, b.m_re, re, true);
    const TDecStatus s2 = DecAddSubRaw(a.m_im, b.m_im, im, true);
    Store(out, re, im);
    return Worse(s1, s2);
}

// With a = a + bi and b = c + di this forms (ac - bd) + (ad + bc)i. For (1 + 2i)(3 + 4i) the
// products are 3, 8, 4 and 6, giving -5 + 10i.
TDecStatus DecComplexMulRaw(const TDecComplex& a, const TDecComplex& b, TDecComplex& out) {
    TDecimal ac, bd, ad, bc, re, im;
    TDecStatus s = DecMulRaw(a.m_re, b.m_re, ac);
    s = Worse(s, DecMulRaw(a.m_im, b.m_im, bd));
    s = Worse(s, DecMulRaw(a.m_re, b.m_im, ad));
    s = Worse(s, DecMulRaw(a.m_im, b.m_re, bc));
    s = Worse(s, DecAddSubRaw(ac, bd, re, true));
    s = Worse(s, DecAddSubRaw(ad, bc, im, false));
    Store(out, re, im);
    return s;
}

namespace {

// c^2 + d^2 of a divisor.
TDecStatus SquaredModulus(const TDecComplex& z, TDecimal& out) {
    TDecimal c2, d2;
    TDecStatus s = DecMulRaw(z.m_re, z.m_re, c2);
    s = Worse(s, DecMulRaw(z.m_im, z.m_im, d2));
    return Worse(s, DecAddSubRaw(c2, d2, out, false));
}

// Division by a zero complex value: the real division's status (4, or 5 for 0 / 0).
TDecStatus DivideByZero(const TDecimal& re, const TDecimal& im, TDecComplex& out) {
    // Decided before anything is stored, because re and im may be parts of out. The status
    // describes the pair: 1 + 0i over zero is a divide by zero, although its imaginary part alone
    // is 0 / 0.
    const bool zero = DecIsZero(re) && DecIsZero(im);
    TDecimal r, i;
    DecDivRaw(re, DecConstTable[k_decConstZero], r);
    DecDivRaw(im, DecConstTable[k_decConstZero], i);
    Store(out, r, i);
    return zero ? k_decStatusZeroByZero : k_decStatusDivideByZero;
}

}  // namespace

// Multiplies by the conjugate of the divisor and divides by its squared modulus: ((ac + bd) + (bc
// - ad)i) / (c^2 + d^2). For (1 + 2i) / (3 + 4i) that is (11 + 2i) / 25 = 0.44 + 0.08i. A zero
// divisor leaves first, with its own results and status.
TDecStatus DecComplexDivRaw(const TDecComplex& a, const TDecComplex& b, TDecComplex& out) {
    if (DecComplexIsZero(b)) return DivideByZero(a.m_re, a.m_im, out);
    TDecimal ac, bd, bc, ad, re, im, den;
    TDecStatus s = DecMulRaw(a.m_re, b.m_re, ac);
    s = Worse(s, DecMulRaw(a.m_im, b.m_im, bd));
    s = Worse(s, DecMulRaw(a.m_im, b.m_re, bc));
    s = Worse(s, DecMulRaw(a.m_re, b.m_im, ad));
    s = Worse(s, DecAddSubRaw(ac, bd, re, false));
    s = Worse(s, DecAddSubRaw(bc, ad, im, true));
    s = Worse(s, SquaredModulus(b, den));
    s = Worse(s, DecDivRaw(re, den, re));
    s = Worse(s, DecDivRaw(im, den, im));
    Store(out, re, im);
    return s;
}

TDecStatus DecComplexDivRealRaw(const TDecComplex& z, const TDecimal& x, TDecComplex& out) {
    if (DecIsZero(x)) return DivideByZero(z.m_re, z.m_im, out);
    TDecimal re, im;
    const TDecStatus s = Worse(DecDivRaw(z.m_re, x, re), DecDivRaw(z.m_im, x, im));
    Store(out, re, im);
    return s;
}

// The quotient is x times the conjugate of z over |z|^2, which is why the imaginary product is
// negated: 1 / (3 + 4i) gives (3 - 4i) / 25 = 0.12 - 0.16i.
TDecStatus DecRealDivComplexRaw(const TDecimal& x, const TDecComplex& z, TDecComplex& out) {
    if (DecComplexIsZero(z)) return DivideByZero(x, DecConstTable[k_decConstZero], out);
    TDecimal re, im, den;
    TDecStatus s = DecMulRaw(x, z.m_re, re);
    s = Worse(s, DecMulRaw(x, z.m_im, im));
    DecNegateInPlace(im);
    s = Worse(s, SquaredModulus(z, den));
    s = Worse(s, DecDivRaw(re, den, re));
    s = Worse(s, DecDivRaw(im, den, im));
    Store(out, re, im);
    return s;
}

namespace {

// A real operand leaves the imaginary part alone, so it is copied without arithmetic and adds
// nothing to the status.
TDecStatus AddSubReal(const TDecComplex& z, const TDecimal& x, TDecComplex& out, bool subtract) {
    TDecimal re;
    const TDecStatus s = DecAddSubRaw(z.m_re, x, re, subtract);
    Store(out, re, z.m_im);
    return s;
}

}  // namespace

TDecStatus DecComplexAddRealRaw(const TDecComplex& z, const TDecimal& x, TDecComplex& out) {
    return AddSubReal(z, x, out, false);
}

TDecStatus DecComplexSubRealRaw(const TDecComplex& z, const TDecimal& x, TDecComplex& out) {
    return AddSubReal(z, x, out, true);
}

TDecStatus DecComplexScaleRaw(const TDecComplex& z, const TDecimal& x, TDecComplex& out) {
    TDecimal re, im;
    DecMulRaw(z.m_re, x, re);
    DecMulRaw(z.m_im, x, im);
    Store(out, re, im);
    return 0;
}

// A zero part stays +0 under DecNegateInPlace, so negating a real number leaves it real with the
// same kind of imaginary zero.
void DecComplexNegateInPlace(TDecComplex& z) {
    DecNegateInPlace(z.m_re);
    DecNegateInPlace(z.m_im);
}

bool DecComplexIsZero(const TDecComplex& z) { return DecIsZero(z.m_re) && DecIsZero(z.m_im); }

bool DecComplexEqual(const TDecComplex& a, const TDecComplex& b) {
    return DecEqual(a.m_re, b.m_re) && DecEqual(a.m_im, b.m_im);
}

TDecStatus DecComplexMulI(const TDecComplex& z, TDecComplex& out) {
    // Both parts are copied before Store, as out may be z and the parts change places.
    TDecimal re = z.m_im;
    const TDecimal im = z.m_re;
    DecNegateInPlace(re);
    Store(out, re, im);
    return 0;
}

TDecStatus DecComplexMulMinusI(const TDecComplex& z, TDecComplex& out) {
    const TDecimal re = z.m_im;
    TDecimal im = z.m_re;
    DecNegateInPlace(im);
    Store(out, re, im);
    return 0;
}

// ---- Modulus, argument, polar forms -------------------------------------------------------

TDecStatus DecComplexAbsRaw(const TDecComplex& z, TDecimal& out) {
    // The squared modulus has its own temporary, so out may be a part of z. For 3 + 4i it is 25
    // and the root is 5.
    TDecimal m;
    const TDecStatus s = SquaredModulus(z, m);
    return Worse(s, DecSqrtRaw(m, out));
}

// Finds the angle in the first quadrant from the magnitudes, then mirrors it by the signs of the
// parts. In degrees, -3 + 4i gives t = 0.75, an arc cotangent of 53.13, then 180 - 53.13 = 126.87;
// -3 - 4i gives -126.87.
TDecStatus DecComplexArg(const TDecComplex& z, TDecimal& out, int mode) {
    if (z.m_re.m_kind == k_decKindNaN || z.m_im.m_kind == k_decKindNaN) {
        DecSetNaN(out);
        return 0;
    }
    // Zero has no direction. The failing status tells DecComplexToPolar to substitute a zero pair,
    // and leaving here keeps 0 / 0 out of the divisions below.
    if (DecComplexIsZero(z)) {
        DecSetZero(out, k_decFlagNormalized);
        return k_decStatusZeroByZero;
    }
    // H.MMSS works in degrees and converts at the end, so that the half turn is 180.
    const int work = mode == k_decAngleHms ? k_decAngleDegrees : mode;
    TDecimal t;
    TDecimal theta;
    TDecStatus s;
    // The part of larger magnitude is the divisor, so the ratio does not exceed 1 in magnitude;
    // the arc cotangent makes up for the ratio being turned over.
    if (DecMagnitudeLessEq(z.m_im, z.m_re)) {
        s = DecDivRaw(z.m_im, z.m_re, t);
        if (!DecStatusOk(s)) {
            DecCopyValue(out, t);
            return s;
        }
        DecAbsInPlace(t);
        s = DecArcTrigKernel(t, theta, k_decTrigTan, work);
    } else {
        s = DecDivRaw(z.m_re, z.m_im, t);
        if (!DecStatusOk(s)) {
            DecCopyValue(out, t);
            return s;
        }
        DecAbsInPlace(t);
        s = DecArcTrigKernel(t, theta, k_decTrigCot, work);
    }
    // Left half plane: the true angle is the half turn less the first-quadrant angle. This must
    // come before the H.MMSS conversion, since the subtraction is in plain degrees.
    if (z.m_re.m_kind < 0) {
        TDecimal half;
        s = Worse(s, HalfTurn(work, half));
        s = Worse(s, DecSubTruncFinite(half, theta, theta, 0));
    }
    if (mode == k_decAngleHms) s = Worse(s, DecToHms(theta, theta));
    // The sign goes on last, after the conversion has worked on the unsigned angle. An imaginary
    // zero is not negative, so negative reals get plus the half turn.
    if (DecStatusOk(s) && z.m_im.m_kind < 0) DecNegateInPlace(theta);
    DecCopyValue(out, theta);
    return s;
}

TDecStatus DecComplexFromPolar(const TDecimal& r, const TDecimal& theta, TDecComplex& out,
                               int mode) {
    // An angle entered in degrees-minutes-seconds form holds degrees whatever the mode.
    const int m = (theta.m_flags & k_decFlagDms) != 0 ? k_decAngleDegrees : mode;
    // The products are kept apart from out because r and theta may be its parts. A radius of 2 at
    // 90 degrees becomes 0 + 2i.
    TDecimal c, s, re, im;
    TDecStatus st = DecTrigKernel(theta, c, k_decTrigCos, m);
    st = Worse(st, DecTrigKernel(theta, s, k_decTrigSin, m));
    st = Worse(st, DecMulRaw(r, c, re));
    st = Worse(st, DecMulRaw(r, s, im));
    Store(out, re, im);
    return st;
}

TDecStatus DecComplexToPolar(const TDecComplex& z, TDecComplex& out, int mode) {
    TDecimal arg;
    // A failing argument, as for z = 0, becomes the pair (0, 0) with status 0. A NaN input does
    // not come this way, because DecComplexArg returns status 0 for it.
    if (!DecStatusOk(DecComplexArg(z, arg, mode))) {
        TDecimal zero;
        DecSetZero(zero, k_decFlagNormalized);
        Store(out, zero, zero);
        return 0;
    }
    TDecimal abs;
    DecComplexAbsRaw(z, abs);
    Store(out, abs, arg);
    return 0;
}

namespace {

// Rounds both parts; the real part's flags byte is the flags byte of a complex object.
TDecStatus NormalizeParts(TDecStatus s, TDecComplex& out) {
    // Kept and put back around DecNormalize, just as Store does around its copy.
    const uint8_t objectFlags = out.m_re.m_flags;
    const TDecStatus result = Worse(DecNormalize(s, out.m_re), DecNormalize(s, out.m_im));
    out.m_re.m_flags = objectFlags;
    return result;
}

}  // namespace

TDecStatus DecComplexOpA(const TDecimal& r, const TDecimal& theta, TDecComplex& out, int mode) {
    // The conversion is an argument of NormalizeParts and so has finished, with out filled, before
    // the rounding starts.
    return NormalizeParts(DecComplexFromPolar(r, theta, out, mode), out);
}

TDecStatus DecComplexOpB(const TDecComplex& z, TDecComplex& out, int mode) {
    return NormalizeParts(DecComplexToPolar(z, out, mode), out);
}
