// Complex exponential, logarithms, powers, square root and the circular and hyperbolic
// functions with their inverses (principal branches; an imaginary part 0 counts as +0).
#include "decimal/dec_complex.h"
#include "decimal/dec_complex_internal.h"
#include "decimal/dec_core.h"
#include "decimal/dec_func_tables.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"

using namespace deccomplex;

namespace {

const TDecimal& One() { return DecConstTable[k_decConstOne]; }

// Tests for +0 in the imaginary part; DecComplexPow uses it to choose its real shortcuts.
bool IsReal(const TDecComplex& z) { return DecIsZero(z.m_im); }

TDecComplex MakeComplex(const TDecimal& re, const TDecimal& im) {
    // Value-initialised because Store reads the flags byte already in the real part and puts it
    // back.
    TDecComplex z{};
    Store(z, re, im);
    return z;
}

void Square(const TDecimal& x, TDecimal& out) { DecMulRaw(x, x, out); }

// -i f(i z): the hyperbolic functions and their inverses from the circular ones.
TDecStatus MinusIOfIz(TDecStatus (*f)(const TDecComplex&, TDecComplex&, int), const TDecComplex& z,
                      TDecComplex& out, int mode) {
    // One temporary is both input and output of f, so f must accept that. For sinh of a real x, w
    // becomes (0, x), the sine gives (0, sinh x), and multiplying by -i turns that into (sinh x,
    // 0).
    TDecComplex w;
    DecComplexMulI(z, w);
    const TDecStatus st = f(w, w, mode);
    DecComplexMulMinusI(w, out);
    return st;
}

// Gives DecComplexTanCot the three-parameter signature that MinusIOfIz expects.
TDecStatus Tangent(const TDecComplex& z, TDecComplex& out, int mode) {
    return DecComplexTanCot(z, out, mode, true);
}

}  // namespace

// ---- Exponential and logarithms ------------------------------------------------------------

TDecStatus DecComplexExp(const TDecComplex& z, TDecComplex& out, int mode) {
    // e^(a + bi) = e^a (cos b + i sin b). The imaginary part is read as an angle in the given
    // mode, the unit in which DecComplexLn delivers it, so the two undo each other only under the
    // same mode.
    TDecimal e, c, s, re, im;
    TDecStatus st = DecExpRaw(z.m_re, &e, nullptr);
    st = Worse(st, DecTrigKernel(z.m_im, c, k_decTrigCos, mode));
    st = Worse(st, DecTrigKernel(z.m_im, s, k_decTrigSin, mode));
    st = Worse(st, DecMulRaw(e, c, re));
    st = Worse(st, DecMulRaw(e, s, im));
    Store(out, re, im);
    return st;
}

TDecStatus DecComplexAlog(const TDecComplex& z, TDecComplex& out, int mode) {
    // 10^z = e^(z ln 10). Both parts are scaled, the angle included; DecComplexLog10 divides both
    // by the same constant.
    TDecComplex w;
    DecComplexScaleRaw(z, k_decLn10, w);
    return DecComplexExp(w, out, mode);
}

TDecStatus DecComplexLn(const TDecComplex& z, TDecComplex& out, int mode) {
    // The logarithm of zero is minus infinity with a zero angle, set here because DecComplexArg
    // would fail for zero.
    if (DecComplexIsZero(z)) {
        TDecimal re, im;
        DecSetInf(re, true);
        DecSetZero(im, k_decFlagNormalized);
        Store(out, re, im);
        return k_decStatusLogZero;
    }
    TDecimal arg;
    TDecStatus st = DecComplexArg(z, arg, mode);
    // ln|z|^2: through ln(1 + x) when a component reaches 0.7, so that |z| near 1 keeps its
    // digits; otherwise the plain logarithm of re^2 + im^2.
    TDecimal seven;
    // The value 0.7, just under 1/sqrt(2) = 0.7071. A number of modulus 1 has a part at least that
    // large, so it takes the ln(1 + x) route.
    DecSetValue(seven, k_decKindPositive, -1, 0x0700000000000000ULL);
    const bool reBig = DecMagnitudeGreaterEq(z.m_re, seven);
    const bool imBig = !reBig && DecMagnitudeGreaterEq(z.m_im, seven);
    TDecimal l;
    if (reBig || imBig) {
        // r and q refer into z, which may also be out, so nothing is stored until the end.
        const TDecimal& r = reBig ? z.m_re : z.m_im;
        const TDecimal& q = reBig ? z.m_im : z.m_re;
        TDecimal rp, rm, q2;
        // Forms |z|^2 - 1 as (r + 1)(r - 1) + q^2, so that r^2 is not rounded before the 1 is
        // taken off. For 0.6 + 0.8i, r is 0.8 and q is 0.6: 1.8 * -0.2 + 0.36 = 0, and the
        // logarithm is exactly 0.
        DecAddSubRaw(r, One(), rp, false);
        DecAddSubRaw(r, One(), rm, true);
        DecMulRaw(rp, rm, l);
        Square(q, q2);
        DecAddSubRaw(l, q2, l, false);
        st = Worse(st, DecLnp1Raw(l, l));
    } else {
        TDecimal a2, b2;
        Square(z.m_re, a2);
        Square(z.m_im, b2);
        DecAddSubRaw(a2, b2, l, false);
        st = Worse(st, DecLn(l, l));
    }
    // Both routes produce ln|z|^2, which is twice the real part wanted.
    DecHalve(l, l);
    Store(out, l, arg);
    return st;
}

TDecStatus DecComplexLog10(const TDecComplex& z, TDecComplex& out, int mode) {
    TDecComplex l;
    const TDecStatus st = DecComplexLn(z, l, mode);
    TDecimal re, im;
    DecDivRaw(l.m_re, k_decLn10, re);
    DecDivRaw(l.m_im, k_decLn10, im);
    Store(out, re, im);
    return st;
}

// ---- Powers and roots ----------------------------------------------------------------------

TDecStatus DecComplexPow(const TDecComplex& z, const TDecComplex& w, TDecComplex& out, int mode) {
    // Zero has no usable logarithm, so its powers are settled by the exponent. A positive real
    // part gives 0, a negative real exponent gives infinity with a divide-by-zero status, and the
    // rest, 0^0 included, gives NaN in both parts.
    if (DecComplexIsZero(z)) {
        TDecimal v;
        if (DecIsPositive(w.m_re)) {
            DecSetZero(v, k_decFlagNormalized);
            StoreReal(out, v);
            return 0;
        }
        if (IsReal(w) && w.m_re.m_kind < 0) {
            DecSetInf(v, false);
            StoreReal(out, v);
            return k_decStatusDivideByZero;
        }
        DecSetNaN(v);
        Store(out, v, v);
        return k_decStatusUndefinedResult;
    }
    // Two real operands try the real power first. If that fails, its result is dropped and the
    // complex route below gives the principal value: (-4)^0.5 becomes e^(ln 2 + i pi/2) = 2i.
    if (IsReal(z) && IsReal(w)) {
        TDecimal r;
        const TDecStatus st = DecPowRaw(z.m_re, w.m_re, r, 0);
        if (DecStatusOk(st)) {
            StoreReal(out, r);
            return st;
        }
    }
    // z^w = e^(w ln z). Ln and Exp must share the mode, since the imaginary part of l is an angle
    // in that unit.
    TDecComplex l;
    TDecStatus st = DecComplexLn(z, l, mode);
    if (IsReal(w))
        st = Worse(st, DecComplexScaleRaw(l, w.m_re, l));
    else
        st = Worse(st, DecComplexMulRaw(l, w, l));
    return Worse(st, DecComplexExp(l, out, mode));
}

TDecStatus DecComplexPowReal(const TDecComplex& z, const TDecimal& x, TDecComplex& out, int mode) {
    // The imaginary +0 makes the exponent pass IsReal, so a real z still gets the real power.
    TDecimal zero;
    DecSetZero(zero, k_decFlagNormalized);
    return DecComplexPow(z, MakeComplex(x, zero), out, mode);
}

TDecStatus DecRealPowComplex(const TDecimal& x, const TDecComplex& w, TDecComplex& out, int mode) {
    TDecimal zero;
    DecSetZero(zero, k_decFlagNormalized);
    return DecComplexPow(MakeComplex(x, zero), w, out, mode);
}

TDecStatus DecComplexRoot(const TDecComplex& z, const TDecComplex& w, TDecComplex& out, int mode) {
    // The w-th root is z^(1/w), so w = 2 raises z to 0.5. If w is zero the reciprocal fails, and
    // its parts and status become the result.
    TDecComplex r;
    const TDecStatus st = DecRealDivComplexRaw(One(), w, r);
    if (!DecStatusOk(st)) {
        Store(out, r.m_re, r.m_im);
        return st;
    }
    return DecComplexPow(z, r, out, mode);
}

TDecStatus DecComplexSqrt(const TDecComplex& z, TDecComplex& out) {
    // Zero is returned as it is, because t would be 0 and the division by 2t below would fail.
    if (DecComplexIsZero(z)) {
        Store(out, z.m_re, z.m_im);
        return 0;
    }
    // t = sqrt((|z| + |re|) / 2), u = im / (2t).
    TDecimal m, are, t, u;
    TDecStatus st = DecComplexAbsRaw(z, m);
    // Adding |re| instead of re avoids cancellation for negative real parts. For 3 + 4i, |z| is 5,
    // t = sqrt(8 / 2) = 2 and u = 4 / 4 = 1, so the root is 2 + i.
    are = z.m_re;
    DecAbsInPlace(are);
    DecAddTruncRaw(m, are, t, 0);
    DecHalve(t, t);
    st = Worse(st, DecSqrtRaw(t, t));
    TDecimal t2;
    DecDouble(t, t2);
    st = Worse(st, DecDivRaw(z.m_im, t2, u));
    // Both parts are rounded here under the status gathered so far, and the graver of the two
    // outcomes replaces it.
    const TDecStatus su = DecNormalize(st, u);
    const TDecStatus sn = DecNormalize(st, t);
    st = Worse(su, sn);
    if (z.m_re.m_kind > 0) {
        Store(out, t, u);
        return st;
    }
    // With a negative real part t and u change roles. The real part is made non-negative and the
    // imaginary part takes the sign of im: -3 + 4i gives 1 + 2i, and -3 - 4i gives 1 - 2i.
    DecAbsInPlace(u);
    if (z.m_im.m_kind < 0) DecNegateInPlace(t);
    Store(out, u, t);
    return st;
}

// ---- Circular and hyperbolic functions -----------------------------------------------------

namespace {

// The real factors of the circular functions of a + bi: sine and cosine of a, hyperbolic sine and
// cosine of b. The angle mode applies to a; b is a plain number in every mode.
struct TParts {
    TDecimal m_sinA, m_cosA, m_sinhB, m_coshB;
};

TDecStatus PartsOf(const TDecComplex& z, int mode, TParts& p) {
    TDecStatus st = DecTrigKernel(z.m_re, p.m_sinA, k_decTrigSin, mode);
    st = Worse(st, DecTrigKernel(z.m_re, p.m_cosA, k_decTrigCos, mode));
    return Worse(st, DecSinhCosh(z.m_im, &p.m_sinhB, &p.m_coshB));
}

}  // namespace

TDecStatus DecComplexSin(const TDecComplex& z, TDecComplex& out, int mode) {
    TParts p;
    TDecStatus st = PartsOf(z, mode, p);
    TDecimal re, im;
    // sin(a + bi) = sin a cosh b + i cos a sinh b.
    st = Worse(st, DecMulRaw(p.m_sinA, p.m_coshB, re));
    st = Worse(st, DecMulRaw(p.m_cosA, p.m_sinhB, im));
    Store(out, re, im);
    return st;
}

TDecStatus DecComplexCos(const TDecComplex& z, TDecComplex& out, int mode) {
    TParts p;
    TDecStatus st = PartsOf(z, mode, p);
    TDecimal re, im;
    // cos(a + bi) = cos a cosh b - i sin a sinh b, hence the negation after the products.
    st = Worse(st, DecMulRaw(p.m_cosA, p.m_coshB, re));
    st = Worse(st, DecMulRaw(p.m_sinA, p.m_sinhB, im));
    DecNegateInPlace(im);
    Store(out, re, im);
    return st;
}

TDecStatus DecComplexTanCot(const TDecComplex& z, TDecComplex& out, int mode, bool tangent) {
    TParts p;
    TDecStatus st = PartsOf(z, mode, p);
    // D = sinh^2 b + cos^2 a; tan z = (sin a cos a + i sinh b cosh b) / D.
    TDecimal d, t, re, im;
    Square(p.m_sinhB, d);
    Square(p.m_cosA, t);
    DecAddSubRaw(d, t, d, false);
    // D vanishes where cos a and sinh b are both 0, as at 90 degrees. The tangent has a pole there
    // but the cotangent is 0, so it is answered directly; the tangent goes on and takes its status
    // from the division.
    if (!tangent && DecIsZero(d)) {
        DecSetZero(re, k_decFlagNormalized);
        Store(out, re, re);
        return 0;
    }
    DecMulRaw(p.m_sinA, p.m_cosA, re);
    DecMulRaw(p.m_sinhB, p.m_coshB, im);
    st = Worse(st, DecDivRaw(re, d, re));
    st = Worse(st, DecDivRaw(im, d, im));
    if (tangent) {
        Store(out, re, im);
        return st;
    }
    // The cotangent is the reciprocal of the tangent. A tangent of zero, as at z = 0, ends in the
    // divide-by-zero result of DecRealDivComplexRaw.
    return Worse(st, DecRealDivComplexRaw(One(), MakeComplex(re, im), out));
}

TDecStatus DecComplexSinh(const TDecComplex& z, TDecComplex& out, int mode) {
    return MinusIOfIz(DecComplexSin, z, out, mode);
}

TDecStatus DecComplexCosh(const TDecComplex& z, TDecComplex& out, int mode) {
    // cosh z = cos(iz), so unlike sinh and tanh no factor -i remains to be applied afterwards.
    TDecComplex w;
    DecComplexMulI(z, w);
    return DecComplexCos(w, out, mode);
}

TDecStatus DecComplexTanh(const TDecComplex& z, TDecComplex& out, int mode) {
    return MinusIOfIz(Tangent, z, out, mode);
}

// ---- Inverse functions ---------------------------------------------------------------------

TDecStatus DecComplexAtan(const TDecComplex& z, TDecComplex& out, int mode) {
    // a and b refer into z, which may be out, so the signs they supply must be read before Store.
    const TDecimal& a = z.m_re;
    const TDecimal& b = z.m_im;
    TDecimal ab = b;
    DecAbsInPlace(ab);
    if (DecIsZero(a) && DecEqual(ab, One())) {
        // atan(+-i): the extended maximum with the sign of the imaginary part.
        TDecimal re, im;
        DecSetZero(re, k_decFlagNormalized);
        DecCopyValue(im, DecConstTable[b.m_kind < 0 ? k_decConstRawMaxNegative : k_decConstRawMax]);
        Store(out, re, im);
        return k_decStatusDivideByZero;
    }
    // re = 1/2 arg((1 + b)(1 - b) - a^2 + 2a i).
    TDecimal bp, bm, x, a2, y;
    // 1 - b^2 is taken as a product to keep its digits when |b| is near 1. For z = 1 the sum x is
    // 0 and y is 2, an argument of 90 degrees, and half of it is the expected 45.
    DecAddSubRaw(One(), b, bp, false);
    DecAddSubRaw(One(), b, bm, true);
    DecMulRaw(bp, bm, x);
    Square(a, a2);
    DecAddSubRaw(x, a2, x, true);
    DecDouble(a, y);
    TDecimal re;
    TDecStatus st = DecComplexArg(MakeComplex(x, y), re, mode);
    DecHalve(re, re);
    // On the imaginary axis y is +0, so DecComplexArg cannot tell the two halves apart. For b = -2
    // it gives 180 degrees, halved to 90, and the sign is set here to reach -90; b = 2 keeps +90.
    // A zero angle stays +0.
    if (DecIsZero(a) && b.m_kind < 0) {
        DecAbsInPlace(re);
        DecNegateInPlace(re);
    }
    // im = 1/4 lnp1(4|b| / ((|b| - 1)^2 + a^2)) with the sign of b.
    TDecimal n, d, im;
    // This denominator is zero only at i and -i, which have already returned. Using |b| keeps the
    // logarithm's argument non-negative. For 0.5i it is 2 / 0.25 = 8, and ln(9) / 4 = 0.5493.
    DecAddSubRaw(ab, One(), d, true);
    Square(d, d);
    DecAddSubRaw(d, a2, d, false);
    DecDouble(ab, n);
    DecDouble(n, n);
    st = Worse(st, DecDivRaw(n, d, n));
    st = Worse(st, DecLnp1Finite(n, im));
    DecHalve(im, im);
    DecHalve(im, im);
    if (b.m_kind < 0) DecNegateInPlace(im);
    Store(out, re, im);
    return st;
}

TDecStatus DecComplexAcot(const TDecComplex& z, TDecComplex& out, int mode) {
    if (DecComplexIsZero(z)) {
        TDecimal re, im;
        // The quarter turn: pi/2, 90 degrees (also in H.MMSS, where 90 reads 90 deg) or 100 grads.
        if (mode == k_decAngleRadians)
            DecCopyValue(re, DecTrigConstTable[k_decTrigHalfPi]);
        else
            DecCopyValue(re,
                         DecTrigConstTable[mode == k_decAngleGrads ? k_decTrig100 : k_decTrig90]);
        DecSetZero(im, k_decFlagNormalized);
        Store(out, re, im);
        return mode == k_decAngleRadians ? 1 : 0;
    }
    // acot z = atan(1/z). The reciprocal stays in its own variable, because the pole case needs
    // its sign after DecComplexAtan has written out, which may be z.
    TDecComplex r;
    TDecStatus st = DecRealDivComplexRaw(One(), z, r);
    const TDecStatus sa = DecComplexAtan(r, out, mode);
    if (!DecStatusOk(sa)) {
        // The poles: acot(i) = 0 - Inf i, acot(-i) = atan(i) = 0 + Inf i.
        TDecimal re, im;
        DecSetZero(re, k_decFlagNormalized);
        DecCopyValue(
            im, DecConstTable[r.m_im.m_kind < 0 ? k_decConstNegInfUser : k_decConstPosInfUser]);
        Store(out, re, im);
        return k_decStatusInfiniteResult;
    }
    return Worse(st, sa);
}

TDecStatus DecComplexAcosAsin(const TDecComplex& z, TDecComplex* acosOut, TDecComplex* asinOut,
                              int mode) {
    // The R/S/A/B method: x = |re|, y = im, R and S the distances to -1 and 1.
    const int work = mode == k_decAngleHms ? k_decAngleDegrees : mode;
    // Works on |re| and restores the sign through B later; y still refers into z, so the outputs
    // are written last.
    TDecimal x = z.m_re;
    DecAbsInPlace(x);
    const TDecimal& y = z.m_im;
    TDecimal y2, t, r, s;
    Square(y, y2);
    DecAddSubRaw(x, One(), t, false);
    Square(t, t);
    DecAddSubRaw(t, y2, t, false);
    TDecStatus st = DecSqrtRaw(t, r);
    TDecimal xm1;  // x - 1
    DecAddSubRaw(x, One(), xm1, true);
    Square(xm1, t);
    DecAddSubRaw(t, y2, t, false);
    st = Worse(st, DecSqrtRaw(t, s));
    const bool xAtLeastOne = xm1.m_kind > 0;
    // T1 = y^2 / (R + x + 1) = R - (x + 1); T2 = y^2 / (S + |x - 1|) = S - |x - 1|.
    TDecimal t1, t2, den;
    // The quotient form avoids subtracting nearly equal numbers. Its denominator is at least 2, as
    // R is at least 1, and so needs no zero test.
    DecAddSubRaw(r, x, den, false);
    DecAddSubRaw(den, One(), den, false);
    DecDivRaw(y2, den, t1);
    TDecimal axm1 = xm1;
    DecAbsInPlace(axm1);
    DecAddSubRaw(s, axm1, den, false);
    // S and |x - 1| are both 0 when re is 1 or -1 and y is 0; T2 is then 0 as well, without a
    // division.
    if (DecIsZero(den))
        DecSetZero(t2, k_decFlagNormalized);
    else
        DecDivRaw(y2, den, t2);
    // 2(A - 1), A - 1, 2A, A and B = re / A.
    TDecimal twoAm1, am1, twoA, a, b;
    // Both branches add non-negative terms that come to R + S - 2. For z = 2, R is 3, S is 1 and
    // T1 is 0, so the sum is 1 + 1 = 2, A is 2 and B is 1.
    if (xAtLeastOne) {
        DecAddSubRaw(s, xm1, twoAm1, false);
        DecAddSubRaw(t1, twoAm1, twoAm1, false);
    } else {
        DecAddSubRaw(t1, t2, twoAm1, false);
    }
    DecHalve(twoAm1, am1);
    DecAddSubRaw(twoAm1, DecConstTable[k_decConstTwo], twoA, false);
    DecHalve(twoA, a);
    DecDivRaw(z.m_re, a, b);
    // Imaginary magnitude: lnp1(A - 1 + sqrt((A - 1)(A + 1))).
    TDecimal ap1, im;
    // Adding 1 inside lnp1 gives ln(A + sqrt(A^2 - 1)). With A = 2 that is ln(2.732) = 1.317, the
    // magnitude of the imaginary part for z = 2.
    DecAddSubRaw(a, One(), ap1, false);
    DecMulRaw(am1, ap1, im);
    st = Worse(st, DecSqrtRaw(im, im));
    DecAddSubRaw(am1, im, im, false);
    st = Worse(st, DecLnp1Raw(im, im));
    // Real parts.
    TDecimal reAcos, reAsin;
    TDecimal bAbs = b;
    DecAbsInPlace(bAbs);
    TDecimal limit;
    DecSetValue(limit, k_decKindPositive, -1, 0x0700000000000000ULL);
    // Up to 0.7 the inverse functions take B directly. Beyond it 1 - |B| becomes small, so the
    // angle is found from sqrt(1 - B^2) with sine and cosine exchanged.
    if (DecMagnitudeLessEq(bAbs, limit)) {
        if (acosOut != nullptr) st = Worse(st, DecArcTrigKernel(b, reAcos, k_decTrigCos, work));
        if (asinOut != nullptr) st = Worse(st, DecArcTrigKernel(b, reAsin, k_decTrigSin, work));
    } else {
        // q = 1 - |B| without cancellation, p = sqrt(q(2 - q)) = sqrt(1 - B^2).
        TDecimal q, p;
        // Builds 2A - 2x, which divided by 2A is 1 - |B|. It equals T1 + S - (x - 1): the last two
        // terms are T2 when x is at least 1, and otherwise S + 1 - x, where nothing nearly
        // cancels.
        if (xAtLeastOne)
            DecCopyValue(q, t2);
        else {
            DecAddSubRaw(s, One(), q, false);
            DecAddSubRaw(q, x, q, true);
        }
        DecAddSubRaw(t1, q, q, false);
        DecDivRaw(q, twoA, q);
        DecAddSubRaw(DecConstTable[k_decConstTwo], q, p, true);
        DecMulRaw(q, p, p);
        st = Worse(st, DecSqrtRaw(p, p));
        if (acosOut != nullptr) {
            st = Worse(st, DecArcTrigKernel(p, reAcos, k_decTrigSin, work));
            // p has lost the sign of B. The arc cosine is mirrored at the half turn and the arc
            // sine is negated: for B = -0.8, p is 0.6, giving 143.13 and -53.13 degrees.
            if (b.m_kind < 0) {
                TDecimal half;
                st = Worse(st, HalfTurn(work, half));
                DecAddSubRaw(half, reAcos, reAcos, true);
            }
        }
        if (asinOut != nullptr) {
            st = Worse(st, DecArcTrigKernel(p, reAsin, k_decTrigCos, work));
            if (b.m_kind < 0) DecNegateInPlace(reAsin);
        }
    }
    // Converted only now, because the half-turn subtraction above needs plain degrees.
    if (mode == k_decAngleHms) {
        if (acosOut != nullptr) DecToHms(reAcos, reAcos);
        if (asinOut != nullptr) DecToHms(reAsin, reAsin);
    }
    // The arc sine's imaginary part takes the sign of y, the arc cosine's the opposite sign.
    const bool yNegative = y.m_kind < 0;
    if (asinOut != nullptr) {
        TDecimal i = im;
        if (yNegative) DecNegateInPlace(i);
        Store(*asinOut, reAsin, i);
    }
    if (acosOut != nullptr) {
        TDecimal i = im;
        if (!yNegative) DecNegateInPlace(i);
        Store(*acosOut, reAcos, i);
    }
    return st;
}

TDecStatus DecComplexAcos(const TDecComplex& z, TDecComplex& out, int mode) {
    return DecComplexAcosAsin(z, &out, nullptr, mode);
}

TDecStatus DecComplexAsin(const TDecComplex& z, TDecComplex& out, int mode) {
    return DecComplexAcosAsin(z, nullptr, &out, mode);
}

TDecStatus DecComplexAtanh(const TDecComplex& z, TDecComplex& out, int mode) {
    // z = 1 and z = -1 turn into i and -i, the poles of the arc tangent; its status is passed on,
    // with the stored maximum rotated into the real part.
    return MinusIOfIz(DecComplexAtan, z, out, mode);
}

TDecStatus DecComplexAsinh(const TDecComplex& z, TDecComplex& out, int mode) {
    return MinusIOfIz(DecComplexAsin, z, out, mode);
}

TDecStatus DecComplexAcosh(const TDecComplex& z, TDecComplex& out, int mode) {
    // acosh z is i or -i times acos z. For z = 2 the arc cosine is 0 - 1.317i, and multiplying by
    // i gives 1.317.
    TDecComplex w;
    const TDecStatus st = DecComplexAcos(z, w, mode);
    // The branch whose real part is not negative.
    if (w.m_im.m_kind <= 0 || DecIsZero(w.m_im))
        DecComplexMulI(w, out);
    else
        DecComplexMulMinusI(w, out);
    return st;
}
