// The experiment model: storage, rates and windows, sample gathering, start and stop, the
// capture end and the refresh.

#include "apps/streamer/stream_experiment.h"

#include <algorithm>

#include "apps/streamer/stream_sensors.h"
#include "apps/streamer/stream_transport.h"

// Holds the samples of the connected sensors and the windows, capture and export range computed
// from them. ApplyRate divides the store among the channels and maps each to a record; AddSample
// then filters every raw value, thins it by the shared factor and puts it in the record's ring.
// Conversions between sample index and milliseconds use the applied rate, the timing channel count
// and that factor, so a change to one of them changes all times. Starts and stops are requests
// that the next Refresh carries out, along with the link's timeouts, the capture deadline and the
// readouts.
TStreamExperiment* g_streamExperiment = nullptr;

namespace {

std::recursive_mutex& OwnMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
// A function rather than a mutex, so another owner's mutex can be plugged in; a null argument to
// StreamSetGlobalMutex brings back the own one.
std::recursive_mutex& (*s_globalMutex)() = OwnMutex;

// The window is laid out on 256 columns, so with this minimum a column stands for at least one
// sample.
constexpr std::uint32_t k_minVisible = 256;

// Combines values by a decimation mode: 0 mean (truncated), 2 minimum, 3 maximum, other the
// first.
int Combine(const std::uint16_t* values, std::uint32_t n, int mode) {
    if (n == 0) return 0;
    switch (mode) {
        case 0: {
            std::uint64_t sum = 0;
            for (std::uint32_t i = 0; i < n; ++i) sum += values[i];
            return int(sum / n);
        }
        case 2:
            return *std::min_element(values, values + n);
        case 3:
            return *std::max_element(values, values + n);
        default:
            return values[0];
    }
}

}  // namespace

// Places a raw range in its own band of the axis, band k of n from the top; n must be below 87.
// For n = 2 and a raw range of 0 to 85, k = 0 shows -112 to 110 and k = 1 shows -26 to 196. The
// raw values so fill 112 to 197 of the 222 units in the first case and 26 to 111 in the second,
// without overlap.
void StreamResetRange(int n, int k, int rawMin, int rawMax, int& shownMin, int& shownMax) {
    std::int64_t r = rawMax - rawMin;
    shownMin = int(rawMin - (std::int64_t(n - k - 1) * (87 / n) + 13) * r * n / (87 - n));
    shownMax = int(shownMin + 111 * r * n / (87 - n));
}

void StreamSetGlobalMutex(std::recursive_mutex& (*mutex)()) {
    s_globalMutex = mutex ? mutex : OwnMutex;
}
std::recursive_mutex& StreamGlobalMutex() { return s_globalMutex(); }

// The store is allocated once at full size; ApplyRate divides it again without resizing it.
TStreamExperiment::TStreamExperiment()
    : m_link(std::make_unique<TStreamLink>(*this)),
      m_store(std::size_t(k_streamBlocks) * k_streamBlockSamples, 0) {
    // -1 marks a channel without a record.
    m_recordOf.fill(-1);
}

TStreamExperiment::~TStreamExperiment() = default;

std::uint16_t* TStreamExperiment::Slots(int record) {
    return m_store.data() + std::size_t(m_records[record].firstBlock) * k_streamBlockSamples;
}

std::uint32_t TStreamExperiment::Capacity() const {
    // The last `factor` slots of a record gather the values of its next sample: with a factor
    // above 1 they are not part of the ring.
    std::uint32_t whole = std::uint32_t(blocksPerChannel) * k_streamBlockSamples;
    // The inner minimum leaves at least one slot for the ring. With 1024 slots and a factor of 4
    // the capacity is 1020.
    return factor > 1 ? whole - std::min(factor, whole - 1) : whole;
}

int TStreamExperiment::RecordCount() const {
    int n = 0;
    for (const TStreamChannel& r : m_records) n += r.channel >= 0 ? 1 : 0;
    return n;
}

// Falls back to record 0 when the channel is out of range or has no record, so the result can
// always index m_records.
int TStreamExperiment::CurrentRecord() const {
    int r = currentChannel >= 0 && currentChannel < 4 ? m_recordOf[currentChannel] : -1;
    return r < 0 ? 0 : r;
}

std::uint32_t TStreamExperiment::StoredCount(int record) const {
    if (record < 0 || record >= 4) return 0;
    const TStreamChannel& r = m_records[record];
    return r.wrapped ? Capacity() : std::min(r.position, Capacity());
}

// Index 0 is the oldest sample. In a wrapped ring that is the slot to be overwritten next: with
// capacity 1000 and position 10, i = 0 reads slot 10 and i = 995 reads slot 5. The caller keeps i
// below StoredCount.
int TStreamExperiment::Stored(int record, std::uint32_t i) const {
    const TStreamChannel& r = m_records[record];
    std::uint32_t cap = Capacity();
    std::uint32_t at = r.wrapped ? (r.position + i) % cap : i;
    return m_store[std::size_t(r.firstBlock) * k_streamBlockSamples + at];
}

// Only notes the wanted rate; times and windows keep using the applied one until ApplyRate copies
// it.
void TStreamExperiment::SetPendingRate(std::uint32_t num, std::uint32_t den, int timing) {
    pendingNum = num;
    pendingDen = den;
    pendingTimingChannels = timing;
}

bool TStreamExperiment::RatePending() const {
    return pendingNum != appliedNum || pendingDen != appliedDen ||
           pendingTimingChannels != timingChannels;
}

void TStreamExperiment::InitAtFirstConnection() {
    decimationMode = 0;
    displayFilter = 4;
    fullRange = false;
    triggerSlope = 0;
    channelCount = 0;
    // A rate is num / den samples per millisecond, here about 4.43, shared by the timing channels.
    SetPendingRate(567, 128, 1);
}

// Rounds to the nearest millisecond and gives 0 before a rate is applied. At 567/128 with factor 1
// and one timing channel, sample 10 lies at (1280 + 283) / 567 = 2 ms.
std::uint64_t TStreamExperiment::SampleTime(std::uint64_t k) const {
    if (appliedNum == 0) return 0;
    std::uint64_t t = std::uint64_t(std::max(timingChannels, 1));
    std::uint64_t top = k * factor * t * appliedDen;
    return (top + appliedNum / 2) / appliedNum;
}

// Truncates, so it counts the samples that fit whole, where SampleAt rounds to the nearest index:
// 100 ms at 567/128 gives 442 here and 443 there.
std::uint64_t TStreamExperiment::SamplesIn(std::uint64_t ms) const {
    if (appliedDen == 0) return 0;
    std::uint64_t t = std::uint64_t(std::max(timingChannels, 1));
    return ms * appliedNum / (std::uint64_t(factor) * t * appliedDen);
}

std::int64_t TStreamExperiment::SampleAt(std::uint64_t ms) const {
    if (appliedNum == 0) return 0;
    // ms x num / (factor x t x den), rounded to the nearest index.
    std::uint64_t q =
        std::uint64_t(factor) * std::uint64_t(std::max(timingChannels, 1)) * appliedDen;
    return std::int64_t((2 * ms * appliedNum + q) / (2 * q));
}

// firstColumn counts columns of visible / 256 samples: column 128 with 512 visible samples starts
// at sample 256.
std::uint64_t TStreamExperiment::WindowStartMs() const {
    return SampleTime(std::uint64_t(std::max<std::int64_t>(0, firstColumn * visible / 256)));
}

std::uint64_t TStreamExperiment::WindowEndMs() const {
    std::uint64_t first = std::uint64_t(std::max<std::int64_t>(0, firstColumn * visible / 256));
    return SampleTime(first + visible);
}

// An empty or reversed window is ignored. Before a rate is applied the window is only remembered,
// and SetDefaultWindow shows it later.
void TStreamExperiment::RestoreWindow(std::uint64_t startMs, std::uint64_t endMs) {
    if (endMs <= startMs) return;
    windowWanted = true;
    wantedStartMs = startMs;
    wantedEndMs = endMs;
    if (appliedNum == 0) return;
    ShowWantedWindow();
}

void TStreamExperiment::ShowWantedWindow() {
    std::uint64_t samples = SamplesIn(wantedEndMs - wantedStartMs);
    visible = std::uint32_t(std::clamp<std::uint64_t>(samples, k_minVisible, Capacity()));
    storeWidth = std::max<std::int64_t>(256, std::int64_t(Capacity()) * 256 / visible);
    // Pulls the start back so the whole window lies in the store. With capacity 2048, 512 visible
    // samples and a wanted start at sample 1800, it becomes 1536, which is column 768.
    std::int64_t first = std::min<std::int64_t>(SampleAt(wantedStartMs),
                                                std::int64_t(Capacity()) - std::int64_t(visible));
    firstColumn = std::max<std::int64_t>(0, first) * 256 / visible;
    cursor = std::max<std::int64_t>(0, first);
}

// Finds how many raw values one sample must stand for so that w milliseconds fit, rounding up.
// With 1000 usable slots at one sample per millisecond, 5000 ms gives 4999 / 1000 + 1 = 5 and 5001
// ms gives 6. The comparison of top and base keeps the unsigned subtraction from wrapping. The
// slots of a channel must outnumber oldFactor.
std::uint32_t TStreamExperiment::FactorFor(std::uint64_t w, std::uint32_t oldFactor) const {
    std::uint64_t t = std::uint64_t(std::max(timingChannels, 1));
    std::uint64_t usable = std::uint64_t(blocksPerChannel) * k_streamBlockSamples - oldFactor;
    std::uint64_t top = w * appliedNum;
    std::uint64_t base = t * appliedDen;
    std::uint64_t f = (top > base ? (top - base) / (usable * base) : 0) + 1;
    // Half a block of gathering slots at most; beyond that a window is out of reach anyway.
    return std::uint32_t(std::min<std::uint64_t>(f, k_streamBlockSamples / 2));
}

void TStreamExperiment::ResetFilters() {
    for (TStreamFilter& f : m_link->filters) {
        f.weight = 5;
        f.accumulator = 0;
        f.value = 4095;
    }
    current.fill(std::int32_t(k_streamNoValue));
}

// Packs the channels that have a sensor into consecutive records: sensors on channels 0 and 2 take
// records 0 and 1. blocksPerChannel must be set first, as the block positions are computed from
// it.
void TStreamExperiment::MapChannels() {
    for (TStreamChannel& r : m_records) {
        r.position = 0;
        r.wrapped = false;
        r.gathered = 0;
        r.offset = 0;
        r.channel = -1;
        r.sensor = 255;
    }
    m_recordOf.fill(-1);
    int k = 0;
    for (int c = 0; c < k_streamChannels; ++c) {
        if (!m_link->ChannelHasSensor(c)) continue;
        m_records[k].channel = c;
        // 255 means no sensor reported, so the configured one is used in its place.
        m_records[k].sensor = m_link->ReportedSensor(c) == 255 ? m_link->ConfiguredSensor(c)
                                                               : m_link->ReportedSensor(c);
        m_recordOf[c] = k++;
    }
    if (k == 0) {
        // Without sensors record 0 still stands for channel 0, so there is a current record; its
        // sensor stays 255 and AddSample stores nothing in it.
        m_records[0].channel = 0;
        m_recordOf[0] = 0;
    }
    for (int i = 0; i < 4; ++i) {
        TStreamChannel& r = m_records[i];
        // Unused records share the blocks of the last used one, which keeps their position inside
        // the store.
        r.firstBlock = std::min(i, std::max(k, 1) - 1) * blocksPerChannel;
        StreamSensorRawRange(r.sensor, r.rawMin, r.rawMax);
        r.inverted = StreamSensorInverted(r.sensor);
    }
    factor = 1;
    currentChannel = m_records[0].channel;
    ResetFilters();
    ResetShownRanges(-1);
}

// A negative record resets all of them.
void TStreamExperiment::ResetShownRanges(int record) {
    int n = 0;
    for (const TStreamChannel& r : m_records) n += r.channel >= 0 && r.sensor != 255 ? 1 : 0;
    n = std::max(n, 1);
    int k = 0;
    for (int i = 0; i < 4; ++i) {
        TStreamChannel& r = m_records[i];
        if (r.channel < 0) continue;
        if (record < 0 || record == i) {
            r.offset = 0;
            if (fullRange) {
                r.shownMin = 0;
                r.shownMax = 4095;
            } else {
                StreamResetRange(n, k, r.rawMin, r.rawMax, r.shownMin, r.shownMax);
            }
        }
        // Counted for skipped records too, so a record that is reset alone still lands in its own
        // band.
        ++k;
    }
}

bool TStreamExperiment::RecordsMatchLink() const {
    int k = 0;
    for (int c = 0; c < k_streamChannels; ++c) {
        if (!m_link->ChannelHasSensor(c)) continue;
        if (k >= 4 || m_records[k].channel != c ||
            m_records[k].sensor != m_link->ConfiguredSensor(c))
            return false;
        ++k;
    }
    // The record after the last match must be unused, or a sensor has gone. With no sensor at all
    // this is not asked, because MapChannels then gives record 0 to channel 0.
    return k == 0 || k == 4 || m_records[k].channel < 0;
}

// Makes the pending rate current and starts over with an empty store. The order matters: the old
// length is taken before the rate is overwritten, blocksPerChannel is set before MapChannels, and
// ResetView comes last because it depends on factor and visible.
void TStreamExperiment::ApplyRate(int /*n*/) {
    std::uint64_t rememberedMs = 0;
    std::uint32_t rememberedVisible = 0;
    bool hadRate = appliedNum != 0;
    if (hadRate) {
        // The length of a full store at the setting being left.
        std::uint64_t t = std::uint64_t(std::max(timingChannels, 1));
        rememberedMs = t * Capacity() * factor * appliedDen / appliedNum;
        rememberedVisible = visible;
    }
    appliedNum = pendingNum;
    appliedDen = pendingDen;
    timingChannels = pendingTimingChannels;
    currentChannel = 0;
    triggerColumn = 20;
    sweepColumn = 256;
    compress = false;
    factor = 1;
    triggerLevel = 511;
    channelCount = 0;
    for (int c = 0; c < k_streamChannels; ++c) channelCount += m_link->ChannelHasSensor(c) ? 1 : 0;
    int n = std::max(channelCount, 1);
    blocksPerChannel = k_streamBlocks / n;
    std::fill(m_store.begin(), m_store.end(), std::uint16_t(0));
    MapChannels();
    ResetSampling();
    if (hadRate && !compress && rememberedMs) {
        std::uint64_t stored = SampleTime(Capacity());
        // Keeps the store at least as long in time as before. If 1000 slots held 1000 ms at one
        // sample per millisecond, a rate of four would hold only 250 ms, so the factor becomes
        // 3999 / 999 + 1 = 5.
        if (stored < rememberedMs) factor = FactorFor(rememberedMs, 1);
        visible = std::clamp<std::uint32_t>(rememberedVisible, k_minVisible, Capacity());
    }
    ResetView();
}

// Takes the longest window among the sensors in use, at least 100 ms, and raises the factor if the
// store cannot hold it.
void TStreamExperiment::SetDefaultWindow() {
    std::uint64_t w = 100;
    for (const TStreamChannel& r : m_records)
        if (r.channel >= 0 && r.sensor != 255)
            w = std::max<std::uint64_t>(w, StreamSensorWindowMs(r.sensor));
    // Kept apart because a saved window may lengthen w, while the capture length stays that of the
    // sensors.
    std::uint64_t classWindow = w;
    // A saved window is held whole in the store as well.
    if (windowWanted) w = std::max(w, wantedEndMs);
    if (appliedNum == 0) return;
    if (SampleTime(Capacity()) < w && !compress) {
        std::uint32_t old = factor;
        factor = FactorFor(w, old);
        ResetView();
    }
    std::uint64_t samples = SamplesIn(w);
    visible = std::uint32_t(std::clamp<std::uint64_t>(samples, k_minVisible, Capacity()));
    if (windowWanted) {
        // The saved window stands over the sensors' default until sampling starts.
        ShowWantedWindow();
        w = classWindow;
    }
    captureLength = w;
    captureOn = captureSetting;
    exportCount = captureSetting ? 100 : 0;
    armedExportCount = exportCount;
    storeWidth = std::max<std::int64_t>(256, std::int64_t(Capacity()) * 256 / visible);
}

void TStreamExperiment::ResetView() {
    storeWidth =
        std::max<std::int64_t>(256, std::int64_t(Capacity()) * 256 / std::max(visible, 1u));
    firstColumn = 0;
    cursor = 0;
}

// A larger factor makes the ring smaller, so a position may lie past its end and a gathered count
// past the factor; both are brought back before the next AddSample writes.
void TStreamExperiment::ClampPositions() {
    std::uint32_t cap = Capacity();
    for (TStreamChannel& r : m_records) {
        if (r.position >= cap) r.position = cap - 1;
        if (r.gathered >= int(factor)) r.gathered = 0;
    }
}

// Restarts the clock, view and filters but leaves the stored samples; ClearData is the one that
// empties the records.
void TStreamExperiment::ResetSampling() {
    running = true;
    m_link->triggerFound = false;
    std::uint64_t now = StreamNow();
    startTime = lastSampleTime = now;
    m_link->StampTicks(std::int64_t(now));
    ResetView();
    ClampPositions();
    ResetFilters();
}

void TStreamExperiment::ClearData() {
    // The old values stay in the store, but with position 0 and no wrap StoredCount gives 0 and
    // hides them.
    for (TStreamChannel& r : m_records) {
        r.position = 0;
        r.wrapped = false;
        r.gathered = 0;
    }
    ResetView();
}

void TStreamExperiment::MarkRunning() {
    running = true;
    stopRequested = false;
    // From here on the saved window no longer overrides the sensors' default.
    windowWanted = false;
}

// Only asks for the stop; running changes when Refresh reaches ReconcileStop.
void TStreamExperiment::RequestStop() {
    stopRequested = true;
    if (meterOn) refreshPeriod = meterPeriod;
    refreshNow = true;
    softKeysDirty = true;
}

void TStreamExperiment::AddSample(int raw, int channel) {
    if (channel < 0 || channel >= k_streamChannels) return;
    TStreamFilter& f = m_link->filters[channel];
    // A running average in 1/65536 units: each value moves it by 1 / weight of the distance. From
    // 0 with weight 5, a raw 1000 brings it to 200. This comes before the tests below, so the
    // readouts follow the sensor even when nothing is stored.
    if (f.weight > 0)
        f.accumulator += std::int64_t(raw) * 65536 / f.weight - f.accumulator / f.weight;
    ++samplesSinceReadout;
    int rec = m_recordOf[channel];
    if (rec < 0 || m_records[rec].sensor == 255 || status != 0 || !running) return;
    // The limit applies to the stored value only; the filter above has already taken the unlimited
    // one.
    raw = std::min(raw, k_streamRawMax);
    TStreamChannel& r = m_records[rec];
    std::uint64_t now = StreamNow();
    // The first value of an empty record sets the time origin and, for a capture, a deadline 100
    // ms beyond its length.
    if (!r.wrapped && r.position == 0 && r.gathered == 0) {
        startTime = now;
        if (captureOn) captureDeadline = now + captureLength + 100;
    }
    std::uint16_t* slots = Slots(rec);
    std::uint32_t whole = std::uint32_t(blocksPerChannel) * k_streamBlockSamples;
    int value = raw;
    if (factor > 1) {
        std::uint16_t* gather = slots + whole - factor;
        gather[r.gathered++] = std::uint16_t(raw);
        // With a factor of 4 the first three values only wait in the gathering slots; the fourth
        // completes the group and one sample is stored.
        if (r.gathered < int(factor)) return;
        value = Combine(gather, factor, decimationMode);
        r.gathered = 0;
    }
    std::uint32_t cap = Capacity();
    slots[r.position++] = std::uint16_t(value);
    lastSampleTime = now;
    if (r.position >= cap) {
        // Compressing halves the samples per record while a record holds four times the
        // gathering slots; beyond that the store turns into a ring as without compressing.
        if (compress && factor * 8 <= whole) {
            Compress();
        } else {
            r.wrapped = true;
            r.position = 0;
            // A full store ends a capture too, even before its deadline.
            if (captureOn) CaptureEnd();
        }
    }
}

void TStreamExperiment::Compress() {
    const std::uint32_t whole = std::uint32_t(blocksPerChannel) * k_streamBlockSamples;
    const std::uint32_t next = factor * 2;
    // Every record shares the factor, so every record is halved at once, each on its own
    // samples: one that is a sample behind the full one keeps its odd sample as the first
    // gathered values of its next one (as many copies as it stands for, which keeps the
    // mean, minimum, maximum and first), so no newest sample is lost and the records stay
    // in step.
    for (int rec = 0; rec < 4; ++rec) {
        TStreamChannel& r = m_records[rec];
        if (r.channel < 0) continue;  // no blocks of its own
        std::uint16_t* slots = Slots(rec);
        const std::uint32_t n = StoredCount(rec);
        // Copied out in time order first, since a wrapped ring does not start at slot 0 and the
        // slots are overwritten below.
        std::vector<std::uint16_t> ordered(n);
        for (std::uint32_t i = 0; i < n; ++i) ordered[i] = std::uint16_t(Stored(rec, i));
        std::vector<std::uint16_t> gathered;
        // Also copied before any write, because the new gathering area is twice as long and covers
        // the old one.
        if (factor > 1) {
            const std::uint16_t* old = slots + whole - factor;
            gathered.assign(old, old + std::min(r.gathered, int(factor)));
        }
        const std::uint32_t groups = n / 2;
        for (std::uint32_t g = 0; g < groups; ++g)
            slots[g] = std::uint16_t(Combine(&ordered[2 * g], 2, decimationMode));
        std::vector<std::uint16_t> pending;
        // Five samples at factor 2 give two merged ones, and the fifth becomes two pending values.
        // With at most one gathered value behind them that makes three, below the new factor of 4,
        // so pending fits its slots.
        if (n % 2) pending.assign(factor, ordered[n - 1]);
        pending.insert(pending.end(), gathered.begin(), gathered.end());
        std::copy(pending.begin(), pending.end(), slots + whole - next);
        r.position = groups;
        r.wrapped = false;
        r.gathered = int(pending.size());
    }
    std::uint32_t keepVisible = visible;
    // Changed only after the loop, because StoredCount and Stored use the capacity of the old
    // factor for every record.
    factor = next;
    // The cursor is a sample index, and each sample now covers twice the time.
    cursor /= 2;
    visible = std::clamp<std::uint32_t>(keepVisible, k_minVisible, Capacity());
}

// Toggles the request. Without a sensor it reports message 1596 and leaves the stop requested.
void TStreamExperiment::StartStop() {
    if (!m_link->AnySensor()) {
        lastMessage = 1596;
        if (message) message(1596);
        stopRequested = true;
        return;
    }
    stopRequested = !stopRequested;
    if (!stopRequested) {
        if (!StreamTransport().isConnected()) StreamClearRing();
        m_link->Reconfigure(false);
        refreshPeriod = meterOn ? meterPeriod : 0;
    } else if (meterOn) {
        refreshPeriod = meterPeriod;
    }
    refreshNow = true;
    softKeysDirty = true;
}

// Brings running in line with the request. It is assigned last because both branches compare the
// request with the old state.
void TStreamExperiment::ReconcileStop() {
    if (stopRequested && running) {
        // In trigger mode the cursor stays on the trigger point the search put it on.
        const bool atTrigger = m_link->triggerMode && m_link->triggerFound;
        m_link->triggerFound = false;
        std::uint32_t n = StoredCount(CurrentRecord());
        if (!atTrigger) cursor = n ? n - 1 : 0;
        cursorMode = k_modeTrace;
        m_link->StopSampling(true);
    } else if (!stopRequested && !running) {
        std::uint64_t now = StreamNow();
        // Moves the time origin by the length of the pause, so it does not count as elapsed time:
        // a last sample at 5000 and a restart at 8000 shift it by 3000.
        if (now > lastSampleTime) startTime += now - lastSampleTime;
    }
    running = !stopRequested;
}

// Turns the captured samples into the view and export range: 442 samples give an export from 0 to
// 441. The capture is disarmed at the end even if nothing was stored.
void TStreamExperiment::CaptureEnd() {
    std::uint32_t stored = StoredCount(CurrentRecord());
    if (stored > 0 && running) {
        std::uint64_t samples = std::min<std::uint64_t>(SamplesIn(captureLength), stored);
        visible = std::uint32_t(std::clamp<std::uint64_t>(samples, k_minVisible, Capacity()));
        exportStart = 0;
        exportEnd = std::int64_t(std::min<std::uint64_t>(samples, stored) - 1);
        exportCount = armedExportCount ? armedExportCount : 100;
        exportShown = true;
        m_link->StopSampling(true);
        meterOn = false;
        firstColumn = 0;
        cursorMode = k_modeTrace;
        exportMoving = 1;
        softKeysDirty = true;
    }
    captureOn = false;
    captureDeadline = 0;
    captureLength = 0;
}

void TStreamExperiment::UpdateReadouts(bool meter) {
    std::uint64_t perMs = std::uint64_t(appliedNum) * std::uint64_t(std::max(channelCount, 1));
    std::uint64_t denom = std::uint64_t(appliedDen) * std::uint64_t(std::max(timingChannels, 1));
    // The number of samples, over all channels, that arrive in 100 ms, or 200 ms for the meter. At
    // 567/128 with one channel it is 442, so the 443rd sample triggers an update.
    std::uint64_t threshold = denom ? (meter ? 200 : 100) * perMs / denom : 0;
    if (samplesSinceReadout <= threshold) return;
    for (int c = 0; c < k_streamChannels; ++c) {
        TStreamFilter& f = m_link->filters[c];
        std::int64_t shown = std::int64_t(f.value) * 65536;
        // The shown value moves only when the average is about three quarters of a unit away,
        // which keeps the digits from flickering: 100 stays at 100.7 and becomes 101 at 100.8.
        if (std::llabs(f.accumulator - shown) > 0xBFFF)
            f.value = std::int32_t((f.accumulator + 0x8000) >> 16);
        current[c] = m_link->ChannelHasSensor(c) ? f.value : std::int32_t(k_streamNoValue);
    }
    samplesSinceReadout = 0;
}

TDecimal TStreamExperiment::ToValue(int raw, int record) const {
    int sensor = 255;
    if (record >= 0 && record < 4) {
        const TStreamChannel& r = m_records[record];
        // While running the link's present sensor decides; once stopped the record's own does, so
        // stored data keeps the conversion it was taken with.
        sensor = running && r.channel >= 0 ? m_link->ConfiguredSensor(r.channel) : r.sensor;
    }
    return StreamConvert(sensor, raw);
}

void TStreamExperiment::Refresh() {
    status = 0;
    if (mode != 0 && channelCount == 0) {
        // Nothing to sample or draw; the handshake still goes on, or a box whose sensors are
        // not yet identified would never be asked for them.
        status = 6;
        if (!StreamTransport().isConnected()) StreamClearRing();
        m_link->RunTimeouts();
        return;
    }
    if (mode == 0) {
        m_link->Connect();
    } else if (status == 0) {
        // Comes first so that the steps below see the settled running state and cursor mode.
        ReconcileStop();
        std::uint32_t stored = StoredCount(CurrentRecord());
        if (exportShown) {
            if (stored < 10) {
                exportShown = false;
            } else {
                std::int64_t width = exportEnd - exportStart;
                // The count is limited by the wanted number, the stored samples and the range
                // width, but never below 10. A range only 5 wide therefore gets its end moved to
                // start + 10.
                std::int64_t n =
                    std::clamp<std::int64_t>(std::min<std::int64_t>({exportCount, k_streamExportMax,
                                                                     std::int64_t(stored), width}),
                                             10, k_streamExportMax);
                if (width < n) exportEnd = exportStart + n;
                if (exportEnd > std::int64_t(stored) - 1) {
                    // Shifts the range left to end on the newest sample: with 200 stored, 150 to
                    // 220 becomes 129 to 199.
                    std::int64_t excess = exportEnd - (std::int64_t(stored) - 1);
                    exportEnd -= excess;
                    exportStart = std::max<std::int64_t>(0, exportStart - excess);
                }
            }
        }
        if (!running && cursorMode == k_modeTrigger) {
            cursorMode = k_modeTrace;
            m_link->triggerMode = false;
            cursor = firstColumn * std::int64_t(visible) / 256;
        }
        exportShown = exportCount != 0 && stored >= 10;
        if (!StreamTransport().isConnected()) StreamClearRing();
        m_link->RunTimeouts();
        // Ends a capture by time when the samples have not filled the store.
        if (captureOn && captureDeadline && StreamNow() > captureDeadline) CaptureEnd();
        if (running || cursorMode != k_modeTrace || meterOn) UpdateReadouts(meterOn);
    }
    if (repaint) repaint(this);
}
