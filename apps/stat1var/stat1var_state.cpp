// The side state registry and the block accessors of Statistics 1Var.
#include "apps/stat1var/stat1var_state.h"

#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_plot_hooks.h"
#include "apps/stat_common/stat_state_registry.h"
#include "decimal/dec_core.h"
#include "system/sys_apps.h"

namespace {

// Keeps the C++ objects of an app instance (columns, expression slots, prepared analyses) in one
// registry and its plain numbers in the data block, and gives both out through accessors. Access
// to the side state goes through Stat1VarState, which ties it to the present block. Option bits,
// check mask, plot types, cells and results are read from and written to the block at fixed
// offsets. Stat1VarDataChanged links the two halves: it releases the prepared analyses and marks
// the stored results as out of date.
TStatStateRegistry<TStat1VarState>& States() {
    static TStatStateRegistry<TStat1VarState> states;
    return states;
}

// The expressions a new state starts with: H1 on D1, as the default image has it checked.
void SeedDefaults(TStat1VarState& s) { StatSlotSetRawText(s.slots[0][0], u"D1"); }

}  // namespace

std::uint8_t* Stat1VarBlock(TAppInstance* app, bool write) {
    return StatAppBlock(app, write, k_stat1VarChunkSize);
}

TStat1VarState* Stat1VarState(TAppInstance* app) {
    return States().Current(app, Stat1VarBlock(app, false), SeedDefaults);
}

// No seed is passed, unlike in Stat1VarState, so H1 does not start on D1 here and loading can fill
// the slots itself.
TStat1VarState* Stat1VarFreshState(TAppInstance* app) { return States().Fresh(app); }

void Stat1VarDropState(TAppInstance* app) { States().Drop(app); }

// ---- Records ----

void TStatAnalysisData::Point(std::uint32_t i, TDecimal& value, TDecimal& frequency) const {
    // A record with a single value stores it once and repeats it: with k_anSingleData set, i = 3
    // still reads data[0]. The index is not checked, so the caller must keep it within the arrays.
    DecUnpack(data[(flags & k_anSingleData) ? 0 : i], value);
    if (freq) {
        DecUnpack(freq[(flags & k_anSingleFreq) ? 0 : i], frequency);
    } else {
        DecUnpack(DecPackedOne, frequency);
    }
}

// The pointers may lead into a column's array or into the record's own vectors, so they are nulled
// together with the vectors being emptied.
void TStatAnalysisData::Release() {
    flags = 0;
    count = 0;
    data = nullptr;
    freq = nullptr;
    hasFrequencyExpr = false;
    ownData.clear();
    ownFreq.clear();
}

// ---- Accessors ----

TStatColumn* Stat1VarColumns(TAppInstance* app) {
    TStat1VarState* s = Stat1VarState(app);
    return s ? s->columns : nullptr;
}

// Part 0 is the data expression and part 1 the frequency. A negative n gives null, which lets
// SetSide pass a failed name lookup straight in.
TEquationSlot* Stat1VarSlot(TAppInstance* app, int n, int part) {
    TStat1VarState* s = Stat1VarState(app);
    if (!s || n < 0 || n >= k_stat1VarAnalyses || part < 0 || part > 1) return nullptr;
    return &s->slots[n][part];
}

const TStatAnalysisData* Stat1VarAnalysis(TAppInstance* app, int n) {
    TStat1VarState* s = Stat1VarState(app);
    if (!s || n < 0 || n >= k_stat1VarAnalyses) return nullptr;
    return &s->analyses[n];
}

std::uint32_t Stat1VarOption(TAppInstance* app) {
    const std::uint8_t* b = Stat1VarBlock(app, false);
    return b ? StatBlockWord(b, k_s1OptionOffset) : 0;
}

void Stat1VarSetOption(TAppInstance* app, std::uint32_t option) {
    if (std::uint8_t* b = Stat1VarBlock(app, true)) StatBlockPutWord(b, k_s1OptionOffset, option);
}

std::uint32_t Stat1VarCheckedMask(TAppInstance* app) {
    const std::uint8_t* b = Stat1VarBlock(app, false);
    // Bit n stands for analysis n, so 0x3 means H1 and H2; bits above the fifth are masked off on
    // reading and on writing.
    return b ? StatBlockWord(b, k_s1MaskOffset) & 0x1F : 0;
}

void Stat1VarSetCheckedMask(TAppInstance* app, std::uint32_t mask) {
    if (std::uint8_t* b = Stat1VarBlock(app, true))
        StatBlockPutWord(b, k_s1MaskOffset, mask & 0x1F);
}

int Stat1VarPlotType(TAppInstance* app, int n) {
    const std::uint8_t* b = Stat1VarBlock(app, false);
    if (!b || n < 0 || n >= k_stat1VarAnalyses) return k_plotHistogram;
    // The type sits in bits 4 to 7 of the analysis's 16-byte entry: a half word of 0x0035 gives
    // type 3. A value beyond the known types reads as Histogram.
    int type = (StatBlockHalf(b, k_s1AnalysesOffset + 16 * n) >> 4) & 0xF;
    return type < k_plotTypeCount ? type : k_plotHistogram;
}

void Stat1VarSetPlotType(TAppInstance* app, int n, int type) {
    std::uint8_t* b = Stat1VarBlock(app, true);
    if (!b || n < 0 || n >= k_stat1VarAnalyses || type < 0 || type >= k_plotTypeCount) return;
    std::uint32_t at = k_s1AnalysesOffset + 16 * n;
    // The other bits of the half word are kept: 0x0035 with type 2 becomes 0x0025.
    StatBlockPutHalf(b, at, std::uint16_t((StatBlockHalf(b, at) & ~0xF0) | (type << 4)));
    StatNotifyDataChanged(k_stat1VarAppIndex);
}

bool Stat1VarCell(TAppInstance* app, std::uint32_t offset, TDecimal& out) {
    const std::uint8_t* b = Stat1VarBlock(app, false);
    // A cell takes 16 bytes, so the last offset accepted is the chunk size less 16.
    if (!b || offset + 16 > k_stat1VarChunkSize) return false;
    out = StatBlockCell(b, offset);
    return true;
}

void Stat1VarSetCell(TAppInstance* app, std::uint32_t offset, const TDecimal& value) {
    std::uint8_t* b = Stat1VarBlock(app, true);
    if (b && offset + 16 <= k_stat1VarChunkSize) StatBlockPutCell(b, offset, value);
}

int Stat1VarResultsOwner(TAppInstance* app) {
    const std::uint8_t* b = Stat1VarBlock(app, false);
    return b ? int(StatBlockWord(b, k_s1ResultsOffset)) : 0;
}

bool Stat1VarResult(TAppInstance* app, int k, TDecimal& out) {
    const std::uint8_t* b = Stat1VarBlock(app, false);
    if (!b || k < 0 || k >= k_r1Count) return false;
    // The owner's word comes first and the packed results follow at 8 bytes each, so slot 2 lies
    // 20 bytes into the results area.
    out = StatBlockPacked(b, k_s1ResultsOffset + 4 + 8 * k);
    return true;
}

// Call this before changing a column or a slot, since prepared analyses may point into a column's
// array. The notification goes out last, when the old records are released and the valid bit is
// already cleared.
void Stat1VarDataChanged(TAppInstance* app) {
    TStat1VarState* s = Stat1VarState(app);
    if (!s) return;
    for (TStatAnalysisData& a : s->analyses) a.Release();
    Stat1VarSetOption(app, Stat1VarOption(app) & ~k_statResultsValid);
    StatNotifyDataChanged(k_stat1VarAppIndex);
}
