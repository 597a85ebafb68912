// Gauss-Jordan inverse, determinant by elimination, and the reduction of the linear solver's
// augmented system, all with partial pivoting and answering the break key between pivot
// steps; real and complex cells through one template each.
#include <type_traits>

#include "language/num_matrix_work.h"

namespace {

using namespace nummat;

// The row from k down with the largest magnitude in column c (the last of equals).
template <typename S>
int32_t PivotRow(const TWork<S>& w, int32_t k, int32_t c) {
    int32_t best = k;
    for (int32_t r = k + 1; r < w.m_rows; ++r) {
        if (MagnitudeLessEq(w.At(best, c), w.At(r, c))) best = r;
    }
    return best;
}

// Cells of a result being built: packed as they are (both parts rounded for complex cells);
// the clean-up comes once the result's own scale is known.
inline void StoreRaw(TDecimal& cell, const TDecimal& v) { StorePlain(cell, v); }
inline void StoreRaw(TDecComplex& cell, const TDecComplex& v) {
    StoreClean(cell, v, k_numNoThreshold);
}

// cell + row x factor, unrounded.
template <typename S>
S MulAdd(const S& cell, const S& row, const S& factor) {
    S p{}, s{};
    Mul(row, factor, p);
    Add(cell, p, s);
    return s;
}

// Gauss-Jordan on W with partial pivoting, applied in parallel to R. The eliminated cells
// have the operand's scale and are cleaned by its threshold, so that what is left of a
// singular matrix's pivot after cancellation becomes zero and answers status 4; the cells of
// R scale as the inverse and are cleaned by their own scale at the end.
template <typename S>
TDecStatus Invert(TWork<S>& w, TWork<S>& r, bool clean, const TStopCheck& stop) {
    const int32_t n = w.m_rows;
    const int32_t t = Threshold(w, clean);
    for (int32_t g = 0; g < n; ++g) {
        if (stop.Requested()) return k_decStatusUserAbort;
        const int32_t h = PivotRow(w, g, g);
        w.SwapRows(h, g);
        r.SwapRows(h, g);
        if (IsZero(w.At(g, g))) return k_decStatusDivideByZero;
        const S f = Neg(w.At(g, g));
        for (int32_t i = g + 1; i < n; ++i) {
            if (IsZero(w.At(i, g))) continue;
            S e{};
            const TDecStatus st = Div(w.At(i, g), f, e);
            if (!DecStatusOk(st)) return st;
            w.At(i, g) = ZeroOf<S>();
            for (int32_t j = g + 1; j < n; ++j) {
                StoreClean(w.At(i, j), MulAdd(w.At(i, j), w.At(g, j), e), t);
            }
            // A zero cell of the pivot row adds nothing, so those cells keep their value.
            for (int32_t j = 0; j < n; ++j) {
                if (!IsZero(r.At(g, j))) StoreRaw(r.At(i, j), MulAdd(r.At(i, j), r.At(g, j), e));
            }
        }
    }
    for (int32_t i = n - 1; i >= 0; --i) {
        if (stop.Requested()) return k_decStatusUserAbort;
        if (IsZero(w.At(i, i))) return k_decStatusDivideByZero;
        const S diag = w.At(i, i);
        const S e = Neg(diag);
        for (int32_t j = i - 1; j >= 0; --j) {
            if (IsZero(w.At(j, i))) continue;
            S f{};
            const TDecStatus st = Div(w.At(j, i), e, f);
            if (!DecStatusOk(st)) return st;
            for (int32_t c = 0; c < n; ++c) {
                if (!IsZero(r.At(i, c))) StoreRaw(r.At(j, c), MulAdd(r.At(j, c), r.At(i, c), f));
            }
        }
        for (int32_t c = 0; c < n; ++c) {
            S q{};
            const TDecStatus st = Div(r.At(i, c), diag, q);
            if (!DecStatusOk(st)) return st;
            StoreRaw(r.At(i, c), q);
        }
    }
    CleanByOwnScale(r, t);
    return 0;
}

template <typename S>
TDecStatus InverseOf(const TQVObj* a, TQVObj** result, bool clean) {
    const int32_t n = a->Rows();
    TResult res{result};
    TDecStatus st = res.Prepare(k_matMatrix, n, n, a->IsComplexMatrix());
    if (st != 0) return st;
    TWork<S> w, r;
    if ((st = Load(a, w)) != 0) return res.Fail(st);
    if (!r.Allocate(n, n)) return res.Fail(k_decStatusInsufficientMemory);
    r.SetIdentity();
    st = Invert(w, r, clean, TStopCheck{});
    if (!DecStatusOk(st)) return res.Fail(st);
    Save(r, res.Get());
    return 0;
}

bool SquareMatrix(const TQVObj* a) {
    return ObjIsMatrix(a) && a->DimensionKind() == k_matMatrix && a->Rows() == a->Columns();
}

template <typename S>
TDecStatus Determinant(const TQVObj* a, S& d, bool clean) {
    const TStopCheck stop{};
    if constexpr (std::is_same_v<S, TDecimal>) {
        bool exact = false;
        const TDecStatus st = ExactIntegerDet(a, stop, d, exact);
        if (st != 0 || exact) return st;
    }
    TWork<S> w;
    TDecStatus st = Load(a, w);
    if (st != 0) return st;
    const int32_t n = w.m_rows;
    const int32_t t = Threshold(w, clean);
    d = OneOf<S>();
    for (int32_t i = 0; i < n; ++i) {
        if (stop.Requested()) return k_decStatusUserAbort;
        const int32_t p = PivotRow(w, i, i);
        const S pivot = w.At(p, i);
        if (IsZero(pivot)) {
            d = ZeroOf<S>();
            return 0;
        }
        S prod{};
        Mul(d, pivot, prod);
        d = prod;
        if constexpr (!std::is_same_v<S, TDecimal>) {
            DecCleanInPlace(d.m_re, t);
            DecCleanInPlace(d.m_im, t);
        }
        if (p != i) {
            d = Neg(d);
            w.SwapRows(p, i);
        }
        const S negPivot = Neg(pivot);
        for (int32_t j = i + 1; j < n; ++j) {
            if (IsZero(w.At(j, i))) continue;
            S x{};
            st = Div(w.At(j, i), negPivot, x);
            if (!DecStatusOk(st)) return st;
            for (int32_t k = i + 1; k < n; ++k) StoreClean(w.At(j, k), MulAdd(w.At(j, k), w.At(i, k), x), t);
            w.At(j, i) = ZeroOf<S>();
        }
    }
    Round(d, 1);
    return 0;
}

// ---- The augmented system ----------------------------------------------------------------

template <typename S>
bool RowZero(const TWork<S>& w, int32_t r, int32_t cols) {
    for (int32_t c = 0; c < cols; ++c) {
        if (!IsZero(w.At(r, c))) return false;
    }
    return true;
}

// Moves the zero rows to the bottom, then the rows of zero coefficients just above them.
template <typename S>
void GatherZeroRows(TWork<S>& w) {
    int32_t bottom = w.m_rows;
    for (int32_t r = w.m_rows - 1; r >= 0; --r) {
        if (RowZero(w, r, w.m_cols)) w.SwapRows(r, --bottom);
    }
    int32_t target = bottom;
    for (int32_t r = bottom - 1; r >= 0; --r) {
        if (RowZero(w, r, w.m_cols - 1)) w.SwapRows(r, --target);
    }
}

// The pivot of each step is the largest magnitude of its column from the current row down
// (partial pivoting): a small first cell taken as it stands would scale the other rows by its
// reciprocal and leave only rounding noise of the system.
template <typename S>
TDecStatus Reduce(TWork<S>& w, bool clean, const TStopCheck& stop) {
    const int32_t n = w.m_rows;
    const int32_t t = Threshold(w, clean);
    for (int32_t k = 0; k < n; ++k) {
        if (stop.Requested()) return k_decStatusUserAbort;
        int32_t c = k;
        int32_t row = -1;
        for (; c < n; ++c) {
            const int32_t p = PivotRow(w, k, c);
            if (!IsZero(w.At(p, c))) {
                row = p;
                break;
            }
        }
        if (row < 0) return k_numStatusManySolutions;
        w.SwapRows(row, k);
        const S negPivot = Neg(w.At(k, c));
        for (int32_t i = k + 1; i < n; ++i) {
            if (IsZero(w.At(i, c))) continue;
            S x{};
            if (!DecStatusOk(Div(w.At(i, c), negPivot, x))) return k_numStatusManySolutions;
            w.At(i, c) = ZeroOf<S>();
            for (int32_t j = c + 1; j <= n; ++j) StoreClean(w.At(i, j), MulAdd(w.At(i, j), w.At(k, j), x), t);
        }
    }
    for (int32_t d = n - 1; d >= 0; --d) {
        if (stop.Requested()) return k_decStatusUserAbort;
        if (IsZero(w.At(d, d))) return k_numStatusManySolutions;
        const S diag = w.At(d, d);
        const S negDiag = Neg(diag);
        for (int32_t j = d - 1; j >= 0; --j) {
            if (IsZero(w.At(j, d))) continue;
            S x{};
            if (!DecStatusOk(Div(w.At(j, d), negDiag, x))) return k_numStatusManySolutions;
            w.At(j, d) = ZeroOf<S>();
            for (int32_t k = d + 1; k <= n; ++k) StoreClean(w.At(j, k), MulAdd(w.At(j, k), w.At(d, k), x), t);
        }
        for (int32_t k = 0; k <= n; ++k) {
            S q{};
            Div(w.At(d, k), diag, q);
            Round(q, 0);
            StoreClean(w.At(d, k), q, t);
        }
    }
    return 0;
}

template <typename S>
TDecStatus RrefOf(const TQVObj* system, TQVObj** result, bool clean) {
    TResult res{result};
    TDecStatus st = res.Prepare(k_matMatrix, system->Rows(), system->Columns(),
                                system->IsComplexMatrix());
    if (st != 0) return st;
    TWork<S> w;
    if ((st = Load(system, w)) != 0) return res.Fail(st);
    st = Reduce(w, clean, TStopCheck{});
    if (st == k_decStatusUserAbort) return res.Fail(st);
    if (st == k_numStatusManySolutions) GatherZeroRows(w);
    Save(w, res.Get());
    return st;
}

}  // namespace

TDecStatus NumMatrixInverse(const TQVObj* a, TQVObj** result, bool clean) {
    if (!SquareMatrix(a)) return k_decStatusInvalidDimension;
    return a->IsComplexMatrix() ? InverseOf<TDecComplex>(a, result, clean)
                                : InverseOf<TDecimal>(a, result, clean);
}

TDecStatus NumMatrixDet(const TQVObj* a, TDecimal& out, bool clean) {
    if (!SquareMatrix(a) || a->IsComplexMatrix()) return k_decStatusInvalidDimension;
    TDecimal d{};
    const TDecStatus st = Determinant(a, d, clean);
    if (st == 0) out = d;
    return st;
}

TDecStatus NumMatrixDetComplex(const TQVObj* a, TDecComplex& out, bool clean) {
    if (!SquareMatrix(a)) return k_decStatusInvalidDimension;
    TDecComplex d{};
    const TDecStatus st = Determinant(a, d, clean);
    if (st == 0) out = d;
    return st;
}

TDecStatus NumMatrixRref(const TQVObj* system, TQVObj** result, bool clean) {
    if (!ObjIsMatrix(system) || system->DimensionKind() != k_matMatrix ||
        system->Columns() != system->Rows() + 1) {
        return k_decStatusInvalidDimension;
    }
    return system->IsComplexMatrix() ? RrefOf<TDecComplex>(system, result, clean)
                                     : RrefOf<TDecimal>(system, result, clean);
}
