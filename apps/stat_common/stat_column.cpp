// The column operations: the array is held in whole blocks of 16 values, grown to about
// twice its room when it must move, and dropped once the column is empty.
#include "apps/stat_common/stat_column.h"

#include <algorithm>
#include <cstring>

#include "decimal/dec_core.h"

TDecimal TStatColumn::At(std::uint32_t i) const {
    TDecimal d{};
    if (i < m_count && m_values) {
        DecUnpack(m_values[i], d);
    } else {
        DecSetZero(d, 1);
    }
    return d;
}

void TStatColumn::Reserve(std::uint32_t n) {
    std::uint32_t blocks = (n + k_statColumnBlock - 1) / k_statColumnBlock;
    std::uint32_t capacity = blocks * k_statColumnBlock;
    if (capacity == m_capacity) return;
    if (capacity == 0) {
        m_values.reset();
        m_capacity = 0;
        return;
    }
    std::unique_ptr<TPackedDecimal[]> fresh(new TPackedDecimal[capacity]{});
    if (m_values) std::copy_n(m_values.get(), std::min(m_count, capacity), fresh.get());
    m_values = std::move(fresh);
    m_capacity = capacity;
}

// Room for n values: when the array must move, it takes about twice the room it had (whole
// blocks, at most the 999-value limit), so that appending value after value moves it a
// logarithmic number of times rather than once every block.
void TStatColumn::Grow(std::uint32_t n) {
    if (n <= m_capacity) return;
    std::uint32_t doubled = std::min(2 * m_capacity, k_statMaxValues);
    Reserve(std::max(n, doubled));
}

bool TStatColumn::Append(const TDecimal& value) {
    if (Full()) return false;
    Grow(m_count + 1);
    m_values[m_count++] = DecPack(value);
    return true;
}

bool TStatColumn::Replace(std::uint32_t i, const TDecimal& value) {
    if (i >= m_count) return false;
    m_values[i] = DecPack(value);
    return true;
}

bool TStatColumn::InsertZero(std::uint32_t i) {
    if (Full() || i > m_count) return false;
    Grow(m_count + 1);
    for (std::uint32_t k = m_count; k > i; --k) m_values[k] = m_values[k - 1];
    m_values[i] = DecPackedZero;
    ++m_count;
    return true;
}

bool TStatColumn::Remove(std::uint32_t i) {
    if (i >= m_count) return false;
    for (std::uint32_t k = i; k + 1 < m_count; ++k) m_values[k] = m_values[k + 1];
    --m_count;
    Reserve(m_count);
    return true;
}

void TStatColumn::Clear() {
    m_count = 0;
    Reserve(0);
}

bool TStatColumn::Assign(const TPackedDecimal* values, std::uint32_t n) {
    if (n > k_statMaxValues) return false;
    m_count = 0;
    Reserve(0);
    Reserve(n);
    if (n) std::copy_n(values, n, m_values.get());
    m_count = n;
    return true;
}

void TStatColumn::Swap(std::uint32_t i, std::uint32_t j) {
    if (i < m_count && j < m_count) std::swap(m_values[i], m_values[j]);
}

int StatColumnFromName(const char16_t* text, char16_t letter) {
    if (!text || text[0] != letter || text[1] < u'0' || text[1] > u'9' || text[2] != 0) return -1;
    return text[1] == u'0' ? 9 : text[1] - u'1';
}

void StatColumnName(int c, char16_t letter, char16_t out[3]) {
    out[0] = letter;
    out[1] = char16_t(u'0' + (c + 1) % 10);
    out[2] = 0;
}
