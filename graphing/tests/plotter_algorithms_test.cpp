// The plotting algorithms on an off-screen bitmap: sample counts and order of the adaptive
// method, breaks at undefined and far off-screen values, fixed steps as segments and dots,
// the stop keys, and golden pictures of a sine curve in each method.

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "graphing/equation_set.h"
#include "graphing/equation_slot.h"
#include "graphing/plot_algorithms.h"
#include "graphing/tests/plot_test_support.h"
#include "language/parse.h"
#include "platform/hal_keys.h"
#include "toolkit/testing/headless_screen.h"

namespace {

using plot_test::Dec;
using plot_test::ToDouble;

class PlotterTest : public plot_test::TSystemFixture {
protected:
    void SetUp() override {
        TSystemFixture::SetUp();
        HalInitKeys();
    }
    void TearDown() override {
        HalInitKeys();
        TSystemFixture::TearDown();
    }
    // Compiles one function of X into the set.
    void Compile(const char16_t* text) {
        ASSERT_TRUE(m_slot.SetText(text));
        m_set.Reset(ParseText(u"X", nullptr, false, nullptr, nullptr), 1);
        ASSERT_EQ(m_set.AddFromSlot(m_slot, u'F', u'1'), 1);
    }
    // The rows lit in a column of the bitmap.
    static std::vector<int> LitRows(plot_test::TBitmapPlotter& p, int x) {
        std::vector<int> rows;
        for (int y = 0; y < p.Bitmap().Height(); ++y)
            if (p.Grey(x, y) != 0) rows.push_back(y);
        return rows;
    }
    // A blank (grey 0) bitmap plotter on the default window.
    static void Blank(plot_test::TBitmapPlotter& p) {
        p.Bitmap().DrawRect(0, 0, p.Bitmap().Width(), p.Bitmap().Height(), 0, 0);
    }

    TEquationSlot m_slot;
    TEquationSet m_set;
};

TEST_F(PlotterTest, AdaptiveSineTakes1024SamplesEvenlySpacedCoarseFirst) {
    Compile(u"SIN(X)");
    plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
    Blank(p);
    FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
    plot_test::TCountingEvaluator e(f);
    GraphPlotAdaptive(p, Dec("-12.7"), Dec("12.7"), e, k_plotAdaptiveSamples);
    ASSERT_EQ(e.Count(), 1024u);
    // The ends first, then the middle sample of the whole range, then the quarters.
    EXPECT_TRUE(DecEqual(e.m_ts[0], Dec("-12.7")));
    EXPECT_TRUE(DecEqual(e.m_ts[1], Dec("12.7")));
    // Sample i lies at -12.7 + i * 25.4 / 1023 (worked by hand); the middle comes third, then
    // the quarters.
    const struct {
        size_t order;
        double t;
    } table[] = {{2, 0.0124144672531769}, {3, -6.34379276637341}, {4, 6.36862170087977}};
    for (const auto& row : table) {
        // 12 significant digits: within a unit of the twelfth digit.
        EXPECT_NEAR(ToDouble(e.m_ts[row.order]), row.t, 1e-11 * std::fabs(row.t)) << row.order;
    }
    std::set<double> distinct;
    for (const TDecimal& t : e.m_ts) distinct.insert(ToDouble(t));
    EXPECT_EQ(distinct.size(), 1024u);
    // Connected: every column between the ends carries the curve, in the plotter's colour.
    for (int x = 0; x < 255; ++x) {
        std::vector<int> rows = LitRows(p, x);
        ASSERT_FALSE(rows.empty()) << "column " << x;
        EXPECT_GE(p.Grey(x, rows[0]), 6);  // black (a third pixel of a byte reads back as 6)
    }
}

TEST_F(PlotterTest, ReciprocalHasNoVerticalJoin) {
    Compile(u"1/X");
    plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
    Blank(p);
    FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
    GraphPlotAdaptive(p, Dec("-12.7"), Dec("12.7"), f, k_plotAdaptiveSamples);
    // No column holds pixels near both the top and the bottom edge: the branches are apart.
    for (int x = 0; x < 255; ++x) {
        std::vector<int> rows = LitRows(p, x);
        bool top = false, bottom = false;
        for (int y : rows) {
            top |= y < 20;
            bottom |= y > 90;
        }
        EXPECT_FALSE(top && bottom) << "column " << x;
    }
    EXPECT_FALSE(LitRows(p, 130).empty());  // the right branch is drawn
}

TEST_F(PlotterTest, SquareRootFinePassOnlyNextToDefinedSamples) {
    Compile(u"√X");
    plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
    Blank(p);
    FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
    plot_test::TCountingEvaluator e(f);
    GraphPlotAdaptive(p, Dec("-12.7"), Dec("12.7"), e, k_plotAdaptiveSamples);
    // Samples 512..1023 lie at t >= 0. Every even index and the last are sampled (513); of the
    // odd ones only 511..1021, which have a defined neighbour (256).
    EXPECT_EQ(e.Count(), 769u);
    // The left half stays empty; the right half is connected.
    for (int x = 0; x < 127; ++x) EXPECT_TRUE(LitRows(p, x).empty()) << x;
    for (int x = 128; x < 255; ++x) EXPECT_FALSE(LitRows(p, x).empty()) << x;
}

TEST_F(PlotterTest, FixedStepDotsOnePerColumnAndSegmentsConnected) {
    Compile(u"SIN(X)");
    const TDecimal step = GraphRangeStep(Dec("-12.7"), Dec("12.7"), 254);
    {
        plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
        Blank(p);
        FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
        plot_test::TCountingEvaluator e(f);
        EXPECT_FALSE(GraphPlotFixedStep(p, Dec("-12.7"), Dec("12.7"), e, step, false));
        EXPECT_EQ(e.Count(), 255u);
        for (int x = 0; x < 255; ++x) EXPECT_EQ(LitRows(p, x).size(), 1u) << "column " << x;
    }
    {
        // A curve steeper than one row per column: segments fill the rows between samples.
        Compile(u"4*SIN(X)");
        plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
        Blank(p);
        FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
        EXPECT_FALSE(GraphPlotFixedStep(p, Dec("-12.7"), Dec("12.7"), f, step, true));
        // Steep parts of the curve fill more than one row of a column.
        size_t most = 0;
        for (int x = 0; x < 255; ++x) most = std::max(most, LitRows(p, x).size());
        EXPECT_GT(most, 1u);
    }
}

// The dots against rows recomputed independently (tools/gen_plot_mapping_fixtures.py, with
// mpmath values rounded to 12 digits).
TEST_F(PlotterTest, FixedStepDotsMatchTheReferenceRows) {
    std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/plot_mapping.txt");
    std::string line;
    int checked = 0;
    while (std::getline(file, line)) {
        if (line.rfind("dots ", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        std::string function, arrow;
        words >> function >> arrow;
        Compile(plot_test::U16(function).c_str());
        plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
        Blank(p);
        FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
        GraphPlotFixedStep(p, Dec("-12.7"), Dec("12.7"), f,
                           GraphRangeStep(Dec("-12.7"), Dec("12.7"), 254), false);
        for (int x = 0; x < 255; ++x) {
            int want = -2;
            ASSERT_TRUE(words >> want) << function;
            std::vector<int> rows = LitRows(p, x);
            if (want < 0) {
                EXPECT_TRUE(rows.empty()) << function << " column " << x;
            } else {
                EXPECT_EQ(rows, std::vector<int>{want}) << function << " column " << x;
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(PlotterTest, FixedStepOfZeroOrLessOrTooSmallToMove) {
    Compile(u"X");
    plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
    Blank(p);
    FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
    plot_test::TCountingEvaluator e(f);
    for (const char* step : {"0", "-1", "NaN"}) {
        EXPECT_FALSE(GraphPlotFixedStep(p, Dec("-1"), Dec("1"), e, Dec(step), true)) << step;
    }
    EXPECT_EQ(e.Count(), 0u);
    EXPECT_EQ(p.CountGrey(7), 0);
    // A step that cannot move t any more ends the plot instead of looping for ever.
    EXPECT_FALSE(GraphPlotFixedStep(p, Dec("1"), Dec("2"), e, Dec("1E-30"), true));
    EXPECT_LT(e.Count(), 10u);
}

TEST_F(PlotterTest, OffscreenAndUndefinedPointsAreZero) {
    Compile(u"X^2");
    plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
    FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
    struct {
        const char* t;
        bool defined;
    } const table[] = {{"0", true}, {"2", true}, {"3", false}, {"-2.4", true}, {"-2.6", false}};
    for (const auto& row : table) {
        TPlotPoint pt = GraphEvalPoint(p, f, Dec(row.t));
        EXPECT_EQ(PlotPointDefined(pt), row.defined) << row.t;
        if (!row.defined) {
            EXPECT_EQ(pt, 0u) << row.t;
        }
    }
    // X^2 at 0 is the centre of column 127, row 55.
    TPlotPoint zero = GraphEvalPoint(p, f, Dec("0"));
    EXPECT_EQ(PlotSubPixelToPixel(PlotPointX(zero)), 127);
    EXPECT_EQ(PlotSubPixelToPixel(PlotPointY(zero)), 55);
}

// ---- Stop keys ----------------------------------------------------------------------------

void PressStopAt100(size_t count) {
    if (count == 100) HalSetKeyDown(k_plotStopKey);
}
void PressOnAt300(size_t count) {
    if (count == 300) HalSetKeyDown(k_plotCancelKey);
}

TEST_F(PlotterTest, StopAndOnStopALongPlot) {
    Compile(u"SIN(X)");
    for (auto press : {PressStopAt100, PressOnAt300}) {
        HalInitKeys();
        plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
        FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
        plot_test::TCountingEvaluator e(f);
        e.m_onSample = press;
        GraphPlotAdaptive(p, Dec("-12.7"), Dec("12.7"), e, k_plotAdaptiveSamples);
        EXPECT_TRUE(p.IsStopped());
        const size_t stoppedAt = e.Count();
        EXPECT_EQ(stoppedAt, press == PressStopAt100 ? 100u : 300u);
        // Every later plotting call on a stopped plotter returns at once.
        GraphPlotAdaptive(p, Dec("-12.7"), Dec("12.7"), e, k_plotAdaptiveSamples);
        EXPECT_TRUE(GraphPlotFixedStep(p, Dec("-12.7"), Dec("12.7"), e, Dec("0.1"), true));
        EXPECT_EQ(e.Count(), stoppedAt);
        // Acknowledged once the key is up: the state starts over.
        HalInitKeys();
        GraphAckInterrupt(p.m_interrupt);
        EXPECT_EQ(p.m_interrupt, 12);
        EXPECT_FALSE(p.IsStopped());
    }
}

// Sample 3 is one long evaluation (a million terms summed); STOP goes down inside it and is
// up again before it is over. The sample is cut short and the plot ends after it.
class TLongThirdSample : public Evaluator {
public:
    TLongThirdSample(Evaluator& quick, Evaluator& slow) : m_quick(quick), m_slow(slow) {}
    void Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) override {
        if (++m_count != 3) return m_quick.Evaluate(t, x, y);
        HalSetKeyDown(k_plotStopKey);
        m_slow.Evaluate(t, x, y);
        HalSetKeyUp(k_plotStopKey);
        m_longValue = y;
    }
    int m_count = 0;
    TDecimal m_longValue{};

private:
    Evaluator& m_quick;
    Evaluator& m_slow;
};

TEST_F(PlotterTest, AStopKeyEndsALongSampleAndThePlot) {
    Compile(u"SIN(X)");
    TEquationSlot slowSlot;
    ASSERT_TRUE(slowSlot.SetText(u"X+\u2211(\u2211(J,J,1,1000),I,1,1000)"));
    TEquationSet slowSet;
    slowSet.Reset(ParseText(u"X", nullptr, false, nullptr, nullptr), 1);
    ASSERT_EQ(slowSet.AddFromSlot(slowSlot, u'F', u'2'), 1);
    for (bool adaptive : {true, false}) {
        HalInitKeys();
        plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
        FunctionEvaluator quick = m_set.MakeFunctionEvaluator(0);
        FunctionEvaluator slow = slowSet.MakeFunctionEvaluator(0);
        TLongThirdSample e(quick, slow);
        if (adaptive)
            GraphPlotAdaptive(p, Dec("-12.7"), Dec("12.7"), e, k_plotAdaptiveSamples);
        else
            EXPECT_TRUE(GraphPlotFixedStep(p, Dec("-12.7"), Dec("12.7"), e, Dec("0.1"), true));
        EXPECT_TRUE(p.IsStopped()) << adaptive;
        EXPECT_EQ(e.m_count, 3) << adaptive;
        // The interrupted sum has no value.
        EXPECT_EQ(e.m_longValue.m_kind, k_decKindNaN) << adaptive;
        GraphAckInterrupt(p.m_interrupt);
    }
}

// The window thread's press and release both fell between two polls: only the queued key
// event tells of it, and it stops the plot too; the acknowledgement spends it at once.
void PressAndReleaseStopAt50(size_t count) {
    if (count != 50) return;
    TEvent e;
    e.kind = k_eventKey;
    e.data = k_plotStopKey;
    g_eventQueue->Post(nullptr, e);
}

TEST_F(PlotterTest, APressBetweenTwoPollsStopsThePlot) {
    Compile(u"SIN(X)");
    THeadlessScreen screen;
    plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
    FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
    plot_test::TCountingEvaluator e(f);
    e.m_onSample = PressAndReleaseStopAt50;
    GraphPlotAdaptive(p, Dec("-12.7"), Dec("12.7"), e, k_plotAdaptiveSamples);
    EXPECT_TRUE(p.IsStopped());
    EXPECT_EQ(e.Count(), 50u);
    GraphAckInterrupt(p.m_interrupt);
    EXPECT_EQ(p.m_interrupt, 12);
    TQueuedEvent event;
    while (screen.Queue().Pop(event)) EXPECT_NE(event.kind, k_eventKey);
}

TEST_F(PlotterTest, AKeyHeldFromBeforeThePlotDoesNotStopIt) {
    Compile(u"SIN(X)");
    for (int key : {k_plotStopKey, k_plotCancelKey}) {
        HalInitKeys();
        HalSetKeyDown(key);
        plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
        FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
        plot_test::TCountingEvaluator e(f);
        GraphPlotAdaptive(p, Dec("-12.7"), Dec("12.7"), e, k_plotAdaptiveSamples);
        EXPECT_FALSE(p.IsStopped()) << key;
        // The soft key leaves the curve whole (ON also breaks the evaluations it is held over,
        // so its samples are undefined and the fine pass skips between them).
        if (key == k_plotStopKey) {
            EXPECT_EQ(e.Count(), 1024u);
        }
        // Released and pressed again, it stops the plot.
        HalSetKeyUp(key);
        EXPECT_FALSE(GraphPollInterrupt(p.m_interrupt));
        HalSetKeyDown(key);
        EXPECT_TRUE(GraphPollInterrupt(p.m_interrupt));
        EXPECT_TRUE(p.IsStopped());
    }
}

TEST_F(PlotterTest, AcknowledgingAKeyThatStaysDownEndsAfterItsLimit) {
    plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
    HalSetKeyDown(k_plotStopKey);
    ASSERT_TRUE(GraphPollInterrupt(p.m_interrupt));
    // The key never comes up (a lost key-up): the wait must still end.
    GraphAckInterrupt(p.m_interrupt);
    EXPECT_EQ(p.m_interrupt, 12);
}

TEST_F(PlotterTest, ThePressThatStoppedThePlotDoesNotReachTheViewAfterwards) {
    THeadlessScreen screen;
    plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
    HalSetKeyDown(k_plotStopKey);
    ASSERT_TRUE(GraphPollInterrupt(p.m_interrupt));
    // The window thread queued the press as a key event as well; the other stop key's event
    // (not the one that stopped the plot) stays.
    ASSERT_TRUE(screen.PostKey(k_plotStopKey));
    ASSERT_TRUE(screen.PostKey(k_plotCancelKey));
    HalInitKeys();
    GraphAckInterrupt(p.m_interrupt);
    TQueuedEvent event;
    ASSERT_TRUE(screen.Queue().Pop(event));
    EXPECT_EQ(event.kind, k_eventCancelled);
    ASSERT_TRUE(screen.Queue().Pop(event));
    EXPECT_EQ(event.kind, k_eventKey);
}

std::atomic<bool> s_plotRunning{false};
void NoteRunning(size_t count) {
    if (count == 10) s_plotRunning = true;
}

TEST_F(PlotterTest, TheWindowThreadsKeyPressReachesTheRunningPlot) {
    Compile(u"SIN(X)");
    s_plotRunning = false;
    plot_test::TBitmapPlotter p(plot_test::DefaultRange(), 0);
    FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
    plot_test::TCountingEvaluator e(f);
    e.m_onSample = NoteRunning;
    std::thread window([] {
        while (!s_plotRunning) std::this_thread::yield();
        HalSetKeyDown(k_plotStopKey);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        HalSetKeyUp(k_plotStopKey);
    });
    // A plot far longer than the press: only the key can end it early.
    const bool stopped = GraphPlotFixedStep(p, Dec("-12.7"), Dec("12.7"), e, Dec("0.00001"), true);
    window.join();
    EXPECT_TRUE(stopped);
    EXPECT_LT(e.Count(), 2540001u);
    GraphAckInterrupt(p.m_interrupt);
}

// ---- Golden pictures ------------------------------------------------------------------------

TEST_F(PlotterTest, GoldenSineInEachMethod) {
    Compile(u"SIN(X)");
    const TDecimal one = Dec("1");
    const struct {
        const char* name;
        int method;  // 0 adaptive, 1 segments, 2 dots
    } table[] = {{"plot_sine_adaptive", 0}, {"plot_sine_segments", 1}, {"plot_sine_dots", 2}};
    for (const auto& row : table) {
        plot_test::TBitmapPlotter p(plot_test::DefaultRange(),
                                    GraphPlotFlagsFromOptions(0x1, false));
        p.DrawBackground(one, one);
        FunctionEvaluator f = m_set.MakeFunctionEvaluator(0);
        if (row.method == 0) {
            GraphPlotAdaptive(p, Dec("-12.7"), Dec("12.7"), f, k_plotAdaptiveSamples);
        } else {
            GraphPlotFixedStep(p, Dec("-12.7"), Dec("12.7"), f, Dec("0.1"), row.method == 1);
        }
        p.DrawLabelsOver();
        EXPECT_EQ(plot_test::GoldenDifference(p.Bitmap(), row.name), 0) << row.name;
    }
}

}  // namespace
