// The build identifier's date fields.

#include "host/window/build_identity.h"

#include <cstdio>

// Cuts the date fields out of a build identifier and prints them with %x, so that their
// hexadecimal digits read as a decimal date.
THostBuildDate HostBuildDate(uint64_t buildId) {
    uint64_t v = buildId & 0x0FFFFFFFFFFFFFFFull;
    // 0x7111020130000001 is masked to 0x0111020130000001; its low 12 bits are not zero, so it
    // moves up one digit and the high half becomes 0x11102013: year 0x2013, month 0x11, day 0x10.
    if ((v & 0xFFF) != 0) v <<= 4;
    const uint32_t high = uint32_t(v >> 32);
    return {high & 0xFFFF, high >> 24, (high >> 16) & 0xFF};
}

std::string HostVersionLine(const std::string& label, uint64_t buildId, int revision) {
    THostBuildDate d = HostBuildDate(buildId);
    char text[64];
    std::snprintf(text, sizeof text, " %x %x %x. Rev:%d", d.year, d.month, d.day, revision);
    return label + text;
}

std::string HostUpdateVersionText(uint64_t buildId) {
    THostBuildDate d = HostBuildDate(buildId);
    char text[32];
    std::snprintf(text, sizeof text, "_%x_%0x_%0x", d.year, d.month, d.day);
    return text;
}
