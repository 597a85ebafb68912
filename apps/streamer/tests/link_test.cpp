// The streamer protocol on DispatchReport with a fake transport and clock: identification,
// the configuration packet, sensor changes, retries and reset, and hostile sample reports.

#include <gtest/gtest.h>

#include <random>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_sensors.h"
#include "apps/streamer/tests/fake_transport.h"

using namespace stream_test;

namespace {

// Each test drives a TStreamExperiment by hand: it feeds 64-byte reports to DispatchReport, moves
// g_fake.now, calls RunTimeouts, then reads the link's state and the packets collected in
// g_fake.written. InstallFake resets that shared record, so no test sees another's packets or
// clock. The experiments are locals of the test bodies, so they are gone before the destructor
// puts the default transport back.
class StreamLinkTest : public ::testing::Test {
protected:
    StreamLinkTest() { InstallFake(); }
    ~StreamLinkTest() override { RemoveFake(); }

    // Connected, announced and with these sensors identified (state 7).
    void Identify(TStreamExperiment& e, std::array<int, 4> ids) {
        // The order matters: Connect leaves the link in state 1, report 8 takes it to state 3 with
        // command 4 pending, and the answer to 4 carries the ids and leads to state 7.
        e.Link().Connect();
        e.mode = 1;
        e.Link().DispatchReport(TypeReport(8).data());
        e.Link().DispatchReport(StatusReport(4, ids).data());
    }
};

// The ids sit mostly at the edges of neighbouring ranges, such as 133 and 134 or 939 and 940, so a
// bound shifted by one shows. 255 means no sensor: it is the result for 0, for a negative id and
// for 3827 and above.
TEST(StreamSensors, IdentificationRanges) {
    struct Case {
        int id, sensor;
    } cases[] = {{0, 255},    {1, 0},      {133, 0},   {134, 34},  {165, 34},  {166, 1},
                 {939, 13},   {940, 14},   {1267, 65}, {1270, 65}, {1271, 66}, {1792, 25},
                 {2146, 18},  {3820, 31},  {3821, 30}, {3823, 32}, {3824, 33}, {3826, 33},
                 {3827, 255}, {4095, 255}, {-1, 255}};
    for (const Case& c : cases) EXPECT_EQ(StreamSensorFromId(c.id), c.sensor) << "id " << c.id;
}

// Each two-byte entry holds a class nibble above the 12-bit id: 900 is 0x384, so with nibble 1 it
// becomes 0x13 0x84. A channel without a sensor is sent as 0x0F 0xFF. In the fast rows the last
// timing byte is one less than the frames per report, 0x1C = 28 for 29.
TEST_F(StreamLinkTest, ConfigurationBytes) {
    struct Case {
        const char* what;
        std::array<int, 4> ids;
        Bytes entries;  // bytes 5-12
        Bytes timing;   // bytes 21-26
        int frames;
    } cases[] = {
        // Temperature (13) alone on channel 0: a fast sensor, 28 + 1 frames per report.
        {"temperature",
         {900, 0, 0, 0},
         {0x13, 0x84, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0xFF},
         {0x00, 0x00, 0x00, 0x15, 0x2A, 0x1C},
         29},
        // Distance (class 4) with a fast sensor: the slow row wins, one frame per report.
        {"distance",
         {900, 1500, 0, 0},
         {0x13, 0x84, 0x45, 0xDC, 0x0F, 0xFF, 0x0F, 0xFF},
         {0x05, 0x00, 0x01, 0x92, 0x80, 0x00},
         1},
        // Four voltage sensors: 4 x 5418 = 21672 = 0x54A8, 6 + 1 frames.
        {"four fast",
         {100, 100, 100, 100},
         {0x10, 0x64, 0x10, 0x64, 0x10, 0x64, 0x10, 0x64},
         {0x00, 0x00, 0x00, 0x54, 0xA8, 0x06},
         7},
        // GM counter (class 5, nibble 3) on channel 2.
        {"gm",
         {0, 0, 3821, 0},
         {0x0F, 0xFF, 0x0F, 0xFF, 0x3E, 0xED, 0x0F, 0xFF},
         {0x05, 0x00, 0x16, 0x7F, 0xFF, 0x00},
         1},
        // Pulley (class 1, nibble 2).
        {"pulley",
         {140, 0, 0, 0},
         {0x20, 0x8C, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0xFF},
         {0x03, 0x00, 0x00, 0x76, 0x00, 0x00},
         1},
    };
    for (const Case& c : cases) {
        TStreamExperiment e;
        Identify(e, c.ids);
        int length = e.Link().BuildConfiguration();
        ASSERT_EQ(length, 34);
        const std::uint8_t* p = e.Link().CommandBuffer();
        // The third byte is one less than the packet's length, 0x21 = 33 for 34 bytes, just as the
        // 4-byte commands carry 3. The fourth is the command, 0xFA = 250.
        EXPECT_EQ(Bytes(p, p + 5), (Bytes{0xBC, 0x9E, 0x21, 0xFA, 0x01})) << c.what;
        EXPECT_EQ(Bytes(p + 5, p + 13), c.entries) << c.what;
        // StatusReport fills its bytes with 0xA0 + index, so these values prove that bytes 13-20
        // are carried over from the device's last status report at the same offsets.
        for (int i = 13; i <= 20; ++i)
            EXPECT_EQ(p[i], 0xA0 + i) << c.what << " template byte " << i;
        EXPECT_EQ(Bytes(p + 21, p + 27), c.timing) << c.what;
        EXPECT_EQ(Bytes(p + 27, p + 34), Bytes(7, 0)) << c.what;
        EXPECT_EQ(e.Link().FramesPerReport(), c.frames) << c.what;
    }
}

// Changes are judged by sensor number, not by raw id: 900 and 930 are both sensor 13, hence None.
// With two channels moving at once the channel order decides the result, so the two mixed rows are
// not mirror images.
TEST_F(StreamLinkTest, SensorChangesAreClassified) {
    struct Case {
        const char* what;
        std::array<int, 4> before, after;
        TSensorChange change;
    } cases[] = {
        {"first sensor", {0, 0, 0, 0}, {900, 0, 0, 0}, TSensorChange::Added},
        {"same", {900, 0, 0, 0}, {900, 0, 0, 0}, TSensorChange::None},
        {"pulled", {900, 0, 0, 0}, {0, 0, 0, 0}, TSensorChange::Removed},
        {"swapped", {900, 0, 0, 0}, {1000, 0, 0, 0}, TSensorChange::Changed},
        {"0 gains, 1 loses", {0, 900, 0, 0}, {900, 0, 0, 0}, TSensorChange::Changed},
        {"0 loses, 1 gains", {900, 0, 0, 0}, {0, 900, 0, 0}, TSensorChange::Added},
        {"same sensor, other id in its range", {900, 0, 0, 0}, {930, 0, 0, 0}, TSensorChange::None},
    };
    for (const Case& c : cases) {
        TStreamExperiment e;
        Identify(e, c.before);
        // Whatever the classification, the call must leave the new sensors configured, which the
        // loop below checks for all four channels.
        TSensorChange got = e.Link().UpdateSensors(StatusReport(4, c.after).data());
        EXPECT_EQ(int(got), int(c.change)) << c.what;
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(e.Link().ConfiguredSensor(ch), StreamSensorFromId(c.after[ch])) << c.what;
    }
}

TEST_F(StreamLinkTest, ReportsMoveTheStateMachine) {
    TStreamExperiment e;
    e.Link().Connect();
    EXPECT_EQ(e.Link().State(), 1);
    ASSERT_FALSE(g_fake.written.empty());
    // 17 and 2 in their short form, then the reset.
    EXPECT_EQ(g_fake.written[0], (Bytes{0xBC, 0x9E, 3, 17}));
    EXPECT_EQ(g_fake.written[1], (Bytes{0xBC, 0x9E, 3, 2}));
    EXPECT_EQ(g_fake.written[2], (Bytes{0xBC, 0x9E, 4, 8, 2}));
    // The steps run on one experiment, so each row starts from the state the row before it left.
    // The ids stay the same throughout, so no sensor change interferes. The last three rows show
    // that types 9, 18 and 77 leave state 7 and the pending command alone.
    struct Step {
        int type, state, pending;
    } steps[] = {{8, 3, 4}, {4, 7, 4}, {250, 5, 1}, {1, 6, 1},
                 {5, 7, 1}, {9, 7, 1}, {18, 7, 1},  {77, 7, 1}};
    for (const Step& s : steps) {
        e.Link().DispatchReport(StatusReport(s.type, {900, 0, 0, 0}).data());
        EXPECT_EQ(e.Link().State(), s.state) << "report " << s.type;
        EXPECT_EQ(e.Link().Pending(), s.pending) << "report " << s.type;
    }
}

TEST_F(StreamLinkTest, SilenceRetriesFiveTimesThenResets) {
    TStreamExperiment e;
    Identify(e, {900, 0, 0, 0});
    e.Link().DispatchReport(TypeReport(8).data());  // state 3, command 4 armed
    g_fake.written.clear();
    std::vector<int> sent;
    // Thirteen periods cover five retries of 4, the reset, five counted sends of 8, the second
    // reset and one more send. That last one is why Tries ends at 1.
    for (int i = 0; i < 13; ++i) {
        // A retry needs more than 2000 ms of silence, so 2001 is the smallest step that triggers
        // one each time.
        g_fake.now += 2001;
        e.Link().RunTimeouts();
        ASSERT_EQ(g_fake.written.size(), std::size_t(i + 1)) << "one send per silent period";
        sent.push_back(g_fake.written.back()[3]);
    }
    EXPECT_EQ(sent, (std::vector<int>{4, 4, 4, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(g_fake.written[5], (Bytes{0xBC, 0x9E, 4, 8, 2}));
    EXPECT_EQ(e.Link().State(), 0);
    // The seventh to eleventh sends of 8 count again; the twelfth is the next reset.
    EXPECT_EQ(e.Link().Tries(), 1);
}

TEST_F(StreamLinkTest, AnArmedCommandGoesAtTheNextTimeoutAndNotBefore) {
    TStreamExperiment e;
    Identify(e, {900, 0, 0, 0});
    e.Link().StartHandshake();
    g_fake.written.clear();
    // One millisecond is enough here: a freshly armed command does not wait for the silence limit
    // that governs retries.
    g_fake.now += 1;
    e.Link().RunTimeouts();
    ASSERT_EQ(g_fake.written.size(), 1u);
    EXPECT_EQ(g_fake.written[0].size(), 34u) << "the configuration";
    g_fake.now += 1999;
    e.Link().RunTimeouts();
    EXPECT_EQ(g_fake.written.size(), 1u) << "2000 ms of silence are not yet more than 2000";
    // Sampling is never retried.
    e.Link().DispatchReport(TypeReport(1).data());
    // Ten seconds is five times the silence limit, so a retry of the pending command would show as
    // a second packet.
    g_fake.now += 10000;
    e.Link().RunTimeouts();
    EXPECT_EQ(g_fake.written.size(), 1u);
}

// The configuration sent for 250 has nonzero sensor and template bytes well past byte 8. The stop
// that follows is 32 bytes long, the 4-byte command twice and then 24 zeros, so anything left over
// from the configuration would break the comparison.
TEST_F(StreamLinkTest, LongCommandsCarryNoStaleBytes) {
    TStreamExperiment e;
    Identify(e, {900, 1000, 0, 0});
    e.Link().SendCommandNow(250);
    e.Link().SendCommandNow(2);
    const Bytes& stop = g_fake.written.back();
    Bytes expected(32, 0);
    const std::uint8_t head[8] = {0xBC, 0x9E, 3, 2, 0xBC, 0x9E, 3, 2};
    std::copy(head, head + 8, expected.begin());
    EXPECT_EQ(stop, expected);
}

TEST_F(StreamLinkTest, NothingIsWrittenWithoutADevice) {
    g_fake.connected = false;
    TStreamExperiment e;
    e.Link().Connect();
    e.Link().SendCommandNow(4);
    EXPECT_TRUE(g_fake.written.empty());
    // The command stays pending although no packet went out.
    EXPECT_EQ(e.Link().Pending(), 4);
}

// Sample reports decode only in state 6, one value per active channel per frame, and never
// read beyond the 64 bytes whatever the frame count says.
TEST_F(StreamLinkTest, SampleFramesAreBoundedByTheReport) {
    TStreamExperiment e;
    Identify(e, {100, 0, 0, 0});  // one fast sensor: 29 frames of 2 bytes
    e.Link().SendCommandNow(250);
    e.Link().DispatchReport(StatusReport(250, {100, 0, 0, 0}).data());
    // The device now reports four sensors without a new configuration: 29 frames x 8 bytes.
    e.Link().DispatchReport(StatusReport(4, {100, 100, 100, 100}).data());
    e.stopRequested = false;
    e.Link().DispatchReport(TypeReport(1).data());
    ASSERT_EQ(e.Link().State(), 6);
    // The frame count still belongs to the one-sensor configuration; four fast sensors would have
    // been configured with 7. Trusting it would mean reading 29 x 8 = 232 bytes where only 60
    // follow the 4-byte header.
    ASSERT_EQ(e.Link().FramesPerReport(), 29);
    Report r = TypeReport(9);
    for (int i = 4; i < 64; ++i) r[i] = std::uint8_t(i);
    auto heap = std::make_unique<std::uint8_t[]>(64);  // ASan sees any read past it
    std::copy(r.begin(), r.end(), heap.get());
    // Stored counts are compared before and after, summed over the four records, so only values
    // from this one report are measured.
    std::uint32_t before = 0;
    for (int rec = 0; rec < 4; ++rec) before += e.StoredCount(rec);
    e.Link().DispatchReport(heap.get());
    std::uint32_t after = 0;
    for (int rec = 0; rec < 4; ++rec) after += e.StoredCount(rec);
    EXPECT_LE(after - before, 30u) << "60 bytes hold 30 values";
}

TEST_F(StreamLinkTest, FuzzedReportsNeverReadPastTheirEnd) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(20261217);
    TStreamExperiment e;
    Identify(e, {100, 900, 0, 0});
    for (int i = 0; i < 20000; ++i) {
        // A new block of exactly 64 bytes per report lets ASan catch even a one-byte overrun.
        auto heap = std::make_unique<std::uint8_t[]>(64);
        for (int b = 0; b < 64; ++b) heap[b] = std::uint8_t(random());
        // Mostly the types the link acts on, so that the states and sensors keep moving.
        const int types[] = {1, 4, 5, 8, 9, 9, 9, 9, 18, 250, int(random() & 0xFF)};
        // The type is written after the random fill, which would otherwise overwrite it. Four of
        // the eleven choices are 9, so sample reports dominate, and the last choice is a random
        // byte that can bring in unknown types.
        heap[3] = std::uint8_t(types[random() % 11]);
        e.Link().DispatchReport(heap.get());
        if (random() % 50 == 0) e.Link().SendCommandNow(250);
        if (random() % 7 == 0) e.stopRequested = false;
        // Steps of 0 to 2999 ms fall on both sides of the 2000 ms limit, so retries and resets mix
        // with the reports.
        g_fake.now += random() % 3000;
        if (random() % 5 == 0) e.Link().RunTimeouts();
        // Two invariants must hold after every report, whatever it contained: no record exceeds
        // its capacity, and there is at least one frame per report.
        for (int rec = 0; rec < 4; ++rec) ASSERT_LE(e.StoredCount(rec), e.Capacity());
        ASSERT_GE(e.Link().FramesPerReport(), 1);
    }
}

}  // namespace
