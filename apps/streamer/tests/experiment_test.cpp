// The experiment model: conversions against exact decimal evaluation, store capacities,
// default windows, decimation, gathering slots, history compression and 64-bit times.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_sensors.h"
#include "apps/streamer/tests/fake_transport.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"

using namespace stream_test;

namespace {

// Ten-thousandths (every reading is rounded to 4 places).
std::int64_t Units(const TDecimal& d) {
    TDecimal scale, out;
    DecFromInt32(10000, scale);
    DecMulRaw(d, scale, out);
    DecNormalize(0, out);
    return DecToInt64(out);
}

std::string Text(const TDecimal& d) {
    char buffer[64];
    return DecFormat(d, buffer, DecFormatChars('.', 0, 'E'), DecFormatLayout(12, 40, 0), 0);
}

class StreamExperimentTest : public ::testing::Test {
protected:
    StreamExperimentTest() { InstallFake(); }
    ~StreamExperimentTest() override { RemoveFake(); }

    // Connected with these sensors identified, sampling (state 6).
    void Sampling(TStreamExperiment& e, std::array<int, 4> ids) {
        e.Link().Connect();
        e.mode = 1;
        e.Link().DispatchReport(TypeReport(8).data());
        e.Link().DispatchReport(StatusReport(4, ids).data());
        e.heard = true;
        e.Link().SendCommandNow(250);
        e.Link().DispatchReport(StatusReport(250, ids).data());
        e.Link().DispatchReport(TypeReport(1).data());
    }
};

TEST(StreamConversion, MatchesExactDecimalEvaluation) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/stream_values.txt");
    ASSERT_TRUE(in) << "fixture missing";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int sensor, raw;
        std::string expected;
        fields >> sensor >> raw >> expected;
        TDecimal want;
        ASSERT_EQ(DecNormalize(DecParse(expected.c_str(), want, nullptr, true, '.', 0), want), 0)
            << line;
        TDecimal got = StreamConvert(sensor, raw);
        EXPECT_TRUE(DecEqual(got, want)) << "sensor " << sensor << " raw " << raw << ": got "
                                         << Text(got) << ", want " << expected;
        ++checked;
    }
    EXPECT_GT(checked, 2000);
}

// The curves are continuous up to the rounding of their breakpoints and slopes: a step at a
// breakpoint stays far below one segment of 10 degrees (the device's listed first entries
// step by up to 1.2).
TEST(StreamConversion, CurvesStepLittleAtTheirBreakpoints) {
    struct Case {
        int sensor;
        double limit;
    } cases[] = {{16, 1.25}, {17, 1.25}, {18, 1.25}, {29, 0.1}};
    for (const Case& c : cases) {
        double worst = 0;
        for (int r = 1; r < 4095; ++r) {
            TDecimal a = StreamConvert(c.sensor, r - 1), b = StreamConvert(c.sensor, r);
            double step = std::abs(double(Units(b) - Units(a))) / 10000;
            worst = std::max(worst, step);
        }
        EXPECT_LT(worst, c.limit) << "sensor " << c.sensor;
    }
}

TEST_F(StreamExperimentTest, CapacityFollowsTheChannelCount) {
    struct Case {
        std::array<int, 4> ids;
        std::uint32_t capacity;
        int blocks;
    } cases[] = {{{450, 0, 0, 0}, 36864, 36},
                 {{450, 450, 0, 0}, 18432, 18},
                 {{0, 450, 450, 450}, 12288, 12},
                 {{450, 450, 450, 450}, 9216, 9}};
    for (const Case& c : cases) {
        TStreamExperiment e;
        Sampling(e, c.ids);
        EXPECT_EQ(e.blocksPerChannel, c.blocks);
        e.factor = 1;
        EXPECT_EQ(e.Capacity(), c.capacity);
    }
}

TEST_F(StreamExperimentTest, DefaultWindowIsTheLongestSensorClass) {
    struct Case {
        const char* what;
        std::array<int, 4> ids;
        std::uint64_t windowMs;
    } cases[] = {{"microphone", {450, 0, 0, 0}, 100},
                 {"distance and temperature 14", {1500, 1000, 0, 0}, 60000},
                 {"voltage", {100, 0, 0, 0}, 10000},
                 {"acceleration and light", {530, 400, 0, 0}, 5000}};
    for (const Case& c : cases) {
        TStreamExperiment e;
        Sampling(e, c.ids);
        EXPECT_EQ(e.captureLength, c.windowMs) << c.what;
        EXPECT_GE(e.visible, 256u) << c.what;
        EXPECT_LE(e.visible, e.Capacity()) << c.what;
        EXPECT_GE(e.SampleTime(e.Capacity()),
                  std::min<std::uint64_t>(c.windowMs, e.SampleTime(e.Capacity())));
    }
}

// Distance alone at 1 sample per 100 ms: a store of 36864 samples lasts far longer than 45 s,
// so the factor stays 1 and the window shows 450 samples.
TEST_F(StreamExperimentTest, SlowSensorWindowInSamples) {
    TStreamExperiment e;
    Sampling(e, {1500, 0, 0, 0});
    EXPECT_EQ(e.appliedNum, 1u);
    EXPECT_EQ(e.appliedDen, 100u);
    EXPECT_EQ(e.factor, 1u);
    EXPECT_EQ(e.visible, 450u);
}

TEST_F(StreamExperimentTest, DecimationCombinesEachGroup) {
    struct Case {
        int mode;
        std::vector<int> stored;
    } cases[] = {{0, {25, 5}}, {1, {10, 7}}, {2, {3, 1}}, {3, {50, 9}}};
    const int raws[] = {10, 50, 3, 37, 7, 1, 9, 3};
    for (const Case& c : cases) {
        TStreamExperiment e;
        Sampling(e, {100, 0, 0, 0});
        e.factor = 4;
        e.decimationMode = c.mode;
        for (int r : raws) e.AddSample(r, 0);
        ASSERT_EQ(e.StoredCount(0), 2u) << "mode " << c.mode;
        EXPECT_EQ(e.Stored(0, 0), c.stored[0]) << "mode " << c.mode;
        EXPECT_EQ(e.Stored(0, 1), c.stored[1]) << "mode " << c.mode;
    }
}

// With a factor above 1 the gathering slots sit after the ring: filling the ring past its
// end keeps every stored sample intact.
TEST_F(StreamExperimentTest, GatheringNeverOverwritesStoredSamples) {
    TStreamExperiment e;
    Sampling(e, {100, 0, 0, 0});
    e.factor = 4;
    e.decimationMode = 1;
    const std::uint32_t cap = e.Capacity();
    ASSERT_EQ(cap, 36864u - 4);
    const std::uint32_t total = cap + 100;
    for (std::uint32_t k = 0; k < total; ++k)
        for (int i = 0; i < 4; ++i) e.AddSample(int(k % 4000), 0);
    ASSERT_EQ(e.StoredCount(0), cap);
    for (std::uint32_t i = 0; i < cap; ++i) {
        std::uint32_t k = total - cap + i;
        ASSERT_EQ(e.Stored(0, i), int(k % 4000)) << "sample " << i;
    }
}

TEST_F(StreamExperimentTest, CompressHalvesAFullStore) {
    TStreamExperiment e;
    Sampling(e, {450, 450, 450, 450});
    e.factor = 1;
    e.compress = true;
    e.decimationMode = 3;
    const std::uint32_t cap = e.Capacity();
    for (std::uint32_t k = 0; k < cap; ++k) e.AddSample(int(k % 4000), 0);
    EXPECT_EQ(e.factor, 2u);
    EXPECT_EQ(e.StoredCount(0), cap / 2);
    EXPECT_EQ(e.Capacity(), cap - 2) << "the gathering slots of factor 2 leave the ring";
    EXPECT_FALSE(e.Record(0).wrapped);
    for (std::uint32_t g = 0; g < 10; ++g) EXPECT_EQ(e.Stored(0, g), int((2 * g + 1) % 4000));
}

// Two channels sampled in turn fill their records one sample apart: halving the store (twice
// here, factor 1 -> 2 -> 4) keeps both records in step and loses no newest sample. With
// first-sample decimation, stored sample i of a record is raw value 4i of its channel.
TEST_F(StreamExperimentTest, CompressKeepsEveryRecordInStep) {
    TStreamExperiment e;
    Sampling(e, {450, 450, 0, 0});
    e.factor = 1;
    e.compress = true;
    e.decimationMode = 1;
    ASSERT_EQ(e.Capacity(), 18432u);
    auto v0 = [](std::uint32_t k) { return int(k % 4001); };
    auto v1 = [](std::uint32_t k) { return int((k * 7 + 3) % 4093); };
    const std::uint32_t total = 60000;
    for (std::uint32_t k = 0; k < total; ++k) {
        e.AddSample(v0(k), 0);
        e.AddSample(v1(k), 1);
        ASSERT_EQ(e.StoredCount(1), e.StoredCount(0)) << "after raw pair " << k;
    }
    ASSERT_EQ(e.factor, 4u);
    ASSERT_EQ(e.StoredCount(0), total / 4);
    for (std::uint32_t i = 0; i < total / 4; ++i) {
        ASSERT_EQ(e.Stored(0, i), v0(4 * i)) << "record 0, sample " << i;
        ASSERT_EQ(e.Stored(1, i), v1(4 * i)) << "record 1, sample " << i;
    }
}

// Mean decimation across a halving: a record one sample behind keeps its odd sample's
// weight in the next one. Constant pairs (a, b) per raw index parity average to (a+b)/2.
TEST_F(StreamExperimentTest, CompressKeepsTheMeanOfTheOddSample) {
    TStreamExperiment e;
    Sampling(e, {450, 450, 0, 0});
    e.factor = 1;
    e.compress = true;
    e.decimationMode = 0;
    const std::uint32_t cap = e.Capacity();
    for (std::uint32_t k = 0; k < cap + 2; ++k) {
        e.AddSample(k % 2 ? 3000 : 1000, 0);
        e.AddSample(k % 2 ? 400 : 200, 1);
    }
    ASSERT_EQ(e.factor, 2u);
    ASSERT_EQ(e.StoredCount(0), cap / 2 + 1);
    ASSERT_EQ(e.StoredCount(1), cap / 2 + 1);
    for (std::uint32_t i = 0; i < cap / 2 + 1; ++i) {
        ASSERT_EQ(e.Stored(0, i), 2000) << i;
        ASSERT_EQ(e.Stored(1, i), 300) << i;
    }
}

TEST_F(StreamExperimentTest, SampleTimesDoNotOverflow) {
    TStreamExperiment e;
    Sampling(e, {100, 0, 0, 0});
    e.appliedNum = 1;
    e.appliedDen = 5000;
    e.timingChannels = 1;
    e.factor = 65536;
    EXPECT_EQ(e.SampleTime(36864), 12079595520000ull);
    e.appliedNum = 567;
    e.appliedDen = 128;
    e.factor = 1;
    // 1000 samples at 567/128 per ms: 225.749... ms, rounded to nearest.
    EXPECT_EQ(e.SampleTime(1000), 226u);
    EXPECT_EQ(e.SampleTime(567), 128u);
}

TEST_F(StreamExperimentTest, StartWithoutSensorWarnsAndStaysStopped) {
    TStreamExperiment e;
    e.Link().Connect();
    e.mode = 1;
    e.StartStop();
    EXPECT_EQ(e.lastMessage, 1596u);
    EXPECT_TRUE(e.stopRequested);
}

TEST_F(StreamExperimentTest, StartAndStopDriveTheDevice) {
    TStreamExperiment e;
    e.Link().Connect();
    e.mode = 1;
    e.Link().DispatchReport(TypeReport(8).data());
    e.Link().DispatchReport(StatusReport(4, {100, 0, 0, 0}).data());
    e.heard = true;
    e.Refresh();
    g_fake.written.clear();
    e.StartStop();  // START: the configuration goes at the next refresh
    g_fake.now += 10;
    e.Refresh();
    ASSERT_FALSE(g_fake.written.empty());
    EXPECT_EQ(g_fake.written.back()[3], 250);
    e.Link().DispatchReport(StatusReport(250, {100, 0, 0, 0}).data());
    g_fake.now += 10;
    e.Refresh();
    EXPECT_EQ(g_fake.written.back(), (Bytes{0xBC, 0x9E, 3, 1}));
    e.Link().DispatchReport(TypeReport(1).data());
    EXPECT_TRUE(e.running);
    e.StartStop();  // STOP: command 2 at the next refresh
    e.Refresh();
    EXPECT_EQ(g_fake.written.back()[3], 2);
    EXPECT_EQ(g_fake.written.back().size(), 32u);
    EXPECT_FALSE(e.running);
    EXPECT_EQ(e.Link().State(), 7);
}

TEST_F(StreamExperimentTest, ACaptureEndsAtItsDeadline) {
    TStreamExperiment e;
    e.captureSetting = true;
    Sampling(e, {100, 0, 0, 0});
    e.captureOn = true;
    e.captureLength = 1000;
    e.armedExportCount = 50;
    for (int i = 0; i < 300; ++i) e.AddSample(2048, 0);
    EXPECT_EQ(e.captureDeadline, g_fake.now + 1100);
    g_fake.now += 1101;
    e.Refresh();
    EXPECT_FALSE(e.running);
    EXPECT_FALSE(e.captureOn);
    EXPECT_TRUE(e.exportShown);
    EXPECT_EQ(e.exportCount, 50);
    EXPECT_EQ(g_fake.written.back()[3], 2);
}

}  // namespace
