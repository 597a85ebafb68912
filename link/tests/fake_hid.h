// A fake HID device for the link's tests: records the reports written, delivers the input
// reports a test queues, and can acknowledge, fail or vanish.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "link/link_hid.h"

namespace link_test {

using Bytes = std::vector<std::uint8_t>;

// What the fake device saw and what it will answer.
struct TFakeState {
    std::mutex lock;
    std::condition_variable arrived;
    std::condition_variable idle;
    std::deque<Bytes> inbox;  // input reports to deliver
    std::vector<Bytes> written;
    bool present = true;
    bool gone = false;      // reads and writes fail
    bool autoAck = true;    // every report written is acknowledged
    bool autoRelease = false;  // and the transfer released (0xFF 0x00) after it
    bool readerWaiting = false;  // the reader asked for a report and none was left
    int failAfter = -1;     // writes that succeed before the device fails
    std::size_t inLength = 65, outLength = 65;
    bool numbered = true;

    // Unplugged (reads and writes fail) or back; the reader thread waits under the lock.
    void SetGone(bool value) {
        std::lock_guard<std::mutex> hold(lock);
        gone = value;
        arrived.notify_all();
    }

    void Deliver(Bytes report) {
        report.resize(inLength, 0);
        std::lock_guard<std::mutex> hold(lock);
        inbox.push_back(std::move(report));
        readerWaiting = false;
        arrived.notify_all();
    }

    // Until the reader thread has taken every report queued and asks for more; false when
    // it has not within `limit`.
    bool WaitIdle(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> hold(lock);
        return idle.wait_for(hold, limit, [&] { return inbox.empty() && readerWaiting; });
    }
};

inline std::shared_ptr<TFakeState> g_state;

class TFakeHid : public THidDevice {
public:
    explicit TFakeHid(std::shared_ptr<TFakeState> s) : m_s(std::move(s)) {}
    int Write(const std::uint8_t* report, std::size_t n) override {
        {
            std::lock_guard<std::mutex> hold(m_s->lock);
            if (m_s->gone || m_s->failAfter == 0) return -1;
            if (m_s->failAfter > 0) --m_s->failAfter;
            m_s->written.emplace_back(report, report + n);
        }
        if (m_s->autoAck) m_s->Deliver({1, 0xFF, 0xFF});
        if (m_s->autoRelease) m_s->Deliver({1, 0xFF, 0x00});
        return int(n);
    }
    int Read(std::uint8_t* report, std::size_t n, int timeoutMs) override {
        std::unique_lock<std::mutex> hold(m_s->lock);
        if (m_s->inbox.empty()) {
            m_s->readerWaiting = true;
            m_s->idle.notify_all();
        }
        m_s->arrived.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_s->gone || !m_s->inbox.empty(); });
        if (m_s->gone) return -1;
        if (m_s->inbox.empty()) return 0;
        Bytes r = std::move(m_s->inbox.front());
        m_s->inbox.pop_front();
        std::size_t take = std::min(n, r.size());
        std::copy_n(r.begin(), take, report);
        return int(take);
    }
    std::size_t InputReportLength() const override { return m_s->inLength; }
    std::size_t OutputReportLength() const override { return m_s->outLength; }
    bool InputHasReportId() const override { return m_s->numbered; }

private:
    std::shared_ptr<TFakeState> m_s;
};

inline std::unique_ptr<THidDevice> OpenFake(std::uint16_t, std::uint16_t) {
    if (!g_state || !g_state->present) return nullptr;
    return std::make_unique<TFakeHid>(g_state);
}

}  // namespace link_test
