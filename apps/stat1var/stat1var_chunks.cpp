// Writing and reading the Statistics 1Var app file through an explicit serializer of the
// block layout: runtime pointers never reach the file, their slots are written as zeros.
#include "apps/stat1var/stat1var_chunks.h"

#include <cstring>

#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_state.h"
#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_file.h"
#include "graphing/graph_app_data.h"
#include "system/sys_apps.h"

namespace {

// The analyses' images: the plot type kept with the prepared flags and count (none without a
// state), the rest zero.
void AnalysesOut(std::uint8_t* b, const TStat1VarState* s) {
    for (int n = 0; n < k_stat1VarAnalyses; ++n) {
        const std::uint32_t at = k_s1AnalysesOffset + 16 * n;
        const TStatAnalysisData* a = s ? &s->analyses[n] : nullptr;
        std::uint16_t word = std::uint16_t(StatBlockHalf(b, at) & 0xF0);
        if (a) word = std::uint16_t(word | (a->flags & 0xF));
        StatPutRecordImage(b, at, word, 0, a ? a->count : 0);
    }
}

const TStatFile<TStat1VarState> k_file{
    {k_stat1VarChunkSize, k_stat1VarDataSize, k_s1ReservedOffset, k_s1SlotsOffset,
     16 * k_stat1VarAnalyses, k_s1ColumnsOffset, k_s1OptionOffset, k_statResultsValid},
    Stat1VarState,
    Stat1VarFreshState,
    Stat1VarBlock,
    Stat1VarDefaults,
    AnalysesOut};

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
    return StatLoadChunk(k_file, index, bytes, count, app);
}

int Stat1VarSaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    return StatSaveChunk(k_file, index, app, chunk);
}

void Stat1VarRelease(TAppInstance* app) { Stat1VarDropState(app); }
