// The app: its data block's layout, the Experiment form's checks, and the views opened from
// the Home line with the simulated transport absent (the captions say what is missing).

#include <gtest/gtest.h>

#include <cstring>

#include "apps/streamer/stream_data.h"
#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_install.h"
#include "apps/streamer/stream_plot.h"
#include "apps/streamer/tests/fake_transport.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "home/tests/home_fixture.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

using namespace stream_test;

namespace {

TDecimal Number(const char* text) {
    TDecimal d;
    DecNormalize(DecParse(text, d, nullptr, true, '.', 0), d);
    return d;
}

TEST(StreamAppData, ExperimentFormChecks) {
    struct Case {
        const char* value;
        bool length, samples;
    } cases[] = {{"9", true, false},    {"10", true, true},     {"999", true, true},
                 {"1000", true, false}, {"10.5", true, false},  {"0", false, false},
                 {"-1", false, false},  {"0.001", true, false}, {"1E300", true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(StreamValidLength(Number(c.value)), c.length) << c.value;
        EXPECT_EQ(StreamValidSamples(Number(c.value)), c.samples) << c.value;
    }
}

TEST(StreamAppData, DefaultsAndLayout) {
    const std::uint8_t* d = StreamDataDefaults();
    const std::uint8_t entries[25] = {0, 0xFF, 0xFF, 0,    0,    1, 0xFF, 0xFF, 0, 0, 2, 0xFF, 0xFF,
                                      0, 0,    3,    0xFF, 0xFF, 0, 0,    4,    0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(d, entries, 25), 0);
    EXPECT_EQ(d[112], 0x81);
    EXPECT_EQ(d[113], 0x02);
    EXPECT_EQ(d[116] | d[117] | d[118] | d[119], 0) << "the name's slot holds no pointer";
    TStreamAppData data = StreamReadData(d);
    EXPECT_TRUE(data.OpenStatsAfterExport());
    EXPECT_EQ(data.DisplayFilter(), 4);
    EXPECT_EQ(data.DecimationMode(), 0);
    EXPECT_EQ(data.TriggerSlope(), 1);
    EXPECT_FALSE(data.Compress());
    EXPECT_EQ(DecToInt32(data.samples), 100);
    EXPECT_EQ(DecToInt32(data.length), 5);
    // Round trip with changed entries and flags.
    data.columns[2] = {9, true};
    data.flags112 = 0x5E;
    std::uint8_t block[k_streamDataBytes] = {};
    StreamWriteData(data, block);
    TStreamAppData back = StreamReadData(block);
    EXPECT_EQ(back.columns[2].column, 9);
    EXPECT_TRUE(back.columns[2].omitted);
    EXPECT_EQ(back.DisplayFilter(), 2);
    EXPECT_EQ(back.DecimationMode(), 3);
}

class StreamAppScreen : public home_test::HomeScreen {
protected:
    static void SetUpTestSuite() { StreamerInstall(); }
    StreamAppScreen() { InstallFake(); }
    ~StreamAppScreen() override {
        SysLeaveCurrentView();
        delete g_streamExperiment;
        g_streamExperiment = nullptr;
        RemoveFake();
    }
};

TEST_F(StreamAppScreen, PlotViewSaysWhatIsMissing) {
    g_fake.connected = false;
    SysStartApp(SysFindApp(u"RediRudivoda"), true);
    Pump();
    ASSERT_NE(StreamerPlot(), nullptr);
    EXPECT_EQ(StreamerBar(), 0);
    StreamerPlot()->Repaint(true);
    EXPECT_EQ(StreamerPlot()->Caption(0), u"Streamer not connected\u2026");
    g_fake.connected = true;
    StreamerPlot()->Repaint(true);
    EXPECT_EQ(StreamerPlot()->Caption(0), u"Sensor not connected\u2026");
    // START without a sensor: its key is empty and only beeps.
    Keys({4});
    EXPECT_FALSE(g_streamExperiment->running);
    // The meter key switches the display and the bar.
    Keys({8});
    EXPECT_TRUE(g_streamExperiment->meterOn);
    EXPECT_EQ(StreamerBar(), 6);
}

// Starting the app again while its Plot view shows leaves the app (freeing the experiment)
// before the view: the plot must be gone by then, not drawn from freed memory.
TEST_F(StreamAppScreen, StartingTheAppAgainFromItsViewFreesNothingInUse) {
    TAppInstance* app = SysFindApp(u"RediRudivoda");
    SysStartApp(app, true);
    Pump();
    ASSERT_NE(StreamerPlot(), nullptr);
    SysStartApp(app, true);
    Pump();
    m_screen.Desktop().Repaint(true);
    ASSERT_NE(StreamerPlot(), nullptr);
    ASSERT_NE(g_streamExperiment, nullptr);
    Keys({8, 7});
    EXPECT_FALSE(g_streamExperiment->meterOn);
}

}  // namespace
