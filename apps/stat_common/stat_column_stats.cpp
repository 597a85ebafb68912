// One pass of the statistics engine over a column.
#include "apps/stat_common/stat_column_stats.h"

#include "apps/stat_common/stat_column.h"
#include "decimal/dec_core.h"
#include "decimal/num_stat.h"

namespace {

// Feeds a column to the one-variable statistics engine without copying it out: StatColumnStats
// passes the engine a context and a callback, and each callback unpacks one value, with a constant
// one beside it, into the context.
struct Context {
    const TStatColumn* column;
    TDecimal pair[2];
};

const TDecimal* Element(void*, void* context, int32_t, int32_t index) {
    auto* c = static_cast<Context*>(context);
    // The returned pointer leads into the context, so the next call overwrites this pair.
    c->pair[0] = c->column->At(std::uint32_t(index));
    DecUnpack(DecPackedOne, c->pair[1]);
    return c->pair;
}

}  // namespace

TDecStatus StatColumnStats(const TStatColumn& column, TDecimal& mean, TDecimal& sampleDev,
                           TDecimal& count) {
    Context context{&column, {}};
    TNumStatOneVarResults r;
    r.m_mean = &mean;
    r.m_sampleDev = &sampleDev;
    r.m_n = &count;
    TDecStatus status =
        NumStatOneVar(nullptr, &context, std::int32_t(column.Count()), Element, k_numStatFirst, r);
    // With a higher status the three results stay unnormalized.
    if (status <= 1) {
        TDecimal values[3] = {mean, sampleDev, count};
        DecNormalizeArray(status, values, 3);
        mean = values[0];
        sampleDev = values[1];
        count = values[2];
    }
    return status;
}
