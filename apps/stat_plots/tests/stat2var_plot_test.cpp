// The two-variable scatter plot driven as the app drives it: marks, CONNECT and FIT, the trace
// on points and on curves with its switching, the captions, autoscale and error curtains.
#include "apps/stat_plots/stat2var_grapher.h"
#include "apps/stat_plots/tests/stat_plot_fixture.h"
#include "graphing/graph_plot_state.h"

namespace stat_plot_test {
namespace {

constexpr int k_left = 14, k_right = 10, k_up = 9, k_down = 15;

class Stat2VarPlot : public TStatPlotTest {
protected:
    Stat2VarPlot() : TStatPlotTest(true) {}

    // Fit n: checked, its points, its mark and (when given) its formula.
    void SetFit(int n, std::vector<TDecimal> xs, std::vector<TDecimal> ys, int mark,
                const char16_t* formula = nullptr) {
        TStat2VarPlotFit& f = Data().fits[n];
        f.checked = true;
        f.xs = std::move(xs);
        f.ys = std::move(ys);
        f.mark = mark;
        f.indepText = u"C1";
        f.depText = u"C2";
        f.formulaValid = formula != nullptr;
        if (formula) Data().formulas[n].SetText(formula);
    }
    Stat2VarGrapher* Plot() { return dynamic_cast<Stat2VarGrapher*>(Open()); }
};

TEST_F(Stat2VarPlot, ScatterWithFitTraceAndCaptions) {
    SetFit(0, Ds({"1", "2", "3", "4"}), Ds({"2", "4.5", "5.5", "8"}), 0, u"1.9*X+0.25");
    SetRange("0", "5", "0", "10");
    SetOptionWord(0x1 | k_stat2VarOptFit);
    Stat2VarGrapher* g = Plot();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->TracedFit(), 0);
    EXPECT_EQ(CaptionText(), "S1:1  X:1 Y:2");
    ExpectGolden("scatter_fit");
    Keys({k_right, k_right, k_right});
    EXPECT_EQ(CaptionText(), "S1:4  X:4 Y:8");
    const int beeps = Beeps();
    Keys({k_right});  // past the last point: a beep, the cursor stays
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(CaptionText(), "S1:4  X:4 Y:8");
    // Onto the curve: the trace takes the x of the cursor's column (5 / 254 a pixel), and the
    // curve's value there, 1.9 x + 0.25.
    Keys({k_down});
    EXPECT_TRUE(g->TracingCurve());
    EXPECT_EQ(CaptionText(), "X: 3.9960629921 PREDY: 7.8425196851");
    GraphCurrent()->ShowDefinition();
    EXPECT_EQ(CaptionText(), "S1: 1.9*X+.25");
    GraphCurrent()->SetTracing(true, true);
    Keys({k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left,
          k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left,
          k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left,
          k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left,
          k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left, k_left});
    // 55 columns left lies x = 2.913...: back on the points, the nearest one is x = 3.
    Keys({k_down});
    EXPECT_FALSE(g->TracingCurve());
    EXPECT_EQ(CaptionText(), "S1:3  X:3 Y:5.5");
    GraphCurrent()->ShowDefinition();
    EXPECT_EQ(CaptionText(), "S1: C1,C2");
}

TEST_F(Stat2VarPlot, OnlyS2CheckedStartsOnS2AndFitsCycle) {
    SetFit(1, Ds({"1", "2"}), Ds({"1", "2"}), 1);
    SetFit(3, Ds({"1", "2", "3"}), Ds({"3", "2", "1"}), 3);
    SetRange("0", "4", "0", "4");
    Stat2VarGrapher* g = Plot();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->TracedFit(), 1);
    EXPECT_EQ(CaptionText(), "S2:1  X:1 Y:1");
    // Up from the points moves on to the next fit with points, on its curve; S4 has none.
    Keys({k_up});
    EXPECT_EQ(g->TracedFit(), 3);
    EXPECT_TRUE(g->TracingCurve());
    Keys({k_up});
    EXPECT_FALSE(g->TracingCurve());
    EXPECT_EQ(CaptionText(), "S4:1  X:1 Y:3");
    Keys({k_down, k_down});  // down: S4 curve, then back to S2's points
    EXPECT_EQ(g->TracedFit(), 1);
    EXPECT_FALSE(g->TracingCurve());
}

TEST_F(Stat2VarPlot, FitOffDrawsNoCurveButTheCurveTraceEvaluates) {
    SetFit(0, Ds({"1", "3"}), Ds({"2", "6"}), 2, u"2*X");
    SetRange("0", "4", "0", "8");
    SetOptionWord(0x1);
    Stat2VarGrapher* g = Plot();
    ASSERT_NE(g, nullptr);
    ExpectGolden("scatter_nofit");
    Keys({k_down});
    EXPECT_TRUE(g->TracingCurve());
    EXPECT_EQ(CaptionText(), "X: 1.0078740158 PREDY: 2.0157480315");  // column 64 of 0 .. 4
}

TEST_F(Stat2VarPlot, ConnectJoinsThePointsWithAllMarks) {
    for (int n = 0; n < 5; ++n) {
        const std::string y = std::to_string(n + 1);
        SetFit(n, Ds({"1", "2", "3"}), {D(y.c_str()), D(y.c_str()), D("6")}, n);
    }
    Data().fits[4].mark = 6;
    SetRange("0", "4", "0", "7");
    SetOptionWord(0x1 | k_stat2VarOptConnect);
    ASSERT_NE(Plot(), nullptr);
    ExpectGolden("scatter_connect_marks");
}

TEST_F(Stat2VarPlot, AFitWithoutFormulaHasItsPointsAndAnUndefinedCurve) {
    SetFit(0, Ds({"1", "2"}), Ds({"1", "2"}), 0);
    SetRange("0", "3", "0", "3");
    SetOptionWord(0x1 | k_stat2VarOptFit);
    Stat2VarGrapher* g = Plot();
    ASSERT_NE(g, nullptr);
    Keys({k_down});
    EXPECT_TRUE(g->TracingCurve());
    EXPECT_EQ(CaptionText().substr(0, 9), "X: 1.0039");
    EXPECT_EQ(g->cursor_y.m_kind, 0);  // undefined: the row stays
}

TEST_F(Stat2VarPlot, TraceToFirstAndLastPoints) {
    SetFit(0, Ds({"1", "2", "3"}), Ds({"4", "5", "6"}), 0);
    SetRange("0", "4", "0", "7");
    ASSERT_NE(Plot(), nullptr);
    Keys({61});
    EXPECT_EQ(CaptionText(), "S1:3  X:3 Y:6");
    Keys({65});
    EXPECT_EQ(CaptionText(), "S1:1  X:1 Y:4");
}

TEST_F(Stat2VarPlot, AutoscaleHoldsEveryPoint) {
    SetFit(0, Ds({"1", "5"}), Ds({"-2", "3"}), 0);
    SetFit(2, Ds({"-4", "2"}), Ds({"7", "0"}), 0);
    GraphPlotState().m_autoscaleRequested = 1;
    ASSERT_NE(Plot(), nullptr);
    const TPlotRange r = Grapher::AppRange();
    EXPECT_TRUE(DecEqual(r.xmin, D("-4")) && DecEqual(r.xmax, D("5")));
    EXPECT_TRUE(DecEqual(r.ymin, D("-2")) && DecEqual(r.ymax, D("7")));
}

TEST_F(Stat2VarPlot, OpenErrorsNameTheFailingFit) {
    struct Case {
        int setup;  // 0 none checked, 1 S2 without points, 2 preparation fails on S3
        std::string message;
    } cases[] = {
        {0, "ER: No definition checked in Symbolic view"},
        {1, "S2 -  ER: Statistics data size not equal"},
        {2, "S3 -  ER: Insufficient statistics data"},
    };
    for (const Case& c : cases) {
        Data() = TData{};
        Data().twoVar = true;
        if (c.setup == 1) {
            SetFit(0, Ds({"1", "2"}), Ds({"1", "2"}), 0);
            SetFit(1, {}, {}, 0);
        }
        if (c.setup == 2) {
            Data().prepareError = 32;
            Data().prepareFailing = 2;
        }
        Grapher* g = Open();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(MessageText(), c.message) << c.setup;
        EXPECT_FALSE(g->IsTracing());
        SysShowHomeView();
    }
}

}  // namespace
}  // namespace stat_plot_test
