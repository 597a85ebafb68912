// Complex special values and statuses: exact arithmetic results, the argument in each angle
// mode, the principal branches at their worked values, the poles of atan and acot, zero to a
// power, and results written into live complex objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_real_func.h"
#include "decimal/tests/dec_test_support.h"

namespace {

using dec_test::Dec;
using dec_test::Text;

// Takes the parts as decimal text, real part first, so a table row reads like the number it tests:
// Z("1", "2") is 1+2i.
TDecComplex Z(const char* re, const char* im) { return TDecComplex{Dec(re), Dec(im)}; }

// One row of the worked table. m_run captures its own arguments and writes only into the record it
// is given. m_re and m_im are compared after rounding to 12 digits, while m_status is compared
// with what the routine itself returned.
struct TComplexCase {
    const char* m_name;
    std::function<TDecStatus(TDecComplex&)> m_run;
    const char* m_re;
    const char* m_im;
    TDecStatus m_status;
};

constexpr int k_rad = k_decAngleRadians;

// All the rows run through one loop, so a new case needs only a row. The expected texts are the
// rounded parts, and the status is part of the contract: two rows with similar digits can differ
// in it.
TEST(FuncComplexSpecial, WorkedValuesAndStatuses) {
    // Traced by hand: (1+2i)(3+4i) = (3-8) + (4+6)i = -5+10i, and dividing instead gives
    // (11+2i)/25 = 0.44+0.08i. The 12-digit pi lies slightly above pi, which leaves e^(pi12 i)
    // with the small imaginary part -2.07E-13. "2^3 real" is exactly 8 and still carries status 1,
    // so a status can't be worked out from the digits. At i, atan gives the largest finite number
    // with status 4, but acot gives an infinity with status 31.
    const TComplexCase cases[] = {
        {"(1+2i)(3+4i)",
         [](TDecComplex& r) { return DecComplexMulRaw(Z("1", "2"), Z("3", "4"), r); },
         "-5.00000000000E0", "1.00000000000E1", 0},
        {"(1+2i)/(3+4i)",
         [](TDecComplex& r) { return DecComplexDivRaw(Z("1", "2"), Z("3", "4"), r); },
         "4.40000000000E-1", "8.00000000000E-2", 0},
        {"1/i", [](TDecComplex& r) { return DecRealDivComplexRaw(Dec("1"), Z("0", "1"), r); }, "0",
         "-1.00000000000E0", 0},
        {"(1+i)/0", [](TDecComplex& r) { return DecComplexDivRaw(Z("1", "1"), Z("0", "0"), r); },
         "+Inf", "+Inf", 4},
        {"0/0", [](TDecComplex& r) { return DecComplexDivRaw(Z("0", "0"), Z("0", "0"), r); }, "NaN",
         "NaN", 5},
        {"(1+2i)+5", [](TDecComplex& r) { return DecComplexAddRealRaw(Z("1", "2"), Dec("5"), r); },
         "6.00000000000E0", "2.00000000000E0", 0},
        {"i*(1+2i)", [](TDecComplex& r) { return DecComplexMulI(Z("1", "2"), r); },
         "-2.00000000000E0", "1.00000000000E0", 0},
        {"-i*(1+2i)", [](TDecComplex& r) { return DecComplexMulMinusI(Z("1", "2"), r); },
         "2.00000000000E0", "-1.00000000000E0", 0},
        {"ln(-1)", [](TDecComplex& r) { return DecComplexLn(Z("-1", "0"), r, k_rad); }, "0",
         "3.14159265359E0", 1},
        {"ln(1+1E-10 i)", [](TDecComplex& r) { return DecComplexLn(Z("1", "1E-10"), r, k_rad); },
         "5.00000000000E-21", "1.00000000000E-10", 1},
        {"ln 0", [](TDecComplex& r) { return DecComplexLn(Z("0", "0"), r, k_rad); }, "-Inf", "0",
         9},
        {"e^(pi12 i)",
         [](TDecComplex& r) { return DecComplexExp(Z("0", "3.14159265359"), r, k_rad); },
         "-1.00000000000E0", "-2.06761537357E-13", 1},
        {"sqrt(-4)", [](TDecComplex& r) { return DecComplexSqrt(Z("-4", "0"), r); }, "0",
         "2.00000000000E0", 0},
        {"sqrt(3+4i)", [](TDecComplex& r) { return DecComplexSqrt(Z("3", "4"), r); },
         "2.00000000000E0", "1.00000000000E0", 0},
        {"sqrt(-3-4i)", [](TDecComplex& r) { return DecComplexSqrt(Z("-3", "-4"), r); },
         "1.00000000000E0", "-2.00000000000E0", 0},
        {"i^i", [](TDecComplex& r) { return DecComplexPow(Z("0", "1"), Z("0", "1"), r, k_rad); },
         "2.07879576351E-1", "0", 1},
        {"(-8)^(1/3)",
         [](TDecComplex& r) { return DecComplexRoot(Z("-8", "0"), Z("3", "0"), r, k_rad); },
         "1.00000000000E0", "1.73205080757E0", 1},
        {"2^3 real",
         [](TDecComplex& r) { return DecComplexPow(Z("2", "0"), Z("3", "0"), r, k_rad); },
         "8.00000000000E0", "0", 1},
        {"0^(1+i)",
         [](TDecComplex& r) { return DecComplexPow(Z("0", "0"), Z("1", "1"), r, k_rad); }, "0", "0",
         0},
        {"0^0", [](TDecComplex& r) { return DecComplexPow(Z("0", "0"), Z("0", "0"), r, k_rad); },
         "NaN", "NaN", 56},
        {"0^i", [](TDecComplex& r) { return DecComplexPow(Z("0", "0"), Z("0", "1"), r, k_rad); },
         "NaN", "NaN", 56},
        {"0^-2", [](TDecComplex& r) { return DecComplexPow(Z("0", "0"), Z("-2", "0"), r, k_rad); },
         "+Inf", "0", 4},
        {"atan i", [](TDecComplex& r) { return DecComplexAtan(Z("0", "1"), r, k_rad); }, "0",
         "9.99999999999E499", 4},
        {"atan -i", [](TDecComplex& r) { return DecComplexAtan(Z("0", "-1"), r, k_rad); }, "0",
         "-9.99999999999E499", 4},
        {"acot 0 deg",
         [](TDecComplex& r) { return DecComplexAcot(Z("0", "0"), r, k_decAngleDegrees); },
         "9.00000000000E1", "0", 0},
        {"acot 0 grad",
         [](TDecComplex& r) { return DecComplexAcot(Z("0", "0"), r, k_decAngleGrads); },
         "1.00000000000E2", "0", 0},
        {"acot 0 hms", [](TDecComplex& r) { return DecComplexAcot(Z("0", "0"), r, k_decAngleHms); },
         "9.00000000000E1", "0", 0},
        {"acot 0 rad", [](TDecComplex& r) { return DecComplexAcot(Z("0", "0"), r, k_rad); },
         "1.57079632679E0", "0", 1},
        {"acot i", [](TDecComplex& r) { return DecComplexAcot(Z("0", "1"), r, k_rad); }, "0",
         "-Inf", 31},
        {"acot -i", [](TDecComplex& r) { return DecComplexAcot(Z("0", "-1"), r, k_rad); }, "0",
         "+Inf", 31},
        {"acos 2", [](TDecComplex& r) { return DecComplexAcos(Z("2", "0"), r, k_rad); }, "0",
         "-1.31695789692E0", 1},
        {"asin 2", [](TDecComplex& r) { return DecComplexAsin(Z("2", "0"), r, k_rad); },
         "1.57079632679E0", "1.31695789692E0", 1},
        {"acos -2", [](TDecComplex& r) { return DecComplexAcos(Z("-2", "0"), r, k_rad); },
         "3.14159265359E0", "-1.31695789692E0", 1},
        {"asin 0.5 deg",
         [](TDecComplex& r) { return DecComplexAsin(Z("0.5", "0"), r, k_decAngleDegrees); },
         "3.00000000000E1", "0", 0},
        {"tan pole",
         [](TDecComplex& r) { return DecComplexTanCot(Z("90", "0"), r, k_decAngleDegrees, false); },
         "0", "0", 0},
        {"to polar 0", [](TDecComplex& r) { return DecComplexOpB(Z("0", "0"), r, k_rad); }, "0",
         "0", 0},
        {"to polar -1+i deg",
         [](TDecComplex& r) { return DecComplexOpB(Z("-1", "1"), r, k_decAngleDegrees); },
         "1.41421356237E0", "1.35000000000E2", 0},
        {"from polar 2, 30 deg",
         [](TDecComplex& r) { return DecComplexOpA(Dec("2"), Dec("30"), r, k_decAngleDegrees); },
         "1.73205080757E0", "1.00000000000E0", 1},
    };
    for (const auto& c : cases) {
        // A fresh zeroed record for each row keeps the result of one case from standing in for
        // that of the next.
        TDecComplex r{};
        TDecStatus status = c.m_run(r);
        // The routines may return more than 12 digits, so both parts are rounded before the text
        // comparison. The status is passed in but the returned one is dropped, which keeps the
        // routine's own status for the last check.
        DecNormalize(status, r.m_re);
        DecNormalize(status, r.m_im);
        // EXPECT rather than ASSERT, so a row that is wrong in one part still reports the other
        // part and the status, and the later rows still run.
        EXPECT_EQ(Text(r.m_re), c.m_re) << c.m_name;
        EXPECT_EQ(Text(r.m_im), c.m_im) << c.m_name;
        EXPECT_EQ(status, c.m_status) << c.m_name;
    }
}

// The argument is a single real result, so it has its own table instead of rows in the complex
// one. The rows cover the negative real axis, the negative imaginary axis, the origin, a tiny
// angle and a NaN.
TEST(FuncComplexSpecial, ArgumentInEveryAngleMode) {
    // For -1-0.5i in hms mode the angle is -(180 - 26.5650511771) = -153.434948823 degrees. The
    // fraction is 26.0969 minutes, or 26 minutes 5.81576 seconds, which is written -153.260581576.
    // The origin has no direction and gives 0 with status 5, whereas a NaN part gives NaN with
    // status 0.
    struct {
        const char* m_re;
        const char* m_im;
        int m_mode;
        const char* m_expected;
        TDecStatus m_status;
    } const cases[] = {
        {"-1", "0", k_decAngleDegrees, "1.80000000000E2", 0},
        {"-1", "0", k_decAngleGrads, "2.00000000000E2", 0},
        {"-1", "0", k_rad, "3.14159265359E0", 1},
        {"0", "-1", k_decAngleDegrees, "-9.00000000000E1", 0},
        {"-1", "-0.5", k_decAngleHms, "-1.53260581576E2", 1},
        {"0", "0", k_rad, "0", 5},
        {"1", "1E-40", k_rad, "1.00000000000E-40", 1},
        {"NaN", "1", k_rad, "NaN", 0},
    };
    for (const auto& c : cases) {
        TDecimal r{};
        const TDecStatus status = DecComplexArg(Z(c.m_re, c.m_im), r, c.m_mode);
        DecNormalize(status, r);
        EXPECT_EQ(Text(r), c.m_expected) << c.m_re << " " << c.m_im << " mode " << c.m_mode;
        EXPECT_EQ(status, c.m_status) << c.m_re << " " << c.m_im << " mode " << c.m_mode;
    }
}

// The flag on the angle wins over the mode argument. The call passes radians, yet 90 is taken as
// degrees and gives 3(cos 90 + i sin 90) = 3i; read as radians, the real part would be about
// -1.34.
TEST(FuncComplexSpecial, AnglesMarkedDmsAreDegrees) {
    TDecimal theta = Dec("90");
    // Set after parsing and before the call, since the mark travels with the number and not as an
    // argument.
    theta.m_flags = k_decFlagDms;
    TDecComplex r{};
    DecComplexOpA(Dec("3"), theta, r, k_rad);
    EXPECT_EQ(Text(r.m_re), "0");
    EXPECT_EQ(Text(r.m_im), "3.00000000000E0");
}

// Only the header bytes are checked here, not the computed values, which are the business of the
// other tests.
TEST(FuncComplexSpecial, ResultsKeepTheComplexObjectType) {
    // A live complex object as the result: bytes 0-2 of the real part are its type (3), flags and
    // reference count; every routine writes the values only.
    TDecComplex obj{};
    obj.m_re.m_type = 3;
    obj.m_re.m_flags = 0x05;  // shown in polar form
    obj.m_re.m_refCount = 2;
    // A different count from the real part's 2, so copying one part's header over the other would
    // show up.
    obj.m_im.m_refCount = 9;
    const TDecComplex z = Z("1.5", "-2");
    DecComplexMulRaw(z, z, obj);
    // obj is both the divisor and the result. It holds z*z = -1.75-6i, so the quotient is 1/z =
    // 0.24+0.32i, and the next call takes its logarithm in place.
    DecComplexDivRaw(z, obj, obj);
    DecComplexLn(obj, obj, k_rad);
    // The two results are passed by pointer, and a null pointer leaves out the arcsine.
    DecComplexAcosAsin(z, &obj, nullptr, k_rad);
    DecComplexSqrt(z, obj);
    DecComplexPow(z, z, obj, k_rad);
    // i is a pole of atan, so this also takes the path that writes a saturated value instead of a
    // computed one.
    DecComplexAtan(Z("0", "1"), obj, k_rad);
    DecComplexOpB(z, obj, k_rad);
    // The checks come after the whole chain, so a change made by one call shows unless a later
    // call happens to restore the byte.
    EXPECT_EQ(obj.m_re.m_type, 3);
    EXPECT_EQ(obj.m_re.m_flags, 0x05);
    EXPECT_EQ(obj.m_re.m_refCount, 2);
    EXPECT_EQ(obj.m_im.m_refCount, 9);
}

}  // namespace
