// The app data block's layout.

#include "apps/streamer/stream_data.h"

#include <algorithm>
#include <cstring>

#include "apps/streamer/stream_experiment.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "system/sys_apps.h"

namespace {

// Translates between the raw bytes of the app data block and TStreamAppData: five 5-byte column
// entries from offset 0, five decimals from offset 32 at steps of 16, and two flag bytes.
// StreamCurrentData reads the current app's block or falls back to the defaults block, and
// StreamSaveCurrentData writes the app's block and marks the app changed. The last functions
// convert between decimal seconds and whole milliseconds.
constexpr int k_entryBytes = 5;
constexpr int k_decimalAt[5] = {32, 48, 64, 80, 96};

// Copied bytewise, as a position in a byte block need not be aligned for a TDecimal.
TDecimal LoadDecimal(const std::uint8_t* at) {
    TDecimal d;
    std::memcpy(&d, at, sizeof d);
    return d;
}

void StoreDecimal(const TDecimal& d, std::uint8_t* at) { std::memcpy(at, &d, sizeof d); }

}  // namespace

TStreamAppData StreamReadData(const std::uint8_t* block) {
    TStreamAppData d;
    for (int i = 0; i < 5; ++i) {
        const std::uint8_t* e = block + k_entryBytes * i;
        // The remainder keeps the column within 0 to 9 whatever the byte holds: 13 reads as 3.
        d.columns[i].column = e[0] % 10;
        d.columns[i].omitted = (e[4] & 0x02) != 0;
    }
    // This order pairs each field with its offset in k_decimalAt and must match the list in
    // StreamWriteData.
    TDecimal* values[5] = {&d.windowStart, &d.windowEnd, &d.further, &d.length, &d.samples};
    for (int i = 0; i < 5; ++i) *values[i] = LoadDecimal(block + k_decimalAt[i]);
    d.flags112 = block[112];
    d.flags113 = block[113];
    return d;
}

void StreamWriteData(const TStreamAppData& d, std::uint8_t* block) {
    for (int i = 0; i < 5; ++i) {
        std::uint8_t* e = block + k_entryBytes * i;
        e[0] = std::uint8_t(d.columns[i].column);
        e[1] = i < 4 ? 0xFF : 0;
        e[2] = i < 4 ? 0xFF : 0;
        e[3] = 0;
        // Only bit 0x02 is replaced; the other bits of this byte stay as the block had them.
        e[4] = std::uint8_t((e[4] & ~0x02) | (d.columns[i].omitted ? 0x02 : 0));
    }
    const TDecimal* values[5] = {&d.windowStart, &d.windowEnd, &d.further, &d.length, &d.samples};
    for (int i = 0; i < 5; ++i) StoreDecimal(*values[i], block + k_decimalAt[i]);
    block[112] = d.flags112;
    block[113] = d.flags113;
    std::memset(block + 116, 0, 4);
}

// Built on the first call and then shared. The two flag bytes come from the initialisers of
// TStreamAppData, the rest from the values set here.
const std::uint8_t* StreamDataDefaults() {
    static std::uint8_t block[k_streamDataBytes] = {};
    static bool made = false;
    if (!made) {
        TStreamAppData d;
        for (int i = 0; i < 5; ++i) d.columns[i] = {i, false};
        DecFromInt32(0, d.windowStart);
        DecFromInt32(10, d.windowEnd);
        DecFromInt32(10, d.further);
        DecFromInt32(5, d.length);
        DecFromInt32(100, d.samples);
        StreamWriteData(d, block);
        made = true;
    }
    return block;
}

std::u16string& StreamTargetName() {
    static std::u16string name = k_streamStandardTarget;
    return name;
}

bool StreamValidLength(const TDecimal& seconds) {
    TDecimal zero;
    DecFromInt32(0, zero);
    return DecIsFinite(seconds) && DecGreater(seconds, zero);
}

bool StreamValidSamples(const TDecimal& count) {
    TDecimal lo, hi;
    DecFromInt32(k_streamExportMin, lo);
    // The upper limit is one above the maximum, so the maximum itself passes the "less than" test.
    DecFromInt32(k_streamExportMax + 1, hi);
    return DecIsInteger(count) && !DecLess(count, lo) && DecLess(count, hi);
}

TStreamAppData StreamCurrentData() {
    // The block is read from the app's file on first use (after a restart, say).
    TAppInstance* app = SysCurrentApp();
    const std::uint8_t* data = app ? SysAppGetData(app) : nullptr;
    const std::uint8_t* block =
        data && app->m_dataSize == k_streamDataBytes ? data : StreamDataDefaults();
    return StreamReadData(block);
}

void StreamSaveCurrentData(const TStreamAppData& d) {
    std::uint32_t size = 0;
    std::uint8_t* block = SysCurrentAppDataForWrite(&size);
    if (!block || size != k_streamDataBytes) return;
    StreamWriteData(d, block);
    SysMarkCurrentAppChanged();
}

std::uint64_t StreamMillis(const TDecimal& seconds) {
    constexpr std::int64_t k_most = std::int64_t(1) << 40;
    TDecimal zero, most, ms, thousand;
    DecFromInt32(0, zero);
    DecFromInt64(k_most, most);
    // Tested before the multiplication, so an undefined, infinite, zero or negative time gives 0.
    // A time of 2.5 seconds goes on to give 2500.
    if (!DecIsFinite(seconds) || !DecGreater(seconds, zero)) return 0;
    DecFromInt32(1000, thousand);
    DecMulRaw(seconds, thousand, ms);
    DecNormalize(0, ms);
    // Must come before DecToInt64, which then only sees values below 2^40.
    if (!DecLess(ms, most)) return std::uint64_t(k_most);
    return std::uint64_t(std::max<std::int64_t>(0, DecToInt64(ms)));
}

TDecimal StreamSeconds(std::uint64_t ms) {
    TDecimal v, thousand;
    DecFromInt64(std::int64_t(ms), v);
    DecFromInt32(1000, thousand);
    DecDivRaw(v, thousand, v);
    DecNormalize(0, v);
    return v;
}
