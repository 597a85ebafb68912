// The USB HID calculator link: opening, the reader thread, and the report-wise transfers.

#include "link/link_hid.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/hal_clock.h"

namespace {

// Carries byte transfers over USB HID reports. Write cuts its bytes into output reports and waits
// after each one until the reader thread has seen the acknowledgement. The reader hands each
// incoming report to HandleReport, which either clears a wait flag or puts the payload into the
// ring that Read drains. Writer and reader meet only through atomic flags and the ring, so the
// waits are polling loops with a timeout. Start has to follow a successful Open: without a running
// reader no acknowledgement is noticed and Write times out.
constexpr std::uint8_t k_reportId = 1;
constexpr std::uint8_t k_lastSequence = 0xFF;

// 254 is followed by 1, so 0 appears only on the opening report and 0xFF, which HandleReport
// treats specially, is not produced here.
std::uint8_t NextSequence(std::uint8_t seq) { return seq >= 254 ? 1 : std::uint8_t(seq + 1); }

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool Expired(std::uint64_t since, std::uint32_t timeoutMs) { return HalGetTicks() - since >= timeoutMs; }

}  // namespace

THidLink::THidLink(THidOpener opener, TLinkCallback callback) : m_opener(opener), m_callback(callback) {
    Open();
}

THidLink::~THidLink() { Close(); }

void THidLink::StopReader() {
    m_readerRunning = false;
    // A thread cannot join itself, and the link callback runs on the reader thread; a call from
    // there only lowers the flag.
    if (m_reader.joinable() && m_reader.get_id() != std::this_thread::get_id()) m_reader.join();
}

bool THidLink::Open() {
    // Whatever was open is closed first, so a removal never leaks the old device.
    Close();
    std::unique_ptr<THidDevice> device =
        m_opener ? m_opener(QV_LINK_CALC_VENDOR, QV_LINK_CALC_PRODUCT) : nullptr;
    // A length under 3 has no room for the id, the sequence and one payload byte.
    if (!device || device->OutputReportLength() < 3 || device->InputReportLength() < 3) return false;
    std::lock_guard<std::mutex> hold(m_deviceLock);
    m_inLength = device->InputReportLength();
    m_outLength = device->OutputReportLength();
    m_device = std::move(device);
    m_connected = true;
    return true;
}

void THidLink::Close() {
    StopReader();
    std::lock_guard<std::mutex> hold(m_deviceLock);
    m_device.reset();
    m_connected = false;
}

void THidLink::Start() {
    StopReader();
    // Set before the thread exists, because ReaderThread tests it at once and would end on false.
    m_readerRunning = true;
    m_ackAwaited = false;
    m_busy = false;
    m_reader = std::thread(LinkHidReaderThread, this);
    static const std::uint8_t k_hello[2] = {0xFE, 0xAA};
    Write(k_hello, 2, k_hidDefaultTimeoutMs, true);
}

void THidLink::ResetState() {
    m_readerRunning = false;
    m_connected = false;
    m_busy = false;
    m_ackAwaited = false;
}

void THidLink::OnDeviceArrival() {
    if (m_connected) return;
    if (Open()) Start();
}

void THidLink::OnDeviceRemoval() {
    if (!Open()) ResetState();
    else Start();
}

// Payload in pieces of P bytes, one report each: [1, seq, piece, zero fill]; each waits for
// its acknowledgement. The busy flag stays set until the partner's 0xFF 0x00.
std::size_t THidLink::Write(const std::uint8_t* bytes, std::size_t n, std::uint32_t timeoutMs, bool first) {
    std::lock_guard<std::mutex> serial(m_writeLock);
    if (first) m_ring.Clear();
    if (timeoutMs == 0) timeoutMs = k_hidDefaultTimeoutMs;
    std::uint64_t start = HalGetTicks();
    while (m_busy) {
        if (Expired(start, timeoutMs)) return 0;
        SleepMs(1);
    }
    m_busy = true;
    if (n == 0) return 0;
    std::shared_ptr<THidDevice> device;
    {
        // The shared copy keeps the device object alive for this transfer even if Close resets
        // m_device meanwhile.
        std::lock_guard<std::mutex> hold(m_deviceLock);
        device = m_device;
    }
    std::size_t payload = Payload();
    std::vector<std::uint8_t> report(m_outLength + 1);
    std::uint8_t seq = first ? 0 : 1;
    std::size_t sent = 0;
    while (sent < n && device) {
        // With 64-byte output reports the payload is 62, so 150 bytes go out as 62, 62 and 26.
        std::size_t piece = std::min(payload, n - sent);
        std::fill(report.begin(), report.end(), 0);
        report[0] = k_reportId;
        report[1] = seq;
        std::memcpy(report.data() + 2, bytes + sent, piece);
        // Raised before the report goes out: the reader may see the acknowledgement before Write
        // returns, and raising the flag afterwards would wipe it out.
        m_ackAwaited = true;
        int put = device->Write(report.data(), m_outLength);
        std::uint64_t since = HalGetTicks();
        if (put < int(piece)) {
            m_connected = false;
            m_readerRunning = false;
            return sent;
        }
        while (m_ackAwaited) {
            // The unacknowledged piece is left out of the count.
            if (Expired(since, timeoutMs)) return sent;
            SleepMs(1);
        }
        sent += piece;
        seq = NextSequence(seq);
    }
    return sent;
}

std::size_t THidLink::Read(std::uint8_t* buffer, std::size_t n, std::uint32_t timeoutMs, bool first) {
    // The filler of the previous packet's last report: the ring holds whole input reports'
    // payloads, which need not be as long as the output reports'.
    std::size_t payload = m_inLength > 2 ? m_inLength - 2 : 0;
    // With a payload of 62, a 100-byte packet fills two reports (124 bytes) and leaves 24 of
    // filler. If the next report has already arrived, the count is 86, and 86 % 62 again gives 24.
    if (first && payload) m_ring.Read(nullptr, m_ring.Count() % payload);
    if (timeoutMs == 0) timeoutMs = k_hidDefaultTimeoutMs;
    std::size_t got = 0;
    std::uint64_t since = HalGetTicks();
    while (got < n && m_connected) {
        std::size_t take = m_ring.Read(buffer + got, n - got);
        if (take) {
            got += take;
            // Each arrival restarts the clock, so the timeout limits the silence between pieces,
            // not the whole read.
            since = HalGetTicks();
            continue;
        }
        if (Expired(since, timeoutMs)) break;
        SleepMs(1);
    }
    return got;
}

void THidLink::HandleReport(const std::uint8_t* report, std::size_t n) {
    if (n < 3) return;
    if (report[1] == 0xFF && report[2] == 0xFF) {
        m_ackAwaited = false;
    } else if (report[1] == 0xFF && report[2] == 0x00) {
        m_busy = false;
    } else {
        // Stored before the flag and the callback announce it, so that a reader woken by them
        // finds the data in the ring.
        m_ring.Write(report + 2, n - 2);
        if (report[1] == k_lastSequence) {
            m_dataPending = true;
            if (m_callback) m_callback(k_linkDataWaiting);
        }
    }
}

void THidLink::ReaderThread() {
    std::shared_ptr<THidDevice> device;
    {
        std::lock_guard<std::mutex> hold(m_deviceLock);
        device = m_device;
    }
    // Input reports are read at their own length, whatever the output length.
    std::vector<std::uint8_t> report(std::max<std::size_t>(m_inLength, 3));
    while (m_readerRunning && device) {
        int got = device->Read(report.data(), report.size(), k_hidReadSliceMs);
        if (got == 0) continue;
        if (got < 0) {
            // The device is gone: nothing more will come.
            m_ring.Clear();
            m_connected = false;
            break;
        }
        HandleReport(report.data(), std::size_t(got));
    }
    m_readerRunning = false;
}

void LinkHidReaderThread(THidLink* link) { link->ReaderThread(); }
