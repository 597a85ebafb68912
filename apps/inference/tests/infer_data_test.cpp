// The Inference data block: the defaults, the packed flag fields and the stored form of a cell.

#include "apps/inference/infer_data.h"

#include <gtest/gtest.h>

#include "decimal/num_value.h"

namespace {

// Pins down the layout of the data block through its accessors and, where the stored form matters,
// through its raw bytes. The first test reads the default block, the second changes packed
// settings one after another to show that they do not disturb each other, and the third writes one
// cell and reads it back. The byte positions and bit values are part of what is tested, so a
// change of layout must fail here.
TEST(InferData, DefaultsAreTheDocumentedValues) {
    const std::uint8_t* d = InferDefaults();
    const struct {
        int cell;
        const char* value;
    } cells[] = {{k_infMean1, "0.461368"},
                 {k_infMean2, "0.522851"},
                 {k_infN1, "50"},
                 {k_infN2, "50"},
                 {k_infSigma1, "0.2887"},
                 {k_infSigma2, "0.2887"},
                 {k_infS1, "0.2776"},
                 {k_infS2, "0.2943"},
                 {k_infX1, "21"},
                 {k_infX2, "26"},
                 {k_infPi0, "0.5"},
                 {k_infMu0, "0.5"},
                 {k_infConf, "0.99"},
                 {k_infAlpha, "0.05"},
                 {k_infResult, "0"},
                 {k_infTestScore, "0"},
                 {k_infDF, "0"}};
    for (const auto& c : cells)
        EXPECT_TRUE(num::Eq(InferCellValue(d, c.cell), num::Lit(c.value))) << c.cell;
    EXPECT_FALSE(InferIsInterval(d));
    EXPECT_EQ(InferType(d), 0);
    EXPECT_EQ(InferAltHyp(d), 0);
    EXPECT_FALSE(InferPooled(d));
    EXPECT_FALSE(InferValid(d));
    // Covers the bytes from the flags to the end of the block, including those no accessor above
    // reads.
    for (std::uint32_t k = k_inferFlagsAt; k < k_inferBlockBytes; ++k) EXPECT_EQ(d[k], 0) << k;
}

TEST(InferData, FlagFieldsKeepEachOther) {
    std::uint8_t b[k_inferBlockBytes];
    InferResetBlock(b);
    InferSetValid(b, true);
    InferSetPooled(b, true);
    InferSetMethod(b, true);
    InferSetType(b, 5);
    InferSetAltHyp(b, 2);
    // Bits: 0 valid, 1 pooled, 2 method, 3-6 type; the alternative in its own byte.
    EXPECT_EQ(b[k_inferFlagsAt], 0x01 | 0x02 | 0x04 | (5 << 3));
    EXPECT_EQ(b[k_inferAltAt], 2);
    // Going from 5 (binary 101) to 3 (011) needs the old type bits cleared first; merely setting
    // bits would leave 7. The byte goes from 47 to 30 once valid is cleared as well.
    InferSetType(b, 3);
    InferSetValid(b, false);
    EXPECT_EQ(b[k_inferFlagsAt], 0x02 | 0x04 | (3 << 3));
    EXPECT_TRUE(InferIsInterval(b));
    EXPECT_EQ(InferType(b), 3);
    EXPECT_EQ(InferAltHyp(b), 2);
}

TEST(InferData, CellsUseTheLittleEndianStoredForm) {
    std::uint8_t b[k_inferBlockBytes] = {};
    InferSetCell(b, 1, num::Lit("-12.5"));
    // Cell 1 starts at byte 16, since a cell takes 16 bytes.
    const std::uint8_t* p = b + 16;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 0);  // the count byte is never stored
    // The sign is held in this byte, read as signed: -1 for a negative number.
    EXPECT_EQ(static_cast<std::int8_t>(p[3]), -1);
    TDecimal back;
    InferDecimalFromBytes(p, back);
    EXPECT_TRUE(num::Eq(back, num::Lit("-12.5")));
    // Cell 0 must remain zero, which shows that the write did not reach below its own cell.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(b[k], 0);
}

}  // namespace
