// The sequences' shared term cache: blocks, windows and packed cells.
#include "apps/sequence/seq_cache.h"

#include <algorithm>

#include "decimal/dec_core.h"

namespace {

// Low word 0 and high word 0x40000000 is no packed decimal: the cell holds no term.
constexpr TPackedDecimal k_empty = {0, 0x40000000};

bool IsEmpty(const TPackedDecimal& p) {
    return p.m_low == k_empty.m_low && p.m_high == k_empty.m_high;
}

}  // namespace

void SequenceValueCache::Reset() {
    for (int i = 0; i < k_seqCount; ++i) {
        m_start[i] = 0;
        m_block[i] = -1;
    }
    m_blocks = 0;
    m_size = 0;
    std::fill(std::begin(m_cells), std::end(m_cells), k_empty);
}

bool SequenceValueCache::Lookup(int seq, int n, TDecimal& out) const {
    if (seq < 0 || seq >= k_seqCount || m_block[seq] < 0) return false;
    if (n < m_start[seq] || n >= m_start[seq] + m_size) return false;
    const TPackedDecimal& p = Cell(seq, n - m_start[seq]);
    if (IsEmpty(p)) return false;
    DecUnpack(p, out);
    return true;
}

int SequenceValueCache::LastCached(int seq) const {
    if (seq < 0 || seq >= k_seqCount || m_block[seq] < 0) return 0;
    for (int j = m_size - 1; j >= 0; --j)
        if (!IsEmpty(Cell(seq, j))) return m_start[seq] + j;
    return 0;
}

int SequenceValueCache::FilledCount(int seq) const {
    if (m_block[seq] < 0) return 0;
    int filled = 0;
    for (int j = 0; j < m_size; ++j) filled += IsEmpty(Cell(seq, j)) ? 0 : 1;
    return filled;
}

// Every block shrinks to the new size, keeping its first cells; block 0 stays in place and
// the later ones move down in order, so no block is overwritten before it has moved.
void SequenceValueCache::AddBlock(int seq) {
    const int newSize = k_seqCacheCells / (m_blocks + 1);
    for (int b = 1; b < m_blocks; ++b)
        std::copy_n(m_cells + b * m_size, newSize, m_cells + b * newSize);
    m_size = static_cast<std::uint16_t>(newSize);
    m_block[seq] = m_blocks;
    std::fill_n(m_cells + m_blocks * newSize, newSize, k_empty);
    m_start[seq] = 1;
    ++m_blocks;
}

void SequenceValueCache::SlideTo(int seq, int n) {
    TPackedDecimal* cells = m_cells + m_block[seq] * m_size;
    const int start = m_start[seq];
    if (n < start) {
        const int d = std::min(start - n, int(m_size));
        std::copy_backward(cells, cells + m_size - d, cells + m_size);
        std::fill_n(cells, d, k_empty);
        m_start[seq] = static_cast<std::uint16_t>(n);
    } else if (n >= start + m_size) {
        const int newStart = n - m_size + 1;
        const int d = std::min(newStart - start, int(m_size));
        std::copy(cells + d, cells + m_size, cells);
        std::fill_n(cells + m_size - d, d, k_empty);
        m_start[seq] = static_cast<std::uint16_t>(newStart);
    }
}

void SequenceValueCache::Store(int seq, int n, const TDecimal& value) {
    if (seq < 0 || seq >= k_seqCount || n < 1 || n > k_seqMaxIndex) return;
    if (m_block[seq] < 0) AddBlock(seq);
    SlideTo(seq, n);
    Cell(seq, n - m_start[seq]) = DecPack(value);
}
