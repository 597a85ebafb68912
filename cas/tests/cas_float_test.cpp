// CasFloat: the packed layout on worked words, the specials, the conversions, and every
// rounded operation against the decimal library's raw routine plus its one rounding step.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "cas/cas_float.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "decimal/dec_text.h"

namespace {

// Packs decimals into the two-word CAS float and unpacks them again, then compares the CAS
// operations with the decimal library. Expected values are written as text, parsed and normalized
// by Dec, and mostly packed as well, so both sides meet as packed words. The property tests draw
// operands from RandomDecimal with fixed seeds, pass each raw result through DecNormalize and the
// packer, and compare it with the CAS operation on the packed operands. That works because the
// operands have at most 12 digits and lose nothing when packed.
TDecimal Dec(const char* text) {
    TDecimal d;
    EXPECT_TRUE(DecStatusOk(DecParse(text, d, nullptr, true, '.', 0))) << text;
    DecNormalize(0, d);
    return d;
}

// With both kinds 0 the exponent and mantissa are ignored. The type, reference count and flags are
// not compared at all, so a test that cares about them checks them itself.
bool SameValue(const TDecimal& a, const TDecimal& b) {
    return a.m_kind == b.m_kind && (a.m_kind == 0 || (a.m_exp == b.m_exp && a.m_mant == b.m_mant));
}

TEST(CasFloatLayout, WorkedWordsPackAndUnpack) {
    // The low word shows the last six mantissa digits as hex digits above a low byte of 0x15:
    // 3.14159265359 ends in 265359 and gives 0x26535915. The high word's top bit is set for these
    // non-negative values and clear for -2, as the next test checks.
    struct Case { const char* value; uint32_t low, high; } cases[] = {
        {"1.23456789012E-5", 0x78901215u, 0xBF631138u},
        {"3.14159265359", 0x26535915u, 0xC007D4BBu},
        {"0", 21u, 0x80000000u},
    };
    for (const Case& c : cases) {
        TCasFloat f = CasFloatFromDecimal(Dec(c.value));
        EXPECT_EQ(f.m_low, c.low) << c.value;
        EXPECT_EQ(f.m_high, c.high) << c.value;
        TDecimal back;
        // Marker values put in before the call, so that an unpack that wrote the whole object
        // would show.
        back.m_type = 0xAB;
        back.m_refCount = 0xCD;
        CasFloatToDecimal(f, back);
        EXPECT_TRUE(SameValue(back, Dec(c.value))) << c.value;
        EXPECT_EQ(back.m_kind, 1);
        EXPECT_EQ(back.m_flags, 1);
        EXPECT_EQ(back.m_type, 0xAB);  // the object header bytes stay the caller's
        EXPECT_EQ(back.m_refCount, 0xCD);
    }
}

TEST(CasFloatLayout, SpecialsAndSigns) {
    // Zero packs with a high word of 0x80000000. Flipping its top bit would leave a high word of
    // 0, which reads as NaN, so negation has to return zero unchanged.
    EXPECT_EQ(CasFloatOpNegate(k_casFloatZero), k_casFloatZero);
    EXPECT_EQ(CasFloatOpNegate(k_casFloatPosInf), k_casFloatNegInf);
    EXPECT_EQ(CasFloatOpNegate(k_casFloatNaN), k_casFloatNaN);
    TDecimal inf, nan;
    CasFloatToDecimal(k_casFloatNegInf, inf);
    EXPECT_EQ(inf.m_kind, k_decKindNegInf);
    EXPECT_EQ(inf.m_exp, 49999);
    CasFloatToDecimal({12345u, 0u}, nan);  // a zero high word is NaN whatever the low word
    EXPECT_EQ(nan.m_kind, k_decKindNaN);
    EXPECT_EQ(CasFloatFromDecimal(Dec("-2")).m_high >> 31, 0u);
    EXPECT_TRUE(CasFloatLess(k_casFloatNegInf, CasFloatFromInt(-7)));
    // NaN is unordered: both directions of less are false, and CasFloatEqual denies that it equals
    // itself. The == behind EXPECT_EQ does accept two NaNs, as the negation check above relies on,
    // so the two comparisons are not interchangeable.
    EXPECT_FALSE(CasFloatLess(k_casFloatNaN, CasFloatFromInt(1)));
    EXPECT_FALSE(CasFloatLess(CasFloatFromInt(1), k_casFloatNaN));
    EXPECT_FALSE(CasFloatEqual(k_casFloatNaN, k_casFloatNaN));
    EXPECT_EQ(CasFloatSign(k_casFloatZero), 0);
    EXPECT_EQ(CasFloatSign(CasFloatFromInt(-3)), -1);
    // NaN reports -1 just as a negative number does, so the sign alone cannot tell them apart.
    EXPECT_EQ(CasFloatSign(k_casFloatNaN), -1);
    EXPECT_EQ(CasFloatAbs(CasFloatFromInt(-3)), CasFloatFromInt(3));
    // Huge means the largest 12-digit magnitude, whatever the sign; one unit less in the twelfth
    // digit is already an ordinary number.
    EXPECT_TRUE(CasFloatIsHuge(CasFloatFromDecimal(Dec("-9.99999999999E499"))));
    EXPECT_FALSE(CasFloatIsHuge(CasFloatFromDecimal(Dec("9.99999999998E499"))));
}

TEST(CasFloatConvert, FromDoubleCutsTo14DigitsThenRounds) {
    // The subnormal row shows both steps: the double nearest 1e-320 is 9.99988867182683E-321, the
    // cut leaves 9.9998886718268, and rounding to 12 digits gives 9.99988867183.
    struct Case { double value; const char* expected; } cases[] = {
        {0.1, "0.1"}, {1.0 / 3.0, "0.333333333333"}, {2.0 / 3.0, "0.666666666667"},
        {-1e300, "-1E300"}, {1e-300, "1E-300"}, {1.0e-320, "9.99988867183E-321"}, {4096.0, "4096"}, {0.0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CasFloatFromDouble(c.value), CasFloatFromDecimal(Dec(c.expected))) << c.expected;
    EXPECT_EQ(CasFloatFromDouble(HUGE_VAL), k_casFloatPosInf);
    EXPECT_EQ(CasFloatFromDouble(-HUGE_VAL), k_casFloatNegInf);
    EXPECT_EQ(CasFloatFromDouble(NAN), k_casFloatNaN);
}

TEST(CasFloatConvert, FromLimbsRoundsOnceAndStopsAtTheTop) {
    // 2^28 + 5 and -(2^56): limbs least significant first.
    const uint32_t a[] = {5, 1};
    // Limbs are in base 2^28, so {5, 1} is 5 + 1 * 268435456 = 268435461.
    EXPECT_EQ(CasFloatFromLimbs(a, 2, false), CasFloatFromDecimal(Dec("268435461")));
    const uint32_t b[] = {0, 0, 1};
    // 2^56 has 17 digits, more than fit, so this also covers rounding: 72057594037927936 becomes
    // 7.20575940379E16 on both sides.
    EXPECT_EQ(CasFloatFromLimbs(b, 3, true), CasFloatFromDecimal(Dec("-72057594037927936")));
    // 10^600 as limbs (computed by Python: the base-2^28 digits of 10**600).
    std::vector<uint32_t> limbs;
    {
        // Long division of the decimal text by 2^28 gives the limbs without big integers.
        std::string digits = "1" + std::string(600, '0');
        // Each pass divides the decimal text by 2^28; the remainder is the next limb, least
        // significant first, and the quotient is the text for the next pass.
        while (!(digits.size() == 1 && digits[0] == '0')) {
            uint64_t rem = 0;
            std::string q;
            for (char ch : digits) {
                rem = rem * 10 + (ch - '0');
                // The remainder carried in is below 2^28, so ten times it plus a digit is below 10
                // * 2^28 and d is a single digit, 0 to 9.
                uint64_t d = rem >> 28;
                rem &= (1u << 28) - 1;
                // Leading zeros are dropped so that the text shrinks; a quotient of zero leaves q
                // empty, and it becomes "0" below, which ends the loop.
                if (!q.empty() || d) q.push_back(static_cast<char>('0' + d));
            }
            limbs.push_back(static_cast<uint32_t>(rem));
            digits = q.empty() ? "0" : q;
        }
    }
    // A value above the range stops at the largest finite number instead of becoming infinity,
    // unlike an infinite double.
    EXPECT_EQ(CasFloatFromLimbs(limbs.data(), static_cast<int>(limbs.size()), false),
              CasFloatFromDecimal(Dec("9.99999999999E499")));
}

TEST(CasFloatConvert, ParseAndToInt) {
    // The thirteenth digit is exactly 5 and the twelfth stays 2; it does not go up to 3.
    EXPECT_EQ(CasFloatParse("1.234567890125E3", nullptr), CasFloatFromDecimal(Dec("1234.56789012")));
    // Conversion cuts toward zero, a value too large saturates at the top of the 32-bit range, and
    // NaN gives 0.
    EXPECT_EQ(CasFloatToInt(CasFloatFromDecimal(Dec("-2.9"))), -2);
    EXPECT_EQ(CasFloatToInt(CasFloatFromDecimal(Dec("1E20"))), 0x7FFFFFFF);
    EXPECT_EQ(CasFloatToInt(k_casFloatNaN), 0);
}

TEST(CasFloatOps, RoundKeepsPlacesOrSignificantDigits) {
    TCasFloat x = CasFloatFromDecimal(Dec("123.456789"));
    // A negative count asks for significant digits, so -3 keeps 123; a count of 2 keeps two
    // decimal places, 123.46.
    EXPECT_EQ(CasFloatRound(x, -3), CasFloatFromDecimal(Dec("123")));
    EXPECT_EQ(CasFloatRound(x, 2), CasFloatFromDecimal(Dec("123.46")));
    EXPECT_EQ(CasFloatGamma(CasFloatFromInt(5)), CasFloatFromInt(24));
    // Mode 1 measures angles in degrees.
    EXPECT_EQ(CasFloatSin(CasFloatFromInt(90), 1), CasFloatFromInt(1));
    EXPECT_EQ(CasFloatFloor(CasFloatFromDecimal(Dec("-1.5"))), CasFloatFromInt(-2));
    EXPECT_EQ(CasFloatCeiling(CasFloatFromDecimal(Dec("-1.5"))), CasFloatFromInt(-1));
}

// A random finite decimal with 12 digits and an exponent in -30..30 (some of them zero).
TDecimal RandomDecimal(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> digit(0, 9), exp(-30, 30), coin(0, 9);
    if (coin(rng) == 0) return Dec("0");
    char text[40];
    int n = 0;
    if (coin(rng) < 5) text[n++] = '-';
    // The first digit must not be zero, so that all 12 digits are significant. The remainder maps
    // both 0 and 9 to '1', which makes 1 twice as likely as the others.
    text[n++] = static_cast<char>('1' + digit(rng) % 9);
    text[n++] = '.';
    for (int i = 0; i < 11; ++i) text[n++] = static_cast<char>('0' + digit(rng));
    std::snprintf(text + n, sizeof text - n, "E%d", exp(rng));
    return Dec(text);
}

TEST(CasFloatProperty, PackRoundTripAndWordOrder) {
    std::mt19937_64 rng(2026);
    for (int i = 0; i < 3000; ++i) {
        TDecimal a = RandomDecimal(rng), b = RandomDecimal(rng), back;
        TCasFloat fa = CasFloatFromDecimal(a), fb = CasFloatFromDecimal(b);
        CasFloatToDecimal(fa, back);
        ASSERT_TRUE(SameValue(back, a));
        // Ordering the packed floats must agree with ordering the decimals, across signs,
        // exponents and zeros.
        ASSERT_EQ(CasFloatLess(fa, fb), DecLess(a, b));
        ASSERT_EQ(CasFloatEqual(fa, fb), DecEqual(a, b));
    }
}

using TRawBinary = TDecStatus (*)(const TDecimal&, const TDecimal&, TDecimal&);
using TCasBinary = TCasFloat (*)(TCasFloat, TCasFloat);

// These wrappers fix the raw routines' extra argument so that they fit TRawBinary and can share
// one table with multiplication and division.
TDecStatus RawAdd(const TDecimal& a, const TDecimal& b, TDecimal& o) { return DecAddSubRaw(a, b, o, false); }
TDecStatus RawSub(const TDecimal& a, const TDecimal& b, TDecimal& o) { return DecAddSubRaw(a, b, o, true); }
TDecStatus RawPow(const TDecimal& a, const TDecimal& b, TDecimal& o) { return DecPowRaw(a, b, o, 1); }

TEST(CasFloatProperty, BinaryOpsEqualRawDecimalPlusOneRounding) {
    struct Op { const char* name; TCasBinary cas; TRawBinary raw; } ops[] = {
        {"add", CasFloatAdd, RawAdd}, {"sub", CasFloatSub, RawSub}, {"mul", CasFloatMul, DecMulRaw},
        {"div", CasFloatDiv, DecDivRaw}, {"pow", CasFloatPow, RawPow},
    };
    std::mt19937_64 rng(99);
    for (int i = 0; i < 2000; ++i) {
        TDecimal a = RandomDecimal(rng), b = RandomDecimal(rng);
        for (const Op& op : ops) {
            TDecimal r;
            // The raw routine fills r and its status goes into DecNormalize along with it. Zeros
            // are drawn too, so division by zero has to give the same packed result on both sides.
            DecNormalize(op.raw(a, b, r), r);
            ASSERT_EQ(op.cas(CasFloatFromDecimal(a), CasFloatFromDecimal(b)), CasFloatFromDecimal(r))
                << op.name << " case " << i;
        }
    }
}

using TRawUnary = TDecStatus (*)(const TDecimal&, TDecimal&);
using TCasUnary = TCasFloat (*)(TCasFloat);

TEST(CasFloatProperty, UnaryOpsEqualRawDecimalPlusOneRounding) {
    struct Op { const char* name; TCasUnary cas; TRawUnary raw; } ops[] = {
        {"sqrt", CasFloatSqrt, DecSqrtRaw}, {"ln", CasFloatLn, DecLn}, {"log", CasFloatLog10, DecLog10},
        {"tanh", CasFloatTanh, DecTanh}, {"asinh", CasFloatAsinh, DecAsinh},
        {"acosh", CasFloatAcosh, DecAcosh}, {"atanh", CasFloatAtanh, DecAtanh},
    };
    std::mt19937_64 rng(7);
    for (int i = 0; i < 1500; ++i) {
        TDecimal a = RandomDecimal(rng);
        for (const Op& op : ops) {
            TDecimal r;
            // Draws are not limited to a function's domain: negative numbers reach sqrt and ln,
            // and whatever the raw status and DecNormalize make of them is the expected value.
            DecNormalize(op.raw(a, r), r);
            ASSERT_EQ(op.cas(CasFloatFromDecimal(a)), CasFloatFromDecimal(r)) << op.name << " case " << i;
        }
        // Both angle modes are run; the same mode goes to the CAS function and to the kernel.
        for (int mode = 0; mode < 2; ++mode) {
            TDecimal s, t;
            DecNormalize(DecTrigKernel(a, s, 3, mode), s);
            ASSERT_EQ(CasFloatSin(CasFloatFromDecimal(a), mode), CasFloatFromDecimal(s));
            DecNormalize(DecArcTrigKernel(a, t, 0, mode), t);
            ASSERT_EQ(CasFloatAtan(CasFloatFromDecimal(a), mode), CasFloatFromDecimal(t));
        }
    }
}

TEST(CasFloatOps, HypotAndAtan2TruncateTheTwelfthDigit) {
    TDecStatus status = -1;
    // sqrt(2) = 1.41421356237309...: the unrounded twelfth digit stays 3 and the guard is cut.
    TCasFloat h = CasFloatHypot(CasFloatFromInt(1), CasFloatFromInt(1), status);
    EXPECT_TRUE(DecStatusOk(status));
    // Cutting and rounding agree here, as the next digits are 309; the sqrt(5) case below tells
    // them apart.
    EXPECT_EQ(h, CasFloatFromDecimal(Dec("1.41421356237")));
    TCasFloat angle = CasFloatAtan2(CasFloatFromInt(0), CasFloatFromInt(1), 1, status);
    // The horizontal part comes first, the reverse of std::atan2: (0, 1) points straight up, 90
    // degrees in mode 1.
    EXPECT_EQ(angle, CasFloatFromInt(90));
    // sqrt(5) = 2.23606797749979: rounding would give ...775, the truncating pack keeps ...749.
    EXPECT_EQ(CasFloatHypot(CasFloatFromInt(1), CasFloatFromInt(2), status),
              CasFloatFromDecimal(Dec("2.23606797749")));
}

}  // namespace
