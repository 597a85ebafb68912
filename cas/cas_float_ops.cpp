// CasFloat arithmetic and functions: unpack, the raw decimal routine, one rounding, pack.

#include "cas/cas_float.h"

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "decimal/num_random_gamma.h"

namespace {

using TUnaryRaw = TDecStatus (*)(const TDecimal&, TDecimal&);
using TBinaryRaw = TDecStatus (*)(const TDecimal&, const TDecimal&, TDecimal&);

// A float step never fails: the status only feeds the rounding's sticky bit.
TCasFloat Finish(TDecStatus status, TDecimal& r) {
    // CasFloatFromDecimal drops guard digits, so this is the one place where they can still round
    // the twelfth digit. Packing first would turn every result into a truncated one.
    DecNormalize(status, r);
    return CasFloatFromDecimal(r);
}

// The raw routine fills r while the argument list is evaluated. Finish takes r by reference, so it
// sees the finished value; a by-value parameter could be copied before op has run.
TCasFloat Unary(TCasFloat a, TUnaryRaw op) {
    TDecimal x, r;
    CasFloatToDecimal(a, x);
    return Finish(op(x, r), r);
}

TCasFloat Binary(TCasFloat a, TCasFloat b, TBinaryRaw op) {
    TDecimal x, y, r;
    CasFloatToDecimal(a, x);
    CasFloatToDecimal(b, y);
    return Finish(op(x, y, r), r);
}

// Both kernels share one numbering: selector 3 is sine, 2 cosine and 0 tangent, and `inverse` only
// chooses the kernel. A wrong selector still compiles and gives another function's value.
TCasFloat Trig(TCasFloat a, int selector, int angleMode, bool inverse) {
    TDecimal x, r;
    CasFloatToDecimal(a, x);
    TDecStatus s = inverse ? DecArcTrigKernel(x, r, selector, angleMode)
                           : DecTrigKernel(x, r, selector, angleMode);
    return Finish(s, r);
}

// The last argument of DecAddSubRaw chooses subtraction. These wrappers fix the extra arguments so
// that the routines fit TBinaryRaw.
TDecStatus AddRaw(const TDecimal& a, const TDecimal& b, TDecimal& out) { return DecAddSubRaw(a, b, out, false); }
TDecStatus SubRaw(const TDecimal& a, const TDecimal& b, TDecimal& out) { return DecAddSubRaw(a, b, out, true); }
TDecStatus PowRaw(const TDecimal& a, const TDecimal& b, TDecimal& out) { return DecPowRaw(a, b, out, 1); }

// Unlike in Finish, the status decides the result here, and DecNormalize is not called, so guard
// digits left in r are cut off by the packing.
TCasFloat Unrounded(TDecStatus status, const TDecimal& r) {
    return DecStatusOk(status) ? CasFloatFromDecimal(r) : k_casFloatNaN;
}

}  // namespace

TCasFloat CasFloatAdd(TCasFloat a, TCasFloat b) { return Binary(a, b, AddRaw); }
TCasFloat CasFloatSub(TCasFloat a, TCasFloat b) { return Binary(a, b, SubRaw); }
TCasFloat CasFloatMul(TCasFloat a, TCasFloat b) { return Binary(a, b, DecMulRaw); }
TCasFloat CasFloatDiv(TCasFloat a, TCasFloat b) { return Binary(a, b, DecDivRaw); }
TCasFloat CasFloatPow(TCasFloat a, TCasFloat b) { return Binary(a, b, PowRaw); }

TCasFloat CasFloatInverse(TCasFloat a) {
    TDecimal x, r;
    CasFloatToDecimal(a, x);
    // Dividing the constant one by the unpacked value keeps the inverse to a single rounding.
    return Finish(DecDivRaw(DecConstTable[k_decConstOne], x, r), r);
}

TCasFloat CasFloatSqrt(TCasFloat a) { return Unary(a, DecSqrtRaw); }

TCasFloat CasFloatGamma(TCasFloat a) {
    TDecimal x, shifted, r;
    CasFloatToDecimal(a, x);
    // Gamma(a) is (a - 1)!, so minus one is added first: a = 5 becomes 4 and gives 24. The shifted
    // value goes on unrounded.
    DecAddSubRaw(x, DecConstTable[k_decConstMinusOne], shifted, false);
    NumFactorial(shifted, r);
    return Finish(0, r);
}

TCasFloat CasFloatRound(TCasFloat a, int n) {
    TDecimal x, r;
    CasFloatToDecimal(a, x);
    // The sign of n picks the meaning: n = 2 turns 1234.567 into 1234.57, while n = -3 keeps three
    // significant digits and gives 1230.
    if (n < 0)
        DecRoundTo(x, -n, r, k_decRoundSignificant);
    else
        DecRoundTo(x, n, r, 0);
    return CasFloatFromDecimal(r);
}

TCasFloat CasFloatFloor(TCasFloat a) {
    TDecimal x, r;
    CasFloatToDecimal(a, x);
    DecFloor(x, r);
    // The floor of a 12-digit value needs no more than 12 digits itself (-99999999999.9 becomes
    // -100000000000), so skipping the rounding step loses nothing.
    return CasFloatFromDecimal(r);
}

TCasFloat CasFloatCeiling(TCasFloat a) {
    TDecimal x, r;
    CasFloatToDecimal(a, x);
    DecCeiling(x, r);
    return CasFloatFromDecimal(r);
}

TCasFloat CasFloatSin(TCasFloat a, int angleMode) { return Trig(a, 3, angleMode, false); }
TCasFloat CasFloatCos(TCasFloat a, int angleMode) { return Trig(a, 2, angleMode, false); }
TCasFloat CasFloatTan(TCasFloat a, int angleMode) { return Trig(a, 0, angleMode, false); }
TCasFloat CasFloatAsin(TCasFloat a, int angleMode) { return Trig(a, 3, angleMode, true); }
TCasFloat CasFloatAcos(TCasFloat a, int angleMode) { return Trig(a, 2, angleMode, true); }
TCasFloat CasFloatAtan(TCasFloat a, int angleMode) { return Trig(a, 0, angleMode, true); }
TCasFloat CasFloatTanh(TCasFloat a) { return Unary(a, DecTanh); }
TCasFloat CasFloatAsinh(TCasFloat a) { return Unary(a, DecAsinh); }
TCasFloat CasFloatAcosh(TCasFloat a) { return Unary(a, DecAcosh); }
TCasFloat CasFloatAtanh(TCasFloat a) { return Unary(a, DecAtanh); }
TCasFloat CasFloatLn(TCasFloat a) { return Unary(a, DecLn); }
TCasFloat CasFloatLog10(TCasFloat a) { return Unary(a, DecLog10); }

TCasFloat CasFloatAlog10(TCasFloat a) {
    TDecimal x, r;
    CasFloatToDecimal(a, x);
    // Ten is the base and the argument the exponent, so the operand order matters: a = 3 gives
    // 1000.
    return Finish(DecPowRaw(DecConstTable[k_decConstTen], x, r, 1), r);
}

TCasFloat CasFloatAtan2(TCasFloat x, TCasFloat y, int angleMode, TDecStatus& status) {
    TDecComplex z;
    TDecimal r;
    // x must be the real part and y the imaginary part; x = 0, y = 1 is then 90 in degree mode,
    // and swapping them would give 0.
    CasFloatToDecimal(x, z.m_re);
    CasFloatToDecimal(y, z.m_im);
    status = DecComplexArg(z, r, angleMode);
    return Unrounded(status, r);
}

TCasFloat CasFloatHypot(TCasFloat x, TCasFloat y, TDecStatus& status) {
    TDecComplex z;
    TDecimal r;
    CasFloatToDecimal(x, z.m_re);
    CasFloatToDecimal(y, z.m_im);
    // The length is the absolute value of x + iy, so 3 and 4 give 5. The caller's status is set
    // before Unrounded can replace the result by NaN.
    status = DecComplexAbsRaw(z, r);
    return Unrounded(status, r);
}
