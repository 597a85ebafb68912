// The display refresh tick: every 62 ms (about 16 frames a second, whatever the calculator
// does) a callback that the window connects reads the published frame and repaints.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

inline constexpr int k_refreshPeriodMs = 62;

class CHostRefreshTick {
public:
    using TCallback = void (*)(void* user);

    CHostRefreshTick() = default;
    ~CHostRefreshTick() { Stop(); }
    CHostRefreshTick(const CHostRefreshTick&) = delete;
    CHostRefreshTick& operator=(const CHostRefreshTick&) = delete;

    // Starts calling back on a thread of its own (the callback must not take the global
    // mutex: it reads the frame the desktop publishes). False when running already.
    bool Start(TCallback callback, void* user);
    // Ends the ticks; no callback runs after it returns. Not from inside the callback.
    void Stop();
    bool Running() const { return m_thread.joinable(); }

private:
    void Loop();

    TCallback m_callback = nullptr;
    void* m_user = nullptr;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_run = false;
    std::thread m_thread;
};
