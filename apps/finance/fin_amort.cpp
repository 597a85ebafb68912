// The amortization table's rows.
#include "apps/finance/fin_amort.h"

#include "apps/finance/fin_data.h"
#include "decimal/num_tvm.h"
#include "decimal/num_value.h"

// Turns a row number of the amortization table into its principal, interest and balance, and keeps
// recent rows in a small ring. A row is cumulative from payment 1: with a group size of 12, row 3
// amortizes payments 1 to 36. Cell searches the ring first and amortizes on a miss, so the columns
// of a row share one computation.
TDecStatus FinAmortRow(const std::uint8_t* block, const TDecimal& x, int places,
                       TFinAmortRow& row) {
    const TDecimal group = FinGet(block, k_finGroup);
    TDecimal last = num::Mul(group, x);
    DecNormalize(0, last);
    TDecimal first = num::k_one, pv = FinGet(block, k_finPV);
    const TDecimal startPv = pv;
    TDecStatus st =
        NumTvmAmortize(first, last, FinGet(block, k_finN), FinGet(block, k_finIYR), pv,
                       FinGet(block, k_finPMT), FinGet(block, k_finPYR), FinGet(block, k_finCYR),
                       FinTiming(block), row.principal, row.interest, places);
    if (!DecStatusOk(st)) {
        row = TFinAmortRow{num::k_nan, num::k_nan, num::k_nan};
        return st;
    }
    row.balance = num::Add(startPv, row.principal);
    DecNormalize(0, row.balance);
    return st;
}

TDecimal FinAmortLastRow(const std::uint8_t* block) {
    TDecimal rows;
    // With N 30 and a group size of 12 the quotient 2.5 gives 3 rows.
    DecCeiling(num::Div(FinGet(block, k_finN), FinGet(block, k_finGroup)), rows);
    return rows;
}

TDecimal CFinAmortRows::Cell(std::uint8_t* block, const TDecimal& x, int column, int places) {
    const TEntry* found = nullptr;
    // The match is on row number and rounding, not on the block's values, so Clear has to run when
    // the group size changes.
    for (int k = 0; k < m_count && !found; ++k)
        if (m_entries[k].places == places && num::Eq(m_entries[k].x, x)) found = &m_entries[k];
    if (!found) {
        TEntry& e = m_entries[m_next];
        e.x = x;
        e.places = places;
        e.status = FinAmortRow(block, x, places, e.row);
        if (e.status == 0 || e.status == 1) {
            FinSet(block, k_finLastPrincipal, e.row.principal);
            FinSet(block, k_finLastInterest, e.row.interest);
        }
        found = &e;
        // The seventeenth row overwrites the first. Failed rows are kept too and answer NaN
        // without another run.
        m_next = (m_next + 1) % k_capacity;
        if (m_count < k_capacity) ++m_count;
    }
    if (!DecStatusOk(found->status)) return num::k_nan;
    switch (column) {
        case 0:
            return found->row.principal;
        case 1:
            return found->row.interest;
        default:
            return found->row.balance;
    }
}
