// The pieces of the statistics apps' file: the block written and taken back, expression texts
// and column values.
#include "apps/stat_common/stat_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_state_registry.h"
#include "graphing/graph_app_data.h"
#include "system/sys_apps.h"

// Converts the statistics apps' in-memory data to and from file chunks. Saving copies the block
// with its runtime fields zeroed and the live column counts put in, then writes texts and column
// values as separate little-endian chunks. Loading runs in the same order: StatTakeBlock checks
// chunk 0, widens it to the in-memory size and hands out the counts, and StatReadColumnChunk later
// holds each column chunk to its count. Chunk 0 must therefore be read before the columns.
int StatBlockChunk(const TStatBlockLayout& layout, const std::uint8_t* block,
                   const TStatColumn* columns, THalChunk& chunk) {
    THalBytes out(new std::uint8_t[layout.chunkSize]);
    std::uint8_t* b = out.get();
    std::memcpy(b, block, layout.chunkSize);
    StatBlockPutWord(b, layout.reservedOffset, 0);
    std::memset(b + layout.slotsOffset, 0, layout.slotsBytes + 4);
    for (int c = 0; c < k_statColumnCount; ++c) {
        StatBlockPutWord(b, layout.columnsOffset + 8 * c, columns ? columns[c].Count() : 0);
        StatBlockPutWord(b, layout.columnsOffset + 8 * c + 4, 0);
    }
    chunk.owned = std::move(out);
    chunk.length = layout.chunkSize;
    return k_chunkWriteAndFree;
}

// All checks come before the instance's data is replaced, so a refused block changes neither the
// app nor pending. On success the old buffer is gone and only the returned pointer refers to the
// block.
std::uint8_t* StatTakeBlock(const TStatBlockLayout& layout, TAppInstance* app, std::uint32_t count,
                            std::uint32_t* pending) {
    if (!app->m_data || count != layout.chunkSize) return nullptr;
    // The plot window's cells open the block; they are settings, always finite.
    for (int i = 0; i < k_graphCells; ++i) {
        if (!SysStoredRealOk(app->m_data.get() + 16 * i)) return nullptr;
    }
    for (int c = 0; c < k_statColumnCount; ++c) {
        // Bounding the counts here also bounds the size that each later column chunk is allowed to
        // have.
        if (StatBlockWord(app->m_data.get(), layout.columnsOffset + 8 * c) > k_statMaxValues)
            return nullptr;
    }
    if (!GraphOptionChoicesOk(StatBlockWord(app->m_data.get(), k_graphOptionOffset)))
        return nullptr;
    // The in-memory block is larger than the written one; the part beyond chunkSize has no stored
    // value and starts as zeros.
    THalBytes full(new std::uint8_t[layout.dataSize]);
    std::memset(full.get(), 0, layout.dataSize);
    std::memcpy(full.get(), app->m_data.get(), std::min(count, layout.chunkSize));
    app->m_data = std::move(full);
    app->m_dataSize = layout.dataSize;
    std::uint8_t* b = app->m_data.get();
    StatBlockPutWord(b, layout.reservedOffset, 0);
    std::memset(b + layout.slotsOffset, 0, layout.slotsBytes);
    for (int c = 0; c < k_statColumnCount; ++c) {
        const std::uint32_t at = layout.columnsOffset + 8 * c;
        pending[c] = StatBlockWord(b, at);
        // The second word of each pair is a pointer image, and a value from a file would point
        // nowhere in this run. The count beside it stays in the block.
        StatBlockPutWord(b, at + 4, 0);
    }
    // Results are recomputed from the data read.
    const std::uint32_t option = StatBlockWord(b, layout.optionOffset);
    StatBlockPutWord(b, layout.optionOffset, option & ~layout.resultsValid);
    return b;
}

void StatPutRecordImage(std::uint8_t* block, std::uint32_t at, std::uint16_t first,
                        std::uint16_t second, std::uint32_t count) {
    std::memset(block + at, 0, 16);
    StatBlockPutHalf(block, at, first);
    StatBlockPutHalf(block, at + 2, second);
    StatBlockPutWord(block, at + 4, count);
}

// A missing slot and an empty text both give a chunk of length 0, with no buffer attached.
// Otherwise the terminator is included: "X+1" becomes 8 bytes, 58 00 2B 00 31 00 00 00.
int StatTextChunk(const TEquationSlot* slot, THalChunk& chunk) {
    const char16_t* text = slot ? slot->Text() : nullptr;
    if (!text || !*text) {
        chunk.length = 0;
        return k_chunkWrite;
    }
    std::uint32_t n = 0;
    while (text[n]) ++n;
    THalBytes b(new std::uint8_t[2 * (n + 1)]);
    for (std::uint32_t i = 0; i <= n; ++i) {
        b[2 * i] = std::uint8_t(text[i] & 0xFF);
        b[2 * i + 1] = std::uint8_t(text[i] >> 8);
    }
    chunk.owned = std::move(b);
    chunk.length = 2 * (n + 1);
    return k_chunkWriteAndFree;
}

// Stops at the first zero unit or at the end of the chunk, whichever comes first. An odd last byte
// is ignored, and a null buffer gives an empty text.
std::u16string StatReadTextChunk(const THalBytes& bytes, std::uint32_t count) {
    std::u16string text;
    for (std::uint32_t i = 0; i + 1 < count && bytes; i += 2) {
        char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (!unit) break;
        text.push_back(unit);
    }
    return text;
}

// Eight bytes per value, low word first, so three values make a chunk of 24 bytes; a null or empty
// column gives length 0.
int StatColumnChunk(const TStatColumn* column, THalChunk& chunk) {
    const std::uint32_t n = column ? column->Count() : 0;
    if (!n) {
        chunk.length = 0;
        return k_chunkWrite;
    }
    THalBytes b(new std::uint8_t[8 * n]);
    for (std::uint32_t i = 0; i < n; ++i) {
        StatBlockPutWord(b.get(), 8 * i, column->Values()[i].m_low);
        StatBlockPutWord(b.get(), 8 * i + 4, column->Values()[i].m_high);
    }
    chunk.owned = std::move(b);
    chunk.length = 8 * n;
    return k_chunkWriteAndFree;
}

bool StatReadColumnChunk(TStatColumn& column, const THalBytes& bytes, std::uint32_t count,
                         std::uint32_t pending) {
    // Exactly the values the block counted, each a finite decimal as the editor makes them.
    if (std::uint64_t(count) != 8ull * pending ||
        !SysStoredPackedRunOk(bytes.get(), count, k_statMaxValues, false))
        return false;
    const std::uint32_t n = pending;
    // At least one element is allocated, so data() points at real storage even when the column is
    // empty.
    std::vector<TPackedDecimal> values(n ? n : 1);
    for (std::uint32_t i = 0; i < n; ++i)
        values[i] = TPackedDecimal{StatBlockWord(bytes.get(), 8 * i),
                                   StatBlockWord(bytes.get(), 8 * i + 4)};
    column.Assign(values.data(), n);
    return true;
}

// Callers get null rather than a block shorter than size, so a non-null result can be used over
// that many bytes.
std::uint8_t* StatAppBlock(TAppInstance* app, bool write, std::uint32_t size) {
    if (!app) return nullptr;
    std::uint8_t* data = write ? SysAppGetDataForWrite(app) : SysAppGetData(app);
    if (!data || app->m_dataSize < size) return nullptr;
    return data;
}
