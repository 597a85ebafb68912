// Integer parts, floored remainders, rounding to digits, comparisons, sign operations and the
// integer conversions.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/tests/dec_test_support.h"

using dec_test::Dec;
using dec_test::RawText;
using dec_test::Text;

namespace {

using UnaryOp = TDecStatus (*)(const TDecimal&, TDecimal&);

// The integer and fraction parts truncate toward zero and keep the operand's sign, while floor and
// ceiling move along the number line: -2.5 splits into -2 and -0.5, but its floor is -3 and its
// ceiling -2. An infinity has fraction 0, and NaN comes back as NaN from all four operations.
TEST(DecimalIntParts, IntegerFractionFloorCeiling) {
    const struct {
        const char* x;
        const char* intPart;
        const char* fracPart;
        const char* floor;
        const char* ceiling;
    } cases[] = {
        {"2.5", "2.00000000000E0", "5.00000000000E-1", "2.00000000000E0", "3.00000000000E0"},
        {"-2.5", "-2.00000000000E0", "-5.00000000000E-1", "-3.00000000000E0", "-2.00000000000E0"},
        {"-0.25", "0", "-2.50000000000E-1", "-1.00000000000E0", "0"},
        {"0.25", "0", "2.50000000000E-1", "0", "1.00000000000E0"},
        {"7", "7.00000000000E0", "0", "7.00000000000E0", "7.00000000000E0"},
        {"123.000456", "1.23000000000E2", "4.56000000000E-4", "1.23000000000E2",
         "1.24000000000E2"},
        {"1.5E20", "1.50000000000E20", "0", "1.50000000000E20", "1.50000000000E20"},
        {"+Inf", "+Inf", "0", "+Inf", "+Inf"},
        {"NaN", "NaN", "NaN", "NaN", "NaN"},
    };
    for (const auto& c : cases) {
        // Pairs each operation with its own column of the row, so one loop body checks all four.
        const struct {
            UnaryOp op;
            const char* expected;
        } ops[] = {{DecIntPart, c.intPart}, {DecFracPart, c.fracPart}, {DecFloor, c.floor},
                   {DecCeiling, c.ceiling}};
        for (const auto& o : ops) {
            // Parsed afresh for each operation, because the call below overwrites its own operand.
            TDecimal x = Dec(c.x);
            // A marker value: an operation may replace the number in its output but must leave the
            // reference count of that record alone. Copying a whole record over the output would
            // show up here.
            x.m_refCount = 4;
            o.op(x, x);  // in place
            EXPECT_EQ(Text(x), o.expected) << c.x;
            EXPECT_EQ(x.m_refCount, 4);
        }
    }
}

// The quotient is floored, so a nonzero remainder takes the divisor's sign: -7 = 2 x -4 + 1 and 7
// = -2 x -4 - 1. A zero divisor gives status 4, quotient +Inf whatever the dividend's sign, and
// the dividend itself as remainder. For -1E-20 and 5 the exact remainder, 5 - 1E-20, needs more
// digits than the format holds and rounds to 5, so a result can equal the divisor.
TEST(DecimalIntParts, FlooredRemainderAndIntegerDivision) {
    const struct {
        const char* a;
        const char* b;
        const char* quotient;
        const char* remainder;
        TDecStatus status;
    } cases[] = {
        {"-7", "2", "-4.00000000000E0", "1.00000000000E0", 0},
        {"-3", "5", "-1.00000000000E0", "2.00000000000E0", 0},
        {"7", "0", "+Inf", "7.00000000000E0", 4},
        {"-7", "0", "+Inf", "-7.00000000000E0", 4},
        {"0", "5", "0", "0", 0},
        {"7", "-2", "-4.00000000000E0", "-1.00000000000E0", 0},
        {"7", "2", "3.00000000000E0", "1.00000000000E0", 0},
        {"3", "5", "0", "3.00000000000E0", 0},
        {"-6", "3", "-2.00000000000E0", "0", 0},
        {"10.5", "0.25", "4.20000000000E1", "0", 0},
        {"1E20", "7", "1.42857142857E19", "2.00000000000E0", 0},  // 10^20 mod 7 = 2
        {"-1E-20", "5", "-1.00000000000E0", "5.00000000000E0", 0},  // the classic 5
    };
    for (const auto& c : cases) {
        TDecimal q{};
        TDecimal r{};
        EXPECT_EQ(DecIntDivRem(Dec(c.a), Dec(c.b), q, r), c.status) << c.a << " " << c.b;
        // The expected strings have twelve digits, so both results are rounded to that form before
        // they are compared.
        DecNormalize(0, q);
        DecNormalize(0, r);
        EXPECT_EQ(Text(q), c.quotient) << c.a << " div " << c.b;
        EXPECT_EQ(Text(r), c.remainder) << c.a << " rem " << c.b;
        // Zero divisors are left out here because DecFmod does not report them as DecIntDivRem
        // does; the call with divisor 0 after the loop covers them.
        if (c.status == 0) {
            TDecimal m{};
            // Asks for an acceptable status rather than exactly 0, since DecStatusOk also passes
            // status 1.
            EXPECT_TRUE(DecStatusOk(DecFmod(Dec(c.a), Dec(c.b), m)));
            DecNormalize(0, m);
            EXPECT_EQ(Text(m), c.remainder) << c.a << " mod " << c.b;
        }
    }
    TDecimal m{};
    // An infinite dividend has no remainder: the result is NaN, yet the status stays 0.
    EXPECT_EQ(DecFmod(Dec("+Inf"), Dec("2"), m), 0);
    EXPECT_EQ(Text(m), "NaN");
    // Modulo zero returns the dividend with status 0, where DecIntDivRem gives the same remainder
    // but status 4.
    EXPECT_EQ(DecFmod(Dec("5"), Dec("0"), m), 0);
    EXPECT_EQ(Text(m), "5.00000000000E0");
}

TEST(DecimalIntParts, RoundAndTruncateToDigits) {
    const struct {
        const char* x;
        int n;
        int flags;
        const char* expected;
    } cases[] = {
        {"2.5", 0, 0, "3.00000000000E0"},
        {"-2.5", 0, 0, "-3.00000000000E0"},
        {"-2.7", 0, k_decRoundTruncate, "-2.00000000000E0"},
        {"9.99", 1, 0, "1.00000000000E1"},
        {"0.5", 0, 0, "1.00000000000E0"},
        {"0.49", 0, 0, "0"},
        {"0.04", 1, 0, "0"},
        {"1234.5678", 2, 0, "1.23457000000E3"},
        {"1234.5678", -2, 0, "1.20000000000E3"},
        {"1250", -2, 0, "1.30000000000E3"},
        {"1234.5678", 3, k_decRoundSignificant, "1.23000000000E3"},
        {"-0.00098765", 2, k_decRoundSignificant, "-9.90000000000E-4"},
        {"9.96", 2, k_decRoundSignificant, "1.00000000000E1"},
        {"9.96", 2, k_decRoundSignificant | k_decRoundTruncate, "9.90000000000E0"},
        {"1.23", 20, 0, "1.23000000000E0"},
        {"123", -5, 0, "0"},
        {"NaN", 2, 0, "NaN"},
    };
    for (const auto& c : cases) {
        TDecimal out{};
        EXPECT_EQ(DecRoundToDigits(Dec(c.x), out, c.n, c.flags), 0);
        DecNormalize(0, out);
        EXPECT_EQ(Text(out), c.expected) << c.x << " n=" << c.n << " flags=" << c.flags;
    }
    TDecimal out{};
    // These two results are read raw, without DecNormalize, so they must come back already
    // aligned. Rounding 2.95 to one decimal carries into the units and gives 3.0.
    DecTruncateTo(Dec("2.99"), 1, out, 0);
    EXPECT_EQ(RawText(out), "2.90000000000000E0");
    DecRoundTo(Dec("2.95"), 1, out, 0);
    EXPECT_EQ(RawText(out), "3.00000000000000E0");
}

// ROUND/TRUNCATE, floored remainders and integer division against exact reference results
// (tools/gen_arith_fixtures.py), each result normalised as the commands do.
TEST(DecimalIntParts, MatchesReference) {
    int failures = 0;
    // The helper calls the lambda for the fixture's cases and returns how many it ran.
    const int cases = dec_test::ForEachFixtureCase(
        "arith_intparts.txt", [&](const std::string& line, std::istringstream& words) {
            // The meaning of the words depends on the operation: a "round" case holds operand,
            // digit count, flags and result, a "mod" case two operands and one result, and a
            // division two operands, quotient and remainder.
            std::string op, a, b, expected, expected2;
            words >> op >> a >> b >> expected >> expected2;
            std::string got;
            TDecimal out{};
            TDecimal out2{};
            if (op == "round") {
                // Here the third and fourth words are numbers, n and the flags, so the expected
                // result is moved over from the fifth.
                DecRoundToDigits(Dec(a), out, std::stoi(b), std::stoi(expected));
                expected = expected2;
            } else if (op == "mod") {
                DecFmod(Dec(a), Dec(b), out);
            } else {
                // Quotient and remainder are joined into one string with a space, on the expected
                // side here and on the actual side below, so a single comparison covers both.
                DecIntDivRem(Dec(a), Dec(b), out, out2);
                DecNormalize(0, out2);
                expected.append(1, ' ').append(expected2);
            }
            DecNormalize(0, out);
            got = Text(out);
            if (op == "idiv") got.append(1, ' ').append(Text(out2));
            // The order of the conditions matters: the counter rises only on a mismatch. It goes
            // on counting after the first 20 reports, so the final check still gives the full
            // total.
            if (got != expected && ++failures <= 20) ADD_FAILURE() << line << "\n  got " << got;
        });
    // Keeps the test from passing on an empty or cut-down fixture file.
    EXPECT_GT(cases, 1000);
    EXPECT_EQ(failures, 0) << "of " << cases;
}

// Negligible is relative to the second argument. Against 5, 4E-6 is cleared and 6E-6 is kept,
// which puts the limit between 0.8 and 1.2 millionths of the reference. Against 0 even 1E-300
// survives.
TEST(DecimalIntParts, NegligibleValues) {
    TDecimal x = Dec("1.2E-7");
    DecZeroIfNegligible(x, Dec("5"));
    EXPECT_EQ(Text(x), "0");
    x = Dec("4E-6");
    DecZeroIfNegligible(x, Dec("5"));
    EXPECT_EQ(Text(x), "0");
    x = Dec("6E-6");
    DecZeroIfNegligible(x, Dec("5"));
    EXPECT_EQ(Text(x), "6.00000000000E-6");
    x = Dec("1E-300");
    DecZeroIfNegligible(x, Dec("0"));
    EXPECT_EQ(Text(x), "1.00000000000E-300");
}

// With a NaN on either side every comparison is false, including DecNotEqual. This differs from
// IEEE floating point, and it means DecNotEqual cannot be replaced by the negation of DecEqual.
// Infinities equal themselves and lie outside the finite values.
TEST(DecimalCompare, OrderingAndNaN) {
    const struct {
        const char* a;
        const char* b;
        bool less, lessEq, equal, notEqual;
    } cases[] = {
        {"1", "2", true, true, false, true},
        {"2", "1", false, false, false, true},
        {"-2", "-1", true, true, false, true},
        {"-1", "0", true, true, false, true},
        {"0", "1E-499", true, true, false, true},
        {"3", "3", false, true, true, false},
        {"+Inf", "+Inf", false, true, true, false},
        {"-Inf", "-9E499", true, true, false, true},
        {"+Inf", "9E499", false, false, false, true},
        {"NaN", "NaN", false, false, false, false},
        {"NaN", "1", false, false, false, false},
        {"1", "NaN", false, false, false, false},
    };
    for (const auto& c : cases) {
        const TDecimal a = Dec(c.a);
        const TDecimal b = Dec(c.b);
        EXPECT_EQ(DecLess(a, b), c.less) << c.a << " < " << c.b;
        EXPECT_EQ(DecLessEq(a, b), c.lessEq) << c.a << " <= " << c.b;
        // Swapping the operands must mirror DecLess, so the same column serves for both.
        EXPECT_EQ(DecGreater(b, a), c.less) << c.b << " > " << c.a;
        EXPECT_EQ(DecEqual(a, b), c.equal) << c.a << " == " << c.b;
        EXPECT_EQ(DecNotEqual(a, b), c.notEqual) << c.a << " != " << c.b;
    }
    // The magnitude comparisons ignore the sign: -3 and 3 count as equal.
    EXPECT_TRUE(DecMagnitudeLess(Dec("-1"), Dec("2")));
    EXPECT_FALSE(DecMagnitudeLess(Dec("0"), Dec("0")));
    EXPECT_TRUE(DecMagnitudeLessEq(Dec("0"), Dec("0")));
    EXPECT_TRUE(DecMagnitudeGreaterEq(Dec("-3"), Dec("3")));
    EXPECT_FALSE(DecMagnitudeDiffers(Dec("-3"), Dec("3")));
    // Zero counts as positive, and NaN shares a sign with nothing, itself included.
    EXPECT_TRUE(DecSameSign(Dec("0"), Dec("4")));
    EXPECT_FALSE(DecSameSign(Dec("NaN"), Dec("NaN")));
    TDecimal out{};
    DecMin(Dec("1"), Dec("2"), out);
    EXPECT_EQ(Text(out), "1.00000000000E0");
    // A NaN operand is passed over and the number is returned, so DecMin and DecMax do not
    // propagate NaN.
    DecMin(Dec("1"), Dec("NaN"), out);
    EXPECT_EQ(Text(out), "1.00000000000E0");
    DecMin(Dec("NaN"), Dec("1"), out);
    EXPECT_EQ(Text(out), "1.00000000000E0");
    DecMax(Dec("1"), Dec("2"), out);
    EXPECT_EQ(Text(out), "2.00000000000E0");
    DecMax(Dec("1"), Dec("NaN"), out);
    EXPECT_EQ(Text(out), "1.00000000000E0");
}

// The parity column is the sign of (-1)^x for integers: 1 for even, -1 for odd. Infinity and NaN
// give 0, while 2.5 and 0.5, whose integer parts are even, give 1. +Inf counts as an integer but
// fails the three narrower predicates, so those are more than DecIsInteger with a sign or size
// check.
TEST(DecimalCompare, Predicates) {
    const struct {
        const char* x;
        bool integer;
        int parity;
        bool nonNegInt, posInt, intAboveOne;
    } cases[] = {
        {"0", true, 1, true, false, false},
        {"1", true, -1, true, true, false},
        {"2", true, 1, true, true, true},
        {"-3", true, -1, false, false, false},
        {"2.5", false, 1, false, false, false},
        {"0.5", false, 1, false, false, false},
        {"1E20", true, 1, true, true, true},
        {"+Inf", true, 0, false, false, false},
        {"NaN", false, 0, false, false, false},
    };
    for (const auto& c : cases) {
        const TDecimal x = Dec(c.x);
        EXPECT_EQ(DecIsInteger(x), c.integer) << c.x;
        EXPECT_EQ(DecIntParitySign(x), c.parity) << c.x;
        EXPECT_EQ(DecIsNonNegInteger(x), c.nonNegInt) << c.x;
        EXPECT_EQ(DecIsPositiveInteger(x), c.posInt) << c.x;
        EXPECT_EQ(DecIsIntegerAboveOne(x), c.intAboveOne) << c.x;
    }
    // The zero and sign tests are exact: a value as small as 1E-499 is nonzero and positive.
    EXPECT_TRUE(DecIsZero(Dec("0")));
    EXPECT_FALSE(DecIsZero(Dec("1E-499")));
    // The table holds two NaN constants, and this predicate must tell them apart.
    EXPECT_TRUE(DecIsNaNExp1(DecConstTable[k_decConstNaNExp1]));
    EXPECT_FALSE(DecIsNaNExp1(DecConstTable[k_decConstNaN]));
    EXPECT_TRUE(DecIsPositive(Dec("1E-499")));
    EXPECT_FALSE(DecIsPositive(Dec("0")));
    // 1.00000000001 is the next twelve-digit value above 1, so the comparison allows no tolerance.
    EXPECT_TRUE(DecGreaterThanOne(Dec("1.00000000001")));
    EXPECT_FALSE(DecGreaterThanOne(Dec("1")));
    // Status 1, which inexact results carry, is acceptable; status 4, which a division by zero
    // gives, is not.
    EXPECT_TRUE(DecStatusOk(1));
    EXPECT_FALSE(DecStatusOk(4));
}

TEST(DecimalSign, NegateAndAbs) {
    TDecimal x = Dec("0");
    DecNegateInPlace(x);
    EXPECT_EQ(x.m_kind, 1);  // no negative zero
    x = Dec("2");
    // A positive number can carry a second kind code. DecNegate and DecAbs reduce it to the plain
    // -1 and 1, whereas DecNegateKindInPlace only flips the sign of the code and leaves -3.
    x.m_kind = k_decKindPositiveAlt;
    TDecimal out{};
    DecNegate(x, out);
    EXPECT_EQ(out.m_kind, -1);
    DecAbs(x, out);
    EXPECT_EQ(out.m_kind, 1);
    TDecimal k3 = x;
    DecNegateKindInPlace(k3);
    EXPECT_EQ(k3.m_kind, -3);
    x = Dec("-Inf");
    EXPECT_EQ(DecAbsInPlace(x), 2);
    DecNegate(Dec("NaN"), out);
    EXPECT_EQ(Text(out), "NaN");
    DecNegate(Dec("-4.5"), out);
    EXPECT_EQ(Text(out), "4.50000000000E0");
}

TEST(DecimalConvert, FromIntegers) {
    TDecimal out{};
    // The magnitude 2147483648 does not fit in int32_t, so negating within that type would
    // overflow.
    EXPECT_EQ(RawText(DecFromInt32(std::numeric_limits<int32_t>::min(), out)),
              "-2.14748364800000E9");
    EXPECT_EQ(RawText(DecFromInt32(0, out)), "0");
    EXPECT_EQ(RawText(DecFromInt32(-7, out)), "-7.00000000000000E0");
    EXPECT_EQ(RawText(DecFromUInt32(4294967295U, out)), "4.29496729500000E9");
    EXPECT_EQ(RawText(DecFromInt64(999999999999999LL, out)), "9.99999999999999E14");
    // More than 15 digits are rounded once, together with the later 12-digit rounding.
    const struct {
        int64_t v;
        const char* rounded;
    } cases[] = {
        {10000000000149999LL, "1.00000000001E16"},
        {10000000000150000LL, "1.00000000002E16"},
        {10000000000250000LL, "1.00000000002E16"},
        {10000000000250001LL, "1.00000000003E16"},
        {std::numeric_limits<int64_t>::min(), "-9.22337203685E18"},
        {std::numeric_limits<int64_t>::max(), "9.22337203685E18"},
        {-1234567890123456789LL, "-1.23456789012E18"},
    };
    // The first rows catch rounding twice. 10000000000149999 is 1.00000000001|49999 and rounds
    // down, but rounding first to 15 digits would make it a tie and push it up to ...02. Exact
    // ties go to even: ...150000 rises to ...02 and ...250000 stays there. In ...250001 the final
    // 1 lies beyond 15 digits, yet must still break the tie upwards.
    for (const auto& c : cases) {
        DecFromInt64(c.v, out);
        // The status passed in is 0, so whatever the conversion dropped must already be reflected
        // in the record itself.
        DecNormalize(0, out);
        EXPECT_EQ(Text(out), c.rounded) << c.v;
    }
    DecFromUInt64(std::numeric_limits<uint64_t>::max(), out);
    DecNormalize(0, out);
    EXPECT_EQ(Text(out), "1.84467440737E19");
    DecFromUInt64(100000000000500ULL, out);  // 15 digits: reduced below 10^14, the tie kept
    DecNormalize(0, out);
    EXPECT_EQ(Text(out), "1.00000000000E14");
    // One unit above the tie of the previous case, so it must round up where that one stayed on
    // the even digit.
    DecFromUInt64(100000000000501ULL, out);
    DecNormalize(0, out);
    EXPECT_EQ(Text(out), "1.00000000001E14");
}

// DecToInt32 drops the fraction, and the second column moves any fraction outwards: 0.2 gives 1
// and -12.7 gives -13. Values out of range stop at the type's limits, NaN gives 0, and for the
// unsigned 16-bit result negatives give 0.
TEST(DecimalConvert, ToIntegersTruncateAndSaturate) {
    const struct {
        const char* x;
        int32_t i32;
        int32_t away;
        uint16_t u16;
    } cases[] = {
        {"3E9", 2147483647, 2147483647, 0xFFFF},
        {"-3E9", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), 0},
        {"-0.9", 0, -1, 0},
        {"0.2", 0, 1, 0},
        {"-2147483647.5", -2147483647, std::numeric_limits<int32_t>::min(), 0},
        {"2147483647.5", 2147483647, 2147483647, 0xFFFF},
        {"65534.9", 65534, 65535, 65534},
        {"65535", 65535, 65535, 0xFFFF},
        {"-12.7", -12, -13, 0},
        {"NaN", 0, 0, 0},
        {"+Inf", 2147483647, 2147483647, 0xFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecToInt32(Dec(c.x)), c.i32) << c.x;
        EXPECT_EQ(DecToInt32AwayFromZero(Dec(c.x)), c.away) << c.x;
        EXPECT_EQ(DecToUInt16(Dec(c.x)), c.u16) << c.x;
    }
    EXPECT_EQ(DecToInt64(Dec("-1E19")), std::numeric_limits<int64_t>::min());
    // The maximum is 9223372036854775807, so this operand lies just above it and saturates. The
    // next one, a step smaller in its fifteenth digit and negative, fits and converts exactly.
    EXPECT_EQ(DecToInt64(Dec("9.22337203685476E18")), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(DecToInt64(Dec("-9.22337203685475E18")), -9223372036854750000LL);
    EXPECT_EQ(DecToInt64(Dec("123456789012.9")), 123456789012LL);
    // DecToUInt64 takes the magnitude and drops the sign, unlike DecToUInt16, which turns
    // negatives into 0.
    EXPECT_EQ(DecToUInt64(Dec("-5")), 5u);
    // The largest 15-digit value below 2^64; one more unit in the last digit passes the limit and
    // saturates.
    EXPECT_EQ(DecToUInt64(Dec("1.84467440737095E19")), 18446744073709500000ULL);
    EXPECT_EQ(DecToUInt64(Dec("1.84467440737096E19")), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(DecToUInt64(Dec("0.5")), 0u);
}

// The rows fit floor((x - 1280) / 128): 1408 gives 1, 1407 still 0, and 0 gives -10. Truncation
// would wrongly give 0 for 1279 and -10 for -1. NaN yields the smallest int32_t here, not the 0
// that DecToInt32 returns.
TEST(DecimalConvert, SubPixelToPixelIsTheFloor) {
    const struct {
        const char* x;
        int32_t pixel;
    } cases[] = {
        {"1280", 0},   {"1408", 1},     {"1407", 0},  {"0", -10},
        {"-1", -11},   {"1279", -1},    {"NaN", std::numeric_limits<int32_t>::min()},
        {"-Inf", std::numeric_limits<int32_t>::min()}, {"+Inf", 2147483647},
        {"1E20", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(NumSubPixelToPixel(Dec(c.x)), c.pixel) << c.x;
}

}  // namespace
