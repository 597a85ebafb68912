// The refresh tick's thread.

#include "host/host_refresh.h"

#include <chrono>

bool CHostRefreshTick::Start(TCallback callback, void* user) {
    if (m_thread.joinable() || !callback) return false;
    m_callback = callback;
    m_user = user;
    m_run = true;
    m_thread = std::thread([this] { Loop(); });
    return true;
}

void CHostRefreshTick::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_lock);
        m_run = false;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CHostRefreshTick::Loop() {
    std::unique_lock lock(m_lock);
    for (;;) {
        // The run flag is tested before the first sleep and after each refresh.
        if (!m_run) return;
        if (m_wake.wait_for(lock, std::chrono::milliseconds(k_refreshPeriodMs), [this] { return !m_run; }))
            return;
        lock.unlock();
        m_callback(m_user);
        lock.lock();
    }
}
