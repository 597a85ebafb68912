// The explorers' shared pieces: block fields in little-endian order, the CHECK step of the
// test-state word and the tenths texts.

#include "apps/explorer_common/explorer_common.h"

#include <gtest/gtest.h>

#include <cstring>

#include "decimal/wstr_utf8.h"
#include "system/sys_settings.h"

namespace {

// Checks the byte layout of block fields, the counting of tries, the tenths texts and the random
// index. The case tables pair each input with its full expected result. The text and random tests
// write to the calculator's shared settings: one puts the decimal mark back, the other sets the
// seed itself before drawing, so it does not depend on earlier draws.
TEST(ExplorerBlock, FieldsAreLittleEndianAtTheirOffsets) {
    std::uint8_t block[8] = {};
    ExpPutI32(block, 0, 10);
    ExpPutI32(block, 4, -2);
    // -2 is 0xFFFFFFFE, so its lowest byte FE comes first. Two adjoining fields also show that
    // neither write spills into the other.
    const std::uint8_t expected[8] = {10, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(block, expected, 8), 0);
    EXPECT_EQ(ExpGetI32(block, 0), 10);
    EXPECT_EQ(ExpGetI32(block, 4), -2);
}

TEST(ExplorerCheck, ATryCountsOnlyAfterAMoveAndOncePerRequest) {
    // The word after the call is given for refused requests too, since a refusal must leave it
    // unchanged.
    struct TCase {
        std::uint32_t state;
        std::uint8_t moved;
        std::uint32_t after;
        bool counted;
    } cases[] = {
        {k_expQuestion, 1, k_expQuestion | k_expCheckRequested | 0x100, true},
        {k_expQuestion | 0x100, 0, k_expQuestion | 0x100, false},  // nothing moved
        {k_expQuestion | k_expCheckRequested | 0x100, 1,           // already asked
         k_expQuestion | k_expCheckRequested | 0x100, false},
        {k_expAnswered | 0x200, 1, k_expAnswered | 0x200, false},  // answered
        {k_expQuestion | 0x300, 1, k_expQuestion | k_expCheckRequested | 0x400, true},
    };
    for (const TCase& c : cases) {
        std::uint32_t state = c.state;
        EXPECT_EQ(ExpRequestCheck(state, c.moved), c.counted) << std::hex << c.state;
        EXPECT_EQ(state, c.after) << std::hex << c.state;
    }
    // The word is 0x311, and the shift by 8 drops the stage and request bits, leaving 3.
    EXPECT_EQ(ExpTries(k_expQuestion | k_expCheckRequested | 0x300), 3u);
    // 0x110 holds a request and one try but no stage bits, so it does not count as testing.
    EXPECT_TRUE(ExpTesting(k_expQuestion) && !ExpTesting(k_expCheckRequested | 0x100));
}

TEST(ExplorerText, TenthsWithTheSettingsMark) {
    // -5 checks that the sign survives a whole part of 0, and -720 that a zero tenths digit drops
    // the mark as well.
    struct TCase {
        std::int32_t tenths;
        const char* text;
    } cases[] = {{15, "1.5"}, {10, "1"}, {5, "0.5"},   {-25, "-2.5"},
                 {50, "5"},   {0, "0"},  {-5, "-0.5"}, {-720, "-72"}};
    for (const TCase& c : cases) EXPECT_EQ(WStrToUtf8(ExpTenthsText(c.tenths)), c.text);
    SysSettings().m_decimalComma = 1;
    EXPECT_EQ(WStrToUtf8(ExpTenthsText(15)), "1,5");
    // Put back because later tests in the same process share these settings.
    SysSettings().m_decimalComma = 0;
}

TEST(ExplorerRandom, IndicesStayInRangeAndFollowTheSeed) {
    SysSettings().m_randomSeed[0] = 0;
    SysSettings().m_randomSeed[1] = 0;
    int first[5];
    for (int& i : first) i = ExpRandomIndex(20);
    // From the same two seed words the five draws must repeat in order.
    SysSettings().m_randomSeed[0] = 0;
    SysSettings().m_randomSeed[1] = 0;
    for (int i : first) EXPECT_EQ(ExpRandomIndex(20), i);
    // These draws go on from the seed the repeat left, and the assertion stops at the first index
    // out of range.
    for (int n = 0; n < 500; ++n) {
        int k = ExpRandomIndex(14);
        ASSERT_TRUE(k >= 0 && k < 14) << k;
    }
}

}  // namespace
