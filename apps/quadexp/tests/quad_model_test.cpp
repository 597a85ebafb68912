// The Quadratic Explorer's model: a's steps, the refused shifts, the texts of the right half,
// the data block's layout and the questions drawn on given seeds.

#include "apps/quadexp/quad_model.h"

#include <gtest/gtest.h>

#include <cstring>

#include "apps/explorer_common/explorer_common.h"
#include "apps/explorer_common/tests/explorer_fixture.h"
#include "decimal/wstr_utf8.h"

using namespace quadexapp;

namespace {

// Lets the expected texts below be written as ordinary UTF-8 literals.
std::string U8(const std::u16string& s) { return WStrToUtf8(s); }

TEST(QuadSteps, AMovesAlongItsMagnitudesKeepingItsSign) {
    std::int32_t a = 10;
    std::vector<std::int32_t> ups;
    // Each value is stored before the step that follows it, so eight entries cover seven steps.
    // The second 50 shows that a step up from the largest magnitude changes nothing.
    for (a = 1; ups.size() < 8; a = QuadStepA(a, true)) ups.push_back(a);
    EXPECT_EQ(ups, (std::vector<std::int32_t>{1, 2, 3, 5, 10, 20, 50, 50}));
    // At the smallest magnitude a step down stays put for both signs; it neither reaches 0 nor
    // crosses it.
    EXPECT_EQ(QuadStepA(1, false), 1);
    EXPECT_EQ(QuadStepA(-1, false), -1);
    // Up means a larger magnitude, not a larger number: -3 goes to -5, and down takes -50 to -20.
    EXPECT_EQ(QuadStepA(-3, true), -5);
    EXPECT_EQ(QuadStepA(-50, false), -20);

    TQuadData d;
    int selected = k_paramA;
    d.a = -20;
    EXPECT_TRUE(QuadKey(d, selected, k_expKeyNegate));
    EXPECT_EQ(d.a, 20);
}

// The data start in GRAPH mode by default, so the arrows act on h and v directly although a is the
// selected parameter. Steps 0, 1 and 2 are shifts of 10, 20 and 5 tenths.
TEST(QuadSteps, ShiftsThatLeaveTheRangeAreRefused) {
    struct TCase {
        std::int32_t h, v, step;
        int key;
        std::int32_t hAfter, vAfter;
    } cases[] = {
        {90, 0, 0, k_expKeyLeft, 90, 0},  // h 9 with INC 1: left refused
        {80, 0, 0, k_expKeyLeft, 90, 0}, {-90, 0, 1, k_expKeyRight, -90, 0},  // INC 2 past -9
        {0, 80, 2, k_expKeyUp, 0, 80},  // v 8 with INC .5: up refused
        {0, 75, 2, k_expKeyUp, 0, 80},   {0, -80, 0, k_expKeyDown, 0, -80},
        {0, 0, 1, k_expKeyDown, 0, -20},
    };
    for (const TCase& c : cases) {
        TQuadData d;
        d.h = c.h;
        d.v = c.v;
        d.step = c.step;
        // Cleared so that the last check proves the key set it. A key that cannot change the value
        // still counts as handled and as a move.
        d.moved = 0;
        int selected = k_paramA;
        EXPECT_TRUE(QuadKey(d, selected, c.key));
        EXPECT_EQ(d.h, c.hAfter) << c.h << " " << c.key;
        EXPECT_EQ(d.v, c.vAfter) << c.v << " " << c.key;
        EXPECT_EQ(d.moved, 1);
    }
}

TEST(QuadText, ExpandedFormDiscriminantAndRoots) {
    // Worked by hand from a(x + h)² + v.
    struct TCase {
        // In tenths, like the data block. {-10, 5, 0} is -(x + 0.5)²: 2·a·h is -1 and a·h² is
        // -0.25, hence "-X²-X-0.25", with both unit coefficients reduced to their sign.
        TQuadParams p;
        const char* expanded;
        const char* discriminant;
        std::vector<std::string> roots;
    } cases[] = {
        {{10, -10, 0}, "Y=X²-2X+1", "b²-4ac: 0", {"X=1"}},
        {{10, 0, 10}, "Y=X²+1", "b²-4ac: -4", {"No Real Roots"}},
        {{20, 10, -80}, "Y=2X²+4X-6", "b²-4ac: 64", {"X1=-3", "X2=1"}},
        {{5, -25, -20}, "Y=0.5X²-2.5X+1.125", "b²-4ac: 4", {"X1=0.5", "X2=4.5"}},
        {{-10, 5, 0}, "Y=-X²-X-0.25", "b²-4ac: 0", {"X=-0.5"}},
        {{10, 0, -20}, "Y=X²-2", "b²-4ac: 8", {"X1=-1.41421356237", "X2=1.41421356237"}},
        {{10, 5, 0}, "Y=X²+X+0.25", "b²-4ac: 0", {"X=-0.5"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(U8(QuadExpanded(c.p)), c.expanded);
        EXPECT_EQ(U8(QuadDiscriminantLine(c.p)), c.discriminant) << c.expanded;
        std::vector<std::string> roots;
        for (const std::u16string& r : QuadRootLines(c.p)) roots.push_back(U8(r));
        // Comparing whole vectors checks the number of lines and their order as well as their
        // texts.
        EXPECT_EQ(roots, c.roots) << c.expanded;
    }
}

TEST(QuadText, TitlesAndTheTwoEquationForms) {
    const char* titles[4] = {"Y=aX²", "Y=(X+h)²", "Y=X²+v", "Y=a(X+h)²+v"};
    for (int level = 0; level < 4; ++level) EXPECT_EQ(U8(QuadTitle(level)), titles[level]);
    EXPECT_EQ(U8(QuadCompact({10, 0, 0})), "Y=X²");
    EXPECT_EQ(U8(QuadCompact({20, -15, 35})), "Y=2(X-1.5)²+3.5");
    // The compact form writes the -1 that the expanded form shortens to a bare minus.
    EXPECT_EQ(U8(QuadCompact({-10, 5, -5})), "Y=-1(X+0.5)²-0.5");

    // One set of parameters serves all four levels. Each expected text shows which of them the
    // level displays, and the zero v must appear as "+0".
    TQuadData d;
    d.a = 20;
    d.h = -15;
    d.v = 0;
    struct TCase {
        int level, selected;
        const char* text;
        const char* marked;
    } cases[] = {
        {3, k_paramH, "Y=2(X-1.5)²+0", "-1.5"},
        {0, k_paramA, "Y=2X²", "2"},
        {1, k_paramH, "Y=(X-1.5)²", "-1.5"},
        {2, k_paramV, "Y=X²+0", "+0"},
    };
    for (const TCase& c : cases) {
        d.level = c.level;
        std::string text, marked;
        for (const TPiece& p : QuadEditablePieces(d, c.selected)) {
            text += U8(p.text);
            // Gathers every highlighted piece, so a second highlighted one would lengthen the
            // string and fail the comparison.
            if (p.highlighted) marked += U8(p.text);
        }
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(marked, c.marked) << c.text;
    }
}

TEST(QuadBlock, LayoutDefaultsAndLimitsOfAStoredBlock) {
    // a 10, h 0, v 0, level 3, test 0, targets 0, step 0, pending 0, easy 1, GRAPH 1, moved 1.
    std::uint8_t expected[k_dataSize] = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
    // The three flags that start at 1, one byte each. The initializer leaves the bytes it does not
    // list at 0, including the pending flag at 36. Numbers are stored low byte first, which puts
    // the 10 at offset 0 and the 3 at offset 12.
    expected[37] = expected[38] = expected[39] = 1;
    EXPECT_EQ(std::memcmp(QuadDefaultImage(), expected, k_dataSize), 0);

    // Each field gets a value other than its default, so the round trip below fails if the codec
    // misses one.
    TQuadData d;
    d.a = -5;
    d.h = 35;
    d.v = -80;
    d.level = 1;
    // The two named flags make up the low byte, 0x11, and 0x300 puts a 3 in the next one, so the
    // checks on bytes 16 and 17 also pin the byte order.
    d.test = k_expQuestion | k_expCheckRequested | 0x300;
    d.targetA = 50;
    d.targetH = -90;
    d.targetV = 45;
    d.step = 2;
    d.checkPending = 1;
    d.easy = 0;
    d.viewMode = 0;
    d.moved = 0;
    std::uint8_t block[k_dataSize] = {};
    QuadEncode(d, block);
    EXPECT_EQ(block[16], 0x11);
    EXPECT_EQ(block[17], 3);
    EXPECT_EQ(ExpGetI32(block, 24), -90);
    EXPECT_EQ(QuadDecode(block), d);

    // A block from a file with values the keys never make: limited, not trusted.
    std::uint8_t hostile[k_dataSize];
    // Every four-byte field becomes a large positive number. The parameters stop at their upper
    // limits, whereas step returns to its default 0 and not to 2, its largest valid value.
    std::memset(hostile, 0x7F, sizeof hostile);
    TQuadData h = QuadDecode(hostile);
    EXPECT_EQ(h.a, 50);
    EXPECT_EQ(h.h, 90);
    EXPECT_EQ(h.v, 80);
    EXPECT_EQ(h.level, 3);
    EXPECT_EQ(h.step, 0);
    // The first characters do not depend on whether the test word reads as testing: the user's a
    // and the target's a are both limited to 50, which prints as 5.
    EXPECT_EQ(U8(QuadExpanded(QuadDrawn(h))).substr(0, 4), "Y=5X");
}

TEST(QuadQuestions, TargetsOnSeedsMatchTheReference) {
    auto lines = explorer_test::ReadFixture(std::string(QV_TEST_DATA_DIR) + "/quad_questions.txt");
    // Without this, a short or empty fixture would let the loop pass with little or nothing
    // checked.
    ASSERT_GE(lines.size(), 32u);
    for (const auto& line : lines) {
        // Seeding anew for each line makes it independent of the lines before it. The inputs are
        // seed, difficulty and level; the outputs are the targets a, h and v.
        explorer_test::SetSeed(line.in[0]);
        TQuadData d;
        d.easy = std::uint8_t(std::stoi(line.in[1]));
        d.level = std::stoi(line.in[2]);
        // Differs from the starting value, so the later check for 10 shows that the question
        // resets it.
        d.a = 20;
        int selected = k_paramA;
        QuadNewQuestion(d, selected);
        EXPECT_EQ(d.targetA, line.out[0]) << line.in[0] << " " << line.in[1] << line.in[2];
        EXPECT_EQ(d.targetH, line.out[1]) << line.in[0] << " " << line.in[1] << line.in[2];
        EXPECT_EQ(d.targetV, line.out[2]) << line.in[0] << " " << line.in[1] << line.in[2];
        EXPECT_EQ(d.a, 10);
        EXPECT_EQ(d.test, k_expQuestion);
        EXPECT_EQ(selected, d.level == 1 ? k_paramH : d.level == 2 ? k_paramV : k_paramA);
    }
}

TEST(QuadQuestions, EveryHardQuestionCanBeReachedByTheKeys) {
    // Seeded once, so the 400 questions follow one another in a single repeatable sequence. The
    // level stays at its default 3, where all three parameters must match.
    explorer_test::SetSeed("4242424242424241");
    for (int n = 0; n < 400; ++n) {
        TQuadData d;
        d.easy = 0;
        int selected = k_paramA;
        QuadNewQuestion(d, selected);
        // Walk the user's parameters to the target with the keys of EQ mode (steps of 0.1).
        d.viewMode = 0;
        for (int param : {k_paramH, k_paramV}) {
            int sel = param;
            std::int32_t& value = param == k_paramH ? d.h : d.v;
            std::int32_t target = param == k_paramH ? d.targetH : d.targetV;
            // The farthest target is 90 tenths away, so 200 presses are ample. The bound turns an
            // unreachable target into a failed match, not an endless loop.
            for (int guard = 0; guard < 200 && value != target; ++guard)
                QuadKey(d, sel, value < target ? k_expKeyUp : k_expKeyDown);
        }
        int sel = k_paramA;
        // The sign comes first, because stepping never changes it. From 10 the magnitude then
        // needs at most four steps, down to 1, well inside the guard of 10.
        if ((d.targetA < 0) != (d.a < 0)) QuadKey(d, sel, k_expKeyNegate);
        for (int guard = 0; guard < 10 && d.a != d.targetA; ++guard)
            QuadKey(d, sel, std::abs(d.a) < std::abs(d.targetA) ? k_expKeyUp : k_expKeyDown);
        ASSERT_TRUE(QuadMatches(d)) << d.targetA << " " << d.targetH << " " << d.targetV;
    }
}

}  // namespace
