// The one page of the Statistics 1Var STATS table.
#include "apps/stat1var/stat1var_table.h"

#include "apps/stat1var/stat1var_data.h"
#include "apps/stat_common/stat_table.h"
#include "system/sys_apps.h"

namespace {

// Computes the checked analyses of the current app and opens the STATS table on the values. The
// three arrays run in parallel, so row i takes its slot, short label and long label from the same
// index, and a new row needs an entry in each.
const int k_slots[12] = {k_r1NbItem, k_r1Min,   k_r1Q1,    k_r1Med, k_r1Q3,     k_r1Max,
                         k_r1SumX,   k_r1SumX2, k_r1MeanX, k_r1SX,  k_r1SigmaX, k_r1SerrX};
const std::uint32_t k_short[12] = {725, 739, 741, 743, 745, 747, 705, 707, 703, 727, 731, 735};
const std::uint32_t k_long[12] = {726, 740, 742, 744, 746, 748, 706, 708, 704, 728, 732, 736};

}  // namespace

void Stat1VarOpenStats() {
    TAppInstance* app = SysCurrentApp();
    int failing = -1;
    std::vector<std::vector<TDecimal>> all;
    // A nonzero status shows the error with the analysis that failed, and no table is opened.
    if (int status = Stat1VarComputeResults(app, &failing, &all)) {
        StatShowComputeError(u'H', failing, status);
        return;
    }
    // The table spec holds only a pointer to the page, so the page is static and outlives this
    // call.
    static const TStatTablePage page = [] {
        TStatTablePage p;
        p.rows = 12;
        p.slots = k_slots;
        p.shortIds = k_short;
        p.longIds = k_long;
        return p;
    }();
    TStatTableSpec spec;
    spec.letter = u'H';
    spec.helpId = 18;
    spec.pages = &page;
    StatOpenTable(spec, std::move(all));
}

void Stat1VarCloseStats() { StatCloseTable(); }
