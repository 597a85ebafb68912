// Little-endian writers and readers of the catalogs' and editors' view-state records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline void EditPutI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(u >> (8 * i)));
}

inline void EditPutText(std::vector<std::uint8_t>& out, const char16_t* text) {
    for (; text && *text; ++text) {
        out.push_back(std::uint8_t(*text));
        out.push_back(std::uint8_t(*text >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

inline std::int32_t EditGetI32(const std::uint8_t* data, std::size_t count, std::size_t at) {
    if (at + 4 > count) return 0;
    return std::int32_t(std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 |
                        std::uint32_t(data[at + 2]) << 16 | std::uint32_t(data[at + 3]) << 24);
}

// The text from `at` up to its terminator or the end of the record; `next` gets the offset
// after the terminator.
inline std::u16string EditGetText(const std::uint8_t* data, std::size_t count, std::size_t at,
                                  std::size_t* next = nullptr) {
    std::u16string s;
    for (; at + 1 < count; at += 2) {
        char16_t c = char16_t(data[at] | data[at + 1] << 8);
        if (!c) {
            at += 2;
            break;
        }
        s.push_back(c);
    }
    if (next) *next = std::min(at, count);
    return s;
}
