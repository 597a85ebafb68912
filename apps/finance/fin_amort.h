// The amortization table's rows: row x covers payments 1 to x x group size, and its three
// columns (principal, interest, balance) come from one amortization of that range.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

struct TFinAmortRow {
    TDecimal principal, interest, balance;
};

// Row `x` (a whole number from 1) of the data block's schedule with the payments rounded to
// `places` decimals; the status of the amortization (0 or 1: success).
TDecStatus FinAmortRow(const std::uint8_t* block, const TDecimal& x, int places, TFinAmortRow& row);
// The table's last row: the ceiling of N / group size.
TDecimal FinAmortLastRow(const std::uint8_t* block);

// The three columns of the rows already computed, so that a repaint, a copy or a scroll
// never mixes the columns of two rows: a cell asks its whole row.
class CFinAmortRows {
public:
    // The row's cell in column c (0 principal, 1 interest, 2 balance); NaN when the row
    // fails. The last row computed is also written into the block's last-row cells.
    TDecimal Cell(std::uint8_t* block, const TDecimal& x, int column, int places);
    void Clear() { m_count = m_next = 0; }

private:
    struct TEntry {
        TDecimal x;
        int places;
        TDecStatus status;
        TFinAmortRow row;
    };
    static constexpr int k_capacity = 16;
    TEntry m_entries[k_capacity] = {};
    int m_count = 0, m_next = 0;
};
