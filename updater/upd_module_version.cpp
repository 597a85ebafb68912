/*
 * Turns the compiled-in version numbers into dotted text and hands it out in wide or narrow
 * characters; the two copies differ in what they return and in what a short buffer receives.
 */
#include "updater/upd_module_version.h"

#include <algorithm>
#include <cstring>

TUpdFileVersion UpdModuleVersion() { return {2013, 11, 10, 19148}; }

std::string UpdModuleVersionText(const TUpdFileVersion& v) {
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
           std::to_string(v[3]);
}

// Cuts to fit: of the 16 characters of 2013.11.10.19148, capacity 8 stores "2013.11" and a zero,
// and 16 still comes back.
int UpdModuleVersionW(const TUpdFileVersion& version, char16_t* buffer, int capacity) {
    const std::string text = UpdModuleVersionText(version);  // ASCII digits and dots
    if (buffer && capacity > 0) {
        size_t n = std::min(text.size(), size_t(capacity - 1));
        for (size_t i = 0; i < n; ++i) buffer[i] = char16_t(text[i]);
        buffer[n] = 0;
    }
    return int(text.size());
}

// All or nothing: for the same text null returns 19, capacity 16 returns 0 and writes nothing, 17
// copies and returns 17.
int UpdModuleVersionA(const TUpdFileVersion& version, char* buffer, int capacity) {
    const std::string text = UpdModuleVersionText(version);
    const int needed = int(text.size()) + 1;  // with the terminator
    if (!buffer || capacity <= 0) return needed + 2;
    if (std::min(capacity, needed + 2) < needed) return 0;
    std::memcpy(buffer, text.c_str(), size_t(needed));
    return needed;
}
