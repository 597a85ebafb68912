// The column services Statistics 2Var offers the Inference app.
#include "apps/stat2var/stat2var_data.h"
#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_column_stats.h"

// Looks up the Statistics 2Var instance itself, so callers pass just a column number from zero;
// without columns or with a number out of range, the count is 0 and the statistics return 32.
std::uint32_t Stat2VarColumnCount(int c) {
    TStatColumn* columns = Stat2VarColumns(StatInstanceOf(k_stat2VarAppIndex));
    return columns && c >= 0 && c < k_statColumnCount ? columns[c].Count() : 0;
}

TDecStatus Stat2VarColumnStats(int c, TDecimal& mean, TDecimal& sampleDev, TDecimal& count) {
    TStatColumn* columns = Stat2VarColumns(StatInstanceOf(k_stat2VarAppIndex));
    if (!columns || c < 0 || c >= k_statColumnCount) return 32;
    return StatColumnStats(columns[c], mean, sampleDev, count);
}
