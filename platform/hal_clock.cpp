// The millisecond clock over the monotonic steady clock, the stand-in for the
// platform's performance counter.

#include "platform/hal_clock.h"

#include <chrono>

namespace {

// A function-local static, so that the start is fixed by the first caller
// whatever the order of static initialisation.
std::chrono::steady_clock::time_point Start() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

[[maybe_unused]] const bool s_clockStarted = (HalInitClock(), true);

}  // namespace

void HalInitClock() { Start(); }

std::uint64_t HalGetTicks() {
    const auto elapsed = std::chrono::steady_clock::now() - Start();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
