// The Solve app's Plot view: the active equation's two sides, or an expression alone, over
// the solve-for variable.
#include "apps/solve/solve_grapher.h"
#include "apps/solve/tests/solve_fixture.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "graphing/grapher.h"

using namespace solve_test;

namespace {

const std::string k_goldenDir = k_dataDir + "/golden";

// The tests define and check equations through Answer first and open the view afterwards, so the
// grapher is read with the active equation already set.
class SolvePlot : public SolveHome {
protected:
    // Runs the screen until idle before taking the current grapher, so the view has settled before
    // a test evaluates a side or compares pixels. The cast is unchecked and holds only because the
    // fixture has made Solve the current app.
    SolveGrapher* Open() {
        EXPECT_TRUE(SysOpenAppView(1, nullptr));
        m_screen.RunUntilIdle();
        return static_cast<SolveGrapher*>(GraphCurrent());
    }
    // The parse result is not looked at, so pass only plain number literals; the value starts
    // zero-initialised.
    static TDecimal Dec(const char* text) {
        TDecimal d{};
        DecParse(text, d, nullptr, true, '.', 0);
        return d;
    }
};

// X is the only variable in the equation, so it becomes the solve-for variable without being
// selected.
TEST_F(SolvePlot, AnEquationPlotsBothSidesAgainstTheSolveForVariable) {
    Answer(u"E1:=\"X^2=4\"");
    Answer(u"CHECK(1)");
    SolveGrapher* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Sides(), 2);
    EXPECT_EQ(Ascii(g->GetIndepVarName()), "X");
    EXPECT_EQ(Ascii(g->GetYAxisName()), "E1 LHS, RHS");
    // LHS X^2 and RHS 4 at X = 3.
    EXPECT_EQ(DecToInt32(g->EvaluateEquation(0, Dec("3"))), 9);
    // The right side has no X, so it stays 4 at whatever point it is evaluated.
    EXPECT_EQ(DecToInt32(g->EvaluateEquation(1, Dec("3"))), 4);
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "solve_two_sides", &diff)) << diff;
}

TEST_F(SolvePlot, AnExpressionWithoutEqualsIsOneCurve) {
    Answer(u"E2:=\"B^2-2*B\"");
    Answer(u"CHECK(2)");
    SolveGrapher* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Sides(), 1);
    EXPECT_EQ(Ascii(g->GetXAxisName()), "B");
    EXPECT_EQ(Ascii(g->GetYAxisName()), "E2");
    // 5^2 - 2*5 = 15.
    EXPECT_EQ(DecToInt32(g->EvaluateEquation(0, Dec("5"))), 15);
}

// Defining E1 from Home does not activate it, unlike storing it through the Symbolic view's list.
// The grapher still exists, with no sides and the plain axis name.
TEST_F(SolvePlot, NoActiveEquationPlotsNothing) {
    Answer(u"E1:=\"X^2=4\"");
    SolveGrapher* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Sides(), 0);
    EXPECT_EQ(Ascii(g->GetYAxisName()), "Y");
}

}  // namespace

namespace {

// Converts to UTF-8 and not with Ascii, because the labels hold a no-break space, the bytes C2 A0
// in the expected texts.
std::string Label(const SolveGrapher* g, int n, bool full) {
    char16_t text[64];
    g->GetEquationLabel(text, 64, n, full);
    return WStrToUtf8(text);
}

// The names the Plot view gives the sides: axis, labels, "all" label, side names and the
// autoscaler's numbering, for an equation, an expression and nothing active.
TEST_F(SolvePlot, SideNamesAndLabels) {
    // The rows depend on their order: CHECK(0) takes over from E3, and UNCHECK(0) then leaves
    // nothing active although E1 is defined. Numbers are zero-based with E0 last, so E3 is 2 and
    // E0 is 9; the 10 of the last row is not compared, as it has no sides. The literals are split
    // after \xA0 because the E of "E3" would otherwise be read as part of the hex escape.
    const struct {
        const char16_t* define;
        const char16_t* check;
        int sides;
        const char* yAxis;
        const char* first;
        const char* second;
        const char* all;
        const char* names;
        int number;
    } cases[] = {
        {u"E3:=\"X^2=4\"", u"CHECK(3)", 2, "E3 LHS, RHS",
         "Left-hand side of\xC2\xA0"
         "E3",
         "Right-hand side of\xC2\xA0"
         "E3",
         "Both sides of\xC2\xA0"
         "E3",
         "LHS RHS", 2},
        {u"E0:=\"B^2-2*B\"", u"CHECK(0)", 1, "E0", "E0", "",
         "Both sides of\xC2\xA0"
         "E0",
         "", 9},
        {u"E1:=\"X=1\"", u"UNCHECK(0)", 0, "Y", "", "", "Both sides of\xC2\xA0", "", 10},
    };
    for (const auto& c : cases) {
        Answer(c.define);
        Answer(c.check);
        SolveGrapher* g = Open();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Sides(), c.sides) << c.yAxis;
        EXPECT_EQ(Ascii(g->GetYAxisName()), c.yAxis);
        EXPECT_EQ(Label(g, 0, true), c.first) << c.yAxis;
        EXPECT_EQ(Label(g, 1, true), c.second) << c.yAxis;
        EXPECT_EQ(WStrToUtf8(g->GetAllEquationsLabel()), c.all) << c.yAxis;
        // Side names are asked for only when there are two sides; the other rows expect an empty
        // string.
        const std::string names =
            c.sides == 2 ? Ascii(g->SideName(0)) + " " + Ascii(g->SideName(1)) : std::string();
        EXPECT_EQ(names, c.names) << c.yAxis;
        const TEquationNumbering numbering = g->GetEquationNumbering();
        EXPECT_EQ(numbering.nameRows, 2);
        EXPECT_EQ(numbering.namesPerRow, 1);
        EXPECT_EQ(numbering.itemsPerEquation, 1);
        // Both sides of an equation map to the same equation number with part 0. The outputs start
        // at -1, so one left unwritten fails the test.
        for (int item = 0; item < c.sides; ++item) {
            int part = -1, number = -1;
            EXPECT_EQ(g->EquationIndexFromName(item, part, number), c.number) << c.yAxis;
            EXPECT_EQ(part, 0);
            EXPECT_EQ(number, c.number);
        }
        // Leaves the Plot view so that the next row opens it afresh with its own equation.
        SysShowHomeView();
    }
}

}  // namespace
