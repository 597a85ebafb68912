// The real functions' special values and error statuses: exact results bit for bit with their
// status, the power and domain rules, saturation, and results written into live records.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_real_func.h"
#include "decimal/tests/dec_test_support.h"

namespace {

using dec_test::Dec;
using dec_test::Text;

// One row: m_run must deliver a value already rounded to 12 digits, because the loop below
// compares it as it stands. That is why rows calling a kernel directly wrap it in Round.
struct TSpecialCase {
    const char* m_name;
    std::function<TDecStatus(TDecimal&)> m_run;
    const char* m_expected;  // 12-digit text, "0", "NaN", "+Inf", "-Inf"
    TDecStatus m_status;
};

// Rounds the result and passes on the status that DecNormalize returns, so a row's expected status
// is the one after rounding.
TDecStatus Round(TDecStatus s, TDecimal& out) { return DecNormalize(s, out); }
// Builds the call for a row without running it. The closure copies the pointer x, not the text, so
// the text must outlive the table; string literals do. Parsing happens when the row runs.
std::function<TDecStatus(TDecimal&)> Trig(int sel, const char* x, int mode) {
    return [=](TDecimal& r) { return Round(DecTrigKernel(Dec(x), r, sel, mode), r); };
}
// As with Trig, but sel names the function to be inverted: k_decTrigCos with "-0.5" in degrees
// gives 120.
std::function<TDecStatus(TDecimal&)> Arc(int sel, const char* x, int mode) {
    return [=](TDecimal& r) { return Round(DecArcTrigKernel(Dec(x), r, sel, mode), r); };
}
// Here mode selects the power rules and is not an angle mode. The table shows the difference at
// 0^0, which is 1 with status 0 in mode 1 and NaN with status 56 in mode 3.
std::function<TDecStatus(TDecimal&)> Pow(const char* x, const char* y, int mode) {
    return [=](TDecimal& r) { return Round(DecPowRaw(Dec(x), Dec(y), r, mode), r); };
}

constexpr int k_rad = k_decAngleRadians;
constexpr int k_deg = k_decAngleDegrees;
constexpr int k_grad = k_decAngleGrads;
constexpr int k_hms = k_decAngleHms;

// Covers the exact angles, the poles, the domain limits, tiny arguments and saturation. Each row
// fixes the status along with the value, since callers can tell a plain NaN (status 0) from a
// domain error only by that.
TEST(FuncRealSpecial, ExactValuesAndStatuses) {
    // Some rows by hand: 0.01^-250 is 10^500, one decade beyond the largest exponent 499, so it
    // saturates. 10.999999999999 hours is 59 minutes 59.9999999964 seconds past 10, which would
    // round to 10.5960000000 with 60 seconds, so it has to carry to 11. 1.3045 in hms is 3600 +
    // 1800 + 45 = 5445 seconds. The pole signs are fixed as well: tan 90 degrees is -Inf and tan
    // -90 degrees is +Inf.
    const TSpecialCase cases[] = {
        {"sin 30 deg", Trig(k_decTrigSin, "30", k_deg), "5.00000000000E-1", 0},
        {"cos 60 deg", Trig(k_decTrigCos, "60", k_deg), "5.00000000000E-1", 0},
        {"sin -150 deg", Trig(k_decTrigSin, "-150", k_deg), "-5.00000000000E-1", 0},
        {"tan 45 deg", Trig(k_decTrigTan, "45", k_deg), "1.00000000000E0", 0},
        {"tan 50 grad", Trig(k_decTrigTan, "50", k_grad), "1.00000000000E0", 0},
        {"cot 225 deg", Trig(k_decTrigCot, "225", k_deg), "1.00000000000E0", 0},
        {"sin 30.0000 hms", Trig(k_decTrigSin, "30", k_hms), "5.00000000000E-1", 0},
        {"cos 90 deg", Trig(k_decTrigCos, "90", k_deg), "0", 0},
        {"sin 180 deg", Trig(k_decTrigSin, "180", k_deg), "0", 0},
        {"sin 0", Trig(k_decTrigSin, "0", k_rad), "0", 0},
        {"cos 0", Trig(k_decTrigCos, "0", k_rad), "1.00000000000E0", 0},
        {"sin 720 deg", Trig(k_decTrigSin, "720", k_deg), "0", 0},
        {"sin pi12 rad", Trig(k_decTrigSin, "3.14159265359", k_rad), "-2.06761537357E-13", 1},
        {"cos 1E20 rad", Trig(k_decTrigCos, "1E20", k_rad), "7.63970404442E-1", 1},
        {"tan 90 deg", Trig(k_decTrigTan, "90", k_deg), "-Inf", 31},
        {"tan -90 deg", Trig(k_decTrigTan, "-90", k_deg), "+Inf", 31},
        {"tan 100 grad", Trig(k_decTrigTan, "100", k_grad), "-Inf", 31},
        {"cot 0", Trig(k_decTrigCot, "0", k_rad), "-Inf", 31},
        {"cot 180 deg", Trig(k_decTrigCot, "180", k_deg), "-Inf", 31},
        {"sin +Inf", Trig(k_decTrigSin, "+Inf", k_rad), "NaN", 0},
        {"asin 1 rad", Arc(k_decTrigSin, "1", k_rad), "1.57079632679E0", 1},
        {"acos -1 grad", Arc(k_decTrigCos, "-1", k_grad), "2.00000000000E2", 0},
        {"acos -1 rad", Arc(k_decTrigCos, "-1", k_rad), "3.14159265359E0", 1},
        {"atan +Inf deg", Arc(k_decTrigTan, "+Inf", k_deg), "9.00000000000E1", 0},
        {"atan -Inf grad", Arc(k_decTrigTan, "-Inf", k_grad), "-1.00000000000E2", 0},
        {"acot +Inf deg", Arc(k_decTrigCot, "+Inf", k_deg), "0", 0},
        {"acos -0.5 deg", Arc(k_decTrigCos, "-0.5", k_deg), "1.20000000000E2", 0},
        {"asin 0.5 deg", Arc(k_decTrigSin, "0.5", k_deg), "3.00000000000E1", 0},
        {"acos 0.5 hms", Arc(k_decTrigCos, "0.5", k_hms), "6.00000000000E1", 0},
        {"asin -0.5 grad", Arc(k_decTrigSin, "-0.5", k_grad), "-3.33333333333E1", 0},
        {"acot -2 deg", Arc(k_decTrigCot, "-2", k_deg), "-2.65650511771E1", 1},
        {"acot 0 deg", Arc(k_decTrigCot, "0", k_deg), "9.00000000000E1", 0},
        {"atan 1 deg", Arc(k_decTrigTan, "1", k_deg), "4.50000000000E1", 0},
        {"asin 1.0000000001", Arc(k_decTrigSin, "1.0000000001", k_rad), "NaN", 12},
        {"asin 1E-40 rad", Arc(k_decTrigSin, "1E-40", k_rad), "1.00000000000E-40", 1},
        {"atan -3E-300 deg", Arc(k_decTrigTan, "-3E-300", k_deg), "-1.71887338539E-298", 1},
        {"acot 1E-40 rad", Arc(k_decTrigCot, "1E-40", k_rad), "1.57079632679E0", 1},
        {"sin 2E-200 grad", Trig(k_decTrigSin, "2E-200", k_grad), "3.14159265359E-202", 1},
        {"acos +Inf", Arc(k_decTrigCos, "+Inf", k_rad), "NaN", 12},
        {"ln 1", [](TDecimal& r) { return Round(DecLn(Dec("1"), r), r); }, "0", 0},
        {"ln 0", [](TDecimal& r) { return Round(DecLn(Dec("0"), r), r); }, "-Inf", 9},
        {"ln -2", [](TDecimal& r) { return Round(DecLn(Dec("-2"), r), r); }, "NaN", 10},
        {"ln +Inf", [](TDecimal& r) { return Round(DecLn(Dec("+Inf"), r), r); }, "+Inf", 0},
        {"log10 10", [](TDecimal& r) { return Round(DecLog10(Dec("10"), r), r); },
         "1.00000000000E0", 0},
        {"log10 1000", [](TDecimal& r) { return Round(DecLog10(Dec("1000"), r), r); },
         "3.00000000000E0", 1},
        {"log10 0", [](TDecimal& r) { return Round(DecLog10(Dec("0"), r), r); }, "-Inf", 9},
        {"e^0", [](TDecimal& r) { return DecExpValue(Dec("0"), r); }, "1.00000000000E0", 0},
        {"e^1", [](TDecimal& r) { return DecExpValue(Dec("1"), r); }, "2.71828182846E0", 1},
        {"e^1E6", [](TDecimal& r) { return DecExpValue(Dec("1E6"), r); }, "9.99999999999E499", 1},
        {"e^-1E6", [](TDecimal& r) { return DecExpValue(Dec("-1E6"), r); }, "0", 0},
        {"e^-Inf", [](TDecimal& r) { return DecExpValue(Dec("-Inf"), r); }, "0", 0},
        {"e^-1E6 - 1", [](TDecimal& r) { return DecExp(Dec("-1E6"), nullptr, &r); },
         "-1.00000000000E0", 0},
        {"expm1 1E-20", [](TDecimal& r) { return DecExp(Dec("1E-20"), nullptr, &r); },
         "1.00000000000E-20", 1},
        {"lnp1 1E-20", [](TDecimal& r) { return DecLnp1(Dec("1E-20"), r); }, "1.00000000000E-20",
         1},
        {"lnp1 -1", [](TDecimal& r) { return DecLnp1(Dec("-1"), r); }, "-Inf", 9},
        {"lnp1 -2", [](TDecimal& r) { return DecLnp1(Dec("-2"), r); }, "NaN", 10},
        {"2^10", Pow("2", "10", 1), "1.02400000000E3", 1},
        {"10^3", Pow("10", "3", 1), "1.00000000000E3", 0},
        {"(-10)^3", Pow("-10", "3", 1), "-1.00000000000E3", 0},
        {"0.01^-250", Pow("0.01", "-250", 1), "9.99999999999E499", 0},
        {"(-8)^(1/3)", Pow("-8", "0.333333333333", 1), "NaN", 17},
        {"(-2)^3", Pow("-2", "3", 1), "-8.00000000000E0", 1},
        {"0^0 mode 1", Pow("0", "0", 1), "1.00000000000E0", 0},
        {"0^0 mode 3", Pow("0", "0", 3), "NaN", 56},
        {"0^-1", Pow("0", "-1", 1), "+Inf", 31},
        {"1^+Inf", Pow("1", "+Inf", 1), "NaN", 13},
        {"2^+Inf", Pow("2", "+Inf", 1), "+Inf", 0},
        {"0.5^+Inf", Pow("0.5", "+Inf", 1), "0", 0},
        {"-2^+Inf", Pow("-2", "+Inf", 1), "NaN", 14},
        {"0^-Inf", Pow("0", "-Inf", 1), "+Inf", 0},
        {"-0.5^-Inf", Pow("-0.5", "-Inf", 1), "NaN", 14},
        {"0.5^-Inf", Pow("0.5", "-Inf", 1), "+Inf", 0},
        {"+Inf^0", Pow("+Inf", "0", 1), "NaN", 15},
        {"+Inf^0.5", Pow("+Inf", "0.5", 1), "NaN", 16},
        {"+Inf^-2", Pow("+Inf", "-2", 1), "0", 0},
        {"-Inf^3", Pow("-Inf", "3", 1), "-Inf", 0},
        {"-Inf^2", Pow("-Inf", "2", 1), "+Inf", 0},
        {"nroot -8 3", [](TDecimal& r) { return DecNthRoot(Dec("-8"), Dec("3"), r); },
         "-2.00000000000E0", 1},
        {"nroot -8 -3", [](TDecimal& r) { return DecNthRoot(Dec("-8"), Dec("-3"), r); },
         "-5.00000000000E-1", 1},
        {"nroot -16 4", [](TDecimal& r) { return DecNthRoot(Dec("-16"), Dec("4"), r); }, "NaN", 17},
        {"nroot 5 0", [](TDecimal& r) { return DecNthRoot(Dec("5"), Dec("0"), r); }, "+Inf", 0},
        {"nroot 1 0", [](TDecimal& r) { return DecNthRoot(Dec("1"), Dec("0"), r); }, "NaN", 0},
        {"nroot 7 +Inf", [](TDecimal& r) { return DecNthRoot(Dec("7"), Dec("+Inf"), r); }, "NaN",
         18},
        {"nroot +Inf 1", [](TDecimal& r) { return DecNthRoot(Dec("+Inf"), Dec("1"), r); }, "+Inf",
         0},
        {"acosh 0.5", [](TDecimal& r) { return Round(DecAcosh(Dec("0.5"), r), r); }, "NaN", 18},
        {"acosh 1", [](TDecimal& r) { return Round(DecAcosh(Dec("1"), r), r); }, "0", 0},
        {"atanh 2", [](TDecimal& r) { return Round(DecAtanh(Dec("2"), r), r); }, "NaN", 18},
        {"atanh 1", [](TDecimal& r) { return Round(DecAtanh(Dec("1"), r), r); }, "+Inf", 31},
        {"atanh -1", [](TDecimal& r) { return Round(DecAtanh(Dec("-1"), r), r); }, "-Inf", 31},
        {"tanh -Inf", [](TDecimal& r) { return Round(DecTanh(Dec("-Inf"), r), r); },
         "-1.00000000000E0", 0},
        {"cosh -Inf", [](TDecimal& r) { return Round(DecSinhCosh(Dec("-Inf"), nullptr, &r), r); },
         "+Inf", 0},
        {"fromhms 45.30", [](TDecimal& r) { return Round(DecFromHms(r, Dec("45.30")), r); },
         "4.55000000000E1", 0},
        {"tohms 45.5", [](TDecimal& r) { return Round(DecToHms(r, Dec("45.5")), r); },
         "4.53000000000E1", 1},
        {"tohms 10.999999999999",
         [](TDecimal& r) { return Round(DecToHms(r, Dec("10.999999999999")), r); },
         "1.10000000000E1", 1},
        {"tohms -0.0166666666667",
         [](TDecimal& r) { return Round(DecToHms(r, Dec("-0.0166666666667")), r); },
         "-1.00000000000E-2", 1},
        {"seconds 1.3045", [](TDecimal& r) { return Round(DecHmsToSeconds(r, Dec("1.3045")), r); },
         "5.44500000000E3", 0},
    };
    for (const auto& c : cases) {
        // Starts from zero for each row, so no digits of an earlier result can satisfy a later
        // check.
        TDecimal r{};
        const TDecStatus status = c.m_run(r);
        EXPECT_EQ(Text(r), c.m_expected) << c.m_name;
        EXPECT_EQ(status, c.m_status) << c.m_name;
        // Kinds 1 and -1 are the finite nonzero values, the ones whose mantissa holds digits to
        // examine. Rows with another status are left out of this check.
        if (c.m_status == 0 && (r.m_kind == 1 || r.m_kind == -1)) {
            // The 12 digits fill nibbles 14 to 3 of the mantissa, and the guard digits lie below
            // them. The expected text has only 12 digits, so the low digits are tested on the
            // mantissa itself.
            EXPECT_EQ(r.m_mant & k_decMantGuardMask, 0u) << c.m_name << ": guard digits left";
        }
    }
}

// No rounding step comes between the call and the check, unlike in the table. A kernel that came
// out at 4.99999999999999E-1 for sin 30 degrees would pass there after rounding but fails here.
TEST(FuncRealSpecial, KernelsLeaveExactValuesWithoutGuardDigits) {
    // The kernels themselves (before rounding) give the exact special values with status 0.
    TDecimal r{};
    EXPECT_EQ(DecTrigKernel(Dec("30"), r, k_decTrigSin, k_deg), 0);
    // The raw text has 15 digits, so it shows the three guard digits as well. The record r is
    // reused from call to call, so each kernel must overwrite the previous value completely.
    EXPECT_EQ(dec_test::RawText(r), "5.00000000000000E-1");
    EXPECT_EQ(DecTrigKernel(Dec("45"), r, k_decTrigTan, k_deg), 0);
    EXPECT_EQ(dec_test::RawText(r), "1.00000000000000E0");
    // A negative argument to arccosine must land in the second quadrant: the result is 180 - 60 =
    // 120, still exact.
    EXPECT_EQ(DecArcTrigKernel(Dec("-0.5"), r, k_decTrigCos, k_deg), 0);
    EXPECT_EQ(dec_test::RawText(r), "1.20000000000000E2");
    // An integer power of ten is exact and has status 0, whereas 2^10 in the table has status 1
    // although its digits are exact too.
    EXPECT_EQ(DecPowRaw(Dec("10"), Dec("3"), r, 1), 0);
    EXPECT_EQ(dec_test::RawText(r), "1.00000000000000E3");
}

// Goes through several routines with one record, since each could write its result in a different
// way. The values are not checked, only the header.
TEST(FuncRealSpecial, ResultsKeepTheObjectHeaderBytes) {
    // A live object as the result record: bytes 0 and 2 (type and reference count) survive.
    TDecimal r{};
    // Nonzero markers: a routine that cleared the whole record or assigned a fresh one over it
    // would lose them.
    r.m_type = 3;
    r.m_refCount = 7;
    DecSin(Dec("1"), r, k_rad);
    // The first pointer receives e^x and the second e^x - 1, so this writes r through the other
    // output from the expm1 rows above.
    DecExp(Dec("2"), &r, nullptr);
    DecPow(Dec("2"), Dec("0.5"), r);
    DecToHms(r, Dec("1.5"));
    DecAcos(Dec("0.3"), r, k_deg);
    EXPECT_EQ(r.m_type, 3);
    EXPECT_EQ(r.m_refCount, 7);
}

// Checks the building blocks of the logarithm and exponential directly. Each works in place: the
// argument goes in through the variable that afterwards holds the result.
TEST(FuncRealSpecial, SplitLn10AndRemainders) {
    TDecimal x = Dec("10");
    // The multiple is returned and x is left holding the remainder: 4 ln 10 = 9.210340372, and 10
    // minus that is 0.789659628.
    EXPECT_EQ(DecSplitLn10(x), 4);  // 10 = 4 ln 10 + 0.789659628...
    DecNormalize(1, x);
    EXPECT_EQ(Text(x), "7.89659628024E-1");
    TDecimal big = Dec("2E6");
    // The true multiple would be 2E6 / 2.302585 = 868588, so the returned count is capped at
    // 50000. The remainder of a capped split is not examined.
    EXPECT_EQ(DecSplitLn10(big), 50000);
    TDecimal d = Dec("0.002");  // 0.002 / 0.999
    // 0.999 is 1 - 0.002/2. The exact -ln(1 - 0.002) is 2.00200267E-3, so the expected digits pin
    // down the short quotient formula and not the logarithm; it is close enough only when the
    // argument is small.
    DecLnRemainder(d);
    DecNormalize(1, d);
    EXPECT_EQ(Text(d), "2.00200200200E-3");
    TDecimal v = Dec("0.25");  // 0.25 / 1.25
    // Replaces v by v / (1 + v), here 0.25 / 1.25 = 0.2.
    DecDivOnePlus(v);
    DecNormalize(1, v);
    EXPECT_EQ(Text(v), "2.00000000000E-1");
}

}  // namespace

namespace {

// The register keeps its high word in reg[1] and its low word in reg[0]. Both words have nonzero
// digits next to the boundary, so a digit lost or put in the wrong word changes the result.
TEST(FuncRealSpecial, RegisterShiftsAndTruncatingSubtraction) {
    // One digit across the word boundary of the 32-digit register, both ways.
    uint64_t reg[2] = {0x9000000000000001ULL, 0x0123456789012345ULL};
    // The top digit 9 of the low word becomes the last digit of the high word, and a zero enters
    // at the bottom. The high word starts with a zero digit, so nothing is lost at the top and the
    // shift back restores the register exactly.
    DecBcd32ShiftLeft(reg);
    EXPECT_EQ(reg[1], 0x1234567890123459ULL);
    EXPECT_EQ(reg[0], 0x0000000000000010ULL);
    // The 9 returns to the top of the low word, and a zero comes in at the top of the high word.
    DecBcd32ShiftRight(reg);
    EXPECT_EQ(reg[1], 0x0123456789012345ULL);
    EXPECT_EQ(reg[0], 0x9000000000000001ULL);
    // a - b never exceeds the exact difference in magnitude: 1 - 3.5E-15 = 0.9999999999999965.
    TDecimal r{};
    // The exact difference has 16 digits and the mantissa holds 15, so the last 5 is dropped.
    // Rounding half up would end in 7 and exceed the true value.
    DecSubTruncFinite(Dec("1"), Dec("3.5E-15"), r, 0);
    EXPECT_EQ(dec_test::RawText(r), "9.99999999999996E-1");
}

}  // namespace
