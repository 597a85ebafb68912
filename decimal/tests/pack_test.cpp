// The 8-byte stored form: layout examples, the sign nibble of every kind, and round trips.
#include <gtest/gtest.h>

#include "decimal/dec_core.h"
#include "decimal/tests/dec_test_support.h"

using dec_test::Dec;
using dec_test::RawText;
using dec_test::Text;

namespace {

TEST(DecimalPack, LayoutExamples) {
    // The high word holds the sign nibble (0 plus, 9 minus) and the first seven digits; the low
    // word holds the other five digits and a 12-bit two's complement exponent. So 123456789012E5
    // has exponent 16 and packs as 0 1234567 and 89012 010, while -499 is 0x1000 - 0x1F3 = 0xE0D.
    const struct {
        const char* x;
        uint32_t low;
        uint32_t high;
    } cases[] = {
        {"0", 0, 0},
        {"1", 0, 0x01000000},
        {"-1.5", 0, 0x91500000},
        {"1E-499", 0xE0D, 0x01000000},
        {"-9.99999999999E499", 0x999991F3, 0x99999999},
        {"123456789012E5", 0x89012010, 0x01234567},
        {"1.000000000005", 0, 0x01000000},        // normalised (tie to even) before packing
        {"9.999999999995E499", 0x999991F3, 0x09999999},  // saturated
        {"NaN", 0, 0x40000000},
    };
    for (const auto& c : cases) {
        const TPackedDecimal p = DecPack(Dec(c.x));
        EXPECT_EQ(p.m_low, c.low) << c.x;
        EXPECT_EQ(p.m_high, c.high) << c.x;
    }
    EXPECT_EQ(DecPackedExponent(0xE0D), -499);
    EXPECT_EQ(DecPackedExponent(0x1F3), 499);
    // Shifting by 28 leaves only the sign nibble, which also encodes the special kinds.
    EXPECT_EQ(DecPack(Dec("+Inf")).m_high >> 28, 6u);
    EXPECT_EQ(DecPack(Dec("-Inf")).m_high >> 28, 2u);
    TDecimal alt = Dec("2.5");
    alt.m_kind = k_decKindPositiveAlt;
    EXPECT_EQ(DecPack(alt).m_high, 0x72500000u);
    EXPECT_EQ(DecPackedZero.m_low | DecPackedZero.m_high, 0u);
    EXPECT_EQ(DecPackedOne.m_high, 0x01000000u);
    EXPECT_EQ(DecPackedComplexOne[0].m_high, 0x01000000u);
    EXPECT_EQ(DecPackedComplexOne[1].m_high, 0u);
}

TEST(DecimalPack, UnpackSetsKindsAndKeepsTheReferenceCount) {
    const struct {
        uint32_t low;
        uint32_t high;
        int8_t kind;
        const char* text;
    } cases[] = {
        {0, 0x40000000, 0, "NaN"},
        {0, 0x91500000, -1, "-1.50000000000E0"},
        {0xE0D, 0x01000000, 1, "1.00000000000E-499"},
        {0x34F, 0x69999999, 2, "+Inf"},
        {0, 0x22000000, -2, "-Inf"},
        {0, 0x72500000, 3, ""},
    };
    for (const auto& c : cases) {
        // The header fields start with odd values so that each outcome shows: type must be
        // cleared, flags set to 1, and the reference count left as it was.
        TDecimal out{};
        out.m_type = 0x77;
        out.m_flags = 0x42;
        out.m_refCount = 5;
        DecUnpack(c.low, c.high, out);
        EXPECT_EQ(out.m_kind, c.kind);
        EXPECT_EQ(out.m_type, 0);
        EXPECT_EQ(out.m_flags, 1);
        EXPECT_EQ(out.m_refCount, 5);
        // Only the kind is checked for the alternate positive form; its row has no expected text.
        if (c.kind != 3) {
            EXPECT_EQ(Text(out), c.text);
        }
    }
}

TEST(DecimalPack, RoundTripsEveryNormalisedValue) {
    uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The leading digit is 1 to 9, as a normalised mantissa requires, and sits in bits 56 to
        // 59.
        uint64_t mant = (1 + (state >> 60) % 9) << 56;
        uint64_t digits = state;
        // Eleven more digits fill nibbles 13 down to 3, twelve in total, exactly what the packed
        // form can hold.
        for (int n = 13; n >= 3; --n, digits /= 10) mant |= (digits % 10) << (4 * n);
        TDecimal x{};
        // The exponent covers -499 to 499, the packed range, so no value saturates.
        DecSetValue(x, (state >> 7) & 1 ? 1 : -1, static_cast<int32_t>((state >> 20) % 999) - 499,
                    mant);
        TDecimal back{};
        DecUnpack(DecPack(x), back);
        ASSERT_EQ(RawText(back), RawText(x));
    }
}

}  // namespace
