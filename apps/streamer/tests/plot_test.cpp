// The live plot: the screen-row rule, reset ranges, time captions, zoom limits, trace keys,
// the export count's range, the trigger search, and golden screens of the graph and meter.

#include <gtest/gtest.h>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_plot.h"
#include "apps/streamer/tests/fake_transport.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/testing/headless_screen.h"

using namespace stream_test;

namespace {

// Checks the live plot at three levels: pure rules for rows, ranges and time captions, then key
// and zoom handling on an experiment, then whole screens against stored images. The fixture puts
// the fake transport in place, and Sampling feeds an experiment the reports that bring it to the
// measuring state without a device. Tests then fill the store with AddSample, act through
// CStreamerPlot and read the result back from the experiment, which the plot and the test share.
const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

// The shown range spans 110 rows, from row 114 for the low end up to row 4 for the high end; the
// offset is added and the result held to 0..255. For 1000 in -619..4666 with offset 3: 1619 x 110
// / 5285 gives 33, and 114 - 33 + 3 = 84.
TEST(StreamPlotRules, ScreenRow) {
    struct Case {
        int v, lo, hi, offset, row;
    } cases[] = {
        {0, 0, 4095, 0, 114},      {4095, 0, 4095, 0, 4}, {2048, 0, 4095, 0, 59},
        {100, 100, 100, 0, 114},   {101, 100, 100, 0, 4},  // a range of 0 counts as 1
        {-5000, 0, 100, 0, 255},   {5000, 0, 100, 0, 0},  {0, 0, 4095, -20, 94},
        {1000, -619, 4666, 3, 84},  // -178090 / 5285 truncates to -33
    };
    for (const Case& c : cases)
        EXPECT_EQ(StreamScreenRow(c.v, c.lo, c.hi, c.offset), c.row)
            << c.v << " in " << c.lo << ".." << c.hi;
}

// Each channel gets a range much wider than its raw span, so that its trace fills only its own
// band. With two channels and raw 0..4095, the row rule puts channel 0 on rows 59 to 17 and
// channel 1 on rows 102 to 60.
TEST(StreamPlotRules, ResetRangesStackTheChannels) {
    struct Case {
        int n, k, rawMin, rawMax, shownMin, shownMax;
    } cases[] = {
        {1, 0, 0, 4095, -619, 4666},   {2, 0, 0, 4095, -5395, 5300},   {2, 1, 0, 4095, -1252, 9443},
        {4, 3, 0, 4095, -2565, 19340}, {1, 0, 1605, 2497, 1471, 2622},
    };
    for (const Case& c : cases) {
        int lo = 0, hi = 0;
        StreamResetRange(c.n, c.k, c.rawMin, c.rawMax, lo, hi);
        EXPECT_EQ(lo, c.shownMin) << "n " << c.n << " k " << c.k;
        EXPECT_EQ(hi, c.shownMax) << "n " << c.n << " k " << c.k;
    }
}

// The window's length decides how many decimals are kept. Further digits are cut, not rounded
// (123456 ms gives 123.45), and trailing zeros go, so 1230 ms gives 1.23.
TEST(StreamPlotRules, TimeTexts) {
    struct Case {
        std::uint64_t ms, window;
        std::u16string text;
    } cases[] = {{1234, 5000, u"1.234"},       {1230, 5000, u"1.23"}, {60000, 60000, u"60"},
                 {123456, 200000, u"123.45"},  {5, 100, u"0.005"},    {0, 9999, u"0"},
                 {1999999, 2000000, u"1999.9"}};
    for (const Case& c : cases) EXPECT_EQ(StreamTimeText(c.ms, c.window), c.text) << c.ms;
}

class StreamPlotTest : public ::testing::Test {
protected:
    StreamPlotTest() { InstallFake(); }
    ~StreamPlotTest() override { RemoveFake(); }

    // Plays the box's side of the exchange: the status answer, the answer to the configuration
    // command 250 after it is sent, then the type report. The factor of 1 makes every added value
    // a stored sample of its own, so sample numbers in the tests equal AddSample calls.
    void Sampling(TStreamExperiment& e, std::array<int, 4> ids) {
        e.Link().Connect();
        e.mode = 1;
        e.Link().DispatchReport(StatusReport(4, ids).data());
        e.heard = true;
        e.Link().SendCommandNow(250);
        e.Link().DispatchReport(StatusReport(250, ids).data());
        e.Link().DispatchReport(TypeReport(1).data());
        e.factor = 1;
    }
    // A rising trigger at level 2000, column 20, over a square wave of period 100 samples
    // (rising crossings at 50, 150, 250, ...), 600 samples, one per column.
    void SquareWaveUnderTrigger(TStreamExperiment& e) {
        e.visible = 256;
        e.triggerSlope = 1;
        e.triggerLevel = 2000;
        e.triggerColumn = 20;
        e.sweepColumn = 0;
        for (int k = 0; k < 600; ++k) e.AddSample((k % 100) < 50 ? 1000 : 3000, 0);
    }
    // As a member it is built before the fixture's constructor body installs the fake and
    // destroyed after the fake is removed, so it outlives the plots made in the tests.
    THeadlessScreen m_screen;
};

TEST_F(StreamPlotTest, HorizontalZoomStopsAtTheStoreAndAtOneSamplePerColumn) {
    TStreamExperiment e;
    Sampling(e, {450, 0, 0, 0});
    CStreamerPlot plot(e);
    // 400 steps are far more than needed, so the extra ones check that the limit holds. The
    // store's width moves the opposite way to the window: 36864 samples on 256 columns, or 256
    // samples on a store 36864 columns wide.
    for (int i = 0; i < 400; ++i) plot.ZoomHorizontal(20);
    EXPECT_EQ(e.visible, 36864u);
    EXPECT_EQ(e.storeWidth, 256);
    for (int i = 0; i < 400; ++i) plot.ZoomHorizontal(-20);
    EXPECT_EQ(e.visible, 256u);
    EXPECT_EQ(e.storeWidth, 36864);
}

TEST_F(StreamPlotTest, VerticalZoomRefusesRangesBelow110) {
    TStreamExperiment e;
    Sampling(e, {100, 0, 0, 0});
    CStreamerPlot plot(e);
    for (int i = 0; i < 200; ++i) plot.ZoomVertical(-1);
    int range = e.Record(0).shownMax - e.Record(0).shownMin;
    EXPECT_GE(range, 110);
    // A step takes off a twelfth, in whole counts. From 120 it still reaches 110, but from 118 it
    // would give 118 - 9 = 109 and is refused, so the range comes to rest between 110 and 118.
    EXPECT_LT(range - range / 12, 110) << "one more step would go below";
}

// A step of -1 goes to the next higher channel number and a step of 1 to the next lower, both
// wrapping round and passing over channels with id 0. From 3 with channel 1 unmapped, -1 wraps to
// 0; from 0 with only 0 and 2 mapped, it skips 1 and lands on 2.
TEST_F(StreamPlotTest, TraceUpAndDownWalkTheMappedChannels) {
    struct Case {
        std::array<int, 4> ids;
        int start, step, expected;
    } cases[] = {{{100, 0, 0, 0}, 0, 1, 0},
                 {{100, 0, 0, 0}, 0, -1, 0},
                 {{100, 100, 0, 0}, 0, 1, 1},
                 {{100, 0, 100, 0}, 0, -1, 2},
                 {{100, 0, 100, 100}, 3, -1, 0}};
    for (const Case& c : cases) {
        TStreamExperiment e;
        Sampling(e, c.ids);
        CStreamerPlot plot(e);
        e.cursorMode = k_modeTrace;
        e.currentChannel = c.start;
        plot.Vertical(c.step);
        EXPECT_EQ(e.currentChannel, c.expected);
    }
}

// One press of a zoom key moves one step of a twelfth, the right way: 40 widens the window
// (zooms out), 45 narrows it; 35 widens the shown range, 30 narrows it. Worked by hand: a
// window of 12000 samples moves by 1000, a range of 1200 counts by 100.
TEST_F(StreamPlotTest, ZoomKeysMoveOneTwelfthTheRightWay) {
    // Codes 91, 96, 86 and 81 move five twelfths of the starting value at once, not five steps in
    // a row: 12000 becomes 17000 or 7000, and 1200 becomes 1700 or 700.
    const struct {
        int code;
        std::uint32_t visible;
        int range;
    } cases[] = {
        {40, 13000, 1200}, {45, 11000, 1200}, {91, 17000, 1200}, {96, 7000, 1200},
        {35, 12000, 1300}, {30, 12000, 1100}, {86, 12000, 1700}, {81, 12000, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TStreamExperiment e;
        Sampling(e, {100, 0, 0, 0});
        g_streamExperiment = &e;
        CStreamerPlot* plot = new CStreamerPlot(e);
        e.visible = 12000;
        e.Record(0).shownMin = 1000;
        e.Record(0).shownMax = 2200;
        TEvent key;
        key.kind = k_eventKey;
        key.data = std::uintptr_t(c.code);
        EXPECT_TRUE(plot->OnKey(key));
        EXPECT_EQ(e.visible, c.visible);
        EXPECT_EQ(e.Record(0).shownMax - e.Record(0).shownMin, c.range);
        // The plot refers to e, and the global points at it, so both must be let go before e ends
        // with this pass of the loop.
        plot->DestroyAndDelete();
        g_streamExperiment = nullptr;
    }
}

// Stopping leaves the cursor on the trigger point in trigger mode, on the newest sample
// otherwise.
TEST_F(StreamPlotTest, StoppingPutsTheCursorOnTheTriggerPoint) {
    for (bool triggerMode : {true, false}) {
        SCOPED_TRACE(triggerMode);
        TStreamExperiment e;
        Sampling(e, {100, 0, 0, 0});
        CStreamerPlot plot(e);
        e.cursorMode = triggerMode ? k_modeTrigger : k_modeZoom;
        e.Link().triggerMode = triggerMode;
        SquareWaveUnderTrigger(e);
        plot.SearchTrigger();
        // Makes sure that the second pass really has no trigger point, so that the cursor's place
        // there comes from the newest sample, number 599.
        ASSERT_EQ(e.Link().triggerFound, triggerMode);
        e.stopRequested = true;
        e.ReconcileStop();
        EXPECT_FALSE(e.running);
        EXPECT_EQ(e.cursorMode, k_modeTrace);
        EXPECT_EQ(e.cursor, triggerMode ? 350 : 599) << "the rising crossing at 350";
    }
}

bool Shown() { return true; }

TEST_F(StreamPlotTest, ExportCountKeysKeepToTenTo999) {
    TStreamExperiment e;
    Sampling(e, {100, 0, 0, 0});
    CStreamerPlot plot(e);
    CStreamerPlot::exportBarShown = Shown;
    e.exportShown = true;
    e.exportCount = 12;
    for (int i = 0; i < 3; ++i) plot.ChangeExportCount(-1);
    EXPECT_EQ(e.exportCount, 10);
    // From 10, 49 steps of 20 reach 990 and the next would pass the limit, so the count must stop
    // at 999 and stay there.
    for (int i = 0; i < 60; ++i) plot.ChangeExportCount(20);
    EXPECT_EQ(e.exportCount, 999);
    e.exportShown = false;
    EXPECT_FALSE(plot.ChangeExportCount(-5));
    EXPECT_EQ(e.exportCount, 999);
}

TEST_F(StreamPlotTest, TriggerFindsTheLastRisingCrossing) {
    TStreamExperiment e;
    Sampling(e, {100, 0, 0, 0});
    CStreamerPlot plot(e);
    e.cursorMode = k_modeTrigger;
    SquareWaveUnderTrigger(e);
    plot.SearchTrigger();
    ASSERT_TRUE(e.Link().triggerFound);
    // Search ends 235 columns before the newest (600): the last crossing at or before 365.
    EXPECT_EQ(e.cursor, 350);
    // The crossing is drawn at trigger column 20, so the first column is 350 - 20. The 235 columns
    // kept free in the search are those to its right, 256 - 1 - 20, which puts the last shown
    // sample at 585, already stored.
    EXPECT_EQ(e.firstColumn, 330);
    e.triggerSlope = 2;
    // The result and the sweep position of the first search are cleared so that the second one
    // starts afresh with the falling slope.
    e.Link().triggerFound = false;
    e.sweepColumn = 0;
    plot.SearchTrigger();
    EXPECT_EQ(e.cursor, 300) << "falling crossing";
}

TEST_F(StreamPlotTest, GoldenGraphAndMeter) {
    TStreamExperiment e;
    Sampling(e, {100, 900, 0, 0});
    e.visible = 512;
    for (int k = 0; k < 512; ++k) {
        e.AddSample(2048 + (k % 128) * 12, 0);
        e.AddSample(1500 + (k % 256) * 4, 1);
    }
    e.stopRequested = true;
    e.ReconcileStop();
    // Set after the stop, because ReconcileStop moves the cursor itself, here to the newest
    // sample.
    e.cursor = 300;
    e.exportShown = true;
    e.exportStart = 100;
    e.exportEnd = 400;
    e.exportCount = 10;
    m_screen.CommandLine().Hide();  // as the view does
    g_streamExperiment = &e;        // the plot draws only the app's experiment
    CStreamerPlot* plot = new CStreamerPlot(e);
    plot->Repaint(true);
    m_screen.Desktop().Repaint(true);
    m_screen.Desktop().PublishFrame();
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "streamer_graph", &diff)) << diff;
    EXPECT_EQ(plot->Caption(0), u"CH 1: Voltage");
    EXPECT_EQ(plot->Caption(1), u"Export: 10");
    EXPECT_EQ(plot->Caption(2), u"x: 0.135") << "sample 300 of 2 channels at 567/128 per ms";
    EXPECT_EQ(plot->Caption(3), u"y: 6.47")
        << "raw 2048 + 44 x 12 on the voltage row: 528 x 98 / 8000";
    e.running = true;
    e.meterOn = true;
    e.current = {2048 + 800, 1200, 4095, 4095};
    plot->Repaint(true);
    m_screen.Desktop().Repaint(true);
    m_screen.Desktop().PublishFrame();
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "streamer_meter", &diff)) << diff;
    plot->DestroyAndDelete();
    g_streamExperiment = nullptr;
}

}  // namespace
