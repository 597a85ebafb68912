// The streamer's protocol: commands, configuration, status and sample reports, retries.

#include "apps/streamer/stream_link.h"

#include <algorithm>
#include <cstring>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_sensors.h"
#include "apps/streamer/stream_transport.h"

namespace {

// Runs the exchange with the sensor box as a state machine. Reports enter at DispatchReport, where
// byte 3 selects the reaction: status reports refresh the sensor tables, answers move m_state on
// and arm the next command, and sample reports are decoded into the experiment. An armed command
// goes out from RunTimeouts, which also repeats it while the box stays silent in states below 6.
// Configuration (250) is followed by start (1), whose answer begins sampling in state 6. All
// packets share the buffer m_command, so one must be written before the next is built.
constexpr std::uint8_t k_head0 = 0xBC, k_head1 = 0x9E;
constexpr int k_configBytes = 34;
constexpr int k_longBytes = 32;
// Frames per sample report for 0-4 fast channels (what fits in 60 bytes).
constexpr std::uint8_t k_fastFrames[5] = {0, 28, 13, 8, 6};
constexpr std::uint32_t k_fastPeriod = 5418;

struct TSlowTiming {
    std::uint8_t clock;
    std::uint16_t high, low;
    std::uint32_t den;  // rate = 1 / den samples per ms
};
// Row speed - 1 serves speed classes 1 to 6; class 0 takes the fast path in BuildConfiguration. A
// den of 10 means one sample every 10 ms, 5000 one every 5 s.
constexpr TSlowTiming k_slow[6] = {
    {3, 0, 0x7600, 10},  {4, 0, 0x7600, 20},    {5, 0, 0x7600, 40},
    {5, 1, 0x9280, 100}, {5, 22, 0x7FFF, 1000}, {5, 220, 0x7FFF, 5000},
};

}  // namespace

// 255 marks a channel without a sensor in all four tables, so the first status report sees each
// sensor it names as newly added.
TStreamLink::TStreamLink(TStreamExperiment& experiment) : m_experiment(experiment) {
    m_reported.fill(255);
    m_active.fill(255);
    m_lastSync.fill(255);
    m_configured.fill(255);
}

bool TStreamLink::ChannelHasSensor(int i) const {
    return i >= 0 && i < k_streamChannels && m_configured[i] < 255;
}

int TStreamLink::SensorChannelCount() const {
    int n = 0;
    for (int i = 0; i < k_streamChannels; ++i) n += ChannelHasSensor(i) ? 1 : 0;
    // The count is handed to ApplyRate, which therefore gets 1 rather than 0 when no sensor is
    // present.
    return std::max(n, 1);
}

bool TStreamLink::AnySensor() const {
    for (int i = 0; i < k_streamChannels; ++i)
        if (ChannelHasSensor(i)) return true;
    return false;
}

void TStreamLink::Write(int length) {
    const TStreamTransport& t = StreamTransport();
    // Skipped without a device: counts as sent.
    if (!t.isConnected()) return;
    t.write(m_command.data(), std::size_t(length));
}

void TStreamLink::SendShort(int code) {
    m_command.fill(0);
    m_command[0] = k_head0;
    m_command[1] = k_head1;
    m_command[2] = 3;
    m_command[3] = std::uint8_t(code);
    Write(4);
}

// Puts the four-byte short packet twice in a row at the front and leaves the rest of the 32 bytes
// zero.
void TStreamLink::SendLong(int code) {
    // From a zeroed buffer, so that no byte of an earlier packet goes out again.
    m_command.fill(0);
    m_command[0] = k_head0;
    m_command[1] = k_head1;
    m_command[2] = 3;
    m_command[3] = std::uint8_t(code);
    std::memcpy(m_command.data() + 4, m_command.data(), 4);
    Write(k_longBytes);
}

void TStreamLink::SendReset() {
    m_command.fill(0);
    const std::uint8_t reset[5] = {k_head0, k_head1, 4, 8, 2};
    std::memcpy(m_command.data(), reset, 5);
    Write(5);
}

// Starts from the last status report kept in m_template, then overwrites the header, the four
// channel entries and the timing. The highest speed class among the configured sensors decides the
// timing for all channels.
int TStreamLink::BuildConfiguration() {
    m_command.fill(0);
    std::memcpy(m_command.data(), m_template.data(), k_configBytes);
    std::uint8_t* p = m_command.data();
    p[0] = k_head0;
    p[1] = k_head1;
    p[2] = 0x21;
    p[3] = 0xFA;
    p[4] = 1;
    int n = 0, speed = 0;
    for (int i = 0; i < k_streamChannels; ++i) {
        std::uint8_t* entry = p + 5 + 2 * i;
        if (m_configured[i] < 255) {
            int s = int(m_configured[i]);
            // The high nibble comes from the sensor table; the low nibble and the next byte return
            // the 12-bit id as the box reported it. A nibble of 2 with reported bytes 0x01 0x4A
            // gives 0x21 0x4A.
            entry[0] = std::uint8_t(StreamConfigNibble(s) * 16 + (m_template[5 + 2 * i] & 0x0F));
            entry[1] = m_template[6 + 2 * i];
            ++n;
            speed = std::max(speed, StreamSpeedClass(s));
        } else {
            entry[0] = 0x0F;
            entry[1] = 0xFF;
        }
    }
    std::uint32_t num, den;
    int timing;
    if (speed == 0) {
        // The period grows with the channel count and is stored high byte first: three channels
        // give 16254, sent as 0x00 0x00 0x3F 0x7E.
        std::uint32_t period = k_fastPeriod * std::uint32_t(n);
        p[21] = 0;
        p[22] = std::uint8_t(period >> 24);
        p[23] = std::uint8_t(period >> 16);
        p[24] = std::uint8_t(period >> 8);
        p[25] = std::uint8_t(period);
        p[26] = k_fastFrames[n];
        num = 567;
        den = 128;
        timing = n;
    } else {
        const TSlowTiming& row = k_slow[speed - 1];
        p[21] = row.clock;
        p[22] = std::uint8_t(row.high >> 8);
        p[23] = std::uint8_t(row.high);
        p[24] = std::uint8_t(row.low >> 8);
        p[25] = std::uint8_t(row.low);
        p[26] = 0;
        num = 1;
        den = row.den;
        timing = 1;
    }
    std::fill(p + 27, p + k_configBytes, std::uint8_t(0));
    // Byte 26 holds one less than the frames in a report. Four channels store 6, so 7 frames of 8
    // bytes follow the 4-byte header, 56 of the 60 bytes available.
    m_framesPerReport = p[26] + 1;
    m_experiment.SetPendingRate(num, den, timing);
    return k_configBytes;
}

// Does not send. It backdates the activity tick by the retry time, so that RunTimeouts sends the
// command once the clock has moved on, provided the state is below 6. Ticks are signed because
// shortly after start the backdated value can be negative.
void TStreamLink::ArmCommand(int code) {
    m_pending = code;
    m_tries = 0;
    std::int64_t now = std::int64_t(StreamNow());
    m_commandTick = now;
    m_activityTick = now - k_streamRetryMs;
}

void TStreamLink::SendCommandNow(int code) {
    m_pending = code;
    m_tries = 0;
    SendPendingCommand();
}

void TStreamLink::SendPendingCommand() {
    std::int64_t now = std::int64_t(StreamNow());
    m_commandTick = m_activityTick = now;
    // The first five calls send the pending command; the sixth gives up on it, returns to state 0
    // and sends a reset in its place.
    if (++m_tries > k_streamMaxTries) {
        m_state = 0;
        m_pending = 8;
        m_tries = 0;
    }
    switch (m_pending) {
        case 2:
            // Reports still waiting in the ring predate this command and are dropped before it
            // goes out.
            StreamClearRing();
            SendLong(2);
            break;
        case 8:
            SendReset();
            break;
        case 17:
            SendLong(17);
            break;
        case 250: {
            int length = BuildConfiguration();
            Write(length);
            // Runs after the packet is written because Reconfigure may start the handshake again,
            // which arms code 250 anew.
            if (m_experiment.RatePending()) Reconfigure(true);
            break;
        }
        default:
            SendShort(m_pending);
            break;
    }
}

void TStreamLink::StartHandshake() {
    m_state = 4;
    m_tries = 0;
    ArmCommand(250);
}

void TStreamLink::StopSampling(bool send) {
    // The command goes out only from state 6, but the flags below are set in every case. State 7
    // is outside the retry range of RunTimeouts, so this command is not repeated.
    if (send && m_state == 6) {
        m_tries = 0;
        m_state = 7;
        SendCommandNow(2);
    }
    m_experiment.stopRequested = true;
    m_experiment.running = false;
    m_experiment.refreshNow = true;
    m_experiment.softKeysDirty = true;
}

bool TStreamLink::SyncChannels() {
    bool changed = false;
    for (int i = 0; i < k_streamChannels; ++i) {
        // Clamped before narrowing: without it a value of 256 would wrap to 0 and pass for a real
        // sensor.
        std::uint8_t a = std::uint8_t(std::min<std::uint32_t>(m_configured[i], 255));
        if (a != m_active[i]) changed = true;
        m_active[i] = a;
        if (a != 255) m_lastSensorChannel = i;
    }
    return changed;
}

TSensorChange TStreamLink::UpdateSensors(const std::uint8_t* report) {
    std::memcpy(m_template.data(), report, m_template.size());
    TSensorChange change = TSensorChange::None;
    bool addedEarlier = false;
    for (int i = 0; i < k_streamChannels; ++i) {
        // The id is 12 bits wide: bytes 0x41 0x23 give 1 * 256 + 35 = 291. The high nibble is
        // ignored.
        int id = (report[5 + 2 * i] & 0x0F) * 256 + report[6 + 2 * i];
        int s = StreamSensorFromId(id);
        if (s == m_reported[i]) continue;
        if (m_reported[i] == 255) {
            change = TSensorChange::Added;
            addedEarlier = true;
        } else if (s == 255) {
            // A loss after a gain on a lower channel counts as Changed, since the set of sensors
            // was rearranged and not just reduced.
            change = addedEarlier ? TSensorChange::Changed : TSensorChange::Removed;
        } else {
            change = TSensorChange::Changed;
        }
        m_reported[i] = std::uint8_t(s);
    }
    if (change == TSensorChange::None) return change;
    for (int i = 0; i < k_streamChannels; ++i) {
        // Only channels whose report differs from the last sync are taken over; the others keep
        // their configured sensor.
        if (m_lastSync[i] == m_reported[i]) continue;
        m_lastSync[i] = m_configured[i] = m_reported[i];
        m_active[i] = m_reported[i];
        if (m_active[i] != 255) m_lastSensorChannel = std::max(m_lastSensorChannel, i);
    }
    bool hasSamples = m_experiment.StoredCount(m_experiment.CurrentRecord()) > 0;
    // A lost sensor or samples already stored lead to a stop request; the rate and window are set
    // anew only for an empty record.
    if (change == TSensorChange::Removed || hasSamples) {
        if (!m_experiment.stopRequested) m_experiment.RequestStop();
    } else {
        m_experiment.ApplyRate(SensorChannelCount());
        m_experiment.SetDefaultWindow();
    }
    m_experiment.refreshNow = true;
    m_experiment.softKeysDirty = true;
    return change;
}

void TStreamLink::BeginSampling() {
    m_state = 6;
    m_experiment.MarkRunning();
    m_experiment.ClampPositions();
    m_experiment.refreshNow = true;
}

void TStreamLink::DecodeFrames(const std::uint8_t* report) {
    // The device decides how many frames a report carries; whatever its counts say, nothing
    // past the report's last byte is read.
    int at = 4;
    for (int f = 0; f < m_framesPerReport; ++f) {
        for (int c = 0; c < k_streamChannels; ++c) {
            // A channel without a sensor takes no bytes in the frame, so m_active must match the
            // configuration sent, or values would land on the wrong channels.
            if (m_active[c] == 255) continue;
            if (at + 2 > k_streamReportBytes) return;
            int value = (report[at] & 0x0F) * 256 + report[at + 1];
            at += 2;
            m_experiment.AddSample(value, c);
        }
    }
}

// Expects a full 64-byte report. Any report counts as activity and postpones the next retry,
// unless its case arms a command, which moves the tick back again.
void TStreamLink::DispatchReport(const std::uint8_t* report) {
    std::int64_t now = std::int64_t(StreamNow());
    m_activityTick = now;
    std::memcpy(m_report.data(), report, k_streamReportBytes);
    switch (report[3]) {
        case 1:
            BeginSampling();
            break;
        case 4:
        case 5:
            if (!m_experiment.stopRequested) m_experiment.RequestStop();
            UpdateSensors(m_report.data());
            m_state = 7;
            break;
        case 8:
            m_state = 3;
            ArmCommand(4);
            break;
        case 9:
            // Samples arriving in state 5 stand in for the answer to the start command. The next
            // test then sees state 6 and decodes this same report, so its frames are kept.
            if (m_state == 5) BeginSampling();
            if (m_state == 6) DecodeFrames(m_report.data());
            break;
        case 18:
            m_commandTick = m_activityTick = now;
            break;
        case 250:
            UpdateSensors(m_report.data());
            m_state = 5;
            ArmCommand(1);
            break;
        default:
            break;
    }
}

void TStreamLink::RunTimeouts() {
    std::int64_t now = std::int64_t(StreamNow());
    if (m_state < 6 && now > m_activityTick + k_streamRetryMs) {
        SendPendingCommand();
        m_commandTick = m_activityTick = now;
    } else if (now > m_commandTick + 3000) {
        m_commandTick = m_activityTick = now;
    }
}

void TStreamLink::Reconfigure(bool force) {
    m_experiment.refreshNow = true;
    m_experiment.softKeysDirty = true;
    if (!m_experiment.heard || !AnySensor()) return;
    if (force || !m_experiment.RecordsMatchLink()) {
        // Read before ApplyRate runs, so that the choice rests on the flag as the caller left it.
        bool keepWindow = m_experiment.windowPending;
        m_experiment.ApplyRate(SensorChannelCount());
        if (!keepWindow) m_experiment.SetDefaultWindow();
    } else {
        m_experiment.ClearData();
    }
    if (m_state != 1) StartHandshake();
}

void TStreamLink::Connect() {
    const TStreamTransport& t = StreamTransport();
    if (!t.isConnected()) StreamClearRing();
    SyncChannels();
    m_experiment.someSensor = false;
    // Records are set up on the first call only; a later connection keeps them.
    if (!m_hasRecords) {
        m_experiment.InitAtFirstConnection();
        m_hasRecords = true;
        m_experiment.ApplyRate(SensorChannelCount());
        m_experiment.SetDefaultWindow();
        StopSampling(false);
        m_state = 1;
        m_tries = 0;
    }
    if (t.isConnected()) {
        // Codes 17 and 2 are sent once without becoming the pending command; only the reset that
        // follows is retried.
        SendShort(17);
        StreamClearRing();
        SendShort(2);
        SendCommandNow(8);
    } else {
        // A box found after the app opened is asked to announce itself at the first retry.
        ArmCommand(8);
    }
}
