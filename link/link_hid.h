// THidLink: a calculator on USB HID. Reports carry the id 1, a sequence number and the
// payload; each report is acknowledged (0xFF 0xFF), the partner ends a transfer with 0xFF 0x00
// and marks its own last report with the sequence 0xFF. The device itself sits behind
// THidDevice (hidapi on a real machine, a fake in the tests).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "link/link_pipe.h"
#include "link/link_ring.h"

// One opened HID interface. Report lengths include the report id byte.
class THidDevice {
public:
    virtual ~THidDevice() = default;
    // The bytes written, or -1 when the device failed.
    virtual int Write(const std::uint8_t* report, std::size_t n) = 0;
    // The bytes of one input report; 0 when none came within timeoutMs; -1 when the device
    // is gone.
    virtual int Read(std::uint8_t* report, std::size_t n, int timeoutMs) = 0;
    virtual std::size_t InputReportLength() const = 0;
    virtual std::size_t OutputReportLength() const = 0;
    // Whether input reports start with their report id (numbered reports); an unnumbered
    // device's reports start with the payload.
    virtual bool InputHasReportId() const { return true; }
};

class THidLink;
// The reader thread's body.
void LinkHidReaderThread(THidLink* link);

// Finds and opens the device of these identifiers; null when none is present.
using THidOpener = std::unique_ptr<THidDevice> (*)(std::uint16_t vendor, std::uint16_t product);

// The calculator's identifiers are settings of the build.
#ifndef QV_LINK_CALC_VENDOR
#define QV_LINK_CALC_VENDOR 0x0000
#endif
#ifndef QV_LINK_CALC_PRODUCT
#define QV_LINK_CALC_PRODUCT 0x0000
#endif

inline constexpr std::uint32_t k_hidDefaultTimeoutMs = 1000;
// How long the reader waits for one report before looking at its stop flag.
inline constexpr int k_hidReadSliceMs = 50;

class THidLink {
public:
    THidLink(THidOpener opener, TLinkCallback callback);
    ~THidLink();
    THidLink(const THidLink&) = delete;
    THidLink& operator=(const THidLink&) = delete;

    // Looks for the calculator (closing what was open first). Returns the connected flag.
    bool Open();
    // Stops the reader and closes the device; not connected.
    void Close();
    // Starts the reader and sends the hello (FE AA).
    void Start();
    // Payload bytes sent (see the .cpp for the report and acknowledgement rules).
    std::size_t Write(const std::uint8_t* bytes, std::size_t n, std::uint32_t timeoutMs, bool first);
    std::size_t Read(std::uint8_t* buffer, std::size_t n, std::uint32_t timeoutMs, bool first);
    void ResetState();
    // Device arrival and removal (the window's device notification).
    void OnDeviceArrival();
    void OnDeviceRemoval();

    bool IsConnected() const { return m_connected; }
    bool DataPending() const { return m_dataPending; }
    void ClearDataPending() { m_dataPending = false; }
    bool IsBusy() const { return m_busy; }
    void ClearBusyAndAck() {
        m_busy = false;
        m_ackAwaited = false;
    }
    TLinkRing& Ring() { return m_ring; }
    // Payload bytes per output report.
    std::size_t Payload() const { return m_outLength > 2 ? m_outLength - 2 : 0; }

private:
    friend void LinkHidReaderThread(THidLink* link);
    void ReaderThread();
    void HandleReport(const std::uint8_t* report, std::size_t n);
    void StopReader();

    THidOpener m_opener;
    TLinkCallback m_callback;
    std::mutex m_deviceLock;  // opening and closing against the reader and writer
    std::shared_ptr<THidDevice> m_device;
    std::size_t m_inLength = 0;
    std::size_t m_outLength = 0;
    TLinkRing m_ring;
    std::thread m_reader;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_dataPending{false};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_ackAwaited{false};
    std::atomic<bool> m_readerRunning{false};
    std::mutex m_writeLock;  // one transfer at a time
};

