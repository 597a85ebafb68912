// The Triangle Solver's data block byte by byte: six decimals of -1, the Rect word at byte
// 96, and a decimal's sixteen bytes written and read back.

#include "apps/triangle/tri_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "decimal/num_value.h"

namespace {

TEST(TriData, DefaultsAreSixMinusOnesAndRectOff) {
    const std::uint8_t* d = TriDefaults();
    // -1: type 0, flags 0, count 0, kind -1, exponent 0, mantissa 0x0100000000000000.
    const std::vector<std::uint8_t> minusOne = {0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int k = 0; k < k_triCells; ++k)
        EXPECT_EQ(std::vector<std::uint8_t>(d + 16 * k, d + 16 * k + 16), minusOne) << k;
    EXPECT_EQ(std::vector<std::uint8_t>(d + 96, d + 104), std::vector<std::uint8_t>(8, 0));
    EXPECT_FALSE(TriRect(d));
}

TEST(TriData, CellsAndRectRoundTripThroughTheirBytes) {
    std::uint8_t block[k_triBlockBytes];
    TriResetBlock(block);
    const TDecimal values[] = {num::Lit("3.25"), num::Lit("-1E-300"), num::Lit("123456789012"),
                               num::k_zero};
    for (int k = 0; k < 4; ++k) {
        TriSetCell(block, k, values[k]);
        TDecimal back;
        TriCell(block, k, back);
        EXPECT_TRUE(num::Eq(back, values[k])) << k;
    }
    TriSetRect(block, true);
    EXPECT_EQ(block[96], 1);
    EXPECT_TRUE(TriRect(block));
    block[97] = 0x80;  // other bits of the word stay as they are
    TriSetRect(block, false);
    EXPECT_EQ(block[96], 0);
    EXPECT_EQ(block[97], 0x80);
}

}  // namespace
