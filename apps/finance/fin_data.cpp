// The Finance app's data block, field by field.
#include "apps/finance/fin_data.h"

#include <cstring>

#include "decimal/num_value.h"
#include "platform/le_bytes.h"
#include "system/sys_apps.h"

namespace {

// Maps the app's flat byte block to decimals and table settings and back. The getters and setters
// take a byte offset and go through one pair of byte converters, while the table's record goes
// through the graph encoder. FinBlock is the gate: it hands out the block after checking the app
// and the size, and the other routines take its pointer without checking it again.
void DecimalFromBytes(const std::uint8_t* p, TDecimal& out) {
    out.m_type = p[0];
    out.m_flags = p[1];
    out.m_refCount = p[2];
    out.m_kind = static_cast<std::int8_t>(p[3]);
    out.m_exp = static_cast<std::int32_t>(GetU32LE(p + 4));
    out.m_mant = GetU32LE(p + 8) | std::uint64_t(GetU32LE(p + 12)) << 32;
}

void DecimalToBytes(const TDecimal& v, std::uint8_t* p) {
    // Flags and reference count are stored as zero, so the bytes depend on the value alone and not
    // on how it is held in memory.
    p[0] = v.m_type;
    p[1] = 0;
    p[2] = 0;
    p[3] = static_cast<std::uint8_t>(v.m_kind);
    PutU32LE(p + 4, static_cast<std::uint32_t>(v.m_exp));
    PutU32LE(p + 8, static_cast<std::uint32_t>(v.m_mant));
    PutU32LE(p + 12, static_cast<std::uint32_t>(v.m_mant >> 32));
}

TDecimal Int(int v) {
    TDecimal d = num::FromInt(v);
    // The table's start, step and zoom reach the settings encoder without passing DecimalToBytes,
    // so the flags are cleared here.
    d.m_flags = 0;
    return d;
}

}  // namespace

void FinGet(const std::uint8_t* block, std::uint32_t offset, TDecimal& out) {
    DecimalFromBytes(block + offset, out);
}

TDecimal FinGet(const std::uint8_t* block, std::uint32_t offset) {
    TDecimal d;
    DecimalFromBytes(block + offset, d);
    return d;
}

void FinSet(std::uint8_t* block, std::uint32_t offset, const TDecimal& value) {
    DecimalToBytes(value, block + offset);
}

int FinTiming(const std::uint8_t* block) { return DecIsZero(FinGet(block, k_finBEG)) ? 1 : 0; }

TNumSettings FinTableSettings(const std::uint8_t* block) {
    TNumSettings s = GraphDefaultNumSettings();
    GraphDecodeNumSettings(block + k_finTableState, k_numSettingsImageSize, s);
    s.listMode = 0;
    return s;
}

void FinSetTableSettings(std::uint8_t* block, const TNumSettings& settings) {
    TNumSettings s = settings;
    s.listMode = 0;
    s.rowCount = 0;
    GraphEncodeNumSettings(s, block + k_finTableState);
    // The record has 328 - 224 = 104 bytes, so this clears its last 8, block bytes 320 to 327.
    std::memset(block + k_finTableState + k_finStateOwnValues, 0,
                k_finTableStateBytes - k_finStateOwnValues);
}

void FinResetBlock(std::uint8_t* block) {
    // The fourteen decimals set below fill bytes 0 to 223; the table's record follows them.
    std::memset(block, 0, k_finBlockBytes);
    const TDecimal zero = Int(0);
    for (std::uint32_t at : {k_finN, k_finIYR, k_finPV, k_finPMT, k_finFV, k_finLastPrincipal,
                             k_finLastInterest, k_finSpareB})
        FinSet(block, at, zero);
    for (std::uint32_t at : {k_finPYR, k_finCYR, k_finSpareA, k_finGroup})
        FinSet(block, at, Int(12));
    // A non-zero BEG makes FinTiming return 0, so a reset block has its payments at the end of the
    // period.
    FinSet(block, k_finBEG, Int(1));
    FinSet(block, k_finDigits, Int(2));
    // The table: from row 1 in steps of 1, its three columns side by side.
    TNumSettings s = GraphDefaultNumSettings();
    s.start = Int(1);
    s.step = Int(1);
    s.zoom = Int(2);
    s.visibleColumns = 3;
    FinSetTableSettings(block, s);
}

const std::uint8_t* FinDefaults() {
    // Built on the first call and kept, so the returned pointer stays valid.
    static const struct TDefaults {
        std::uint8_t bytes[k_finBlockBytes] = {};
        TDefaults() { FinResetBlock(bytes); }
    } defaults;
    return defaults.bytes;
}

void FinEncodeChunk(const std::uint8_t* block, std::uint8_t* chunk) {
    std::memcpy(chunk, block, k_finBlockBytes);
    std::memset(chunk + k_finTableState + k_finStateOwnValues, 0,
                k_finTableStateBytes - k_finStateOwnValues);
}

bool FinAcceptChunk(std::uint32_t bytes) { return bytes == k_finBlockBytes; }

TAppInstance* FinCurrentApp() { return SysCurrentApp(); }

std::uint8_t* FinBlock(TAppInstance* app, bool write) {
    if (!app || app->m_header.m_appIndex != k_finAppIndex) return nullptr;
    std::uint8_t* block = write ? SysAppGetDataForWrite(app) : SysAppGetData(app);
    // Null stands for another app, no data or a block of the wrong size; callers test for it
    // before using an offset.
    return block && app->m_dataSize == k_finBlockBytes ? block : nullptr;
}
