// The seam under the streamer's protocol: the device transport (connected, read, write,
// bytes waiting) and the millisecond clock. The defaults are the host's streamer device and
// HalGetTicks; tests and the simulated device install their own.
#pragma once

#include <cstddef>
#include <cstdint>

struct TStreamTransport {
    bool (*isConnected)() = nullptr;
    std::size_t (*read)(std::uint8_t* buffer, std::size_t n) = nullptr;
    std::size_t (*write)(const std::uint8_t* bytes, std::size_t n) = nullptr;
    std::size_t (*available)() = nullptr;
    std::uint64_t (*ticks)() = nullptr;
};

// Installs the calls (members left null take the defaults); a default-built record restores
// the defaults.
void StreamSetTransport(const TStreamTransport& transport);
const TStreamTransport& StreamTransport();
std::uint64_t StreamNow();
// Empties the receive ring (reads until nothing is left).
void StreamClearRing();
