// TStreamerDevice: the data-streaming sensor interface (USB HID 0x1F0C:0x2000) with its
// polling thread and receive ring, and the calls the data-streamer app makes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "link/link_hid.h"
#include "link/link_ring.h"

inline constexpr std::uint16_t k_streamerVendor = 0x1F0C;
inline constexpr std::uint16_t k_streamerProduct = 0x2000;
inline constexpr int k_streamerIdleMs = 1000;

// Called after every report that arrived and after every device examined (the experiment's
// report handler and its redraw requests). It runs on the polling thread; the data-streamer
// app's handler takes the global mutex itself.
using TStreamerReportFn = void (*)(void* user);

class TStreamerDevice {
public:
    // Starts the polling thread unless told not to (tests drive Open and ReadReport). Its
    // first look for the box comes after firstLookMs (the program's start-up need not wait
    // for the USB libraries to load); later looks come every idle period while none is found.
    TStreamerDevice(THidOpener opener, bool startPolling = true, int firstLookMs = 0);
    ~TStreamerDevice();
    TStreamerDevice(const TStreamerDevice&) = delete;
    TStreamerDevice& operator=(const TStreamerDevice&) = delete;

    bool Open();
    // One input report into the ring: 1 when bytes came, 0 when none came in time, -1 when
    // the device failed (it is then closed, and searched for again).
    int ReadReport();
    // The bytes in reports of (output length - 1) payload bytes after the id 0; a failed
    // write closes the device. Returns the bytes the writes reported.
    std::size_t WriteReports(const std::uint8_t* bytes, std::size_t n);
    void Close();

    bool IsConnected() const { return m_connected; }
    TLinkRing& Ring() { return m_ring; }
    void SetReportHandler(TStreamerReportFn report, TStreamerReportFn examined, void* user);

private:
    friend void LinkStreamerPollThread(TStreamerDevice* device);
    void Poll();
    // Waits ms or until the destructor stops the thread.
    void Idle(int ms);
    void Raise(TStreamerReportFn fn);

    THidOpener m_opener;
    int m_firstLookMs;
    std::mutex m_deviceLock;
    std::shared_ptr<THidDevice> m_device;
    std::atomic<bool> m_connected{false};
    TLinkRing m_ring;
    std::atomic<TStreamerReportFn> m_report{nullptr};
    std::atomic<TStreamerReportFn> m_examined{nullptr};
    std::atomic<void*> m_user{nullptr};
    std::atomic<bool> m_run{true};
    std::mutex m_sleepLock;
    std::condition_variable m_wake;
    std::thread m_thread;
};

void LinkStreamerPollThread(TStreamerDevice* device);

// The app's calls, on the device the calculator thread made (null: none).
void LinkSetStreamer(TStreamerDevice* device);
bool LinkStreamerIsConnected();
std::size_t LinkStreamerRead(std::uint8_t* buffer, std::size_t n);
std::size_t LinkStreamerWrite(const std::uint8_t* bytes, std::size_t n);
std::size_t LinkStreamerAvailable();
