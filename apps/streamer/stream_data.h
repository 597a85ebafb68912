// The data streamer's app data block (120 bytes, chunk 0 of its app file) read and written
// field by field, and the target app's name kept beside it (chunk 1).
#pragma once

#include <cstdint>
#include <string>

#include "apps/streamer/stream_export.h"
#include "decimal/dec_types.h"

inline constexpr std::uint32_t k_streamDataBytes = 120;

struct TStreamAppData {
    TStreamColumns columns;
    TDecimal windowStart, windowEnd, further, length, samples;  // seconds, count
    std::uint8_t flags112 = 0x81;
    std::uint8_t flags113 = 0x02;

    bool OpenStatsAfterExport() const { return flags112 & 0x01; }
    bool EntryTyped() const { return flags112 & 0x02; }
    bool FullRange() const { return flags112 & 0x04; }
    int DecimationMode() const { return (flags112 >> 3) & 3; }
    int DisplayFilter() const { return (flags112 >> 5) & 7; }
    bool Compress() const { return flags113 & 0x01; }
    int TriggerSlope() const { return (flags113 >> 1) & 3; }
};

TStreamAppData StreamReadData(const std::uint8_t* block);
// Writes every field; bytes 116-119 (the name's place in the file layout) stay zero.
void StreamWriteData(const TStreamAppData& data, std::uint8_t* block);
const std::uint8_t* StreamDataDefaults();
// The Experiment form's checks: a length above 0 seconds, an integer count of 10-999 samples.
bool StreamValidLength(const TDecimal& seconds);
bool StreamValidSamples(const TDecimal& count);

// The Statistics app that exports and events go to unless another is chosen.
inline constexpr const char16_t* k_streamStandardTarget = u"Statistics 2Var";
// The target Statistics app (chunk 1), the standard one by default.
std::u16string& StreamTargetName();

// The current app's block (the defaults when it has none of this size), and its write-back
// (nothing when the current app holds no block of this size).
TStreamAppData StreamCurrentData();
void StreamSaveCurrentData(const TStreamAppData& data);
// Seconds as whole milliseconds, held to 0..2^40 (about 35 years): never an overflow.
std::uint64_t StreamMillis(const TDecimal& seconds);
TDecimal StreamSeconds(std::uint64_t ms);
