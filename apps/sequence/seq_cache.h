// SequenceValueCache: the terms of all sequences in one fixed pool of 200 packed cells. Each
// sequence that has stored a term owns a block of 200 / (blocks in use) cells holding a
// window of consecutive terms U(start) .. U(start + size - 1); a new sequence shrinks every
// block instead of allocating, and a term outside a window slides that window to it.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

inline constexpr int k_seqCount = 10;
inline constexpr int k_seqCacheCells = 200;
// Terms are kept for every index a read accepts, so that a recursion always finds the term
// before the one it computes.
inline constexpr int k_seqMaxIndex = 65535;

class SequenceValueCache {
public:
    SequenceValueCache() { Reset(); }

    // No blocks; every cell empty.
    void Reset();
    // The cached U_seq(n), when the sequence's window holds it.
    bool Lookup(int seq, int n, TDecimal& out) const;
    // The highest index whose cell is filled in the sequence's window; 0 when none.
    int LastCached(int seq) const;
    // Keeps U_seq(n) (n in 1..k_seqMaxIndex, else nothing happens), giving the sequence a
    // block first and sliding its window so that n fits.
    void Store(int seq, int n, const TDecimal& value);

    int BlockCount() const { return m_blocks; }
    int BlockSize() const { return m_size; }
    // The first index of the sequence's window; 0 without a block.
    int Start(int seq) const { return m_block[seq] < 0 ? 0 : m_start[seq]; }
    // How many cells of the sequence's window are filled.
    int FilledCount(int seq) const;

private:
    TPackedDecimal& Cell(int seq, int j) { return m_cells[m_block[seq] * m_size + j]; }
    const TPackedDecimal& Cell(int seq, int j) const { return m_cells[m_block[seq] * m_size + j]; }
    void AddBlock(int seq);
    void SlideTo(int seq, int n);

    std::uint16_t m_start[k_seqCount];
    std::int8_t m_block[k_seqCount];
    std::int8_t m_blocks = 0;
    std::uint16_t m_size = 0;
    TPackedDecimal m_cells[k_seqCacheCells];
};
