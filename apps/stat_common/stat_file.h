// The file both statistics apps write and read: chunk 0 their block (its runtime fields
// written as zeros), then the expression texts of each record, then the ten columns' values.
// An app describes its block and side state in a TStatFile; one loader and one saver serve
// both apps.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "apps/stat_common/stat_column.h"
#include "graphing/equation_slot.h"
#include "platform/hal_chunked_file.h"
#include "system/sys_stored_check.h"

struct TAppInstance;

// The layout of an app's block.
struct TStatBlockLayout {
    std::uint32_t chunkSize;  // the block as written
    std::uint32_t dataSize;   // the block in memory
    std::uint32_t reservedOffset;
    std::uint32_t slotsOffset;  // the slots' pointer images
    std::uint32_t slotsBytes;
    std::uint32_t columnsOffset;  // 10 x (count, pointer image)
    std::uint32_t optionOffset;
    std::uint32_t resultsValid;  // the option bit cleared on loading
};

// The block's layout and the routines of the app's side state `TState` (which holds
// `columns[k_statColumnCount]` and `slots[records][parts]`).
template <class TState>
struct TStatFile {
    TStatBlockLayout layout;
    TState* (*state)(TAppInstance*);
    TState* (*freshState)(TAppInstance*);
    std::uint8_t* (*block)(TAppInstance*, bool write);
    const std::uint8_t* (*defaults)();
    // The records' images in a block being written, from the state; without one (also in a
    // block just read) their runtime fields are cleared.
    void (*records)(std::uint8_t* block, const TState* state);
};

// ---- The pieces, for either app ----

// Chunk 0 as written: the block (or the defaults) with its runtime fields zeroed and the
// column counts put in.
int StatBlockChunk(const TStatBlockLayout& layout, const std::uint8_t* block,
                   const TStatColumn* columns, THalChunk& chunk);
// Chunk 0 read: the instance's block widened to `dataSize`, its runtime fields cleared, the
// column counts taken into `pending` and results marked not valid. Null when not of the
// written size or when a column count is beyond a column's room.
std::uint8_t* StatTakeBlock(const TStatBlockLayout& layout, TAppInstance* app, std::uint32_t count,
                            std::uint32_t* pending);
// A record's 16-byte image at `at`: its first two half-words and its count, the rest zero.
void StatPutRecordImage(std::uint8_t* block, std::uint32_t at, std::uint16_t first,
                        std::uint16_t second, std::uint32_t count);
// An expression text as UTF-16LE with its terminator; empty for none.
int StatTextChunk(const TEquationSlot* slot, THalChunk& chunk);
std::u16string StatReadTextChunk(const THalBytes& bytes, std::uint32_t count);
// A column's packed values; read back: false unless the chunk holds exactly `pending` finite
// values.
int StatColumnChunk(const TStatColumn* column, THalChunk& chunk);
bool StatReadColumnChunk(TStatColumn& column, const THalBytes& bytes, std::uint32_t count,
                         std::uint32_t pending);

// ---- The chunk routines ----

template <class TState>
inline constexpr int k_statSlotParts = int(std::extent_v<decltype(TState::slots), 1>);
template <class TState>
inline constexpr int k_statTextChunks =
    int(std::extent_v<decltype(TState::slots), 0>) * k_statSlotParts<TState>;

template <class TState>
std::uint32_t* StatPendingCounts() {
    // Counts read from chunk 0, filled by the column chunks that follow.
    static std::uint32_t counts[k_statColumnCount] = {};
    return counts;
}

template <class TState>
bool StatLoadChunk(const TStatFile<TState>& f, int index, THalBytes& bytes, std::uint32_t count,
                   TAppInstance* app) {
    if (!app) return false;
    if (index == 0) {
        std::uint8_t* b = StatTakeBlock(f.layout, app, count, StatPendingCounts<TState>());
        if (!b) return false;
        f.records(b, nullptr);
        return f.freshState(app) != nullptr;
    }
    TState* s = f.state(app);
    if (!s) return false;
    constexpr int parts = k_statSlotParts<TState>;
    if (index <= k_statTextChunks<TState>) {
        if (!SysStoredTextOk(bytes.get(), count)) return false;
        StatSlotSetRawText(s->slots[(index - 1) / parts][(index - 1) % parts],
                           StatReadTextChunk(bytes, count).c_str());
        return true;
    }
    const int c = index - 1 - k_statTextChunks<TState>;
    if (c < 0 || c >= k_statColumnCount) return false;
    return StatReadColumnChunk(s->columns[c], bytes, count, StatPendingCounts<TState>()[c]);
}

template <class TState>
int StatSaveChunk(const TStatFile<TState>& f, int index, TAppInstance* app, THalChunk& chunk) {
    TState* s = f.state(app);
    if (index == 0) {
        const std::uint8_t* block = f.block(app, false);
        int r =
            StatBlockChunk(f.layout, block ? block : f.defaults(), s ? s->columns : nullptr, chunk);
        f.records(chunk.owned.get(), s);
        return r;
    }
    constexpr int parts = k_statSlotParts<TState>;
    if (index <= k_statTextChunks<TState>)
        return StatTextChunk(s ? &s->slots[(index - 1) / parts][(index - 1) % parts] : nullptr,
                             chunk);
    const int c = index - 1 - k_statTextChunks<TState>;
    if (c < k_statColumnCount) return StatColumnChunk(s ? &s->columns[c] : nullptr, chunk);
    return k_chunkEnd;
}
