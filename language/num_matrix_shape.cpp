// Insertion of zero rows and columns and removal of rows and columns.
#include <algorithm>

#include "language/num_matrix_work.h"

namespace {

using namespace nummat;

// A span [first, end) inserted into a line count; end 0 appends `first` lines.
struct TSpan {
    // m_first counts lines of the source, and a zero m_count makes both source-line mappings the
    // identity.
    int32_t m_first, m_count;
};

// Returns false for a bad range. With end 0, first is a count: 2 appended to 3 lines gives {3, 2},
// and 0, 0 inserts nothing. Otherwise first may equal lines, which inserts after the last one.
bool InsertSpan(int32_t first, int32_t end, int32_t lines, TSpan& span) {
    if (end == 0) {
        if (first < 0) return false;
        span = {lines, first};
        return true;
    }
    if (first < 0 || end < first || first > lines) return false;
    span = {first, end - first};
    return true;
}

// A span removed from a line count: first -1 removes nothing; indices clamped.
TSpan RemoveSpan(int32_t first, int32_t end, int32_t lines) {
    if (first < 0) return {0, 0};
    // first is clamped before end because std::clamp needs its lower bound not to exceed its upper
    // one. An end below first then gives an empty span.
    first = std::min(first, lines);
    end = std::clamp(end, first, lines);
    return {first, end - first};
}

// Line l of the result comes from line l of the source, shifted around the span; -1 for an
// inserted line.
int32_t SourceLineInsert(int32_t l, const TSpan& s) {
    if (l < s.m_first) return l;
    if (l < s.m_first + s.m_count) return -1;
    return l - s.m_count;
}
int32_t SourceLineRemove(int32_t l, const TSpan& s) {
    return l < s.m_first ? l : l + s.m_count;
}

}  // namespace

TDecStatus NumMatrixInsert(const TQVObj* a, int32_t rowFirst, int32_t rowEnd, int32_t colFirst,
                           int32_t colEnd, TQVObj** result) {
    const bool vector = a->DimensionKind() == k_matVector;
    TSpan rows{0, 0}, cols{0, 0};
    if (vector) {
        if (colFirst != 0 || colEnd != 0) return k_decStatusInvalidInput;
        // A vector's elements lie along its columns, so the row arguments build the column span
        // and rows stays empty.
        if (!InsertSpan(rowFirst, rowEnd, a->Columns(), cols)) return k_decStatusInvalidInput;
    } else if (!InsertSpan(rowFirst, rowEnd, a->Rows(), rows) ||
               !InsertSpan(colFirst, colEnd, a->Columns(), cols)) {
        return k_decStatusInvalidInput;
    }
    // Summed in 64 bits, since a large count added to the existing lines could overflow int32_t.
    const int64_t outRows = int64_t{a->Rows()} + rows.m_count;
    const int64_t outCols = int64_t{a->Columns()} + cols.m_count;
    if (outRows * outCols > k_numMatrixMaxCells) return k_decStatusInsufficientMemory;
    TResult res{result};
    const TDecStatus st = res.Prepare(a->DimensionKind(), static_cast<int32_t>(outRows),
                                      static_cast<int32_t>(outCols), a->IsComplexMatrix());
    if (st != 0) return st;
    TQVObj* out = res.Get();
    // The copy loop skips inserted lines, so their zeros come from this clearing.
    out->ClearCells();
    for (int32_t r = 0; r < outRows; ++r) {
        const int32_t sr = SourceLineInsert(r, rows);
        if (sr < 0) continue;
        for (int32_t c = 0; c < outCols; ++c) {
            const int32_t sc = SourceLineInsert(c, cols);
            if (sc >= 0) out->CopyCellFrom(r, c, *a, sr, sc);
        }
    }
    return 0;
}

TDecStatus NumMatrixRemove(const TQVObj* a, int32_t rowFirst, int32_t rowEnd, int32_t colFirst,
                           int32_t colEnd, TQVObj** result) {
    const bool vector = a->DimensionKind() == k_matVector;
    TSpan rows{0, 0}, cols{0, 0};
    if (vector) {
        if (colFirst != 0 || colEnd != 0) return k_decStatusInvalidInput;
        cols = RemoveSpan(rowFirst, rowEnd, a->Columns());
    } else {
        rows = RemoveSpan(rowFirst, rowEnd, a->Rows());
        cols = RemoveSpan(colFirst, colEnd, a->Columns());
    }
    int32_t outRows = a->Rows() - rows.m_count;
    int32_t outCols = a->Columns() - cols.m_count;
    // Removing all lines in one direction leaves no cells, whatever remains in the other.
    const bool empty = outRows == 0 || outCols == 0;
    TResult res{result};
    const TDecStatus st = res.Prepare(a->DimensionKind(), empty ? 1 : outRows, empty ? 1 : outCols,
                                      a->IsComplexMatrix());
    if (st != 0) return st;
    TQVObj* out = res.Get();
    out->ClearCells();
    // The single cell has no source line to copy and stays zero; the dimension kind is still that
    // of a.
    if (empty) return 0;
    for (int32_t r = 0; r < outRows; ++r) {
        for (int32_t c = 0; c < outCols; ++c) {
            out->CopyCellFrom(r, c, *a, SourceLineRemove(r, rows), SourceLineRemove(c, cols));
        }
    }
    return 0;
}
