// The Trig Explorer's model: the quarter-wave table and the curve against the reference
// generator's golden table, the equation texts, the key steps, the block and the seeded
// questions.

#include "apps/trigexp/trig_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "apps/explorer_common/explorer_common.h"
#include "apps/explorer_common/tests/explorer_fixture.h"
#include "decimal/wstr_utf8.h"

using namespace trigex;

namespace {

// Checks the model without a window by calling its functions directly and comparing the results
// with tables in the code or with data files. The curve and question tests read expected values
// from files, so a change in integer truncation or in the order of the random draws shows up there
// as a mismatch. Equation texts are UTF-16 and pass through U8, so that they compare with plain
// literals.
std::string U8(const std::u16string& s) { return WStrToUtf8(s); }

TEST(TrigCurve, QuarterWaveAndCurveMatchTheGoldenTable) {
    std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/trig_curve_golden.txt");
    ASSERT_TRUE(file);
    std::vector<int> columns;
    // The sampled columns are -1, 2, 5 and so on up to 254, and 255 is added by hand because the
    // step of 3 misses it. A Y line must hold its 87 heights in this order. Column -1 is included
    // because the first drawn segment starts there.
    for (int x = -1; x < 256; x += 3) columns.push_back(x);
    columns.push_back(255);
    int curves = 0;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "Q") {
            for (int k = 0; k <= 64; ++k) {
                int q = 0;
                in >> q;
                EXPECT_EQ(k_quarterWave[k], q) << k;
            }
        } else if (tag == "Y") {
            int a, b, c, d, cosine;
            std::string colon;
            in >> a >> b >> c >> d >> cosine >> colon;
            for (int x : columns) {
                int y = 0;
                in >> y;
                ASSERT_EQ(TrigCurveY(x, {a, b, c, d}, cosine != 0), y)
                    << "x " << x << " A " << a << " B " << b << " C " << c << " D " << d;
            }
            ++curves;
        }
    }
    // Without this count a file with no Y lines would pass, since the loop would compare no curve
    // at all.
    EXPECT_EQ(curves, 10);
    // 256 * sin(43.59°) is about 176.5 and the table holds 176; entry 48, at 67.5°, is about 236.5
    // and holds 236. A table rounded to nearest would have 177 and 237 and fail here.
    EXPECT_EQ(k_quarterWave[31], 176);
    EXPECT_EQ(k_quarterWave[48], 236);
    EXPECT_EQ(TrigSine256(192), -256);
}

// Zero terms appear in EQ mode and drop out in GRAPH mode. The last two rows keep C 135 and D 5 in
// the data to show that level 1 hides both and level 3 hides C but still prints D as +0.5.
TEST(TrigText, EquationsInBothModesAndUnits) {
    struct TCase {
        std::uint8_t viewMode, unit, function;
        std::int32_t C, D;
        int level;
        const char* text;
        const char* marked;
    } cases[] = {
        {0, 0, 1, 0, 0, 4, "Y=1*SIN(1*X)", ""},
        {1, 0, 1, 0, 0, 4, "Y=1*SIN(1*X+0π)+0", "1"},
        {0, 0, 1, 30, 0, 4, "Y=1*SIN(1*X+0.167π)", ""},
        {0, 1, 1, 30, 0, 4, "Y=1*SIN(1*X+30)", ""},
        {0, 1, 0, -45, 15, 4, "Y=1*COS(1*X-45)+1.5", ""},
        {1, 0, 1, -45, -5, 4, "Y=1*SIN(1*X-0.25π)-0.5", "1"},
        {1, 1, 1, 135, 5, 1, "Y=1*SIN(1*X)", "1"},
        {1, 1, 1, 135, 5, 3, "Y=1*SIN(1*X)+0.5", "1"},
    };
    for (const auto& c : cases) {
        TTrigData d;
        d.viewMode = c.viewMode;
        d.unit = c.unit;
        d.function = c.function;
        d.C = c.C;
        d.D = c.D;
        d.level = c.level;
        std::string text, marked;
        for (const TPiece& p : TrigEquation(d, k_paramA)) {
            text += U8(p.text);
            // Joining the highlighted pieces also catches a highlight too many: with A and B both
            // marked this would read 11 instead of 1.
            if (p.highlighted) marked += U8(p.text);
        }
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(marked, c.marked) << c.text;
    }
    EXPECT_EQ(U8(TrigPhaseText(30, false)), "0.167π");
    EXPECT_EQ(U8(TrigPhaseText(-720, false)), "-4π");
    EXPECT_EQ(U8(TrigPhaseText(-45, true)), "-45");
}

// A step that would pass a limit is refused whole, not cut to the limit: C 700 + 45 stays 700,
// while 675 + 45 lands on 720. In EXTR the left key at B 50 leaves B alone but still moves the
// selection from A to D.
TEST(TrigKeys, StepsAndTheirLimits) {
    struct TCase {
        std::uint8_t viewMode, drag;
        int selected;
        std::int32_t A, B, C, D, step;
        int key;
        std::int32_t A2, B2, C2, D2;
        int selected2;
    } cases[] = {
        // EQ mode: A stays at 3, B at 0.3, C 700 + 45 refused, D steps by 0.1.
        {1, 1, k_paramA, 30, 10, 0, 0, 0, k_expKeyUp, 30, 10, 0, 0, k_paramA},
        {1, 1, k_paramB, 10, 3, 0, 0, 0, k_expKeyDown, 10, 3, 0, 0, k_paramB},
        {1, 1, k_paramC, 10, 10, 700, 0, 2, k_expKeyUp, 10, 10, 700, 0, k_paramC},
        {1, 1, k_paramC, 10, 10, 675, 0, 2, k_expKeyUp, 10, 10, 720, 0, k_paramC},
        {1, 1, k_paramD, 10, 10, 0, -30, 0, k_expKeyDown, 10, 10, 0, -30, k_paramD},
        {1, 1, k_paramD, 10, 10, 0, 0, 0, k_expKeyRight, 10, 10, 0, 0, k_paramA},
        {1, 1, k_paramA, 10, 10, 0, 0, 0, k_expKeyLeft, 10, 10, 0, 0, k_paramD},
        // GRAPH, ORIG: right moves the curve right (C down by the step), up lifts it.
        {0, 1, k_paramA, 10, 10, 0, 0, 1, k_expKeyRight, 10, 10, -30, 0, k_paramA},
        {0, 1, k_paramA, 10, 10, 0, 0, 0, k_expKeyLeft, 10, 10, 20, 0, k_paramA},
        {0, 1, k_paramA, 10, 10, 0, 30, 0, k_expKeyUp, 10, 10, 0, 30, k_paramA},
        // GRAPH, EXTR: right widens (B down) and moves the selection on; up grows A.
        {0, 0, k_paramA, 10, 10, 0, 0, 0, k_expKeyRight, 10, 9, 0, 0, k_paramB},
        {0, 0, k_paramA, 10, 50, 0, 0, 0, k_expKeyLeft, 10, 50, 0, 0, k_paramD},
        {0, 0, k_paramA, 10, 10, 0, 0, 0, k_expKeyPlus, 11, 10, 0, 0, k_paramA},
        {0, 0, k_paramA, -30, 10, 0, 0, 0, k_expKeyDown, -30, 10, 0, 0, k_paramA},
    };
    for (const auto& c : cases) {
        TTrigData d;
        d.viewMode = c.viewMode;
        d.drag = c.drag;
        d.A = c.A;
        d.B = c.B;
        d.C = c.C;
        d.D = c.D;
        d.step = c.step;
        // Cleared first so that the check at the end of the loop proves the key set it, even for a
        // step refused at a limit.
        d.moved = 0;
        int selected = c.selected;
        EXPECT_EQ(TrigKey(d, selected, c.key), TTrigKey::handled);
        EXPECT_EQ((std::vector<std::int32_t>{d.A, d.B, d.C, d.D}),
                  (std::vector<std::int32_t>{c.A2, c.B2, c.C2, c.D2}))
            << int(c.viewMode) << int(c.drag) << " key " << c.key;
        EXPECT_EQ(selected, c.selected2) << int(c.viewMode) << " key " << c.key;
        EXPECT_EQ(d.moved, 1);
    }
    // A test at LEV 1: left and right keep A selected.
    TTrigData d;
    d.viewMode = 1;
    d.level = 0;
    int selected = k_paramA;
    TrigKey(d, selected, k_expKeyRight);
    TrigKey(d, selected, k_expKeyLeft);
    EXPECT_EQ(selected, k_paramA);
}

TEST(TrigBlock, LayoutAndRoundTrip) {
    std::uint8_t expected[k_dataSize] = {10, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4};
    expected[44] = 1;  // sine
    expected[45] = 1;  // ORIG
    expected[49] = 1;  // moved
    EXPECT_EQ(std::memcmp(TrigDefaultImage(), expected, k_dataSize), 0);
    TTrigData d;
    // Every field gets a value that differs from its default, so a field left out of the codec is
    // noticed, and lies inside its range in the field table, since decoding limits what it reads.
    d.A = -27;
    d.B = 45;
    d.C = -630;
    d.D = 12;
    d.level = 2;
    d.test = k_expQuestion | 0x700;
    d.targetA = 3;
    d.targetB = 5;
    d.targetC = 90;
    d.targetD = -30;
    d.step = 2;
    d.function = 0;
    d.drag = 0;
    d.unit = 1;
    d.viewMode = 1;
    d.checkPending = 1;
    d.moved = 0;
    std::uint8_t block[k_dataSize];
    // The filler shows whether encoding also writes bytes that have no field: byte 50 must come
    // out as 0, not 0x55.
    std::memset(block, 0x55, sizeof block);
    TrigEncode(d, block);
    EXPECT_EQ(ExpGetI32(block, 8), -630);
    EXPECT_EQ(block[46], 1);
    EXPECT_EQ(block[50], 0);
    EXPECT_EQ(TrigDecode(block), d);
}

TEST(TrigQuestions, TargetsOnSeedsMatchTheReference) {
    auto lines = explorer_test::ReadFixture(std::string(QV_TEST_DATA_DIR) + "/trig_questions.txt");
    ASSERT_GE(lines.size(), 100u);
    bool sawZeroA = false, sawNegativeB = false;
    for (const auto& line : lines) {
        explorer_test::SetSeed(line.in[0]);
        TTrigData d;
        d.step = std::stoi(line.in[1]);
        d.level = std::stoi(line.in[2]);
        TrigNewQuestion(d);
        TrigForceTargets(d);
        std::vector<long> got{d.targetA, d.targetB, d.targetC, d.targetD};
        EXPECT_EQ(got, line.out) << line.in[0] << " step " << line.in[1] << " level " << line.in[2];
        // The last two seeds draw k = 10 for A (A shown as 1) and k = 6 for B (-2 shown as 2).
        if (line.in[0] == lines[lines.size() - 1].in[0] && d.level == 4)
            sawNegativeB = d.targetB == 20;
        // Counting from the end ties both checks to the file's layout: lines added at the end
        // would point them at other seeds. Level 4 keeps the drawn B, whereas level 0 would force
        // it to 10.
        if (line.in[0] == lines[lines.size() - 11].in[0] && d.level == 4)
            sawZeroA = d.targetA == 10;
    }
    EXPECT_TRUE(sawZeroA);
    EXPECT_TRUE(sawNegativeB);
}

}  // namespace
