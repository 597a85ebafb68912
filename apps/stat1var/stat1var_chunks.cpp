// Writing and reading the Statistics 1Var app file through an explicit serializer of the
// block layout: runtime pointers never reach the file, their slots are written as zeros.
#include "apps/stat1var/stat1var_chunks.h"

#include <algorithm>
#include <cstring>

#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_state.h"
#include "apps/stat_common/stat_block.h"
#include "graphing/graph_app_data.h"
#include "system/sys_apps.h"

namespace {

constexpr int k_textChunks = 2 * k_stat1VarAnalyses;  // 1 … 10
constexpr int k_firstColumnChunk = 1 + k_textChunks;  // 11 … 20

// Counts read from chunk 0, filled by the column chunks that follow.
std::uint32_t s_pendingCounts[k_statColumnCount] = {};

THalBytes Copy(const void* data, std::uint32_t n) {
    THalBytes b(new std::uint8_t[n ? n : 1]);
    if (n) std::memcpy(b.get(), data, n);
    return b;
}

int BlockChunk(TAppInstance* app, THalChunk& chunk) {
    TStat1VarState* s = Stat1VarState(app);
    const std::uint8_t* block = Stat1VarBlock(app, false);
    std::uint8_t out[k_stat1VarChunkSize];
    std::memcpy(out, block ? block : Stat1VarDefaults(), k_stat1VarChunkSize);
    StatBlockPutWord(out, k_s1ReservedOffset, 0);
    std::memset(out + k_s1SlotsOffset, 0, 16 * k_stat1VarAnalyses + 4);
    for (int n = 0; n < k_stat1VarAnalyses; ++n) {
        const std::uint32_t at = k_s1AnalysesOffset + 16 * n;
        const TStatAnalysisData* a = s ? &s->analyses[n] : nullptr;
        std::uint16_t word = std::uint16_t(StatBlockHalf(out, at) & 0xF0);
        if (a) word = std::uint16_t(word | (a->flags & 0xF));
        std::memset(out + at, 0, 16);
        StatBlockPutHalf(out, at, word);
        StatBlockPutWord(out, at + 4, a ? a->count : 0);
    }
    for (int c = 0; c < k_statColumnCount; ++c) {
        StatBlockPutWord(out, k_s1ColumnsOffset + 8 * c, s ? s->columns[c].Count() : 0);
        StatBlockPutWord(out, k_s1ColumnsOffset + 8 * c + 4, 0);
    }
    chunk.owned = Copy(out, k_stat1VarChunkSize);
    chunk.length = k_stat1VarChunkSize;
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

// Chunk 0 arrived as the instance's data block: widened to the full block, its runtime
// fields cleared, and a fresh state bound to it.
bool TakeBlock(TAppInstance* app, std::uint32_t count) {
    if (!app->m_data || count < k_stat1VarChunkSize) return false;
    THalBytes full(new std::uint8_t[k_stat1VarDataSize]);
    std::memset(full.get(), 0, k_stat1VarDataSize);
    std::memcpy(full.get(), app->m_data.get(), std::min(count, k_stat1VarChunkSize));
    app->m_data = std::move(full);
    app->m_dataSize = k_stat1VarDataSize;
    std::uint8_t* b = app->m_data.get();
    StatBlockPutWord(b, k_s1ReservedOffset, 0);
    std::memset(b + k_s1SlotsOffset, 0, 16 * k_stat1VarAnalyses);
    for (int n = 0; n < k_stat1VarAnalyses; ++n) {
        const std::uint32_t at = k_s1AnalysesOffset + 16 * n;
        std::uint16_t type = std::uint16_t(StatBlockHalf(b, at) & 0xF0);
        std::memset(b + at, 0, 16);
        StatBlockPutHalf(b, at, type);
    }
    for (int c = 0; c < k_statColumnCount; ++c) {
        s_pendingCounts[c] = std::min(StatBlockWord(b, k_s1ColumnsOffset + 8 * c), k_statMaxValues);
        StatBlockPutWord(b, k_s1ColumnsOffset + 8 * c + 4, 0);
    }
    // Results are recomputed from the data read.
    StatBlockPutWord(b, k_s1OptionOffset, StatBlockWord(b, k_s1OptionOffset) & ~k_statResultsValid);
    return Stat1VarFreshState(app) != nullptr;
}

}  // namespace

const std::uint8_t* Stat1VarDefaults() {
    static const std::uint8_t* image = [] {
        static std::uint8_t b[k_stat1VarDataSize] = {};
        TGraphAppHead head = GraphDefaultHead(true);
        head.option = 0x14D;
        head.checkedMask = 1;
        GraphEncodeHead(head, b);
        TDecimal one, zero, top;
        one = head.cells[k_cellXtick];
        DecSetZero(zero, 0);
        top = head.cells[k_cellXmax];
        StatBlockPutCell(b, k_s1HwidthOffset, one);
        StatBlockPutCell(b, k_s1HminOffset, zero);
        StatBlockPutCell(b, k_s1HmaxOffset, top);
        return b;
    }();
    return image;
}

bool Stat1VarLoadChunk(int index, THalBytes& bytes, std::uint32_t count, TAppInstance* app) {
    if (!app) return false;
    if (index == 0) return TakeBlock(app, count);
    TStat1VarState* s = Stat1VarState(app);
    if (!s) return false;
    if (index <= k_textChunks) {
        std::u16string text;
        for (std::uint32_t i = 0; i + 1 < count && bytes; i += 2) {
            char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
            if (!unit) break;
            text.push_back(unit);
        }
        const int n = (index - 1) / 2, part = (index - 1) % 2;
        StatSlotSetRawText(s->slots[n][part], text.c_str());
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

int Stat1VarSaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index == 0) return BlockChunk(app, chunk);
    TStat1VarState* s = Stat1VarState(app);
    if (index <= k_textChunks)
        return TextChunk(s ? &s->slots[(index - 1) / 2][(index - 1) % 2] : nullptr, chunk);
    const int c = index - k_firstColumnChunk;
    if (c < k_statColumnCount) return ColumnChunk(s ? &s->columns[c] : nullptr, chunk);
    return k_chunkEnd;
}

void Stat1VarRelease(TAppInstance* app) { Stat1VarDropState(app); }
