// The rounded operations against reference results of an independent decimal implementation
// (fixtures written by tools/gen_arith_fixtures.py), and the edge cases of the core arithmetic.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/tests/dec_test_support.h"

using dec_test::Dec;
using dec_test::RawText;
using dec_test::Text;

namespace {

// Any name other than the four binary ones selects the square root, which reads only a; callers
// still have to pass some b.
TDecStatus RunOp(const std::string& op, const TDecimal& a, const TDecimal& b, TDecimal& out) {
    if (op == "add") return DecAdd(a, b, out);
    if (op == "sub") return DecSub(a, b, out);
    if (op == "mul") return DecMul(a, b, out);
    if (op == "div") return DecDiv(a, b, out);
    return DecSqrt(a, out);
}

// Runs one operation over its whole fixture file. Each case line holds a name, the operands and
// the expected text, and Dec and Text do the conversions, so the library's own parser and
// formatter play no part in the verdict.
void CheckFixture(const std::string& op) {
    int failures = 0;
    const int cases = dec_test::ForEachFixtureCase(
        "arith_" + op + ".txt", [&](const std::string& line, std::istringstream& words) {
            std::string name, a, b, expected;
            words >> name >> a;
            // Square root lines carry a single operand. Reading b for them would swallow the
            // expected text.
            if (op != "sqrt") words >> b;
            words >> expected;
            TDecimal out{};
            // A marker in the header byte: the operation must write its result around it, and the
            // check below fails if it changes.
            out.m_refCount = 0x5A;
            const TDecStatus status = RunOp(op, Dec(a), Dec(b.empty() ? "0" : b), out);
            // The fixtures hold no status, so a case accepts whatever DecStatusOk accepts. Text
            // appends "[guard]" when nonzero digits remain below the twelfth, so a result left
            // unrounded fails the string comparison too.
            if (Text(out) != expected || !DecStatusOk(status) || out.m_refCount != 0x5A ||
                out.m_flags != 1) {
                // Only the first 20 failures are printed, but the counter goes on so that the
                // final message gives the full number.
                if (++failures <= 20) {
                    ADD_FAILURE() << line << "\n  got " << Text(out) << " status " << status
                                  << " flags " << int(out.m_flags);
                }
            }
        });
    // A missing file makes the case count -1 and a truncated one makes it small. Without this
    // check both would pass with zero failures.
    EXPECT_GT(cases, 1000) << "fixture for " << op;
    EXPECT_EQ(failures, 0) << "of " << cases << " cases";
}

TEST(DecimalReference, AddMatchesReference) { CheckFixture("add"); }
TEST(DecimalReference, SubtractMatchesReference) { CheckFixture("sub"); }
TEST(DecimalReference, MultiplyMatchesReference) { CheckFixture("mul"); }
TEST(DecimalReference, DivideMatchesReference) { CheckFixture("div"); }
TEST(DecimalReference, SquareRootMatchesReference) { CheckFixture("sqrt"); }

// The status is compared exactly here, unlike in the fixture runs, because the edge cases differ
// in status as much as in digits.
struct TBinaryCase {
    const char* op;
    const char* a;
    const char* b;
    const char* expected;
    TDecStatus status;
};

TEST(DecimalRounded, EdgeCases) {
    // Status 1 means that digits were lost or the result was rounded up; an exact tie that stays
    // on its even digit reports 0. In the single rounding case, 1.00000000001 + 4.995E-12 is
    // 1.000000000014995, kept as 1.00000000001|499 plus a sticky 5, which rounds down. Rounding to
    // 15 digits first would give the tie |500 and then wrongly 1.00000000002.
    const TBinaryCase cases[] = {
        {"add", "0.1", "0.2", "3.00000000000E-1", 0},
        {"div", "1", "3", "3.33333333333E-1", 1},
        {"div", "2", "3", "6.66666666667E-1", 1},
        // ties to even; a 5 with digits below it rounds up
        {"add", "1", "0.000000000005", "1.00000000000E0", 0},
        {"add", "1.00000000001", "0.000000000005", "1.00000000002E0", 1},
        {"add", "1", "0.0000000000050000001", "1.00000000001E0", 1},
        // one rounding: the dropped digits below the guards are not rounded on their own
        {"add", "1.00000000001", "4.995E-12", "1.00000000001E0", 1},
        {"sub", "1.00000000002", "5.0000000001E-12", "1.00000000001E0", 1},
        // saturation and flushing are silent
        {"mul", "9.99999999999E499", "10", "9.99999999999E499", 0},
        {"mul", "-9.99999999999E499", "9.99999999999E499", "-9.99999999999E499", 1},
        {"div", "1E-499", "10", "0", 0},
        {"add", "9.99999999999E499", "9.99999999999E499", "9.99999999999E499", 1},
        // statuses 4 to 7 and the infinity rules
        {"div", "1", "0", "+Inf", 4},
        {"div", "-1", "0", "-Inf", 4},
        {"div", "0", "0", "NaN", 5},
        {"mul", "+Inf", "0", "NaN", 6},
        {"mul", "0", "-Inf", "NaN", 6},
        {"mul", "-Inf", "-2", "+Inf", 0},
        {"div", "+Inf", "-Inf", "NaN", 7},
        {"div", "+Inf", "-2", "-Inf", 0},
        {"div", "5", "-Inf", "0", 0},
        {"sub", "5", "+Inf", "-Inf", 0},
        {"sub", "+Inf", "+Inf", "NaN", 0},
        {"add", "+Inf", "-Inf", "NaN", 0},
        {"sub", "+Inf", "-Inf", "+Inf", 0},
        {"add", "NaN", "+Inf", "NaN", 0},
        {"mul", "NaN", "0", "NaN", 0},
        {"div", "NaN", "0", "NaN", 0},
        // x - x is the positive zero
        {"sub", "-123.456", "-123.456", "0", 0},
        {"add", "-5", "5", "0", 0},
    };
    for (const auto& c : cases) {
        TDecimal out{};
        const TDecStatus status = RunOp(c.op, Dec(c.a), Dec(c.b), out);
        EXPECT_EQ(Text(out), c.expected) << c.op << " " << c.a << " " << c.b;
        EXPECT_EQ(status, c.status) << c.op << " " << c.a << " " << c.b;
    }
}

TEST(DecimalRounded, SquareRoot) {
    // The raw root is cut, not rounded, at 15 digits: the root of 10 continues ...83793, so raw
    // ends in 837. For an odd exponent the half is taken downwards: 1E-499 is 10 x 10^-500, whose
    // root is 3.16...E-250.
    const struct {
        const char* x;
        const char* raw;
        const char* rounded;
        TDecStatus status;
    } cases[] = {
        {"4", "2.00000000000000E0", "2.00000000000E0", 0},
        {"9", "3.00000000000000E0", "3.00000000000E0", 0},
        {"10", "3.16227766016837E0", "3.16227766017E0", 1},
        {"0", "0", "0", 0},
        {"1E-499", "3.16227766016837E-250", "3.16227766017E-250", 1},
        {"-4", "NaN", "NaN", 8},
        {"-Inf", "NaN", "NaN", 8},
        {"+Inf", "+Inf", "+Inf", 0},
    };
    for (const auto& c : cases) {
        TDecimal raw{};
        TDecimal out{};
        // The raw and the rounded root must agree on the status, including 8 for negative
        // operands, where both also deliver NaN.
        EXPECT_EQ(DecSqrtRaw(Dec(c.x), raw), c.status) << c.x;
        EXPECT_EQ(RawText(raw), c.raw) << c.x;
        EXPECT_EQ(DecSqrt(Dec(c.x), out), c.status) << c.x;
        EXPECT_EQ(Text(out), c.rounded) << c.x;
    }
}

TEST(DecimalNormalize, RoundsHalfEvenWithStickyAndClamps) {
    // The last three of the 15 digits are the guards, and 500 is the tie. 1.00000000000|500 stays
    // even with status 0, but goes up once an incoming 1 says that something nonzero lies below.
    // 9.99999999999|500 goes up from an odd digit and carries into the exponent. Clamping and
    // flushing alone leave the status at 0; 9.99999999999600E499 reports 1 because it was rounded
    // up before it was clamped.
    const struct {
        const char* raw;
        TDecStatus in;
        const char* expected;
        TDecStatus out;
    } cases[] = {
        {"1.00000000000500", 0, "1.00000000000E0", 0},
        {"1.00000000001500", 0, "1.00000000002E0", 1},
        {"1.00000000000500", 1, "1.00000000001E0", 1},  // status 1 is the sticky bit
        {"1.00000000000499", 1, "1.00000000000E0", 1},
        {"9.99999999999500", 0, "1.00000000000E1", 1},
        {"9.99999999999600E499", 0, "9.99999999999E499", 1},
        {"-5E500", 0, "-9.99999999999E499", 0},
        {"9.99999999999E-500", 0, "0", 0},
        {"-1.23E-600", 0, "0", 0},
        {"1E-499", 0, "1.00000000000E-499", 0},
    };
    for (const auto& c : cases) {
        TDecimal x = Dec(c.raw);
        x.m_refCount = 7;
        EXPECT_EQ(DecNormalize(c.in, x), c.out) << c.raw;
        EXPECT_EQ(Text(x), c.expected) << c.raw;
        // The flag is set for zeros and clamped values as well, not just for those that were
        // rounded.
        EXPECT_EQ(x.m_flags, 1);
        EXPECT_EQ(x.m_refCount, 7);
    }
    // A carry digit is shifted in and its digit is kept as sticky: 12.3456789012|45 + carry.
    TDecimal carry = Dec("1");
    // The shift leaves 1.12345678901|245 with exponent 1 and pushes out the final 1. The guards
    // round down, yet the status becomes 1 because of that lost digit.
    carry.m_mant = 0x1123456789012451ULL;  // 11.23456789012451 with a carry digit
    EXPECT_EQ(DecNormalize(0, carry), 1);
    EXPECT_EQ(Text(carry), "1.12345678901E1");
    TDecimal inf = Dec("-Inf");
    // For a value that is not finite the incoming status passes through and the record keeps its
    // value.
    EXPECT_EQ(DecNormalize(4, inf), 4);
    EXPECT_EQ(Text(inf), "-Inf");
    // Both finite values end in a tie on an even digit, so they go up only if the sticky status is
    // applied to each element and not just to the first.
    TDecimal values[3] = {Dec("2.000000000005"), Dec("3.000000000005"), Dec("NaN")};
    DecNormalizeArray(1, values, 3);
    EXPECT_EQ(Text(values[0]), "2.00000000001E0");
    EXPECT_EQ(Text(values[1]), "3.00000000001E0");
    EXPECT_EQ(Text(values[2]), "NaN");
}

TEST(DecimalRaw, KeepsGuardDigitsAndExtendedRange) {
    TDecimal out{};
    // The sum needs exactly 15 digits, so nothing is lost; a rounded addition would drop the final
    // 1.
    EXPECT_EQ(DecAddSubRaw(Dec("1"), Dec("1E-14"), out, false), 0);
    EXPECT_EQ(RawText(out), "1.00000000000001E0");
    // Raw results overflow to infinity above exponent 49999 and flush to zero below -49999, both
    // with status 0. 5E49999 x 2 is the nearest overflow, as its product carries into exponent
    // 50000.
    EXPECT_EQ(DecMulRaw(Dec("1E30000"), Dec("1E30000"), out), 0);
    EXPECT_EQ(Text(out), "+Inf");
    EXPECT_EQ(DecMulRaw(Dec("-1E-30000"), Dec("1E-30000"), out), 0);
    EXPECT_EQ(Text(out), "0");
    EXPECT_EQ(DecMulRaw(Dec("5E49999"), Dec("2"), out), 0);
    EXPECT_EQ(Text(out), "+Inf");
    // An exponent of 1200 is far beyond the 499 of rounded values, but the raw product neither
    // saturates nor rounds.
    EXPECT_EQ(DecMulRaw(Dec("-3E600"), Dec("2E600"), out), 0);
    EXPECT_EQ(RawText(out), "-6.00000000000000E1200");
    // 1/7 is 0.142857142857142857..., so the quotient is cut after ...142 and the rest only shows
    // as status 1.
    EXPECT_EQ(DecDivFinite(Dec("1"), Dec("7"), out), 1);
    EXPECT_EQ(RawText(out), "1.42857142857142E-1");
    EXPECT_EQ(DecMulFinite(Dec("9.99999999999999"), Dec("9.99999999999999"), out), 1);
    EXPECT_EQ(RawText(out), "9.99999999999998E1");
    // The exact product 1.500000000015 is a tie above the odd digit 1, so it rounds up to ...02,
    // and that increment is what makes the status 1.
    EXPECT_EQ(DecMulFiniteRound(Dec("1.5"), Dec("1.00000000001"), out), 1);
    EXPECT_EQ(Text(out), "1.50000000002E0");
    EXPECT_EQ(DecSubFinite(Dec("1E-49999"), Dec("9E-50000"), out), 0);
    EXPECT_EQ(Text(out), "0");  // below the extended range
}

// A raw divisor with leading zeros makes a quotient of up to 30 digits: its top 15 are kept,
// the rest becoming the sticky status, whatever the dividend's size.
TEST(DecimalRaw, DivisionByADivisorWithLeadingZerosKeepsTheTopDigits) {
    // Dec puts the leading digit in nibble 14, so mantissas with leading zeros or a filled carry
    // nibble have to be set directly.
    const auto raw = [](int8_t kind, int32_t exp, uint64_t mant) {
        TDecimal x{};
        DecSetValue(x, kind, exp, mant);
        return x;
    };
    // Nibble 14 is the units digit, so a mantissa of 0x25 with exponent 2 is 25E-14 x 10^2 =
    // 2.5E-11. The last dividend is 98.76543210987654E5, and the quotient is
    // 3.950617284395061...E17, cut to 15 digits in raw.
    const struct {
        TDecimal a, b;
        TDecStatus status;
        const char* raw;      // DecDivRaw's 15 digits
        const char* rounded;  // DecDiv's 12
    } cases[] = {
        // 9.99999999999999 / 1E-14 and 1 / 3E-14, the divisors holding one digit in nibble 0.
        {raw(1, 0, 0x999999999999999ULL), raw(1, 0, 0x1), 0, "9.99999999999999E14",
         "1.00000000000E15"},
        {raw(1, 0, 0x100000000000000ULL), raw(-1, 0, 0x3), 1, "-3.33333333333333E13",
         "-3.33333333333E13"},
        // A 16-digit dividend (carry nibble set) over a two-digit divisor.
        {raw(1, 5, 0x9876543210987654ULL), raw(1, 2, 0x25), 1, "3.95061728439506E17",
         "3.95061728440E17"},
    };
    for (const auto& c : cases) {
        TDecimal out{};
        EXPECT_EQ(DecDivRaw(c.a, c.b, out), c.status) << c.raw;
        EXPECT_EQ(RawText(out), c.raw);
        // The rounding starts from the 15 digits above: 9.99999999999|999 carries all the way to
        // 1.00000000000E15.
        DecDiv(c.a, c.b, out);
        EXPECT_EQ(Text(out), c.rounded);
    }
}

TEST(DecimalRaw, TruncatingAddNeverExceedsTheExactSum) {
    // The smaller operand is shifted with one extra digit, down when magnitudes add and up when
    // they subtract. For 1 - 1.9E-15, in units of 1E-15, 1.9 becomes 2 and 10^15 - 2 gives
    // 9.99999999999998E-1. At 16 digits apart the larger operand is returned unchanged with status
    // 1, even where the small one has the opposite sign.
    const struct {
        const char* a;
        const char* b;
        const char* expected;
        TDecStatus status;
    } cases[] = {
        {"1", "1E-14", "1.00000000000001E0", 0},
        {"1", "1.9E-15", "1.00000000000000E0", 1},
        {"1", "-1.9E-15", "9.99999999999998E-1", 1},
        {"-1", "1E-15", "-9.99999999999999E-1", 0},
        {"-1", "1.5E-15", "-9.99999999999998E-1", 1},  // the shifted operand is rounded up
        {"-1", "1E-20", "-1.00000000000000E0", 1},     // 16 digits apart: the leader alone
        {"1", "-1E-16", "1.00000000000000E0", 1},     // 16 digits apart: the leader alone
        {"9.99999999999999", "9.9E-14", "1.00000000000000E1", 1},
        {"5", "-5", "0", 0},
        {"0", "-3", "-3.00000000000000E0", 0},
        {"9E49999", "9E49999", "+Inf", 0},
        {"NaN", "1", "NaN", 0},
        {"-Inf", "1", "-Inf", 0},
    };
    for (const auto& c : cases) {
        TDecimal out{};
        EXPECT_EQ(DecAddTruncRaw(Dec(c.a), Dec(c.b), out, 0), c.status) << c.a << " + " << c.b;
        EXPECT_EQ(RawText(out), c.expected) << c.a << " + " << c.b;
    }
}

TEST(DecimalRaw, HalveAndDouble) {
    // Both work in the extended range: half of 1E-49999 would be 5E-50000 and becomes zero, while
    // twice -6E49999 becomes -Inf. NaN and infinities come back as they are.
    const struct {
        const char* x;
        const char* half;
        const char* twice;
    } cases[] = {
        {"1", "5.00000000000000E-1", "2.00000000000000E0"},
        {"3", "1.50000000000000E0", "6.00000000000000E0"},
        {"-7.5", "-3.75000000000000E0", "-1.50000000000000E1"},
        {"0", "0", "0"},
        {"1E-49999", "0", "2.00000000000000E-49999"},
        {"-6E49999", "-3.00000000000000E49999", "-Inf"},
        {"NaN", "NaN", "NaN"},
        {"+Inf", "+Inf", "+Inf"},
    };
    for (const auto& c : cases) {
        TDecimal out{};
        DecHalve(Dec(c.x), out);
        EXPECT_EQ(RawText(out), c.half) << c.x;
        DecDouble(Dec(c.x), out);
        EXPECT_EQ(RawText(out), c.twice) << c.x;
    }
    TDecimal out{};
    // Halving a leading 1 moves the first digit down one place, which frees room for the new last
    // 5, so the result is exact.
    EXPECT_EQ(DecHalveRaw(Dec("1.00000000000001"), out), 0);
    EXPECT_EQ(RawText(out), "5.00000000000005E-1");
    EXPECT_EQ(DecHalveRaw(Dec("3.00000000000001"), out), 1);  // 1.500000000000005 loses its 5
    // The double is 10.00000000000002, which needs 16 digits, so the final 2 is lost.
    EXPECT_EQ(DecDoubleRaw(Dec("5.00000000000001"), out), 1);
}

TEST(DecimalStep, NextAfter) {
    // A step is one unit of the twelfth digit, and up means towards +Inf, so -1 shrinks in
    // magnitude. Below a power of ten the unit is ten times finer: 1 steps down to 0.999999999999.
    // At the limits of the rounded range the step leaves it: zero goes to 1E-49999 and the largest
    // value to fifteen nines at E49999.
    const struct {
        const char* x;
        int up;
        const char* expected;
    } cases[] = {
        {"9.99999999999", 1, "1.00000000000000E1"},
        {"1", 0, "9.99999999999000E-1"},
        {"1", 1, "1.00000000001000E0"},
        {"-1", 1, "-9.99999999999000E-1"},
        {"-1", 0, "-1.00000000001000E0"},
        {"0", 1, "1.00000000000000E-49999"},
        {"0", 0, "-1.00000000000000E-49999"},
        {"9.99999999999E499", 1, "9.99999999999999E49999"},
        {"-9.99999999999E499", 0, "-9.99999999999999E49999"},
        {"1E-499", 0, "0"},
    };
    for (const auto& c : cases) {
        TDecimal x = Dec(c.x);
        x.m_refCount = 3;
        DecNextAfter(x, c.up);
        EXPECT_EQ(RawText(x), c.expected) << c.x << (c.up ? " up" : " down");
        EXPECT_EQ(x.m_refCount, 3);
    }
}

TEST(DecimalRecords, ResultsMayAliasOperandsAndKeepHeaderBytes) {
    TDecimal x = Dec("1.5");
    x.m_refCount = 9;
    // One record is both operands and the result, so the operation must have read everything it
    // needs from them before it writes.
    EXPECT_EQ(DecMul(x, x, x), 0);
    EXPECT_EQ(Text(x), "2.25000000000E0");
    EXPECT_EQ(DecSub(x, x, x), 0);
    EXPECT_EQ(Text(x), "0");
    x = Dec("2");
    // Assigning a new record replaced the marker along with the value, so it is set again for the
    // remaining calls.
    x.m_refCount = 9;
    EXPECT_EQ(DecDiv(DecConstTable[k_decConstOne], x, x), 0);
    EXPECT_EQ(Text(x), "5.00000000000E-1");
    // The root of 0.5 is 0.707106781186547..., and the guards 547 round the last 6 up to 7.
    EXPECT_EQ(DecSqrt(x, x), 1);
    EXPECT_EQ(Text(x), "7.07106781187E-1");
    // The division by zero result must keep the header bytes too, so the two checks that follow
    // also cover this case.
    EXPECT_EQ(DecDiv(x, DecConstTable[k_decConstZero], x), 4);
    EXPECT_EQ(x.m_refCount, 9);
    EXPECT_EQ(x.m_type, 0);
}

TEST(DecimalConstants, TableAndPackedConstants) {
    EXPECT_EQ(Text(DecConstTable[k_decConstHalf]), "5.00000000000E-1");
    EXPECT_EQ(Text(DecConstTable[k_decConstThirtySixHundred]), "3.60000000000E3");
    EXPECT_EQ(Text(DecConstTable[k_decConstMinusTen]), "-1.00000000000E1");
    EXPECT_EQ(RawText(DecConstTable[k_decConstRawMax]), "9.99999999999999E49999");
    EXPECT_EQ(Text(DecConstTable[k_decConstUserTinyNegative]), "-1.00000000000E-499");
    // Text prints "NaN" for kind 0 whatever the exponent is, so the fields are compared directly.
    EXPECT_TRUE(DecConstTable[k_decConstNaNExp1].m_kind == 0 &&
                DecConstTable[k_decConstNaNExp1].m_exp == 1);
    // Table entries carry flag 0, whereas the results of the rounded operations carry 1.
    for (const TDecimal& c : DecConstTable) EXPECT_EQ(c.m_flags, 0);
    EXPECT_EQ(Text(k_decOneOver128), "7.81250000000E-3");
    TDecimal product{};
    // 128 x 0.0078125 is exactly 1, so the two packed constants confirm each other.
    DecMul(k_dec128, k_decOneOver128, product);
    EXPECT_EQ(Text(product), "1.00000000000E0");
    // One packed byte holds two decimal digits: 47 maps to 0x47, and in the other direction the
    // index 0x99 maps to 99.
    EXPECT_EQ(DecBinToBcdTable[47], 0x47);
    EXPECT_EQ(DecBcdToBinTable[0x99], 99);
    EXPECT_EQ(DecBcdToBinTable[0x10], 10);
}

}  // namespace

namespace {

// Kind 3 is a positive finite value on input; no operation hands it back.
TEST(DecimalRecords, KindThreeRoutesAsPositive) {
    // Dec gives positive finite values kind 1, so the alternative kind is put in afterwards, with
    // exponent and mantissa unchanged.
    auto alt = [](const char* text) {
        TDecimal x = Dec(text);
        x.m_kind = k_decKindPositiveAlt;
        return x;
    };
    TDecimal out{};
    EXPECT_EQ(DecAdd(alt("2"), Dec("-1"), out), 0);
    EXPECT_EQ(Text(out), "1.00000000000E0");
    EXPECT_EQ(DecSub(Dec("1"), alt("2"), out), 0);
    EXPECT_EQ(Text(out), "-1.00000000000E0");
    EXPECT_EQ(DecMul(alt("2"), alt("3"), out), 0);
    EXPECT_EQ(Text(out), "6.00000000000E0");
    EXPECT_EQ(DecDiv(Dec("-6"), alt("3"), out), 0);
    EXPECT_EQ(Text(out), "-2.00000000000E0");
    EXPECT_EQ(DecSqrt(alt("4"), out), 0);
    EXPECT_EQ(Text(out), "2.00000000000E0");
    // With a zero operand the sum equals the other operand, the case in which its kind could be
    // carried over into the result.
    EXPECT_EQ(DecAdd(alt("2"), Dec("0"), out), 0);
    // Text looks only at the sign of a finite kind and would print 3 and 1 alike, so the field
    // itself is checked.
    EXPECT_EQ(out.m_kind, 1);
}

}  // namespace
