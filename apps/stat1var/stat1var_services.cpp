// The column services Statistics 1Var offers the Inference app.
#include "apps/stat1var/stat1var_data.h"
#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_column_stats.h"

// Reads a column of the app's instance, found by app index and not through the current app, and
// answers 0 for a missing state or an index out of range.
std::uint32_t Stat1VarColumnCount(int c) {
    TStatColumn* columns = Stat1VarColumns(StatInstanceOf(k_stat1VarAppIndex));
    return columns && c >= 0 && c < k_statColumnCount ? columns[c].Count() : 0;
}

TDecStatus Stat1VarColumnStats(int c, TDecimal& mean, TDecimal& sampleDev, TDecimal& count) {
    TStatColumn* columns = Stat1VarColumns(StatInstanceOf(k_stat1VarAppIndex));
    // Status 32 leaves the three output values unwritten.
    if (!columns || c < 0 || c >= k_statColumnCount) return 32;
    return StatColumnStats(columns[c], mean, sampleDev, count);
}
