// The three pages of the Statistics 2Var STATS table.
#include "apps/stat2var/stat2var_table.h"

#include "apps/stat2var/stat2var_data.h"
#include "apps/stat_common/stat_table.h"
#include "system/sys_apps.h"

namespace {

// Computes the results of the fits and shows them as a three-page table of six rows each. Each
// page joins three parallel arrays, the result slots and the short and long text ids, so entry i
// in all three must describe the same row. Stat2VarOpenStats computes first and opens the table
// only on success.
const int k_generalSlots[6] = {k_r2NbItem, k_r2Corr,     k_r2CoefDet,
                               k_r2SCov,   k_r2SigmaCov, k_r2SumXY};
const std::uint32_t k_generalShort[6] = {725, 721, 723, 717, 719, 715};
const std::uint32_t k_generalLong[6] = {726, 722, 724, 718, 720, 716};
const int k_xSlots[6] = {k_r2MeanX, k_r2SumX, k_r2SumX2, k_r2SX, k_r2SigmaX, k_r2SerrX};
const std::uint32_t k_xShort[6] = {703, 705, 707, 727, 731, 735};
const std::uint32_t k_xLong[6] = {704, 706, 708, 728, 732, 736};
const int k_ySlots[6] = {k_r2MeanY, k_r2SumY, k_r2SumY2, k_r2SY, k_r2SigmaY, k_r2SerrY};
const std::uint32_t k_yShort[6] = {709, 711, 713, 729, 733, 737};
const std::uint32_t k_yLong[6] = {710, 712, 714, 730, 734, 738};

TStatTablePage Page(const int* slots, const std::uint32_t* shortIds, const std::uint32_t* longIds,
                    std::uint32_t key, std::uint32_t keyOn) {
    TStatTablePage p;
    // The row count is fixed, so every array passed in must hold at least six entries; the page
    // keeps pointers to them, not copies.
    p.rows = 6;
    p.slots = slots;
    p.shortIds = shortIds;
    p.longIds = longIds;
    p.keyId = key;
    p.keyOnId = keyOn;
    return p;
}

}  // namespace

void Stat2VarOpenStats() {
    TAppInstance* app = SysCurrentApp();
    int failing = -1;
    std::vector<std::vector<TDecimal>> all;
    // A nonzero status ends the attempt with a message naming the failing fit, and no table is
    // opened.
    if (int status = Stat2VarComputeResults(app, &failing, &all)) {
        StatShowComputeError(u'S', failing, status);
        return;
    }
    // Static storage keeps the pages alive after this function returns, as the specification
    // carries only a pointer to them.
    static const TStatTablePage pages[3] = {
        Page(k_generalSlots, k_generalShort, k_generalLong, 1246, 1245),
        Page(k_xSlots, k_xShort, k_xLong, 1247, 1248),
        Page(k_ySlots, k_yShort, k_yLong, 1249, 1250)};
    TStatTableSpec spec;
    spec.letter = u'S';
    spec.helpId = 23;
    spec.pageCount = 3;
    spec.pages = pages;
    StatOpenTable(spec, std::move(all));
}

void Stat2VarCloseStats() { StatCloseTable(); }
