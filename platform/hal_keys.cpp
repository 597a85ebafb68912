// The key-down bitmap as one atomic word (so that concurrent updates of
// different keys never lose a bit), and the key FIFO under a small lock.

#include "platform/hal_keys.h"

#include <atomic>
#include <mutex>

namespace {

constexpr int k_fifoSize = 16;

std::atomic<std::uint64_t> s_keyBits{0};

std::mutex s_fifoMutex;
std::uint8_t s_fifo[k_fifoSize];
int s_fifoRead = 0;  // empty when equal to s_fifoWrite
int s_fifoWrite = 0;

CHalEvent s_keyEvent;

// The key's bit; 0 for codes that have none.
std::uint64_t KeyBit(int code) { return code >= 0 && code < 64 ? std::uint64_t{1} << code : 0; }

}  // namespace

void HalInitKeys() {
    s_keyBits.store(0);
    {
        std::lock_guard lock(s_fifoMutex);
        s_fifoRead = s_fifoWrite = 0;
    }
    s_keyEvent.Reset();
}

void HalSetKeyDown(int code) {
    s_keyBits.fetch_or(KeyBit(code));
    s_keyEvent.Set();
}

std::uint64_t HalSetKeyUp(int code) {
    const std::uint64_t bit = KeyBit(code);
    return s_keyBits.fetch_and(~bit) & ~bit;
}

bool HalIsKeyDown(int code) { return (s_keyBits.load() & KeyBit(code)) != 0; }

std::uint64_t HalGetKeyBits() { return s_keyBits.load(); }

int HalPopKey() {
    std::lock_guard lock(s_fifoMutex);
    if (s_fifoRead == s_fifoWrite) return -1;
    const int code = s_fifo[s_fifoRead];
    s_fifoRead = (s_fifoRead + 1) % k_fifoSize;
    return code;
}

void HalPushKey(int code) {
    std::lock_guard lock(s_fifoMutex);
    const int next = (s_fifoWrite + 1) % k_fifoSize;
    if (next == s_fifoRead) return;
    s_fifo[s_fifoWrite] = static_cast<std::uint8_t>(code);
    s_fifoWrite = next;
}

CHalEvent& HalKeyEvent() { return s_keyEvent; }
