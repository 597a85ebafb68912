// Export and events into Statistics columns: the column names, the parts and their times, a
// duplicate or a refused column writing nothing, appended events and the auto number.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_export.h"
#include "apps/streamer/stream_sim.h"
#include "apps/streamer/stream_transport.h"
#include "apps/streamer/tests/fake_transport.h"
#include "apps/streamer/tests/stat_columns_fixture.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "link/link_streamer.h"

using namespace stream_test;

namespace {

class StreamExport : public home_test::HomeScreen {
protected:
    StreamExport() {
        InstallFake();
        InstallStatColumns();
    }
    ~StreamExport() override {
        RemoveStatColumns();
        RemoveFake();
    }
    std::string Answer(const char16_t* text) {
        TQVObj* value = SysHomeEnter(text);
        std::string s = home_test::Text(value);
        ObjRelease(value);
        return s;
    }
    // Sampling voltage on channel 0 and a microphone on channel 1, `n` samples stored.
    void Sample(TStreamExperiment& e, int n) {
        e.Link().Connect();
        e.mode = 1;
        e.Link().DispatchReport(StatusReport(4, {100, 450, 0, 0}).data());
        e.heard = true;
        e.Link().SendCommandNow(250);
        e.Link().DispatchReport(StatusReport(250, {100, 450, 0, 0}).data());
        e.Link().DispatchReport(TypeReport(1).data());
        e.factor = 1;
        for (int k = 0; k < n; ++k) {
            e.AddSample(2048 + k, 0);
            e.AddSample(4095 - k, 1);
        }
    }
};

TEST(StreamColumnNames, AreBuiltFromNameCharactersOnly) {
    struct Case {
        const char16_t* app;
        bool oneVar;
        int column;
        std::u16string name;
    } cases[] = {
        {u"Statistics 2Var", false, 0, u"Statistics_2Var.C1"},
        {u"Statistics 1Var", true, 9, u"Statistics_1Var.D0"},
        {u"My data", false, 4, u"My_data.C5"},
        {u"A+B", false, 0, u""},
        {u"X(1)", false, 0, u""},
        {u"a,b", false, 0, u""},
        {u"a.b", false, 0, u""},
        {u"", false, 0, u""},
        {u"Statistics 2Var", false, 10, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(StreamColumnName(c.app, c.oneVar, c.column), c.name);
}

TEST_F(StreamExport, WritesTimesAndValuesOfEachPart) {
    TStreamExperiment e;
    Sample(e, 1000);
    TStreamExportPlan plan = StreamPlanExport(e, 0, 999, 100);
    ASSERT_EQ(plan.count, 100);
    TStreamColumns columns{{{0, false}, {1, false}, {2, false}, {3, false}, {4, false}}};
    ASSERT_EQ(StreamExportColumns(e, u"Statistics 2Var", columns, plan), 0u);
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C1)"), "100");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C2)"), "100");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C3)"), "100");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C4)"), "0") << "no sensor on channel 3";
    // Part 0 covers samples 0-8 (999 x 1 / 100 = 9); its centre is sample 4 (999 / 200), at
    // 4 x 2 channels x 128 / 567 ms = 1.806 ms -> 2 ms. Part 99's centre is sample 994.
    EXPECT_EQ(Answer(u"Statistics_2Var.C1(1)"), ".002");
    EXPECT_EQ(Answer(u"Statistics_2Var.C1(100)"), ".449");  // 994 x 256 / 567 = 448.8
    // Channel 1 (voltage, sensor 0): the mean of raw 2048-2056 = 2052 -> 4 x 98/80/100.
    EXPECT_EQ(Answer(u"Statistics_2Var.C2(1)"), ".049");
}

// Display filter 5 exports what the trace shows in the screen column of each part's centre:
// with 1280 visible samples a column covers 5 of them, combined by the decimation mode (the
// mean here). Worked by hand: part 0 of [0, 1000] in 10 has its centre at sample 50, in
// column 10 (samples 50-54, raw 2098-2102, mean 2100); part 1's centre 150 is in column 30
// (mean raw 2200). Voltage: (raw - 2048) x 98 / 80 / 100.
TEST_F(StreamExport, FilterAsDrawnExportsTheCentresColumn) {
    TStreamExperiment e;
    Sample(e, 2000);
    e.running = false;
    e.visible = 1280;
    e.firstColumn = 0;
    e.decimationMode = 0;
    e.displayFilter = 5;
    TStreamExportPlan plan = StreamPlanExport(e, 0, 1000, 10);
    ASSERT_EQ(plan.count, 10);
    const char* want[] = {"0.637", "1.862"};
    for (int i = 0; i < 2; ++i) {
        TDecimal w;
        DecParse(want[i], w, nullptr, true, '.', 0);
        DecNormalize(0, w);
        EXPECT_TRUE(DecEqual(plan.values[0][std::size_t(i)], w)) << "part " << i;
    }
}

TEST_F(StreamExport, OneVarTargetWritesDColumns) {
    TStreamExperiment e;
    Sample(e, 100);
    TStreamExportPlan plan = StreamPlanExport(e, 0, 99, 10);
    TStreamColumns columns{{{9, false}, {0, false}, {1, true}, {2, true}, {3, true}}};
    ASSERT_EQ(StreamExportColumns(e, u"Statistics 1Var", columns, plan), 0u);
    EXPECT_EQ(Answer(u"SIZE(Statistics_1Var.D0)"), "10");
    EXPECT_EQ(Answer(u"SIZE(Statistics_1Var.D1)"), "10");
    EXPECT_EQ(Answer(u"SIZE(Statistics_1Var.D2)"), "0") << "left out";
}

TEST_F(StreamExport, DuplicateOrRefusedColumnsWriteNothing) {
    TStreamExperiment e;
    Sample(e, 100);
    Answer(u"Statistics_2Var.C2:={7,8}");
    TStreamExportPlan plan = StreamPlanExport(e, 0, 99, 10);
    TStreamColumns dup{{{0, false}, {0, false}, {2, false}, {3, false}, {4, false}}};
    EXPECT_EQ(StreamExportColumns(e, u"Statistics 2Var", dup, plan), 1612u);
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C1)"), "0");
    // Column C3 refuses: C1 and C2 were written first and are put back.
    g_columns.refuse = 2;
    TStreamColumns columns{{{0, false}, {1, false}, {2, false}, {3, false}, {4, false}}};
    EXPECT_EQ(StreamExportColumns(e, u"Statistics 2Var", columns, plan), 586u);
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C1)"), "0");
    EXPECT_EQ(Answer(u"Statistics_2Var.C2"), "{7,8}");
    // An app that is not a Statistics app, or none of that name.
    g_columns.refuse = -1;
    EXPECT_EQ(StreamExportColumns(e, u"Function", columns, plan), 586u);
    EXPECT_EQ(StreamExportColumns(e, u"Nothing", columns, plan), 586u);
}

TEST_F(StreamExport, EventsAppendOneRowAndAutoNumberCounts) {
    TStreamExperiment e;
    Sample(e, 100);
    e.current = {2048, 2048, 4095, 4095};
    TStreamColumns columns{{{0, false}, {1, false}, {2, false}, {3, false}, {4, false}}};
    EXPECT_EQ(StreamColumnSize(u"Statistics 2Var", 0), 0);
    for (int row = 1; row <= 8; ++row) {
        int entry = StreamColumnSize(u"Statistics 2Var", 0) + 1;
        EXPECT_EQ(entry, row);
        TDecimal d;
        DecFromInt32(entry, d);
        ASSERT_EQ(StreamAddEvent(e, u"Statistics 2Var", columns, d), 0u);
    }
    EXPECT_EQ(Answer(u"Statistics_2Var.C1"), "{1,2,3,4,5,6,7,8}");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C2)"), "8");
    EXPECT_EQ(Answer(u"Statistics_2Var.C2(8)"), "0");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C4)"), "0");
}

// End to end: the simulated box behind the real transport, a timed capture, and its export
// into the Statistics 2Var columns.
TEST_F(StreamExport, ACapturedRunGoesIntoTheColumns) {
    StreamSetTransport(TStreamTransport{});
    {
        auto sim = StreamSimState();
        std::lock_guard<std::mutex> hold(sim->lock);
        sim->ids = {100, 0, 0, 0};
        sim->present = true;
    }
    TStreamerDevice device(StreamSimOpen);
    LinkSetStreamer(&device);
    device.SetReportHandler(ProcessStreamerReport, nullptr, nullptr);
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        g_streamExperiment = new TStreamExperiment;
    }
    TStreamExperiment& e = *g_streamExperiment;
    auto refreshUntil = [&](auto done) {
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
                e.Refresh();
                e.mode = 1;
                if (done()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    for (int i = 0; i < 200 && !LinkStreamerIsConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(refreshUntil([&] { return e.Link().State() == 7; }));
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        e.StartStop();
    }
    // More than the capture holds, then a deadline that has passed: the next refresh ends it.
    ASSERT_TRUE(refreshUntil([&] { return e.running && e.StoredCount(0) >= 700; }));
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        // The voltage probe's 10 s window at 567/128 samples per ms needs factor 2.
        ASSERT_EQ(e.factor, 2u);
        e.captureOn = true;
        e.captureLength = 300;
        e.armedExportCount = 100;
        e.captureDeadline = StreamNow() - 1;
    }
    ASSERT_TRUE(refreshUntil([&] { return !e.running && e.exportShown; }));
    TStreamExportPlan plan;
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        // 300 ms hold 300 x 567 / (2 x 128) = 664 stored samples: the range is [0, 663].
        EXPECT_EQ(e.exportStart, 0);
        EXPECT_EQ(e.exportEnd, 663);
        EXPECT_EQ(e.exportCount, 100);
        plan = StreamPlanExport(e, e.exportStart, e.exportEnd, e.exportCount);
    }
    device.SetReportHandler(nullptr, nullptr, nullptr);
    LinkSetStreamer(nullptr);
    TStreamColumns columns{{{0, false}, {1, false}, {2, false}, {3, false}, {4, false}}};
    ASSERT_EQ(StreamExportColumns(e, u"Statistics 2Var", columns, plan), 0u);
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C1)"), "100");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C2)"), "100");
    // Centres: sample 663 / 200 = 3 (3 x 256 / 567 = 1.35 ms) and 199 x 663 / 200 = 659
    // (297.5 ms, rounded to 298).
    EXPECT_EQ(Answer(u"Statistics_2Var.C1(1)"), ".001");
    EXPECT_EQ(Answer(u"Statistics_2Var.C1(100)"), ".298");
    std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
    delete g_streamExperiment;
    g_streamExperiment = nullptr;
}

}  // namespace
