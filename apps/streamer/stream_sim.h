// A simulated sensor box behind the HID transport: it answers every command of the streamer's
// protocol as the real box does and, once told to start, streams sample reports at the rate
// its configuration sets. For tests and for users without the hardware.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "link/link_hid.h"
#include "link/link_streamer.h"

struct TStreamSimState {
    std::mutex lock;
    std::condition_variable changed;
    // The identification value of the sensor on each channel (0 = none).
    std::array<int, 4> ids{{100, 0, 0, 0}};
    std::deque<std::array<std::uint8_t, 64>> outbox;
    std::vector<int> commands;  // every command code received, in order
    bool streaming = false;
    bool present = true;
    // Sampling as configured: frames per report, channels per frame, frames per millisecond
    // (numerator / denominator).
    int framesPerReport = 1;
    int channels = 0;
    std::array<bool, 4> enabled{};  // the channels the configuration turned on
    std::uint64_t frameNum = 1, frameDen = 1;
    std::uint64_t streamStart = 0;
    std::uint64_t framesSent = 0;
    // The clock in milliseconds (steady clock unless a test sets one).
    std::uint64_t (*clock)() = nullptr;
};

class TStreamSimDevice : public THidDevice {
public:
    explicit TStreamSimDevice(std::shared_ptr<TStreamSimState> state) : m_s(std::move(state)) {}
    int Write(const std::uint8_t* report, std::size_t n) override;
    int Read(std::uint8_t* report, std::size_t n, int timeoutMs) override;
    std::size_t InputReportLength() const override { return 64; }
    std::size_t OutputReportLength() const override { return 65; }
    bool InputHasReportId() const override { return false; }

private:
    std::shared_ptr<TStreamSimState> m_s;
};

// The state the opener below hands to each device it opens (made on first use).
std::shared_ptr<TStreamSimState> StreamSimState();
// A THidOpener that finds the simulated box while its state says it is present.
std::unique_ptr<THidDevice> StreamSimOpen(std::uint16_t vendor, std::uint16_t product);
// The value the simulated box measures on a channel at frame k (a slow triangle per channel).
int StreamSimValue(int channel, std::uint64_t k);

// The simulated box as the app puts it in place of the USB device: `spec` holds the four
// channels' identification values separated by commas (missing ones 0); without a comma
// (e.g. "1") a voltage probe on channel 1 and a temperature probe on channel 2. When this returns
// its polling thread has opened it (or has had a second to), so that the app's first connection
// finds it.
std::unique_ptr<TStreamerDevice> StreamSimMakeBox(const char* spec);
