// A data set of value pairs behind the statistics engine's element and swap callbacks.
#pragma once

#include <utility>
#include <vector>

#include "decimal/num_stat.h"
#include "decimal/tests/num_test_support.h"

namespace numtest {

// Pair i lies in cells 2i and 2i + 1, so pair 3 is cells 6 and 7. PairAt, SecondAt and SwapPairs
// all depend on this layout.
struct TPairs {
    std::vector<TDecimal> m_cells;  // first, second, first, second, ...
    int m_reads = 0;

    static TPairs From(const std::string& firsts, const std::string& seconds = "") {
        TPairs p;
        const auto a = Decs(firsts);
        // Without seconds, each first value is paired with 1.
        const auto b = seconds.empty() ? std::vector<TDecimal>(a.size(), Dec("1")) : Decs(seconds);
        // The firsts set the length: b needs at least as many values, since b[i] is not
        // bounds-checked.
        for (size_t i = 0; i < a.size(); ++i) {
            p.m_cells.push_back(a[i]);
            p.m_cells.push_back(b[i]);
        }
        return p;
    }
    int32_t Count() const { return static_cast<int32_t>(m_cells.size() / 2); }
    const TDecimal& First(int i) const { return m_cells[2 * i]; }
};

// The second value is the cell after the returned one, so one pointer gives access to the whole
// pair.
inline const TDecimal* PairAt(void* data, void*, int32_t, int32_t index) {
    auto* p = static_cast<TPairs*>(data);
    ++p->m_reads;
    return &p->m_cells[2 * static_cast<size_t>(index)];
}

inline const TDecimal* SecondAt(void* data, void*, int32_t, int32_t index) {
    return &static_cast<TPairs*>(data)->m_cells[2 * static_cast<size_t>(index) + 1];
}

// Both cells move, so a second value stays with its first.
inline void SwapPairs(void* data, void*, int32_t i, int32_t j) {
    auto* p = static_cast<TPairs*>(data);
    std::swap(p->m_cells[2 * static_cast<size_t>(i)], p->m_cells[2 * static_cast<size_t>(j)]);
    std::swap(p->m_cells[2 * static_cast<size_t>(i) + 1], p->m_cells[2 * static_cast<size_t>(j) + 1]);
}

}  // namespace numtest
