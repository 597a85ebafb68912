// Writing and reading the Statistics 2Var app file through an explicit serializer of the
// block layout: runtime pointers never reach the file, their slots are written as zeros.
#include "apps/stat2var/stat2var_chunks.h"

#include <cstring>

#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_state.h"
#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_file.h"
#include "graphing/graph_app_data.h"
#include "system/sys_apps.h"

namespace {

// The fits' images: the model word kept with the prepared flags and count (none without a
// state), the rest zero.
void FitsOut(std::uint8_t* b, const TStat2VarState* s) {
    for (int n = 0; n < k_stat2VarFits; ++n) {
        const std::uint32_t at = k_s2FitsOffset + 16 * n;
        const TStatFitData* f = s ? &s->fits[n] : nullptr;
        StatPutRecordImage(b, at, StatBlockHalf(b, at), f ? f->flags : 0, f ? f->count : 0);
    }
}

const TStatFile<TStat2VarState> k_file{
    {k_stat2VarChunkSize, k_stat2VarDataSize, k_s2ReservedOffset, k_s2SlotsOffset,
     24 * k_stat2VarFits, k_s2ColumnsOffset, k_s2OptionOffset, k_stat2ResultsValid},
    Stat2VarState,
    Stat2VarFreshState,
    Stat2VarBlock,
    Stat2VarDefaults,
    FitsOut};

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
    return StatLoadChunk(k_file, index, bytes, count, app);
}

int Stat2VarSaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    return StatSaveChunk(k_file, index, app, chunk);
}

void Stat2VarRelease(TAppInstance* app) { Stat2VarDropState(app); }
