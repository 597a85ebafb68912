// The Sequence app's data block, field by field (little-endian words, 16-byte decimals).
#include "apps/sequence/seq_block.h"

#include <cstring>

#include "apps/sequence/seq_analysis.h"
#include "decimal/dec_text.h"
#include "graphing/graph_app_data.h"
#include "graphing/num_view.h"
#include "platform/le_bytes.h"

namespace {

TDecimal Parse(const char* text) {
    TDecimal d{};
    DecParse(text, d, nullptr, true, '.', 0);
    return d;
}

}  // namespace

// Built once, on the first call, and shared by every caller. The bytes start at zero, so whatever
// is not set below stays zero, the plot type (Stairstep) included.
const std::uint8_t* SeqBlockDefaults() {
    static const struct TDefaults {
        std::uint8_t bytes[k_seqBlockBytes] = {};
        TDefaults() {
            GraphEncodeHead(GraphDefaultHead(true), bytes);
            SeqBlockSetDecimal(bytes, k_seqNminAt, Parse("1"));
            SeqBlockSetDecimal(bytes, k_seqNmaxAt, Parse("24"));
            // These 40 bytes end at 464, exactly where the state bytes begin, so the next fill
            // does not touch them.
            std::memset(bytes + 424, 0xFF, 40);
            std::memset(bytes + k_seqStatesAt, k_seqStateDefault, k_seqCount);
            TNumSettings settings = GraphDefaultNumSettings();
            settings.start = Parse("1");
            settings.step = Parse("1");
            settings.visibleColumns = 3;
            // The record goes in as it lies in memory, not as its file image; SeqBlockFromFile
            // leaves the block in the same form.
            std::memcpy(bytes + k_seqNumSettingsAt, &settings, sizeof settings);
        }
    } defaults;
    return defaults.bytes;
}

TDecimal SeqBlockDecimal(const std::uint8_t* block, std::uint32_t offset) {
    TDecimal d{};
    d.m_type = block[offset];
    d.m_flags = block[offset + 1];
    d.m_refCount = block[offset + 2];
    d.m_kind = static_cast<std::int8_t>(block[offset + 3]);
    d.m_exp = static_cast<std::int32_t>(GetU32LE(block + offset + 4));
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    d.m_mant = GetU32LE(block + offset + 8) | std::uint64_t(GetU32LE(block + offset + 12)) << 32;
    return d;
}

void SeqBlockSetDecimal(std::uint8_t* block, std::uint32_t offset, const TDecimal& d) {
    block[offset] = d.m_type;
    block[offset + 1] = d.m_flags;
    block[offset + 2] = d.m_refCount;
    block[offset + 3] = static_cast<std::uint8_t>(d.m_kind);
    PutU32LE(block + offset + 4, static_cast<std::uint32_t>(d.m_exp));
    PutU32LE(block + offset + 8, static_cast<std::uint32_t>(d.m_mant));
    PutU32LE(block + offset + 12, static_cast<std::uint32_t>(d.m_mant >> 32));
}

std::uint32_t SeqBlockWord(const std::uint8_t* block, std::uint32_t offset) {
    return GetU32LE(block + offset);
}

void SeqBlockSetWord(std::uint8_t* block, std::uint32_t offset, std::uint32_t value) {
    PutU32LE(block + offset, value);
}

std::uint32_t SeqBlockChecked(const std::uint8_t* block) {
    return GetU32LE(block + k_graphMaskOffset) & 0x3FF;
}

// Replaces the whole word: bits above the ten sequences are stored as zero, so 0x7FF becomes
// 0x3FF.
void SeqBlockSetChecked(std::uint8_t* block, std::uint32_t mask) {
    PutU32LE(block + k_graphMaskOffset, mask & 0x3FF);
}

namespace {

// Covers only the words outside the settings record; the own-values pointer lies inside it, and
// both callers deal with it themselves.
void ClearPointers(std::uint8_t* block) {
    PutU32LE(block + k_graphReservedOffset, 0);
    std::memset(block + k_seqSlotsAt, 0, 240);
    PutU32LE(block + k_seqCachePointerAt, 0);
}

}  // namespace

// The live block keeps its pointers, as only the copy is cleared. out needs room for 592 bytes and
// must not overlap block.
void SeqBlockToFile(const std::uint8_t* block, std::uint8_t* out) {
    std::memcpy(out, block, k_seqBlockBytes);
    ClearPointers(out);
    TNumSettings settings;
    std::memcpy(&settings, block + k_seqNumSettingsAt, sizeof settings);
    // Wipes the raw record copied above, so that no byte of it remains where the image does not
    // write.
    std::memset(out + k_seqNumSettingsAt, 0, k_seqBlockBytes - k_seqNumSettingsAt);
    GraphEncodeNumSettings(settings, out + k_seqNumSettingsAt);
}

// Converts in place and only once per block read: afterwards the image is gone, and a second call
// would decode the memory record as if it were one.
void SeqBlockFromFile(std::uint8_t* block) {
    ClearPointers(block);
    // The settings record from its image: the own values come from their own chunk, never
    // from a pointer or a count in the file.
    TNumSettings settings = GraphDefaultNumSettings();
    GraphDecodeNumSettings(block + k_seqNumSettingsAt, k_numSettingsImageSize, settings);
    settings.ownValues = nullptr;
    settings.rowCount = 0;
    std::memcpy(block + k_seqNumSettingsAt, &settings, sizeof settings);
}
