// The millisecond clock: milliseconds since the process started.
#pragma once

#include <cstdint>

// Fixes the start of the clock; runs from a static initialiser, and any call
// of HalGetTicks before it fixes the start as well.
void HalInitClock();

std::uint64_t HalGetTicks();
