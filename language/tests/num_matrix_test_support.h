// Matrix objects from text ("1,2;3,4", cells "re:im" for complex ones) for the matrix
// numerics tests, owned by a guard that releases them.
#pragma once

#include <string>
#include <vector>

#include "decimal/tests/num_test_support.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"

namespace numtest {

// Releases the matrices it holds.
struct TMatrices {
    std::vector<TQVObj*> m_held;
    ~TMatrices() {
        for (TQVObj* m : m_held) ObjFreeIfUnused(m);
    }
    TQVObj* Keep(TQVObj* m) {
        if (m != nullptr) m_held.push_back(m);
        return m;
    }
    // Rows separated by ';', cells by ','; a cell "a:b" makes the matrix complex.
    TQVObj* Make(const std::string& text, int32_t kind = k_matMatrix) {
        const auto rows = Split(text, ';');
        const auto first = Split(rows[0], ',');
        const bool complex = text.find(':') != std::string::npos;
        TQVObj* m = NumNewMatrix(kind, static_cast<int32_t>(rows.size()),
                                 static_cast<int32_t>(first.size()), k_matFillZero, complex);
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto cells = Split(rows[r], ',');
            for (size_t c = 0; c < cells.size(); ++c) {
                const size_t colon = cells[c].find(':');
                if (complex) {
                    const TDecimal re = Dec(cells[c].substr(0, colon));
                    const TDecimal im = colon == std::string::npos ? Dec("0") : Dec(cells[c].substr(colon + 1));
                    m->SetCellComplex(static_cast<int32_t>(r), static_cast<int32_t>(c), {re, im});
                } else {
                    m->SetMatrixCell(static_cast<int32_t>(r), static_cast<int32_t>(c), Dec(cells[c]));
                }
            }
        }
        return Keep(m);
    }
};

// The cells row by row as fixture texts ("re" or "re:im").
inline std::vector<std::string> Cells(const TQVObj* m) {
    std::vector<std::string> out;
    for (int32_t r = 0; r < m->Rows(); ++r) {
        for (int32_t c = 0; c < m->Columns(); ++c) {
            if (m->IsComplexMatrix()) {
                const TDecComplex v = m->GetCellComplex(r, c);
                out.push_back(Text(v.m_re) + ":" + Text(v.m_im));
            } else {
                TDecimal v{};
                m->GetMatrixCell(r, c, v);
                out.push_back(Text(v));
            }
        }
    }
    return out;
}

inline std::vector<std::string> Texts(const std::string& list) {
    std::vector<std::string> out;
    for (const auto& v : Split(list, ',')) out.push_back(Text(Dec(v)));
    return out;
}

}  // namespace numtest
