// The side state registry and the block accessors of Statistics 2Var.
#include "apps/stat2var/stat2var_state.h"

#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_plot_hooks.h"
#include "apps/stat_common/stat_results.h"
#include "apps/stat_common/stat_state_registry.h"
#include "decimal/dec_core.h"
#include "system/sys_apps.h"

namespace {

// Gives the app's other code access to one instance's statistics, split between a flat data block
// (words, cells, packed results) and a side state of columns, expression slots and prepared fits.
// Block readers ask for the block without write access and fall back to 0 or false when there is
// none, while the setters then do nothing. A lookup of the side state hands the registry the
// current block together with SeedDefaults. After data, an expression or a model changes,
// Stat2VarDataChanged must run: it drops the prepared fits and clears the flag that marks the kept
// results valid.
TStatStateRegistry<TStat2VarState>& States() {
    static TStatStateRegistry<TStat2VarState> states;
    return states;
}

// S1 on C1 and C2, as the default image has it checked.
void SeedDefaults(TStat2VarState& s) {
    StatSlotSetRawText(s.slots[0][k_fitIndependent], u"C1");
    StatSlotSetRawText(s.slots[0][k_fitDependent], u"C2");
}

constexpr TPackedDecimal k_noValue = {0, 0x40000000};

}  // namespace

std::uint8_t* Stat2VarBlock(TAppInstance* app, bool write) {
    return StatAppBlock(app, write, k_stat2VarChunkSize);
}

TStat2VarState* Stat2VarState(TAppInstance* app) {
    return States().Current(app, Stat2VarBlock(app, false), SeedDefaults);
}

TStat2VarState* Stat2VarFreshState(TAppInstance* app) { return States().Fresh(app); }

void Stat2VarDropState(TAppInstance* app) { States().Drop(app); }

void TStatFitData::Point(std::uint32_t i, TDecimal& xOut, TDecimal& yOut) const {
    // A side marked single holds one value that serves every point, so index 0 is read whatever i
    // is. With k_fitSingleY set, points 0, 1 and 2 are (x[0], y[0]), (x[1], y[0]) and (x[2],
    // y[0]). The caller keeps i below count.
    DecUnpack(x[(flags & k_fitSingleX) ? 0 : i], xOut);
    DecUnpack(y[(flags & k_fitSingleY) ? 0 : i], yOut);
}

void TStatFitData::Release() {
    flags = 0;
    count = 0;
    // x and y may point into ownX and ownY or into a column's array, so they are reset along with
    // the vectors and cannot be left dangling.
    x = nullptr;
    y = nullptr;
    ownX.clear();
    ownY.clear();
}

bool Stat2VarIsNoValue(const TDecimal& d) {
    TPackedDecimal p = DecPack(d);
    // The marker is recognised by its exact packed bits, not by a numeric comparison, so both
    // words must match.
    return p.m_low == k_noValue.m_low && p.m_high == k_noValue.m_high;
}

TDecimal Stat2VarNoValue() {
    TDecimal d;
    DecUnpack(k_noValue, d);
    return d;
}

TStatColumn* Stat2VarColumns(TAppInstance* app) {
    TStat2VarState* s = Stat2VarState(app);
    return s ? s->columns : nullptr;
}

TEquationSlot* Stat2VarSlot(TAppInstance* app, int n, int part) {
    TStat2VarState* s = Stat2VarState(app);
    if (!s || n < 0 || n >= k_stat2VarFits || part < 0 || part > 2) return nullptr;
    return &s->slots[n][part];
}

const TStatFitData* Stat2VarFit(TAppInstance* app, int n) {
    TStat2VarState* s = Stat2VarState(app);
    if (!s || n < 0 || n >= k_stat2VarFits) return nullptr;
    return &s->fits[n];
}

std::uint32_t Stat2VarOption(TAppInstance* app) {
    const std::uint8_t* b = Stat2VarBlock(app, false);
    return b ? StatBlockWord(b, k_s2OptionOffset) : 0;
}

void Stat2VarSetOption(TAppInstance* app, std::uint32_t option) {
    if (std::uint8_t* b = Stat2VarBlock(app, true)) StatBlockPutWord(b, k_s2OptionOffset, option);
}

std::uint32_t Stat2VarCheckedMask(TAppInstance* app) {
    const std::uint8_t* b = Stat2VarBlock(app, false);
    // One bit per fit, bit 0 for S1 up to bit 4 for S5; the higher bits of the stored word are
    // masked off here and written as zero by the setter.
    return b ? StatBlockWord(b, k_s2MaskOffset) & 0x1F : 0;
}

void Stat2VarSetCheckedMask(TAppInstance* app, std::uint32_t mask) {
    if (std::uint8_t* b = Stat2VarBlock(app, true))
        StatBlockPutWord(b, k_s2MaskOffset, mask & 0x1F);
}

std::uint16_t Stat2VarModelWord(TAppInstance* app, int n) {
    const std::uint8_t* b = Stat2VarBlock(app, false);
    if (!b || n < 0 || n >= k_stat2VarFits) return 0;
    // Fit records are 16 bytes apart and begin with the model word, so S3 (n = 2) is read 32 bytes
    // past k_s2FitsOffset.
    return StatBlockHalf(b, k_s2FitsOffset + 16 * n);
}

void Stat2VarSetModelWord(TAppInstance* app, int n, std::uint16_t word) {
    std::uint8_t* b = Stat2VarBlock(app, true);
    if (!b || n < 0 || n >= k_stat2VarFits) return;
    StatBlockPutHalf(b, k_s2FitsOffset + 16 * n, word);
    // This announces the change but leaves the prepared fits and the valid flag alone. A caller
    // whose new word makes the old results stale must also call Stat2VarDataChanged.
    StatNotifyDataChanged(k_stat2VarAppIndex);
}

int Stat2VarModelType(TAppInstance* app, int n) {
    std::uint16_t w = Stat2VarModelWord(app, n);
    // The user-defined flag wins over the type bits, which may still hold the model chosen before.
    // Type bits at or above k_modelCount read as linear.
    if (w & k_fitUserDefined) return k_modelUser;
    int type = (w >> k_fitTypeShift) & 0xF;
    return type < k_modelCount ? type : k_modelLinear;
}

int Stat2VarMark(TAppInstance* app, int n) {
    return (Stat2VarModelWord(app, n) >> k_fitMarkShift) & 0xF;
}

bool Stat2VarCell(TAppInstance* app, std::uint32_t offset, TDecimal& out) {
    const std::uint8_t* b = Stat2VarBlock(app, false);
    // A cell takes 16 bytes, so the last offset accepted is the chunk size less 16.
    if (!b || offset + 16 > k_stat2VarChunkSize) return false;
    out = StatBlockCell(b, offset);
    return true;
}

void Stat2VarSetCell(TAppInstance* app, std::uint32_t offset, const TDecimal& value) {
    std::uint8_t* b = Stat2VarBlock(app, true);
    if (b && offset + 16 <= k_stat2VarChunkSize) StatBlockPutCell(b, offset, value);
}

int Stat2VarResultsOwner(TAppInstance* app) {
    const std::uint8_t* b = Stat2VarBlock(app, false);
    return b ? int(StatBlockWord(b, k_s2ResultsOffset)) : 0;
}

bool Stat2VarResult(TAppInstance* app, int k, TDecimal& out) {
    const std::uint8_t* b = Stat2VarBlock(app, false);
    if (!b || k < 0 || k >= k_r2Count) return false;
    // The results area starts with a 4-byte owner word followed by 8-byte packed values: result 3
    // lies at 4 + 8 * 3 = 28 bytes into it.
    out = StatBlockPacked(b, k_s2ResultsOffset + 4 + 8 * k);
    return true;
}

void Stat2VarKeepResults(TAppInstance* app, int n, const TDecimal* results) {
    if (std::uint8_t* b = Stat2VarBlock(app, true))
        StatPutResults(b, k_s2ResultsOffset, n, results, k_r2Count);
}

void Stat2VarDataChanged(TAppInstance* app) {
    TStat2VarState* s = Stat2VarState(app);
    if (!s) return;
    for (TStatFitData& f : s->fits) f.Release();
    // Just the valid bit is cleared, so other options such as FIT survive.
    Stat2VarSetOption(app, Stat2VarOption(app) & ~k_stat2ResultsValid);
    StatNotifyDataChanged(k_stat2VarAppIndex);
}
