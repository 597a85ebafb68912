// Writing and reading the Statistics 2Var app file through an explicit serializer of the
// block layout: runtime pointers never reach the file, their slots are written as zeros.
#include "apps/stat2var/stat2var_chunks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_state.h"
#include "apps/stat_common/stat_block.h"
#include "graphing/graph_app_data.h"
#include "system/sys_apps.h"

namespace {

constexpr int k_textChunks = 3 * k_stat2VarFits;      // 1 … 15
constexpr int k_firstColumnChunk = 1 + k_textChunks;  // 16 … 25

std::uint32_t s_pendingCounts[k_statColumnCount] = {};

int BlockChunk(TAppInstance* app, THalChunk& chunk) {
    TStat2VarState* s = Stat2VarState(app);
    const std::uint8_t* block = Stat2VarBlock(app, false);
    THalBytes out(new std::uint8_t[k_stat2VarChunkSize]);
    std::uint8_t* b = out.get();
    std::memcpy(b, block ? block : Stat2VarDefaults(), k_stat2VarChunkSize);
    StatBlockPutWord(b, k_s2ReservedOffset, 0);
    std::memset(b + k_s2SlotsOffset, 0, 24 * k_stat2VarFits + 4);
    for (int c = 0; c < k_statColumnCount; ++c) {
        StatBlockPutWord(b, k_s2ColumnsOffset + 8 * c, s ? s->columns[c].Count() : 0);
        StatBlockPutWord(b, k_s2ColumnsOffset + 8 * c + 4, 0);
    }
    for (int n = 0; n < k_stat2VarFits; ++n) {
        const std::uint32_t at = k_s2FitsOffset + 16 * n;
        const TStatFitData* f = s ? &s->fits[n] : nullptr;
        std::uint16_t word = StatBlockHalf(b, at);
        std::memset(b + at, 0, 16);
        StatBlockPutHalf(b, at, word);
        StatBlockPutHalf(b, at + 2, f ? f->flags : 0);
        StatBlockPutWord(b, at + 4, f ? f->count : 0);
    }
    chunk.owned = std::move(out);
    chunk.length = k_stat2VarChunkSize;
    return k_chunkWriteAndFree;
}

int TextChunk(TEquationSlot* slot, THalChunk& chunk) {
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

int ColumnChunk(const TStatColumn* column, THalChunk& chunk) {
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

bool TakeBlock(TAppInstance* app, std::uint32_t count) {
    if (!app->m_data || count < k_stat2VarChunkSize) return false;
    THalBytes full(new std::uint8_t[k_stat2VarDataSize]);
    std::memset(full.get(), 0, k_stat2VarDataSize);
    std::memcpy(full.get(), app->m_data.get(), std::min(count, k_stat2VarChunkSize));
    app->m_data = std::move(full);
    app->m_dataSize = k_stat2VarDataSize;
    std::uint8_t* b = app->m_data.get();
    StatBlockPutWord(b, k_s2ReservedOffset, 0);
    std::memset(b + k_s2SlotsOffset, 0, 24 * k_stat2VarFits);
    for (int n = 0; n < k_stat2VarFits; ++n) {
        const std::uint32_t at = k_s2FitsOffset + 16 * n;
        std::uint16_t word = StatBlockHalf(b, at);
        std::memset(b + at, 0, 16);
        StatBlockPutHalf(b, at, word);
    }
    for (int c = 0; c < k_statColumnCount; ++c) {
        s_pendingCounts[c] = std::min(StatBlockWord(b, k_s2ColumnsOffset + 8 * c), k_statMaxValues);
        StatBlockPutWord(b, k_s2ColumnsOffset + 8 * c + 4, 0);
    }
    StatBlockPutWord(b, k_s2OptionOffset,
                     StatBlockWord(b, k_s2OptionOffset) & ~k_stat2ResultsValid);
    return Stat2VarFreshState(app) != nullptr;
}

}  // namespace

const std::uint8_t* Stat2VarDefaults() {
    static const std::uint8_t* image = [] {
        static std::uint8_t b[k_stat2VarDataSize] = {};
        TGraphAppHead head = GraphDefaultHead(true);
        head.option = 0x1 | 0x4 | 0x8 | 0x40 | 0x100 | k_stat2OptFit;
        head.checkedMask = 1;
        GraphEncodeHead(head, b);
        for (int n = 0; n < k_stat2VarFits; ++n)
            StatBlockPutHalf(b, k_s2FitsOffset + 16 * n, std::uint16_t(n << k_fitMarkShift));
        return b;
    }();
    return image;
}

bool Stat2VarLoadChunk(int index, THalBytes& bytes, std::uint32_t count, TAppInstance* app) {
    if (!app) return false;
    if (index == 0) return TakeBlock(app, count);
    TStat2VarState* s = Stat2VarState(app);
    if (!s) return false;
    if (index <= k_textChunks) {
        std::u16string text;
        for (std::uint32_t i = 0; i + 1 < count && bytes; i += 2) {
            char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
            if (!unit) break;
            text.push_back(unit);
        }
        StatSlotSetRawText(s->slots[(index - 1) / 3][(index - 1) % 3], text.c_str());
        return true;
    }
    const int c = index - k_firstColumnChunk;
    if (c < 0 || c >= k_statColumnCount) return true;
    const std::uint32_t n = std::min(count / 8, s_pendingCounts[c]);
    std::vector<TPackedDecimal> values(n ? n : 1);
    for (std::uint32_t i = 0; i < n; ++i)
        values[i] = TPackedDecimal{StatBlockWord(bytes.get(), 8 * i),
                                   StatBlockWord(bytes.get(), 8 * i + 4)};
    s->columns[c].Assign(values.data(), n);
    return true;
}

int Stat2VarSaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index == 0) return BlockChunk(app, chunk);
    TStat2VarState* s = Stat2VarState(app);
    if (index <= k_textChunks)
        return TextChunk(s ? &s->slots[(index - 1) / 3][(index - 1) % 3] : nullptr, chunk);
    const int c = index - k_firstColumnChunk;
    if (c < k_statColumnCount) return ColumnChunk(s ? &s->columns[c] : nullptr, chunk);
    return k_chunkEnd;
}

void Stat2VarRelease(TAppInstance* app) { Stat2VarDropState(app); }
