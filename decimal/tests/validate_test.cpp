// The check of decimal values and packed cells that come from outside: worked cases of every
// invariant, and agreement with what packing and unpacking produce.
#include <gtest/gtest.h>

#include <random>

#include "decimal/dec_core.h"
#include "decimal/dec_validate.h"

namespace {

// The braces clear every field before DecSetValue fills the record. Kind is taken as an int so
// that the tables can hold plain numbers; each one used, from -3 to 127, fits in int8_t.
TDecimal Value(int kind, int32_t exp, uint64_t mant) {
    TDecimal d{};
    DecSetValue(d, int8_t(kind), exp, mant);
    return d;
}

TEST(DecimalValidate, WorkingValues) {
    // The mantissa is sixteen BCD nibbles: a carry digit that must be 0, twelve digits, then three
    // guard digits. With exponent 0, 0x0150... reads as 1.5. Guard digits may be non-zero but must
    // still be decimal, so a final 5 passes and a final F fails. A finite exponent stops at 499
    // either way, while the infinities carry 49999.
    const struct {
        const char* what;
        int kind;
        int32_t exp;
        uint64_t mant;
        bool valid;
    } cases[] = {
        {"zero", 1, 0, 0, true},
        {"NaN as operations make it", 0, 0, 0, true},
        {"+Inf as constructed", 2, 49999, 0x0999999999999999, true},
        {"-Inf as constructed", -2, 49999, 0x0999999999999999, true},
        {"one", 1, 0, 0x0100000000000000, true},
        {"-1.5", -1, 0, 0x0150000000000000, true},
        {"kind 3 is a positive value", 3, 0, 0x0250000000000000, true},
        {"largest", 1, 499, 0x0999999999999000, true},
        {"smallest", -1, -499, 0x0100000000000000, true},
        {"guard digits are not judged", 1, 0, 0x0100000000000005, true},
        {"exponent 500", 1, 500, 0x0100000000000000, false},
        {"exponent -500", 1, -500, 0x0100000000000000, false},
        {"exponent of the raw range", 1, 49999, 0x0100000000000000, false},
        {"leading digit 0", 1, 0, 0x0010000000000000, false},
        {"leading digit 0, one in the last digit", 1, 0, 0x0000000000001000, false},
        {"negative zero", -1, 0, 0, false},
        {"zero of kind 3", 3, 0, 0, false},
        {"zero with an exponent", 1, 5, 0, false},
        {"digit A", 1, 0, 0x0A00000000000000, false},
        {"digit F among the guard digits", 1, 0, 0x010000000000000F, false},
        {"carry digit", 1, 0, 0x1100000000000000, false},
        {"kind 4", 4, 0, 0x0100000000000000, false},
        {"kind -3", -3, 0, 0x0100000000000000, false},
        {"kind 127", 127, 0, 0x0100000000000000, false},
        {"NaN with digit F", 0, 0, 0x0F00000000000000, false},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's text
    // names the one that failed.
    for (const auto& c : cases) {
        EXPECT_EQ(DecIsValidValue(Value(c.kind, c.exp, c.mant)), c.valid) << c.what;
    }
}

TEST(DecimalValidate, PackedCells) {
    // The high word holds the sign nibble and digits 1 to 7, the low word digits 8 to 12 and a
    // 12-bit two's complement exponent. So 0xE0D is 3597 - 4096 = -499, still accepted, and 0xE0C
    // is -500, refused. The infinities' 0x34F is the low 12 bits of 49999 (0xC34F).
    const struct {
        const char* what;
        uint32_t low;
        uint32_t high;
        bool valid;
    } cases[] = {
        {"zero", 0, 0, true},
        {"one", 0, 0x01000000, true},
        {"-1.5", 0, 0x91500000, true},
        {"kind 3", 0, 0x72500000, true},
        {"NaN", 0, 0x40000000, true},
        {"+Inf", 0x9999934F, 0x69999999, true},
        {"-Inf", 0x9999934F, 0x29999999, true},
        {"exponent 499", 0x1F3, 0x01000000, true},
        {"exponent -499", 0xE0D, 0x01000000, true},
        {"exponent 500", 0x1F4, 0x01000000, false},
        {"exponent -500", 0xE0C, 0x01000000, false},
        {"exponent 2047", 0x7FF, 0x01000000, false},
        {"zero with an exponent", 1, 0, false},
        {"negative zero", 0, 0x90000000, false},
        {"zero of kind 3", 0, 0x70000000, false},
        {"leading digit 0", 0, 0x00100000, false},
        {"leading digit 0, digits in the low word", 0x1000, 0, false},
        {"digit A in the low word", 0xA000, 0x01000000, false},
        {"digit A in the high word", 0, 0x0A000000, false},
        {"all ones", 0xFFFFFFFF, 0xFFFFFFFF, false},
        {"sign nibble A", 0x0000A000, 0xA0000000, false},
        {"sign nibble 1", 0, 0x11000000, false},
        {"sign nibble 3", 0, 0x31000000, false},
        {"sign nibble 5", 0, 0x51000000, false},
        {"sign nibble 8", 0, 0x81000000, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecIsValidPacked(c.low, c.high), c.valid) << c.what;
    }
}

// Whatever packing writes passes the cell check, and a cell that passes unpacks to a value
// that passes the value check.
TEST(DecimalValidate, AgreesWithPackingAndUnpacking) {
    for (const TDecimal& c : DecConstTable) {
        EXPECT_TRUE(DecIsValidPacked(DecPack(c)));
    }
    // The fixed seed makes each run draw the same cells, so a failure can be repeated.
    std::mt19937 rng(1217);
    int valid = 0;
    for (int i = 0; i < 20000; ++i) {
        // Decimal digits (a zero leading digit now and then), any sign nibble, any exponent.
        uint64_t digits = 0;
        // Every seventh cell keeps only its first digit random; when that digit is 0 too, the
        // whole mantissa is zero, whatever the sign and exponent.
        for (int d = 0; d < 12; ++d) digits = digits << 4 | (i % 7 == 0 && d > 0 ? 0 : rng() % 10);
        // The cast drops all but the last five digits, which land above the exponent bits; the
        // shift by 20 below leaves the first seven digits, with the top nibble free for the sign.
        uint32_t low = uint32_t(digits << 12) | rng() % 4096;
        uint32_t high = uint32_t(digits >> 20) | (rng() % 16) << 28;
        if (i % 11 == 0) low = high = 0;
        // Unpacking is checked only for accepted cells.
        if (!DecIsValidPacked(low, high)) continue;
        ++valid;
        TDecimal d{};
        DecUnpack(low, high, d);
        EXPECT_TRUE(DecIsValidValue(d)) << std::hex << low << " " << high;
        // Packing again need only give an acceptable cell; its bits are not compared with the
        // first ones.
        EXPECT_TRUE(DecIsValidPacked(DecPack(d))) << std::hex << low << " " << high;
    }
    // Were every cell refused, the loop would pass without checking anything; this count makes
    // that a failure.
    EXPECT_GT(valid, 1000);
}

}  // namespace
