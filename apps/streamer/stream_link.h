// TStreamLink: the protocol over the data-streaming sensor box: sensor identification from
// status reports, the configuration packet, the command/answer state machine with its
// retries, and the decoding of sample frames into the experiment.
#pragma once

#include <array>
#include <cstdint>

class TStreamExperiment;

inline constexpr int k_streamChannels = 4;
inline constexpr int k_streamReportBytes = 64;
inline constexpr std::int64_t k_streamRetryMs = 2000;
inline constexpr int k_streamMaxTries = 5;

// How a status report changed the sensors.
enum class TSensorChange { None, Added, Removed, Changed };

// Smoothing filter of one channel (16.16 fixed point).
struct TStreamFilter {
    std::int32_t weight = 0;
    std::int64_t accumulator = 0;
    std::int32_t value = 0;
};

class TStreamLink {
public:
    explicit TStreamLink(TStreamExperiment& experiment);

    void DispatchReport(const std::uint8_t* report);
    void ArmCommand(int code);
    void SendCommandNow(int code);
    void SendPendingCommand();
    void StartHandshake();
    void StopSampling(bool send);
    void Reconfigure(bool force);
    bool SyncChannels();
    TSensorChange UpdateSensors(const std::uint8_t* report);
    void Connect();
    // The time-outs of the refresh: resends in states 0-5 after 2000 ms of silence.
    void RunTimeouts();
    // The 34-byte configuration packet into the command buffer; sets the frames per report
    // and the experiment's timing. Answers the packet's length.
    int BuildConfiguration();

    // Queries.
    bool ChannelHasSensor(int i) const;
    int SensorChannelCount() const;  // at least 1
    bool AnySensor() const;
    int ConfiguredSensor(int i) const { return int(m_configured[i]); }
    int ReportedSensor(int i) const { return m_reported[i]; }
    int State() const { return m_state; }
    int Pending() const { return m_pending; }
    int Tries() const { return m_tries; }
    int FramesPerReport() const { return m_framesPerReport; }
    const std::uint8_t* CommandBuffer() const { return m_command.data(); }
    std::int64_t CommandTick() const { return m_commandTick; }
    std::int64_t ActivityTick() const { return m_activityTick; }
    void StampTicks(std::int64_t now) { m_commandTick = m_activityTick = now; }

    TStreamFilter filters[k_streamChannels];
    bool triggerFound = false;
    bool triggerMode = false;
    std::uint64_t reportTick = 0;

private:
    void SendShort(int code);
    void SendLong(int code);
    void SendReset();
    void Write(int length);
    void DecodeFrames(const std::uint8_t* report);
    void BeginSampling();

    TStreamExperiment& m_experiment;
    bool m_hasRecords = false;
    std::array<std::uint8_t, 4> m_reported;
    std::array<std::uint8_t, 4> m_active;
    std::array<std::uint32_t, 4> m_lastSync;
    std::array<std::uint32_t, 4> m_configured;
    std::array<std::uint8_t, k_streamReportBytes> m_report{};
    int m_framesPerReport = 1;
    std::array<std::uint8_t, 66> m_command{};
    std::array<std::uint8_t, 53> m_template{};
    int m_lastSensorChannel = 0;
    int m_pending = 0;
    int m_state = 0;
    int m_tries = 0;
    std::int64_t m_commandTick = 0;
    std::int64_t m_activityTick = 0;
};

// The reader thread's call after each device read: under the global mutex, and only while an
// experiment exists, takes one report from the ring and dispatches it.
void ProcessStreamerReport(void* user = nullptr);
