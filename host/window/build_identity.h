// The program's build identity: a 64-bit build identifier, whose date fields give the
// version the about box, the update check and the link's identity reply show, and the
// revision number.
#pragma once

#include <cstdint>
#include <string>

inline constexpr uint64_t k_hostBuildId = 0x7111020130000001ull;
inline constexpr int k_hostRevision = 19148;

// The date fields, each written in hexadecimal to give its decimal digits (0x2013: 2013).
struct THostBuildDate {
    uint32_t year = 0, month = 0, day = 0;
};
THostBuildDate HostBuildDate(uint64_t buildId);

// "<label> 2013 11 10. Rev:19148"
std::string HostVersionLine(const std::string& label, uint64_t buildId, int revision);
// "_2013_11_10", the update checker's version text.
std::string HostUpdateVersionText(uint64_t buildId);
