// The decprobe operations of the real and complex functions: trigonometry with the angle mode
// as the first operand word (rad, deg, grad, hms), logarithms, exponentials, hyperbolic
// functions, powers, roots, the H.MMSS conversions, and the complex operations, whose
// operands and results are (real, imaginary) pairs.
#include <string>

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_real_func.h"
#include "probe_ops.h"

namespace {

using TOperands = std::span<const std::string_view>;

// The words must match exactly, case included. An unknown word gives -1, which AngleOp tells apart
// by testing for a negative mode, so the angle constants returned here must not be negative.
int ReadMode(std::string_view word) {
    if (word == "rad") return k_decAngleRadians;
    if (word == "deg") return k_decAngleDegrees;
    if (word == "grad") return k_decAngleGrads;
    if (word == "hms") return k_decAngleHms;
    return -1;
}

// "<mode> <x>" through a kernel with a selector, rounded.
bool AngleOp(TOperands operands, std::string& answer,
             TDecStatus (*kernel)(const TDecimal&, TDecimal&, int, int), int selector) {
    // The count is tested before operands[0] and operands[1] are touched, because indexing a span
    // past its end is undefined.
    if (operands.size() != 2) return false;
    const int mode = ReadMode(operands[0]);
    TDecimal x;
    if (mode < 0 || !ProbeReadDecimal(operands[1], x)) return false;
    TDecimal r{};
    // r is passed by reference, so DecNormalize works on the value the kernel has just written.
    // The kernel's status goes in and the status that DecNormalize returns is the one printed.
    const TDecStatus status = DecNormalize(kernel(x, r, selector, mode), r);
    answer = ProbeAnswer(r, status);
    return true;
}

// The kernel and the selector are template arguments, so an instantiation such as
// Angle<DecTrigKernel, k_decTrigSin> is a plain function with the signature that ProbeOp::run
// needs and can stand in a constant table.
template <TDecStatus (*Kernel)(const TDecimal&, TDecimal&, int, int), int Selector>
bool Angle(TOperands operands, std::string& answer) {
    return AngleOp(operands, answer, Kernel, Selector);
}

// A raw real routine, then the rounding.
template <TDecStatus (*Raw)(const TDecimal&, TDecimal&)>
bool RoundedUnary(TOperands operands, std::string& answer) {
    // Raw is a template argument and needs no capture. A lambda without captures converts to the
    // function pointer that ProbeUnary takes.
    return ProbeUnary(operands, answer,
                      [](const TDecimal& x, TDecimal& r) { return DecNormalize(Raw(x, r), r); });
}

TDecStatus Exp(const TDecimal& x, TDecimal& r) { return DecExpValue(x, r); }
// DecExp has two optional outputs. The first is declined with a null pointer and r receives the
// second.
TDecStatus Expm1(const TDecimal& x, TDecimal& r) { return DecExp(x, nullptr, &r); }
// The base is the constant ten and x is the exponent: operand 2 gives 100, printed as
// 1.00000000000E2.
TDecStatus Alog(const TDecimal& x, TDecimal& r) {
    return DecPow(DecConstTable[k_decConstTen], x, r);
}
// Sinh and Cosh share one routine with two output pointers, and each passes null for the result it
// does not want.
TDecStatus Sinh(const TDecimal& x, TDecimal& r) { return DecSinhCosh(x, &r, nullptr); }
TDecStatus Cosh(const TDecimal& x, TDecimal& r) { return DecSinhCosh(x, nullptr, &r); }
// The two H.MMSS routines take the destination first, so the arguments change places here.
TDecStatus ToHms(const TDecimal& x, TDecimal& r) { return DecToHms(r, x); }
TDecStatus FromHms(const TDecimal& x, TDecimal& r) { return DecFromHms(r, x); }

bool Pow(TOperands operands, std::string& answer) { return ProbeBinary(operands, answer, DecPow); }
bool NthRoot(TOperands operands, std::string& answer) {
    return ProbeBinary(operands, answer, DecNthRoot);
}

// ---- Complex: operands are pairs of number texts, the answer "<re> <im> <status>" --------

bool ReadPairs(TOperands operands, TDecComplex* pairs, size_t count) {
    // One complex number takes two operands, so cmul needs four: z[0] comes from operands 0 and 1,
    // z[1] from operands 2 and 3. A failure may leave earlier pairs filled, and the callers then
    // drop them.
    if (operands.size() != 2 * count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!ProbeReadDecimal(operands[2 * i], pairs[i].m_re) ||
            !ProbeReadDecimal(operands[2 * i + 1], pairs[i].m_im))
            return false;
    }
    return true;
}

// Both parts are rounded starting from the same routine status, but the answer has room for one
// number. The numerically larger of the two results is printed, so 0 for the real part and 5 for
// the imaginary part give 5.
void ComplexAnswer(TDecComplex& r, TDecStatus status, std::string& answer) {
    const TDecStatus s1 = DecNormalize(status, r.m_re);
    const TDecStatus s2 = DecNormalize(status, r.m_im);
    answer = ProbeFormatDecimal(r.m_re) + " " + ProbeFormatDecimal(r.m_im) + " " +
             std::to_string(s1 > s2 ? s1 : s2);
}

template <TDecStatus (*F)(const TDecComplex&, TDecComplex&, int)>
bool ComplexUnary(TOperands operands, std::string& answer) {
    TDecComplex z[1];
    if (!ReadPairs(operands, z, 1)) return false;
    TDecComplex r{};
    // F has finished writing r before the body of ComplexAnswer runs, and r is held by reference,
    // so the answer shows the computed value. Complex operations have no mode operand, and radians
    // are fixed here.
    ComplexAnswer(r, F(z[0], r, k_decAngleRadians), answer);
    return true;
}

template <TDecStatus (*F)(const TDecComplex&, const TDecComplex&, TDecComplex&)>
bool ComplexBinary(TOperands operands, std::string& answer) {
    TDecComplex z[2];
    if (!ReadPairs(operands, z, 2)) return false;
    TDecComplex r{};
    ComplexAnswer(r, F(z[0], z[1], r), answer);
    return true;
}

// The unnamed int takes the angle mode that ComplexUnary passes to its routine, since
// DecComplexSqrt is called without one.
TDecStatus CSqrt(const TDecComplex& z, TDecComplex& r, int) { return DecComplexSqrt(z, r); }
// DecComplexTanCot serves two functions, and the fixed true picks the tangent.
TDecStatus CTan(const TDecComplex& z, TDecComplex& r, int m) {
    return DecComplexTanCot(z, r, m, true);
}
TDecStatus CAsin(const TDecComplex& z, TDecComplex& r, int m) { return DecComplexAsin(z, r, m); }
TDecStatus CAcos(const TDecComplex& z, TDecComplex& r, int m) { return DecComplexAcos(z, r, m); }
// ComplexBinary passes no angle mode, so this wrapper supplies radians itself.
TDecStatus CPow(const TDecComplex& z, const TDecComplex& w, TDecComplex& r) {
    return DecComplexPow(z, w, r, k_decAngleRadians);
}

// The arc entries reuse the selector of the function they invert: asin hands k_decTrigSin to
// DecArcTrigKernel. A routine wrapped in Angle, RoundedUnary or a complex template gets a final
// DecNormalize, while pow and nroot go through ProbeBinary, which prints their result and status
// as returned.
constexpr ProbeOp k_functionOps[] = {
    {"sin", Angle<DecTrigKernel, k_decTrigSin>},
    {"cos", Angle<DecTrigKernel, k_decTrigCos>},
    {"tan", Angle<DecTrigKernel, k_decTrigTan>},
    {"cot", Angle<DecTrigKernel, k_decTrigCot>},
    {"asin", Angle<DecArcTrigKernel, k_decTrigSin>},
    {"acos", Angle<DecArcTrigKernel, k_decTrigCos>},
    {"atan", Angle<DecArcTrigKernel, k_decTrigTan>},
    {"acot", Angle<DecArcTrigKernel, k_decTrigCot>},
    {"ln", RoundedUnary<DecLn>},
    {"log", RoundedUnary<DecLog10>},
    {"exp", RoundedUnary<Exp>},
    {"alog", RoundedUnary<Alog>},
    {"expm1", RoundedUnary<Expm1>},
    {"lnp1", RoundedUnary<DecLnp1Raw>},
    {"sinh", RoundedUnary<Sinh>},
    {"cosh", RoundedUnary<Cosh>},
    {"tanh", RoundedUnary<DecTanh>},
    {"asinh", RoundedUnary<DecAsinh>},
    {"acosh", RoundedUnary<DecAcosh>},
    {"atanh", RoundedUnary<DecAtanh>},
    {"pow", Pow},
    {"nroot", NthRoot},
    {"tohms", RoundedUnary<ToHms>},
    {"fromhms", RoundedUnary<FromHms>},
    {"cadd", ComplexBinary<DecComplexAddRaw>},
    {"csub", ComplexBinary<DecComplexSubRaw>},
    {"cmul", ComplexBinary<DecComplexMulRaw>},
    {"cdiv", ComplexBinary<DecComplexDivRaw>},
    {"csqrt", ComplexUnary<CSqrt>},
    {"cln", ComplexUnary<DecComplexLn>},
    {"cexp", ComplexUnary<DecComplexExp>},
    {"cpow", ComplexBinary<CPow>},
    {"csin", ComplexUnary<DecComplexSin>},
    {"ccos", ComplexUnary<DecComplexCos>},
    {"ctan", ComplexUnary<CTan>},
    {"casin", ComplexUnary<CAsin>},
    {"cacos", ComplexUnary<CAcos>},
    {"catan", ComplexUnary<DecComplexAtan>},
};

}  // namespace

// The span refers to a table with static lifetime, so it stays valid for as long as the program
// runs.
std::span<const ProbeOp> ProbeFunctionOps() { return k_functionOps; }
