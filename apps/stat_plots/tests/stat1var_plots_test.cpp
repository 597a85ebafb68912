// The one-variable plots driven as the app drives them: the Plot view opened over prepared
// analyses, the trace keys, the captions, autoscale and the golden screens.
#include "apps/stat_plots/stat1var_graphers.h"
#include "apps/stat_plots/tests/stat_plot_fixture.h"
#include "graphing/graph_plot_state.h"
#include "graphing/zoom_menu.h"

namespace stat_plot_test {
namespace {

// These are raw key codes as PostKey takes them; the tests pass some other keys, such as 45, as
// plain numbers.
constexpr int k_left = 14, k_right = 10, k_up = 9, k_down = 15;

// The fixture's default constructor leaves twoVar false, so the view table is filled for one
// variable. A test sets its analyses, bin cells and range first and calls Open last, because the
// plot is built from them when the view is entered.
class Stat1VarPlots : public TStatPlotTest {};

// Width 1, minimum 0 and maximum 4 come from the default cells of TData, which makes four bins:
// [0,1), [1,2), [2,3) and [3,4].
TEST_F(Stat1VarPlots, HistogramBinsTraceAndCaptions) {
    SetAnalysis(0, k_stat1VarHistogram, Ds({"1", "2", "2", "3"}));
    SetRange("-0.5", "4.5", "-0.5", "3");
    auto* g = dynamic_cast<Stat1VarHistGrapher*>(Open());
    ASSERT_NE(g, nullptr);
    // Three entries, not four: the empty bin [0,1) is missing from Bins(), whose first entry ends
    // at 2. The trace still stops on that bin and shows F:0, so an index into Bins() is not the
    // trace position.
    ASSERT_EQ(g->Bins().size(), 3u);
    const char* want[3][2] = {{"2", "1"}, {"3", "2"}, {"4", "1"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(DecEqual(g->Bins()[i].upper, D(want[i][0]))) << i;
        EXPECT_TRUE(DecEqual(g->Bins()[i].height, D(want[i][1]))) << i;
    }
    EXPECT_TRUE(g->IsTracing());
    EXPECT_EQ(CaptionText(), "H1[0~1) F:0");
    Keys({k_right});
    EXPECT_EQ(CaptionText(), "H1[1~2) F:1");
    ExpectGolden("hist_1223_bin1");
    Keys({k_right, k_right});
    // The last bin is closed on the right, hence the square bracket: a value equal to the maximum
    // still counts.
    EXPECT_EQ(CaptionText(), "H1[3~4] F:1");
    const int beeps = Beeps();
    Keys({k_right});
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(CaptionText(), "H1[3~4] F:1");
    // From the fourth bin three presses reach the first one and the fourth press finds no bin, so
    // just one beep is added to the earlier one.
    Keys({k_left, k_left, k_left, k_left});
    EXPECT_EQ(CaptionText(), "H1[0~1) F:0");
    EXPECT_EQ(Beeps(), beeps + 2);
    Keys({k_up});
    EXPECT_EQ(Beeps(), beeps + 3);  // one histogram only: no switch
}

TEST_F(Stat1VarPlots, HistogramWithFrequenciesAndDefinition) {
    // Analyses are numbered from 0 in the code and from 1 on the screen, so index 1 appears as H2.
    SetAnalysis(1, k_stat1VarHistogram, Ds({"1", "2", "3"}), Ds({"2", "0", "5"}), u"D1", u"D2");
    SetRange("-0.5", "4.5", "-0.5", "6");
    Open();
    Keys({k_right});
    // The height is the sum of the frequencies, not the number of values: the single value 1 with
    // frequency 2 gives F:2.
    EXPECT_EQ(CaptionText(), "H2[1~2) F:2");
    Keys({k_right});
    EXPECT_EQ(CaptionText(), "H2[2~3) F:0");  // the value 2 has frequency 0
    Keys({k_right});
    EXPECT_EQ(CaptionText(), "H2[3~4] F:5");
    GraphCurrent()->ShowDefinition();
    EXPECT_EQ(CaptionText(), "H2: D1,D2");
}

TEST_F(Stat1VarPlots, HistogramAutoscaleRecomputesItsRange) {
    SetAnalysis(0, k_stat1VarHistogram, Ds({"0.3", "5", "9.7"}));
    // A maximum of 24 is far from the data, so the test sees whether autoscale really replaces it:
    // with width 1 the bounds become floor(0.3) = 0 and ceil(9.7) = 10.
    Data().cells[2] = D("24");
    // The request has to be set before Open, since entering the view is what acts on it.
    GraphPlotState().m_autoscaleRequested = 1;
    Grapher* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(DecEqual(Data().cells[1], D("0")));
    EXPECT_TRUE(DecEqual(Data().cells[2], D("10")));
    // Bounds: bins [0,1) 1, [5,6) 1, [9,10] 1: X 0 .. 10, Y 0 .. 1.
    const TPlotRange r = Grapher::AppRange();
    EXPECT_TRUE(DecEqual(r.xmin, D("0")) && DecEqual(r.xmax, D("10")));
    EXPECT_TRUE(DecEqual(r.ymin, D("0")) && DecEqual(r.ymax, D("1")));
}

TEST_F(Stat1VarPlots, HistogramAutoscaleFromTheOpenPlotRecomputesItsRange) {
    SetAnalysis(0, k_stat1VarHistogram, Ds({"-2.5", "3.5"}));
    // Width 2 makes the rounding to whole bins visible, and the range 0 .. 4 leaves out the value
    // -2.5 until autoscale widens it.
    Data().cells[0] = D("2");
    Data().cells[1] = D("0");
    Data().cells[2] = D("4");
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(GraphOpenAutoscaleView());
    // The range is read after the queue has run dry, so that the view opened by autoscale has been
    // entered.
    m_screen.RunUntilIdle();
    // floor(-2.5 / 2) * 2 = -4, ceil(3.5 / 2) * 2 = 4: bins [-4,-2) and [2,4].
    EXPECT_TRUE(DecEqual(Data().cells[1], D("-4")));
    EXPECT_TRUE(DecEqual(Data().cells[2], D("4")));
    const TPlotRange r = Grapher::AppRange();
    EXPECT_TRUE(DecEqual(r.xmin, D("-4")) && DecEqual(r.xmax, D("4")));
    EXPECT_TRUE(DecEqual(r.ymin, D("0")) && DecEqual(r.ymax, D("1")));
}

TEST_F(Stat1VarPlots, HistogramRangeOutOfOrderIsRefused) {
    SetAnalysis(0, k_stat1VarHistogram, Ds({"1", "2"}));
    // Minimum and maximum are equal here: the range must be strictly increasing, and an empty one
    // is refused as well.
    Data().cells[1] = D("5");
    Data().cells[2] = D("5");
    Open();
    EXPECT_EQ(MessageText(), "HRNG minimum must be less than HRNG maximum.");
}

TEST_F(Stat1VarPlots, OpenErrorsNameTheFailingAnalysis) {
    struct Case {
        int setup;  // 0 none checked, 1 H2 sizes differ, 2 no points, 3 preparation fails on H3
        std::string message;
    } cases[] = {
        {0, "ER: No definition checked in Symbolic view"},
        {1, "H2 -  ER: Statistics data size not equal"},
        {2, "ER: Insufficient statistics data"},
        {3, "H3 -  ER: Invalid input"},
    };
    for (const Case& c : cases) {
        // The data are static and outlive a pass of the loop, so each case starts from a cleared
        // set; otherwise the checked analyses of the case before would still be there.
        Data() = TData{};
        if (c.setup == 1) {
            SetAnalysis(0, k_stat1VarHistogram, Ds({"1", "2"}));
            // No values against two frequencies: the sizes differ. H1 is valid, so the message has
            // to name H2 and not the first checked analysis.
            SetAnalysis(1, k_stat1VarHistogram, {}, Ds({"1", "2"}));
            Data().analyses[1].freqSingle = false;
        }
        if (c.setup == 2) SetAnalysis(0, k_stat1VarLine, {});
        if (c.setup == 3) {
            SetAnalysis(0, k_stat1VarHistogram, Ds({"1", "2"}));
            Data().prepareError = 24;
            // The failing index counts from 0, so 2 is reported as H3. At its default of -1 the
            // message has no analysis in front.
            Data().prepareFailing = 2;
        }
        Grapher* g = Open();
        ASSERT_NE(g, nullptr);
        // The plot exists even after an error, but the message box lies over it and holds the
        // focus.
        auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
        ASSERT_NE(box, nullptr) << c.message;
        std::string shown = Ascii(box->Text());
        EXPECT_EQ(shown, c.message) << c.setup;
        EXPECT_FALSE(g->IsTracing());
        Keys({45});  // dismissed: the empty plot with ZOOM and MENU only
        EXPECT_NE(GraphCurrent(), nullptr);
        // Going Home leaves the Plot view, so the next case enters it anew.
        SysShowHomeView();
    }
}

// The plots that compute the traced analysis's results stop on the app's errors: a
// fractional frequency, or a single value.
TEST_F(Stat1VarPlots, ComputationErrorsOfTheTracedAnalysisStopThePlot) {
    // The code is what the source's compute step returns. The fixture does not check the data, so
    // values and frequencies matter here for whether the plot asks for the results at all.
    struct Case {
        int type, code;
        bool withFrequency;
        std::string message;
    } cases[] = {
        {k_stat1VarHistogram, 60, true, "H2 -  ER: Weight/Frequency is < 0"},
        {k_stat1VarNormalProbability, 32, false, "H2 -  ER: Insufficient statistics data"},
        {k_stat1VarPareto, 32, false, "H2 -  ER: Insufficient statistics data"},
        {k_stat1VarBoxWhisker, 32, false, "H2 -  ER: Insufficient statistics data"},
    };
    for (const Case& c : cases) {
        Data() = TData{};
        // The frequency 1.5 is what makes the histogram ask for computed results; the other three
        // types do so without frequencies.
        SetAnalysis(1, c.type, Ds({"1", "2"}),
                    c.withFrequency ? Ds({"1.5", "1"}) : std::vector<TDecimal>{});
        Data().computeError[1] = c.code;
        Grapher* g = Open();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(MessageText(), c.message) << c.type;
        EXPECT_FALSE(g->IsTracing());
        SysShowHomeView();
    }
    // Without frequencies the histogram needs no computation.
    Data() = TData{};
    SetAnalysis(0, k_stat1VarHistogram, Ds({"1", "2"}));
    // An error is waiting in the source, yet the trace starts: a histogram without frequencies
    // does not stop on it.
    Data().computeError[0] = 32;
    EXPECT_TRUE(Open()->IsTracing());
}

TEST_F(Stat1VarPlots, TwoBoxPlotsAtThirdsWithTheirStatistics) {
    SetAnalysis(0, k_stat1VarBoxWhisker, Ds({"1", "2", "3", "4"}));
    SetAnalysis(2, k_stat1VarBoxWhisker, Ds({"2", "4", "6", "8", "10"}));
    // Minimum, first quartile, median, third quartile and maximum, in the order the trace visits
    // them. The source hands them over, so the plot is tested apart from the statistics.
    const char* five[2][5] = {{"1", "1.5", "2.5", "3.5", "4"}, {"2", "3", "6", "9", "10"}};
    for (int i = 0; i < 5; ++i) {
        Data().summaries[0].five[i] = D(five[0][i]);
        Data().summaries[2].five[i] = D(five[1][i]);
    }
    SetRange("0", "11", "-1", "10");
    Grapher* g = Open();
    ASSERT_NE(dynamic_cast<Stat1VarBoxWhiskGrapher*>(g), nullptr);
    EXPECT_EQ(CaptionText(), "H1[Min]: 1");
    // Box rows 37 and 74, height 22: the cursor sits 13 pixels above the centre.
    EXPECT_EQ(g->mainSketch->cursorY, 37 - 11 - 2);
    ExpectGolden("box_two");
    // The first press stops on the first quartile, the second on the median.
    Keys({k_right, k_right});
    EXPECT_EQ(CaptionText(), "H1[Med]: 2.5");
    // Down goes to the next checked analysis, passing over the unchecked H2, and keeps the
    // statistic: median to median.
    Keys({k_down});
    EXPECT_EQ(CaptionText(), "H3[Med]: 6");
    EXPECT_EQ(g->mainSketch->cursorY, 74 - 11 - 2);
    const int beeps = Beeps();
    // Two presses lead from the median to the maximum; the third has nowhere to go and beeps.
    Keys({k_right, k_right, k_right});
    EXPECT_EQ(CaptionText(), "H3[Max]: 10");
    EXPECT_EQ(Beeps(), beeps + 1);
    // Down from the last box wraps round to the first one, still on the maximum.
    Keys({k_down});
    EXPECT_EQ(CaptionText(), "H1[Max]: 4");
}

TEST_F(Stat1VarPlots, NormalProbabilityPointsAtNormalQuantiles) {
    // The values are out of order on purpose: the trace goes through them sorted, 1, 2, 3, 5,
    // paired with the quantiles of 0.125, 0.375, 0.625 and 0.875.
    SetAnalysis(0, k_stat1VarNormalProbability, Ds({"5", "1", "3", "2"}));
    SetRange("0", "6", "-2", "2");
    Open();
    // The smallest value at qnorm(0.5 / 4) = -1.15034938038.
    EXPECT_EQ(CaptionText(), "H1:  X:1 Y:-1.1503493804");
    ExpectGolden("npp_four");
    Keys({k_right, k_right, k_right});
    // The largest value lies at the mirrored quantile. Both numbers take 13 characters, so the
    // negative one gives up a decimal for its sign: -1.1503493804 against 1.15034938038.
    EXPECT_EQ(CaptionText(), "H1:  X:5 Y:1.15034938038");
    const int beeps = Beeps();
    Keys({k_up});
    EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(Stat1VarPlots, LinePlotsTraceInDataOrderAndSwitch) {
    SetAnalysis(0, k_stat1VarLine, Ds({"3", "7", "5"}));
    SetAnalysis(3, k_stat1VarLine, Ds({"1", "2"}), {}, u"D4");
    SetRange("0", "4", "0", "8");
    Open();
    EXPECT_EQ(CaptionText(), "H1[1]: 3");
    ExpectGolden("line_two");
    Keys({k_right, k_right});
    EXPECT_EQ(CaptionText(), "H1[3]: 5");
    Keys({k_down});
    EXPECT_EQ(CaptionText(), "H4[2]: 2");  // the index is clamped to H4's two values
    GraphCurrent()->ShowDefinition();
    EXPECT_EQ(CaptionText(), "H4: D4");
}

TEST_F(Stat1VarPlots, BarsSideBySide) {
    SetAnalysis(0, k_stat1VarBar, Ds({"3", "6"}));
    SetAnalysis(1, k_stat1VarBar, Ds({"4", "2"}));
    SetRange("0", "2", "0", "7");
    Grapher* g = Open();
    EXPECT_EQ(CaptionText(), "H1[1]: 3");
    // Width 1/3 and gap 1/9, each rounded: the first bar is centred on gap + width / 2.
    TDecimal x = g->cursor_x;
    // The number is compared as text, so that the effect of rounding 1/3 and 1/9 shows in the last
    // digit.
    char16_t shown[30];
    TTextBuilder b;
    b.Init(shown, 30);
    b.AppendReal(x);
    EXPECT_EQ(Ascii(shown), "0.277777777777");  // 0.111111111111 + 0.1666666666665
    ExpectGolden("bar_two");
    // Down moves to H2's bar at the same index, right to its second value, 2.
    Keys({k_down, k_right});
    EXPECT_EQ(CaptionText(), "H2[2]: 2");
}

TEST_F(Stat1VarPlots, ParetoBarsCumulativeAndShares) {
    SetAnalysis(0, k_stat1VarPareto, Ds({"3", "1", "2"}));
    SetRange("0", "3", "0", "6");
    auto* g = dynamic_cast<Stat1VarParetoGrapher*>(Open());
    ASSERT_NE(g, nullptr);
    // The items are sorted from the largest value down, each with its running sum: 3, then 3 + 2 =
    // 5, then 5 + 1 = 6.
    const char* want[3][2] = {{"3", "3"}, {"2", "5"}, {"1", "6"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(DecEqual(g->Items()[i].value, D(want[i][0])));
        EXPECT_TRUE(DecEqual(g->Items()[i].cumulative, D(want[i][1])));
    }
    EXPECT_EQ(CaptionText(), "H1: 3 % of Total:50");
    // The cursor sits on the middle of the first bar, its value high.
    EXPECT_TRUE(DecEqual(g->cursor_x, D("0.5")));
    ExpectGolden("pareto_312");
    // Right goes to the second bar, down from the bar to the cumulative curve: 5 of 6 is 83.33 %.
    // Up returns to the same bar, 2 of 6 or 33.33 %.
    Keys({k_right, k_down});
    EXPECT_EQ(CaptionText(), "H1: 5 Cumulative % of Total:83.33");
    Keys({k_up});
    EXPECT_EQ(CaptionText(), "H1: 2 % of Total:33.33");
}

TEST_F(Stat1VarPlots, ParetoOfZeroTotalShowsAnErrorCaption) {
    // -1 + 1 = 0, so a share of the total cannot be formed. The error stands in the caption after
    // the largest value, 1, and the plot stays open.
    SetAnalysis(0, k_stat1VarPareto, Ds({"-1", "1"}));
    SetRange("0", "2", "-2", "2");
    Open();
    EXPECT_EQ(CaptionText(), "H1: 1 ER: Undefined result");
}

TEST_F(Stat1VarPlots, AutoscaleBoundsOfEachType) {
    // Hand-worked: Line {3, 7, 5} spans (0, 0) .. (3, 7); Bar the same; Pareto {3, 1, 2} spans
    // (0, 0) .. (3, 6); normal probability {1, 2} spans (1, -0.674489750196) .. (2, 0.674...).
    struct Case {
        int type;
        std::vector<TDecimal> values;
        const char *x0, *x1, *y0, *y1;
    } cases[] = {
        {k_stat1VarLine, Ds({"3", "7", "5"}), "0", "3", "0", "7"},
        {k_stat1VarBar, Ds({"3", "7", "5"}), "0", "3", "0", "7"},
        {k_stat1VarPareto, Ds({"3", "1", "2"}), "0", "3", "0", "6"},
        {k_stat1VarPareto, Ds({"-2", "1"}), "0", "2", "-2", "1"},
        {k_stat1VarNormalProbability, Ds({"2", "1"}), "1", "2", "-0.674489750196",
         "0.674489750196"},
    };
    // In the Pareto case {-2, 1} the bars are 1 and -2 and the running sums 1 and -1, so Y spans
    // -2 .. 1: the lowest bar counts, not just the sums. The two normal probability points lie at
    // the quantiles of 0.25 and 0.75.
    for (const Case& c : cases) {
        Data() = TData{};
        SetAnalysis(0, c.type, c.values);
        GraphPlotState().m_autoscaleRequested = 1;
        Open();
        const TPlotRange r = Grapher::AppRange();
        EXPECT_TRUE(DecEqual(r.xmin, D(c.x0)) && DecEqual(r.xmax, D(c.x1)) &&
                    DecEqual(r.ymin, D(c.y0)) && DecEqual(r.ymax, D(c.y1)))
            << c.type;
        SysShowHomeView();
    }
}

TEST_F(Stat1VarPlots, SplitScreenPlotDetailTracesInTheMainPlot) {
    SetAnalysis(0, k_stat1VarLine, Ds({"3", "7", "5"}));
    SetRange("0", "4", "0", "8");
    // View 6 is the split screen; the caption and the trace keys behave there as in view 1, while
    // a second sketch shows the detail.
    Grapher* g = Open(6);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->detailSketch, nullptr);
    EXPECT_EQ(CaptionText(), "H1[1]: 3");
    Keys({k_right});
    EXPECT_EQ(CaptionText(), "H1[2]: 7");
    ExpectGolden("line_split");
}

TEST_F(Stat1VarPlots, FirstCheckedTypeChoosesThePlot) {
    SetAnalysis(0, k_stat1VarHistogram, Ds({"1", "2"}));
    SetAnalysis(1, k_stat1VarLine, Ds({"1", "2"}));
    EXPECT_NE(dynamic_cast<Stat1VarHistGrapher*>(Open()), nullptr);
    SysShowHomeView();
    // With H1 unchecked the first checked analysis is H2, so the same data now open as a line
    // plot.
    Data().analyses[0].checked = false;
    EXPECT_NE(dynamic_cast<Stat1VarLineGrapher*>(Open()), nullptr);
}

}  // namespace
}  // namespace stat_plot_test
