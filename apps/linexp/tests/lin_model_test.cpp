// The Linear Explorer's model: slope and intercept steps, texts, the block and the seeded
// questions.

#include "apps/linexp/lin_model.h"

#include <gtest/gtest.h>

#include <cstring>

#include "apps/explorer_common/explorer_common.h"
#include "apps/explorer_common/tests/explorer_fixture.h"
#include "decimal/wstr_utf8.h"

using namespace linexapp;

namespace {

std::string U8(const std::u16string& s) { return WStrToUtf8(s); }

// Covers the model's stepping at its edges: both ends of the slope table, zero, negative slopes,
// and intercept steps that are taken or refused.
TEST(LinSteps, SlopeAndInterceptSteps) {
    struct TCase {
        std::int32_t a;
        bool up;
        std::int32_t after;
    } slopes[] = {
        {0, true, 1},     {50, true, 50}, {-3, false, -2}, {0, false, 0},    {1, false, 0},
        {-50, true, -50}, {5, true, 10},  {10, false, 5},  {-20, true, -50},
    };
    for (const auto& c : slopes) EXPECT_EQ(LinStepSlope(c.a, c.up), c.after) << c.a << c.up;

    // Each row starts in GRAPH mode, the default of TLinData, so up and down reach the intercept
    // although the slope is selected. Step 0 moves b by 10 tenths, step 1 by 20 and step 2 by 5.
    struct TKey {
        std::int32_t b, step, level;
        int key;
        std::int32_t after;
    } keys[] = {
        {45, 0, 1, k_expKeyUp, 45},  // 4.5 + 1 > 5: refused
        {40, 0, 1, k_expKeyUp, 50},     {-45, 2, 1, k_expKeyDown, -50},
        {-40, 1, 1, k_expKeyDown, -40},  // -4 - 2 < -5: refused
        {0, 0, 0, k_expKeyUp, 0},        // level 1: no intercept
    };
    for (const auto& c : keys) {
        TLinData d;
        d.b = c.b;
        d.step = c.step;
        d.level = c.level;
        int selected = k_paramSlope;
        // A refused step still counts as a handled key; only b shows that nothing moved.
        EXPECT_TRUE(LinKey(d, selected, c.key));
        EXPECT_EQ(d.b, c.after) << c.b << " " << c.key;
    }
    // From here the same data is driven in EQ mode: negate turns 3 into -3, right selects the
    // intercept, and down takes b from 0 to -10.
    TLinData d;
    int selected = k_paramSlope;
    d.viewMode = 0;
    d.a = 3;
    LinKey(d, selected, k_expKeyNegate);
    EXPECT_EQ(d.a, -3);
    LinKey(d, selected, k_expKeyRight);
    EXPECT_EQ(selected, k_paramIntercept);
    LinKey(d, selected, k_expKeyDown);
    EXPECT_EQ(d.b, -10);
    // The level drops while the intercept is still selected, so the keys must bring the selection
    // back to the slope.
    d.level = 0;
    LinKey(d, selected, k_expKeyLeft);
    LinKey(d, selected, k_expKeyLeft);
    EXPECT_EQ(selected, k_paramSlope);  // at level 1 only the slope takes part
}

TEST(LinText, EquationsAndIntercepts) {
    struct TCase {
        TLine line;
        const char* compact;
        const char* xInt;
        const char* yInt;
    } cases[] = {
        {{10, 0}, "Y=X", "X-Int: 0", "Y-Int: 0"},
        {{20, 10}, "Y=2X+1", "X-Int: -0.5", "Y-Int: 1"},
        {{-5, -15}, "Y=-0.5X-1.5", "X-Int: -3", "Y-Int: -1.5"},
        {{30, 10}, "Y=3X+1", "X-Int: -0.333", "Y-Int: 1"},
        {{0, 25}, "Y=2.5", nullptr, "Y-Int: 2.5"},
        {{0, 0}, "Y=0", nullptr, "Y-Int: 0"},
        {{-10, 5}, "Y=-X+0.5", "X-Int: 0.5", "Y-Int: 0.5"},
    };
    // A null xInt marks a line with zero slope, whose text comes from the library and is not fixed
    // here.
    for (const auto& c : cases) {
        EXPECT_EQ(U8(LinCompact(c.line)), c.compact);
        if (c.xInt) EXPECT_EQ(U8(LinXIntercept(c.line)), c.xInt) << c.compact;
        EXPECT_EQ(U8(LinYIntercept(c.line)), c.yInt) << c.compact;
    }
    // A zero slope: the division's infinite result, printed as the library prints it.
    EXPECT_NE(U8(LinXIntercept({0, 25})), "X-Int: ");
    // The joined text checks the order of the pieces, and `marked` checks that the highlight
    // follows the selected parameter: 15 and -5 give "1.5" and a marked "-0.5".
    TLinData d;
    d.a = 15;
    d.b = -5;
    std::string text, marked;
    for (const TPiece& p : LinEditablePieces(d, k_paramIntercept)) {
        text += U8(p.text);
        if (p.highlighted) marked = U8(p.text);
    }
    EXPECT_EQ(text, "Y=1.5*X-0.5");
    EXPECT_EQ(marked, "-0.5");
    EXPECT_EQ(U8(LinTitle(0)), "Y=aX");
    EXPECT_EQ(U8(LinTitle(1)), "Y=aX+b");
}

TEST(LinBlock, LayoutAndRoundTrip) {
    // Numbers are stored low byte first: 10 at offset 0 is the slope 1, and the 1 at offset 8 is
    // the level. Bytes 29 and 30 are the view mode and the moved flag; the rest stay zero.
    std::uint8_t expected[k_dataSize] = {10, 0, 0, 0, 0, 0, 0, 0, 1};
    expected[29] = expected[30] = 1;
    EXPECT_EQ(std::memcmp(LinDefaultImage(), expected, k_dataSize), 0);
    // Every field gets a value other than its default and inside its range, so a field lost or
    // swapped by the codec breaks the final comparison, and no clamp alters it.
    TLinData d;
    d.a = -20;
    d.b = 35;
    d.level = 0;
    d.test = k_expAnswered | 0x500;
    d.targetA = 3;
    d.targetB = -45;
    d.step = 1;
    d.checkPending = 1;
    d.viewMode = 0;
    d.moved = 0;
    std::uint8_t block[k_dataSize];
    // The filler shows up in any byte the encoder skips; byte 31 belongs to no field and must
    // still come out as 0.
    std::memset(block, 0xAA, sizeof block);
    LinEncode(d, block);
    EXPECT_EQ(ExpGetI32(block, 20), -45);
    EXPECT_EQ(block[28], 1);
    EXPECT_EQ(block[31], 0);
    EXPECT_EQ(LinDecode(block), d);
}

// Replays seeded questions against a fixture whose lines give seed and level, then the expected
// slope and intercept. The result depends on the order of the draws in LinNewQuestion, slope
// first; swapping them would change the targets.
TEST(LinQuestions, TargetsOnSeedsMatchTheReference) {
    auto lines = explorer_test::ReadFixture(std::string(QV_TEST_DATA_DIR) + "/lin_questions.txt");
    // Guards against a missing or cut fixture, with which the loop would pass without checking
    // enough.
    ASSERT_GE(lines.size(), 16u);
    for (const auto& line : lines) {
        explorer_test::SetSeed(line.in[0]);
        TLinData d;
        d.level = std::stoi(line.in[1]);
        // A slope other than the reset value, so the check for 10 below proves that the user's
        // line was reset.
        d.a = 30;
        LinNewQuestion(d, true);
        EXPECT_EQ(d.targetA, line.out[0]) << line.in[0] << " " << line.in[1];
        EXPECT_EQ(d.targetB, line.out[1]) << line.in[0] << " " << line.in[1];
        EXPECT_EQ(d.a, 10);
        EXPECT_EQ(d.test, k_expQuestion);
    }
}

}  // namespace
