// TStreamExperiment: the data streamer's measurement: channel records over a shared store of
// 36 blocks of 1024 12-bit samples, decimation and history compression, the smoothing
// readouts, start and stop, timed captures and the refresh run by the sampling loop.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "apps/streamer/stream_link.h"
#include "decimal/dec_types.h"

inline constexpr int k_streamBlocks = 36;
inline constexpr int k_streamBlockSamples = 1024;
inline constexpr int k_streamExportMin = 10;
inline constexpr int k_streamExportMax = 999;
inline constexpr std::uint32_t k_streamNoValue = 4095;

struct TStreamChannel {
    bool inverted = false;
    bool wrapped = false;
    int sensor = 255;
    int gathered = 0;            // values gathered for the next stored sample
    std::uint32_t position = 0;  // next slot
    std::int32_t offset = 0;     // vertical offset of the trace in pixels
    std::int32_t rawMin = 0, rawMax = 4095;
    std::int32_t shownMin = 0, shownMax = 4095;
    int channel = -1;  // the link channel it shows
    int firstBlock = 0;
};

enum TStreamCursorMode { k_modeZoom = 0, k_modePan = 1, k_modeTrace = 2, k_modeTrigger = 3 };

class TStreamExperiment {
public:
    TStreamExperiment();
    ~TStreamExperiment();

    TStreamLink& Link() { return *m_link; }
    const TStreamLink& Link() const { return *m_link; }

    // The link's calls.
    void AddSample(int raw, int channel);
    void ApplyRate(int n);
    void SetDefaultWindow();
    void InitAtFirstConnection();
    void MarkRunning();
    void ClampPositions();
    void RequestStop();
    void ClearData();
    void SetPendingRate(std::uint32_t num, std::uint32_t den, int timingChannels);
    bool RatePending() const;
    bool RecordsMatchLink() const;

    // Conversions and times.
    TDecimal ToValue(int raw, int record) const;
    std::uint64_t SampleTime(std::uint64_t k) const;
    std::uint64_t SamplesIn(std::uint64_t ms) const;
    // The stored-sample index whose time lies nearest to ms (0 before a rate is known).
    std::int64_t SampleAt(std::uint64_t ms) const;
    // The visible window as times: the first visible sample's and the one after the last.
    std::uint64_t WindowStartMs() const;
    std::uint64_t WindowEndMs() const;
    // Shows the window [startMs, endMs) now when a rate is known, and again in place of the
    // sensors' default window whenever that is chosen, until sampling starts.
    void RestoreWindow(std::uint64_t startMs, std::uint64_t endMs);

    void StartStop();
    void Refresh();
    void CaptureEnd();
    void ReconcileStop();
    void Compress();
    void ResetView();
    void UpdateReadouts(bool meter);
    // The shown raw ranges at reset (vertical offset 0): every record (-1) or one.
    void ResetShownRanges(int record);

    // Queries.
    int RecordCount() const;
    int RecordOfChannel(int channel) const { return m_recordOf[channel]; }
    TStreamChannel& Record(int r) { return m_records[r]; }
    const TStreamChannel& Record(int r) const { return m_records[r]; }
    std::uint32_t StoredCount(int record) const;
    // Stored sample i of a record in ring order from the oldest.
    int Stored(int record, std::uint32_t i) const;
    std::uint32_t Capacity() const;
    int CurrentRecord() const;

    // Settings and state (public: the plot and the app drive them).
    int mode = 0;
    int status = 0;
    std::uint32_t refreshPeriod = 0;
    std::uint32_t meterPeriod = 1000;
    int channelCount = 0;
    bool stopRequested = false;
    bool heard = false;
    bool softKeysDirty = true;
    bool refreshNow = true;
    bool running = false;
    bool someSensor = false;
    bool compress = false;
    bool fullRange = false;
    int decimationMode = 0;
    int displayFilter = 4;
    bool captureOn = false;
    bool captureSetting = false;
    int triggerSlope = 0;
    bool meterOn = false;
    std::array<std::int32_t, 4> current{};
    int currentChannel = 0;
    std::uint64_t startTime = 0, lastSampleTime = 0, captureDeadline = 0;
    std::uint64_t captureLength = 0;
    int exportCount = 0;
    int armedExportCount = 0;
    // Window and cursor, in stored-sample indices and screen columns.
    std::int64_t firstColumn = 0;
    std::int64_t storeWidth = 256;
    std::int64_t cursor = 0;
    std::int64_t exportStart = 0, exportEnd = 0;
    int exportMoving = 0;
    bool exportShown = false;
    int cursorMode = k_modeZoom;
    int triggerColumn = 20;
    int triggerLevel = 511;
    int sweepColumn = 256;
    bool windowPending = false;
    // A window restored from saved settings, waiting for the sensors' default window.
    bool windowWanted = false;
    std::uint64_t wantedStartMs = 0, wantedEndMs = 0;
    // Rates in samples per millisecond.
    std::uint32_t pendingNum = 567, pendingDen = 128;
    std::uint32_t appliedNum = 0, appliedDen = 0;
    int timingChannels = 1;
    int pendingTimingChannels = 1;
    std::uint32_t factor = 1;
    std::uint32_t visible = 256;
    int blocksPerChannel = 36;
    std::uint32_t samplesSinceReadout = 0;
    // Repaint of the plot (the view installs it; null headless).
    void (*repaint)(TStreamExperiment* experiment) = nullptr;
    // The message box of the sensor check on START (the app installs it; null headless).
    void (*message)(std::uint32_t textId) = nullptr;
    std::uint32_t lastMessage = 0;

private:
    void MapChannels();
    void ResetFilters();
    void ResetSampling();
    void ShowWantedWindow();
    std::uint32_t FactorFor(std::uint64_t windowMs, std::uint32_t oldFactor) const;
    std::uint16_t* Slots(int record);

    std::unique_ptr<TStreamLink> m_link;
    std::vector<std::uint16_t> m_store;
    std::array<TStreamChannel, 4> m_records;
    std::array<int, 4> m_recordOf{};
};

// The shown range of a channel at reset: n channels, rank k among them, its raw range; the
// traces lie one above the other, the first channel at the top.
void StreamResetRange(int n, int k, int rawMin, int rawMax, int& shownMin, int& shownMax);

// The one experiment while the app is open (null otherwise); created and freed under the
// global mutex.
extern TStreamExperiment* g_streamExperiment;

// The global mutex that the calculator thread holds except while it waits; the host installs
// its own, headless builds and tests keep the module's.
void StreamSetGlobalMutex(std::recursive_mutex& (*mutex)());
std::recursive_mutex& StreamGlobalMutex();
