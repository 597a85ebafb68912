// The data-streamer device: opening, the polling thread, reports in and out.

#include "link/link_streamer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Keeps a polling thread that opens the streamer device, reads its input reports into the ring and
// raises the report handler after each one that brought data. When the device fails it is closed,
// and the same loop searches for it again, pausing between unsuccessful looks. The free functions
// at the end reach the current device through one atomic pointer and give false or zero when none
// is set.
constexpr int k_readSliceMs = 50;
std::atomic<TStreamerDevice*> g_streamer{nullptr};

}  // namespace

TStreamerDevice::TStreamerDevice(THidOpener opener, bool startPolling, int firstLookMs)
    : m_opener(opener), m_firstLookMs(firstLookMs) {
    if (startPolling) m_thread = std::thread(LinkStreamerPollThread, this);
}

TStreamerDevice::~TStreamerDevice() {
    {
        std::lock_guard<std::mutex> hold(m_sleepLock);
        // Changed under the sleep lock so that Idle cannot test the old value and then sleep
        // through the notification.
        m_run = false;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    Close();
}

void TStreamerDevice::SetReportHandler(TStreamerReportFn report, TStreamerReportFn examined,
                                       void* user) {
    // The user pointer is stored before the handlers, so a polling thread that loads a new handler
    // does not pair it with the previous user.
    m_user = user;
    m_report = report;
    m_examined = examined;
}

void TStreamerDevice::Raise(TStreamerReportFn fn) {
    if (fn) fn(m_user.load());
}

bool TStreamerDevice::Open() {
    Close();
    std::unique_ptr<THidDevice> device =
        m_opener ? m_opener(k_streamerVendor, k_streamerProduct) : nullptr;
    // Raised whether or not a device was found, and before the device lock is taken.
    Raise(m_examined.load());
    // An output report needs the id and at least one payload byte; with a length of 1 the payload
    // in WriteReports would be 0 and its loop would never advance.
    if (!device || device->OutputReportLength() < 2 || device->InputReportLength() < 1)
        return false;
    std::lock_guard<std::mutex> hold(m_deviceLock);
    m_device = std::move(device);
    m_connected = true;
    return true;
}

void TStreamerDevice::Close() {
    std::lock_guard<std::mutex> hold(m_deviceLock);
    m_device.reset();
    m_connected = false;
}

int TStreamerDevice::ReadReport() {
    std::shared_ptr<THidDevice> device;
    {
        std::lock_guard<std::mutex> hold(m_deviceLock);
        // The shared copy keeps the device alive through a read of up to k_readSliceMs without the
        // lock, even if Close drops the member meanwhile.
        device = m_device;
    }
    if (!device) return -1;
    std::vector<std::uint8_t> report(device->InputReportLength() + 1);
    int got = device->Read(report.data(), report.size(), k_readSliceMs);
    if (got < 0) {
        // Gone: marked so, and searched for again instead of retried at full speed.
        Close();
        return -1;
    }
    std::size_t skip = device->InputHasReportId() ? 1 : 0;
    // A report holding nothing beyond its id counts as no data. With an id, 65 bytes read put 64
    // in the ring.
    if (std::size_t(got) <= skip) return 0;
    m_ring.Write(report.data() + skip, std::size_t(got) - skip);
    return 1;
}

std::size_t TStreamerDevice::WriteReports(const std::uint8_t* bytes, std::size_t n) {
    std::shared_ptr<THidDevice> device;
    {
        std::lock_guard<std::mutex> hold(m_deviceLock);
        device = m_device;
    }
    if (!device) return 0;
    std::size_t length = device->OutputReportLength();
    std::size_t payload = length - 1;
    std::vector<std::uint8_t> report(length);
    std::size_t total = 0;
    bool failed = false;
    // With a report length of 65, 100 bytes go out as two reports carrying 64 and 36 bytes, the
    // second padded with zeros. The total adds what each write returned, so ids and padding count
    // too: 130 when both succeed.
    for (std::size_t at = 0; at < n; at += payload) {
        std::size_t piece = std::min(payload, n - at);
        std::fill(report.begin(), report.end(), 0);
        std::memcpy(report.data() + 1, bytes + at, piece);
        int put = device->Write(report.data(), length);
        if (put < int(length)) failed = true;
        if (put > 0) total += std::size_t(put);
    }
    if (failed) Close();
    return total;
}

void TStreamerDevice::Idle(int ms) {
    std::unique_lock<std::mutex> hold(m_sleepLock);
    m_wake.wait_for(hold, std::chrono::milliseconds(ms), [&] { return !m_run; });
}

void TStreamerDevice::Poll() {
    // A stop during this first wait ends the thread without opening anything, since m_run is
    // tested next.
    if (m_firstLookMs > 0) Idle(m_firstLookMs);
    while (m_run) {
        if (!m_connected && !Open()) {
            Idle(k_streamerIdleMs);
            continue;
        }
        if (ReadReport() > 0) Raise(m_report.load());
    }
}

void LinkStreamerPollThread(TStreamerDevice* device) { device->Poll(); }

void LinkSetStreamer(TStreamerDevice* device) { g_streamer = device; }

bool LinkStreamerIsConnected() {
    TStreamerDevice* d = g_streamer.load();
    return d && d->IsConnected();
}

std::size_t LinkStreamerRead(std::uint8_t* buffer, std::size_t n) {
    TStreamerDevice* d = g_streamer.load();
    // Needs no connection, so bytes that arrived before the device went can still be taken.
    return d ? d->Ring().Read(buffer, n) : 0;
}

std::size_t LinkStreamerWrite(const std::uint8_t* bytes, std::size_t n) {
    TStreamerDevice* d = g_streamer.load();
    return d && d->IsConnected() ? d->WriteReports(bytes, n) : 0;
}

std::size_t LinkStreamerAvailable() {
    TStreamerDevice* d = g_streamer.load();
    return d && d->IsConnected() ? d->Ring().Count() : 0;
}
