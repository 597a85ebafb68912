// A data column of the statistics apps: up to 999 packed reals held in whole blocks of 16
// values (grown geometrically, shrunk block by block), and the operations the editor, the
// column variables and the file chunks apply.
#pragma once

#include <cstdint>
#include <memory>

#include "decimal/dec_types.h"

inline constexpr std::uint32_t k_statMaxValues = 999;
inline constexpr std::uint32_t k_statColumnBlock = 16;
inline constexpr int k_statColumnCount = 10;

class TStatColumn {
public:
    std::uint32_t Count() const { return m_count; }
    // The values; null when the column holds none. Valid until the next change of the column.
    const TPackedDecimal* Values() const { return m_values.get(); }
    // Value i (0-based); 0 outside the column (a column without values reads as 0).
    TDecimal At(std::uint32_t i) const;
    bool Full() const { return m_count >= k_statMaxValues; }

    // False (nothing changes) when the column is full.
    bool Append(const TDecimal& value);
    // False when i is not below the count.
    bool Replace(std::uint32_t i, const TDecimal& value);
    // A 0 before value i (i <= count); false when full or i is past the end slot.
    bool InsertZero(std::uint32_t i);
    // False when i is not below the count.
    bool Remove(std::uint32_t i);
    void Clear();
    // The column becomes these n values (n <= 999; false otherwise, the column unchanged).
    bool Assign(const TPackedDecimal* values, std::uint32_t n);
    // Exchanges values i and j (both below the count).
    void Swap(std::uint32_t i, std::uint32_t j);

private:
    void Reserve(std::uint32_t n);
    void Grow(std::uint32_t n);

    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
    std::unique_ptr<TPackedDecimal[]> m_values;
};

// The column named by a text of exactly `letter` and one digit: 0..9 for digits 1..9, 0;
// -1 otherwise. Digit 0 names the tenth column.
int StatColumnFromName(const char16_t* text, char16_t letter);
// The name of column c: the letter and (c + 1) mod 10, terminated.
void StatColumnName(int c, char16_t letter, char16_t out[3]);
