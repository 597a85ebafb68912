// Internals of the matrix numerics: scalar helpers over real and complex cells (so one
// template serves both), unpacked working copies whose stores round exactly as packing the
// cell would, and the preparation of result places.
#pragma once

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"

namespace nummat {

// ---- Scalars (raw arithmetic; statuses as the decimal layer gives them) --------------------

inline TDecimal Zero() {
    TDecimal z{};
    DecSetZero(z, k_decFlagNormalized);
    return z;
}
inline TDecComplex ZeroC() { return {Zero(), Zero()}; }
inline TDecimal One() {
    TDecimal v = DecConstTable[k_decConstOne];
    v.m_flags = k_decFlagNormalized;
    return v;
}
// The zero and the one of a cell type.
template <typename S>
S ZeroOf() {
    if constexpr (std::is_same_v<S, TDecimal>) return Zero(); else return ZeroC();
}
template <typename S>
S OneOf() {
    if constexpr (std::is_same_v<S, TDecimal>) return One(); else return TDecComplex{One(), Zero()};
}

inline bool IsZero(const TDecimal& v) { return DecIsZero(v); }
inline bool IsZero(const TDecComplex& v) { return DecIsZero(v.m_re) && DecIsZero(v.m_im); }

inline TDecStatus Add(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return DecAddSubRaw(a, b, out, false);
}
inline TDecStatus Sub(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return DecAddSubRaw(a, b, out, true);
}
inline TDecStatus Mul(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return DecMulRaw(a, b, out);
}
inline TDecStatus Div(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    return DecDivRaw(a, b, out);
}
inline TDecimal Neg(const TDecimal& a) {
    TDecimal r{};
    DecNegate(a, r);
    return r;
}

inline TDecStatus Add(const TDecComplex& a, const TDecComplex& b, TDecComplex& out) {
    Add(a.m_re, b.m_re, out.m_re);
    return Add(a.m_im, b.m_im, out.m_im);
}
inline TDecStatus Sub(const TDecComplex& a, const TDecComplex& b, TDecComplex& out) {
    Sub(a.m_re, b.m_re, out.m_re);
    return Sub(a.m_im, b.m_im, out.m_im);
}
inline TDecStatus Mul(const TDecComplex& a, const TDecComplex& b, TDecComplex& out) {
    TDecimal ac{}, bd{}, ad{}, bc{};
    Mul(a.m_re, b.m_re, ac);
    Mul(a.m_im, b.m_im, bd);
    Mul(a.m_re, b.m_im, ad);
    Mul(a.m_im, b.m_re, bc);
    Sub(ac, bd, out.m_re);
    return Add(ad, bc, out.m_im);
}
// re^2 + im^2, unrounded.
inline TDecimal SquaredModulus(const TDecComplex& a) {
    TDecimal r2{}, i2{}, s{};
    Mul(a.m_re, a.m_re, r2);
    Mul(a.m_im, a.m_im, i2);
    Add(r2, i2, s);
    return s;
}
inline TDecStatus Div(const TDecComplex& a, const TDecComplex& b, TDecComplex& out) {
    if (IsZero(b)) {
        TDecimal q{};
        const TDecStatus st = DecDivRaw(IsZero(a) ? Zero() : One(), Zero(), q);
        out = {q, Zero()};
        return st;
    }
    const TDecimal m = SquaredModulus(b);
    const TDecComplex conj = {b.m_re, Neg(b.m_im)};
    TDecComplex p{};
    Mul(a, conj, p);
    Div(p.m_re, m, out.m_re);
    return Div(p.m_im, m, out.m_im);
}
inline TDecComplex Neg(const TDecComplex& a) { return {Neg(a.m_re), Neg(a.m_im)}; }

// Rounds in place (both parts of a complex value) with an incoming status.
inline void Round(TDecimal& v, TDecStatus status) { DecNormalize(status, v); }
inline void Round(TDecComplex& v, TDecStatus status) {
    DecNormalize(status, v.m_re);
    DecNormalize(status, v.m_im);
}

// Magnitude order of pivots: |a| <= |b| (squared moduli for complex values).
inline bool MagnitudeLessEq(const TDecimal& a, const TDecimal& b) {
    return DecMagnitudeLessEq(a, b);
}
inline bool MagnitudeLessEq(const TDecComplex& a, const TDecComplex& b) {
    return DecMagnitudeLessEq(SquaredModulus(a), SquaredModulus(b));
}

// ---- Stores: the value a cell would hold after packing ---------------------------------------

inline void StoreClean(TDecimal& cell, const TDecimal& v, int32_t t) {
    DecUnpack(DecPackClean(v, t), cell);
}
inline void StoreClean(TDecComplex& cell, const TDecComplex& v, int32_t t) {
    TPackedDecimal p[2];
    DecComplexPackClean(v, t, p);
    DecUnpack(p[0], cell.m_re);
    DecUnpack(p[1], cell.m_im);
}
inline void StorePlain(TDecimal& cell, const TDecimal& v) { DecUnpack(DecPack(v), cell); }

// ---- Working copies ------------------------------------------------------------------------

template <typename S>
struct TWork {
    std::unique_ptr<S[]> m_cells;
    int32_t m_rows = 0;
    int32_t m_cols = 0;

    bool Allocate(int32_t rows, int32_t cols) {
        m_rows = rows;
        m_cols = cols;
        m_cells.reset(new (std::nothrow) S[static_cast<size_t>(rows) * static_cast<size_t>(cols)]);
        return m_cells != nullptr;
    }
    S& At(int32_t r, int32_t c) { return m_cells[static_cast<size_t>(r) * m_cols + c]; }
    const S& At(int32_t r, int32_t c) const { return m_cells[static_cast<size_t>(r) * m_cols + c]; }
    void SetIdentity() {
        for (int32_t i = 0; i < m_rows; ++i) {
            for (int32_t j = 0; j < m_cols; ++j) At(i, j) = i == j ? OneOf<S>() : ZeroOf<S>();
        }
    }
    void SwapRows(int32_t a, int32_t b) {
        if (a == b) return;
        for (int32_t c = 0; c < m_cols; ++c) std::swap(At(a, c), At(b, c));
    }
};

inline void ReadCell(const TQVObj* m, int32_t r, int32_t c, TDecimal& out) {
    m->GetMatrixCell(r, c, out);
}
inline void ReadCell(const TQVObj* m, int32_t r, int32_t c, TDecComplex& out) {
    out = m->GetCellComplex(r, c);
}
inline void WriteCell(TQVObj* m, int32_t r, int32_t c, const TDecimal& v) {
    m->SetMatrixCell(r, c, v);
}
inline void WriteCell(TQVObj* m, int32_t r, int32_t c, const TDecComplex& v) {
    m->SetCellComplex(r, c, v);
}

// Unpacks a matrix object into a working copy (38 when it cannot be allocated).
template <typename S>
TDecStatus Load(const TQVObj* m, TWork<S>& w) {
    if (!w.Allocate(m->Rows(), m->Columns())) return k_decStatusInsufficientMemory;
    for (int32_t r = 0; r < w.m_rows; ++r) {
        for (int32_t c = 0; c < w.m_cols; ++c) ReadCell(m, r, c, w.At(r, c));
    }
    return 0;
}
// Packs a working copy into a matrix object of its shape.
template <typename S>
void Save(const TWork<S>& w, TQVObj* m) {
    for (int32_t r = 0; r < w.m_rows; ++r) {
        for (int32_t c = 0; c < w.m_cols; ++c) WriteCell(m, r, c, w.At(r, c));
    }
}

// The noise threshold of a working copy whose cells are pack-exact.
int32_t Threshold(const TWork<TDecimal>& w, bool clean);
int32_t Threshold(const TWork<TDecComplex>& w, bool clean);
// The largest exponent of the non-zero cells (both parts), or k_numNoThreshold for zeros only.
int32_t LargestExponent(const TWork<TDecimal>& w);
int32_t LargestExponent(const TWork<TDecComplex>& w);

// The threshold of a product from its operands' thresholds: the smaller of the two, lowered to
// the scale of the products themselves when both operands are below 1 (their largest
// exponents add), so that a product of small matrices keeps its cells. None when either is.
inline int32_t ProductThreshold(int32_t ta, int32_t tb) {
    if (ta == k_numNoThreshold || tb == k_numNoThreshold) return k_numNoThreshold;
    const int64_t scale = int64_t{ta} + tb + 11;  // (largest A + largest B) - 11
    return static_cast<int32_t>(std::min<int64_t>({ta, tb, scale}));
}

// Cleans every cell of a result by its own scale: the largest exponent of its cells less 11,
// when the operation cleans at all (`operandThreshold` not none). The cells of an inverse
// scale as 1/A, so the operand's own threshold would square off (or zero) the wrong digits.
template <typename S>
void CleanByOwnScale(TWork<S>& w, int32_t operandThreshold) {
    if (operandThreshold == k_numNoThreshold) return;
    const int32_t largest = LargestExponent(w);
    if (largest == k_numNoThreshold) return;
    const int32_t t = largest - 11;
    for (int32_t i = 0; i < w.m_rows * w.m_cols; ++i) StoreClean(w.m_cells[i], w.m_cells[i], t);
}

// ---- Interruption ------------------------------------------------------------------------------

// The stop test of the long matrix loops: the caller's, or else the break key (ON). Asked
// once per pivot step or result row, so that a large matrix answers the key within one row
// of work; true ends the computation with k_decStatusUserAbort.
struct TStopCheck {
    TNumStop m_stop = nullptr;
    void* m_user = nullptr;
    bool Requested() const;
};

// The determinant of a real square matrix whose cells are all integers, exactly (then
// rounded once to 12 digits): `exact` false when a cell is not an integer below 1E18 or an
// intermediate minor leaves 128 bits, and the caller eliminates in decimals instead.
TDecStatus ExactIntegerDet(const TQVObj* a, const TStopCheck& stop, TDecimal& out, bool& exact);

// ---- Result places -----------------------------------------------------------------------------

// A result place being filled: created here or the caller's.
struct TResult {
    TQVObj** m_place;
    bool m_created = false;

    // Creates the result or checks the caller's (38, 57).
    TDecStatus Prepare(int32_t kind, int32_t rows, int32_t cols, bool complex);
    // On failure: releases a result created here. Returns status.
    TDecStatus Fail(TDecStatus status);
    TQVObj* Get() const { return *m_place; }
};

}  // namespace nummat
