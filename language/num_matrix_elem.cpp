// Element-wise matrix operations, norms, cross and dot products, trace, transpose and
// equality.
#include <cstring>

#include "language/num_matrix_work.h"

namespace {

using namespace nummat;

// Sums are gathered unrounded and rounded once here at the end, so rounding errors do not build up
// term by term. The argument is a copy, which leaves the caller's value as it was.
TDecimal Rounded(TDecimal v) {
    DecNormalize(0, v);
    return v;
}

bool SameShape(const TQVObj* a, const TQVObj* b) {
    // The object type is tested before any dimension is read. Cell type is not compared, so real
    // and complex operands can be mixed, but a vector of n items does not match a 1 x n matrix.
    return ObjIsMatrix(a) && ObjIsMatrix(b) && a->DimensionKind() == b->DimensionKind() &&
           a->Rows() == b->Rows() && a->Columns() == b->Columns();
}

// Applies op(cell of a, cell of b or none) -> (status, value) to every cell into a result of
// a's shape; complex when `complex`. A failing status releases a created result.
template <typename Op>
TDecStatus MapCells(const TQVObj* a, const TQVObj* b, bool complex, TQVObj** result, Op op) {
    TResult res{result};
    TDecStatus st = res.Prepare(a->DimensionKind(), a->Rows(), a->Columns(), complex);
    // A failed Prepare has created nothing, so there is nothing for Fail to release.
    if (st != 0) return st;
    TQVObj* out = res.Get();
    for (int32_t r = 0; r < a->Rows(); ++r) {
        for (int32_t c = 0; c < a->Columns(); ++c) {
            // Both operand cells are copied out before the result cell at the same place is
            // written, so the result may be one of the operands. Real cells arrive with a zero
            // imaginary part, which lets one op serve both cell types.
            const TDecComplex x = a->GetCellComplex(r, c);
            const TDecComplex y = b != nullptr ? b->GetCellComplex(r, c) : ZeroC();
            TDecComplex v{};
            st = op(x, y, v);
            if (!DecStatusOk(st)) return res.Fail(st);
            if (complex) {
                out->SetCellComplex(r, c, v);
            } else {
                out->SetMatrixCell(r, c, v.m_re);
            }
        }
    }
    return 0;
}

TDecStatus AddSub(const TQVObj* a, const TQVObj* b, TQVObj** result, bool subtract) {
    if (!SameShape(a, b)) return k_decStatusInvalidDimension;
    // One complex operand makes the result complex, so a result object supplied by the caller must
    // then have complex cells.
    const bool complex = a->IsComplexMatrix() || b->IsComplexMatrix();
    return MapCells(a, b, complex, result,
                    [subtract](const TDecComplex& x, const TDecComplex& y, TDecComplex& v) {
                        subtract ? Sub(x, y, v) : Add(x, y, v);
                        return TDecStatus{0};
                    });
}

// The modulus of a cell, unrounded.
TDecimal CellMagnitude(const TQVObj* a, int32_t r, int32_t c) {
    const TDecComplex v = a->GetCellComplex(r, c);
    // A cell without an imaginary part takes its absolute value directly, avoiding the error of
    // squaring and taking a root. Otherwise 3 + 4i gives the root of 25, which is 5.
    if (DecIsZero(v.m_im)) {
        TDecimal m{};
        DecAbs(v.m_re, m);
        return m;
    }
    TDecimal m{};
    DecSqrtRaw(SquaredModulus(v), m);
    return m;
}

// Largest line sum of magnitudes: over columns (byColumn) or rows.
TDecimal LineNorm(const TQVObj* a, bool byColumn) {
    // Line sums are never negative, so zero is a valid start and remains the answer for an
    // all-zero matrix. For rows (1, -2) and (3, 4) the column sums are 4 and 6, giving 6, and the
    // row sums are 3 and 7, giving 7.
    TDecimal best = Zero();
    const int32_t lines = byColumn ? a->Columns() : a->Rows();
    const int32_t length = byColumn ? a->Rows() : a->Columns();
    for (int32_t l = 0; l < lines; ++l) {
        TDecimal sum = Zero();
        for (int32_t i = 0; i < length; ++i) {
            const TDecimal m = byColumn ? CellMagnitude(a, i, l) : CellMagnitude(a, l, i);
            Add(sum, m, sum);
        }
        if (DecLess(best, sum)) best = sum;
    }
    return Rounded(best);
}

}  // namespace

TDecStatus NumMatrixNegate(const TQVObj* a, TQVObj** result) {
    return MapCells(a, nullptr, a->IsComplexMatrix(), result,
                    [](const TDecComplex& x, const TDecComplex&, TDecComplex& v) {
                        v = Neg(x);
                        return TDecStatus{0};
                    });
}

TDecStatus NumMatrixAdd(const TQVObj* a, const TQVObj* b, TQVObj** result) {
    return AddSub(a, b, result, false);
}

TDecStatus NumMatrixSub(const TQVObj* a, const TQVObj* b, TQVObj** result) {
    return AddSub(a, b, result, true);
}

TDecStatus NumMatrixScale(const TQVObj* a, const TDecimal& s, TQVObj** result) {
    return MapCells(a, nullptr, a->IsComplexMatrix(), result,
                    [&s](const TDecComplex& x, const TDecComplex&, TDecComplex& v) {
                        // The factor is real, so the two parts scale independently and a real
                        // matrix keeps its zero imaginary part.
                        Mul(x.m_re, s, v.m_re);
                        Mul(x.m_im, s, v.m_im);
                        return TDecStatus{0};
                    });
}

TDecStatus NumMatrixScaleComplex(const TQVObj* a, const TDecComplex& s, TQVObj** result) {
    // The result is complex even when the matrix is real or the factor has no imaginary part.
    return MapCells(a, nullptr, true, result,
                    [&s](const TDecComplex& x, const TDecComplex&, TDecComplex& v) {
                        Mul(x, s, v);
                        return TDecStatus{0};
                    });
}

TDecStatus NumMatrixDivScalar(const TQVObj* a, const TDecimal& s, TQVObj** result) {
    const bool complex = a->IsComplexMatrix();
    return MapCells(a, nullptr, complex, result,
                    [&s, complex](const TDecComplex& x, const TDecComplex&, TDecComplex& v) {
                        // A real matrix returns after the first division, so its imaginary part is
                        // set beforehand. A failed real division also ends here, and MapCells then
                        // releases any result it created.
                        v.m_im = Zero();
                        TDecStatus st = Div(x.m_re, s, v.m_re);
                        if (!DecStatusOk(st) || !complex) return st;
                        return Div(x.m_im, s, v.m_im);
                    });
}

TDecStatus NumMatrixDivComplex(const TQVObj* a, const TDecComplex& s, TQVObj** result) {
    return MapCells(a, nullptr, true, result,
                    [&s](const TDecComplex& x, const TDecComplex&, TDecComplex& v) {
                        // The division's status goes straight to MapCells, so one failing cell
                        // ends the whole operation.
                        return Div(x, s, v);
                    });
}

// This is the root of the sum of squared moduli: the cells 1, 2, 2, 4 give 1 + 4 + 4 + 16 = 25 and
// a norm of 5. For a vector it is the length.
TDecimal NumMatrixNorm(const TQVObj* a) {
    TDecimal sum = Zero();
    for (int32_t r = 0; r < a->Rows(); ++r) {
        for (int32_t c = 0; c < a->Columns(); ++c) Add(sum, SquaredModulus(a->GetCellComplex(r, c)), sum);
    }
    TDecimal root{};
    const TDecStatus st = DecSqrtRaw(sum, root);
    // The root's status is handed on to DecNormalize with the value, since the function itself
    // returns no status.
    DecNormalize(st, root);
    return root;
}

TDecimal NumMatrixColNorm(const TQVObj* a) { return LineNorm(a, true); }
TDecimal NumMatrixRowNorm(const TQVObj* a) { return LineNorm(a, false); }

TDecStatus NumVectorCross(const TQVObj* a, const TQVObj* b, TQVObj** result) {
    if (!SameShape(a, b) || a->DimensionKind() != k_matVector ||
        (a->Columns() != 2 && a->Columns() != 3)) {
        return k_decStatusInvalidDimension;
    }
    const bool complex = a->IsComplexMatrix() || b->IsComplexMatrix();
    TResult res{result};
    // The result has three items even for operands of two.
    const TDecStatus st = res.Prepare(k_matVector, 1, 3, complex);
    if (st != 0) return st;
    const int32_t n = a->Columns();
    TDecComplex x[3] = {ZeroC(), ZeroC(), ZeroC()}, y[3] = {ZeroC(), ZeroC(), ZeroC()};
    // All items are copied before the result is touched, so a three-item operand may also be the
    // result. For two-item operands the third entries keep their initial zero.
    for (int32_t i = 0; i < n; ++i) {
        x[i] = a->GetCellComplex(0, i);
        y[i] = b->GetCellComplex(0, i);
    }
    TQVObj* out = res.Get();
    for (int32_t i = 0; i < 3; ++i) {
        TDecComplex v = ZeroC();
        // Two-item operands lie in a plane, so only the last component can differ from zero: (1,
        // 2) x (3, 4) gives (0, 0, 1 * 4 - 2 * 3) = (0, 0, -2).
        if (n == 3 || i == 2) {
            // The indices turn cyclically: component 0 uses items 1 and 2, component 1 uses 2 and
            // 0, component 2 uses 0 and 1.
            const int32_t j = (i + 1) % 3, k = (i + 2) % 3;
            TDecComplex p{}, q{};
            Mul(x[j], y[k], p);
            Mul(x[k], y[j], q);
            Sub(p, q, v);
        }
        if (complex) {
            out->SetCellComplex(0, i, v);
        } else {
            out->SetMatrixCell(0, i, v.m_re);
        }
    }
    return 0;
}

TDecStatus NumVectorDot(const TQVObj* a, const TQVObj* b, TDecimal& out) {
    // Complex operands are refused because the output is a single real number; NumVectorDotComplex
    // takes them. Two matrices of equal shape are accepted and summed over all their cells.
    if (!SameShape(a, b) || a->IsComplexMatrix() || b->IsComplexMatrix()) {
        return k_decStatusInvalidDimension;
    }
    TDecimal sum = Zero();
    // The sum runs from the last cell to the first. Decimal addition of limited precision depends
    // on order, so reversing the loop could change final digits.
    for (int32_t i = a->Rows() * a->Columns() - 1; i >= 0; --i) {
        // The running index is split back into row and column: with 3 columns, i = 5 is cell (1,
        // 2).
        const int32_t r = i / a->Columns(), c = i % a->Columns();
        TDecimal x{}, y{}, p{};
        a->GetMatrixCell(r, c, x);
        b->GetMatrixCell(r, c, y);
        Mul(x, y, p);
        Add(sum, p, sum);
    }
    out = Rounded(sum);
    return 0;
}

TDecStatus NumVectorDotComplex(const TQVObj* a, const TQVObj* b, TDecComplex& out) {
    if (!SameShape(a, b)) return k_decStatusInvalidDimension;
    TDecComplex sum = ZeroC();
    for (int32_t i = a->Rows() * a->Columns() - 1; i >= 0; --i) {
        const int32_t r = i / a->Columns(), c = i % a->Columns();
        TDecComplex p{};
        // Neither factor is conjugated, so the item i multiplied by itself contributes -1. Real
        // operands are accepted and read with zero imaginary parts.
        Mul(a->GetCellComplex(r, c), b->GetCellComplex(r, c), p);
        Add(sum, p, sum);
    }
    out = {Rounded(sum.m_re), Rounded(sum.m_im)};
    return 0;
}

TDecStatus NumMatrixTrace(const TQVObj* a, TDecimal& out) {
    // Only a square real matrix has a trace here; complex cells go through NumMatrixTraceComplex.
    if (!ObjIsMatrix(a) || a->Rows() != a->Columns() || a->IsComplexMatrix()) {
        return k_decStatusInvalidDimension;
    }
    TDecimal sum = Zero();
    for (int32_t i = 0; i < a->Rows(); ++i) {
        TDecimal x{};
        a->GetMatrixCell(i, i, x);
        Add(sum, x, sum);
    }
    out = Rounded(sum);
    return 0;
}

TDecStatus NumMatrixTraceComplex(const TQVObj* a, TDecComplex& out) {
    if (!ObjIsMatrix(a) || a->Rows() != a->Columns()) return k_decStatusInvalidDimension;
    TDecComplex sum = ZeroC();
    for (int32_t i = 0; i < a->Rows(); ++i) Add(sum, a->GetCellComplex(i, i), sum);
    // The parts are rounded separately, and only after the whole diagonal has been added.
    out = {Rounded(sum.m_re), Rounded(sum.m_im)};
    return 0;
}

TDecStatus NumMatrixTranspose(const TQVObj* a, TQVObj** result) {
    TResult res{result};
    // The result is a matrix whatever the operand, so a vector of 3 items becomes a 3 x 1 matrix.
    const TDecStatus st = res.Prepare(k_matMatrix, a->Columns(), a->Rows(), a->IsComplexMatrix());
    if (st != 0) return st;
    TQVObj* out = res.Get();
    for (int32_t r = 0; r < a->Rows(); ++r) {
        // Cells move in packed form, so no digit changes. The result must not be the operand
        // itself: writing (1, 0) from (0, 1) would destroy a cell that is still to be read.
        for (int32_t c = 0; c < a->Columns(); ++c) out->CopyCellFrom(c, r, *a, r, c);
    }
    return 0;
}

bool NumMatrixEqual(const TQVObj* a, const TQVObj* b) {
    if (!SameShape(a, b)) return false;
    const int32_t cells = a->Rows() * a->Columns();
    // With equal cell types the packed bytes are compared in one go, so equality means identical
    // packed words, without any tolerance.
    if (a->IsComplexMatrix() == b->IsComplexMatrix()) {
        const size_t bytes = static_cast<size_t>(cells) * a->CellBytes();
        return std::memcmp(a->Bytes() + objlayout::k_matrixCellsOffset,
                           b->Bytes() + objlayout::k_matrixCellsOffset, bytes) == 0;
    }
    const TQVObj* real = a->IsComplexMatrix() ? b : a;
    const TQVObj* complex = a->IsComplexMatrix() ? a : b;
    for (int32_t r = 0; r < a->Rows(); ++r) {
        for (int32_t c = 0; c < a->Columns(); ++c) {
            TPackedDecimal pair[2];
            complex->GetComplexCellPacked(r, c, pair);
            TPackedDecimal cell;
            std::memcpy(&cell, real->CellPtr(r, c), sizeof cell);
            // In a mixed pair the complex cell must have a zero imaginary part and the same real
            // words: 1 + 0i equals a real 1, while 1 + 2i does not.
            if (pair[1].m_low != 0 || pair[1].m_high != 0) return false;
            if (pair[0].m_low != cell.m_low || pair[0].m_high != cell.m_high) return false;
        }
    }
    return true;
}
