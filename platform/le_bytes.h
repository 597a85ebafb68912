// Little-endian 32-bit fields of data files and link payloads, read and
// written byte by byte so that neither alignment nor host order matters.
#pragma once

#include <cstdint>

inline std::uint32_t GetU32LE(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void PutU32LE(std::uint8_t* p, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(value >> (8 * k));
}
