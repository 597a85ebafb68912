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

class SolvePlot : public SolveHome {
protected:
    SolveGrapher* Open() {
        EXPECT_TRUE(SysOpenAppView(1, nullptr));
        m_screen.RunUntilIdle();
        return static_cast<SolveGrapher*>(GraphCurrent());
    }
    static TDecimal Dec(const char* text) {
        TDecimal d{};
        DecParse(text, d, nullptr, true, '.', 0);
        return d;
    }
};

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
    EXPECT_EQ(DecToInt32(g->EvaluateEquation(0, Dec("5"))), 15);
}

TEST_F(SolvePlot, NoActiveEquationPlotsNothing) {
    Answer(u"E1:=\"X^2=4\"");
    SolveGrapher* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Sides(), 0);
    EXPECT_EQ(Ascii(g->GetYAxisName()), "Y");
}

}  // namespace
