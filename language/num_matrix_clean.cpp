// The matrix noise clean-up, the noise threshold, the pivot choice and the result places.
#include <algorithm>

#include <cstring>

#include "language/eval_host.h"
#include "language/num_matrix_work.h"

namespace {

// The low word of the mantissa (digits 8-12 and the guard digits) squared off: 8th-10th
// digits 999 with more following carry upward when rounded, 000 drop what follows.
uint64_t CleanMantissa(uint64_t mant) {
    const uint32_t low = static_cast<uint32_t>(mant);
    uint64_t high = mant & 0xFFFFFFFF00000000ULL;
    // A low word of 0x99912345 becomes 0x99999999, which the later rounding carries into the high
    // word. Exactly 0x99900000 has nothing after its nines and is left alone.
    if (low >= 0x99900001u) return high | 0x99999999u;
    // A low word of 0x00054321 starts with three zero digits and is dropped whole; 0x00100000 is
    // the first one kept.
    if (low < 0x00100000u) return high;
    return mant;
}

bool Finite(const TDecimal& v) {
    return v.m_kind == k_decKindPositive || v.m_kind == k_decKindNegative ||
           v.m_kind == k_decKindPositiveAlt;
}

// Exponent range of the non-zero packed values (largest, smallest).
struct TExpRange {
    // The range starts inverted, so a maximum still below the minimum means that no non-zero value
    // was noted.
    int32_t m_max = -500;
    int32_t m_min = 500;
    void Note(const TPackedDecimal& p) {
        // Zeros are skipped because their exponent says nothing about the scale of the data.
        if (p.m_low == 0 && p.m_high == 0) return;
        const int32_t e = DecPackedExponent(p.m_low);
        m_max = std::max(m_max, e);
        m_min = std::min(m_min, e);
    }
    // Packing first means working cells are measured by the same packed exponent as stored ones.
    void Note(const TDecimal& v) { Note(DecPack(v)); }
    int32_t Threshold() const {
        // Cleaning applies only when the values lie close in size. Exponents 3 and -1 span 4 and
        // give the threshold 3 - 11 = -8; exponents 3 and -3 span 6 and give none.
        if (m_max < m_min || m_max - m_min > 5) return k_numNoThreshold;
        return m_max - 11;
    }
};

}  // namespace

TPackedDecimal DecPackClean(const TDecimal& v, int32_t threshold) {
    if (threshold == k_numNoThreshold || !Finite(v)) return DecPack(v);
    // The comparison is strict: with a threshold of -8, a value of exponent -9 becomes zero and
    // one of exponent -8 stays.
    if (v.m_exp < threshold) return DecPackedZero;
    TDecimal copy = v;
    copy.m_mant = CleanMantissa(copy.m_mant);
    return DecPack(copy);
}

void DecComplexPackClean(const TDecComplex& v, int32_t threshold, TPackedDecimal out[2]) {
    TDecimal re = v.m_re;
    TDecimal im = v.m_im;
    // DecPackClean reads the exponent and mantissa digits as they stand, so both parts are
    // normalised first. Each is then judged alone, and a tiny imaginary part can vanish beside a
    // large real one.
    DecNormalize(0, re);
    DecNormalize(0, im);
    out[0] = DecPackClean(re, threshold);
    out[1] = DecPackClean(im, threshold);
}

void DecCleanInPlace(TDecimal& v, int32_t threshold) {
    if (threshold != k_numNoThreshold && Finite(v)) {
        if (v.m_exp < threshold) {
            DecSetZero(v);
            return;
        }
        // The squared-off digits take effect in the DecNormalize below, which rounds the value.
        v.m_mant = CleanMantissa(v.m_mant);
    }
    DecNormalize(0, v);
}

int32_t NumMatrixNoiseThreshold(const TQVObj* a, bool clean) {
    if (!clean) return k_numNoThreshold;
    TExpRange range;
    // The count is formed in 64 bits. A complex cell counts as two values, so real and imaginary
    // parts share one range.
    const int64_t values = int64_t{a->Rows()} * a->Columns() * (a->IsComplexMatrix() ? 2 : 1);
    const uint8_t* cells = a->Bytes() + objlayout::k_matrixCellsOffset;
    for (int64_t i = 0; i < values; ++i) {
        TPackedDecimal p;
        std::memcpy(&p, cells + 8 * i, sizeof p);
        range.Note(p);
    }
    return range.Threshold();
}

int32_t nummat::Threshold(const TWork<TDecimal>& w, bool clean) {
    if (!clean) return k_numNoThreshold;
    TExpRange range;
    for (int32_t i = 0; i < w.m_rows * w.m_cols; ++i) range.Note(w.m_cells[i]);
    return range.Threshold();
}

int32_t nummat::Threshold(const TWork<TDecComplex>& w, bool clean) {
    if (!clean) return k_numNoThreshold;
    TExpRange range;
    for (int32_t i = 0; i < w.m_rows * w.m_cols; ++i) {
        range.Note(w.m_cells[i].m_re);
        range.Note(w.m_cells[i].m_im);
    }
    return range.Threshold();
}

int32_t nummat::LargestExponent(const TWork<TDecimal>& w) {
    TExpRange range;
    for (int32_t i = 0; i < w.m_rows * w.m_cols; ++i) range.Note(w.m_cells[i]);
    // With nothing but zeros there is no largest exponent, and the no-threshold marker is returned
    // in its place.
    return range.m_max < range.m_min ? k_numNoThreshold : range.m_max;
}

int32_t nummat::LargestExponent(const TWork<TDecComplex>& w) {
    TExpRange range;
    for (int32_t i = 0; i < w.m_rows * w.m_cols; ++i) {
        range.Note(w.m_cells[i].m_re);
        range.Note(w.m_cells[i].m_im);
    }
    return range.m_max < range.m_min ? k_numNoThreshold : range.m_max;
}

bool nummat::TStopCheck::Requested() const {
    return m_stop != nullptr ? m_stop(m_user) : EvalHost().m_breakKeyDown();
}

int32_t NumMatrixPivotRow(const TQVObj* a, int32_t k, TDecimal& pivot) {
    int32_t best = k;
    a->GetMatrixCell(k, k, pivot);
    for (int32_t r = k + 1; r < a->Rows(); ++r) {
        TDecimal v{};
        a->GetMatrixCell(r, k, v);
        // Less-or-equal lets the lower row win a tie: 2, -5, 5 from row k down returns k + 2 with
        // pivot 5. A column of zeros yields a zero pivot, which the caller has to test for.
        if (DecMagnitudeLessEq(pivot, v)) {
            best = r;
            pivot = v;
        }
    }
    return best;
}

int32_t NumMatrixPivotRowComplex(const TQVObj* a, TDecComplex& pivot, int32_t k) {
    int32_t best = k;
    pivot = a->GetCellComplex(k, k);
    for (int32_t r = k + 1; r < a->Rows(); ++r) {
        const TDecComplex v = a->GetCellComplex(r, k);
        if (nummat::MagnitudeLessEq(pivot, v)) {
            best = r;
            pivot = v;
        }
    }
    return best;
}

TDecStatus nummat::TResult::Prepare(int32_t kind, int32_t rows, int32_t cols, bool complex) {
    if (kind == k_matVector) rows = 1;
    TQVObj* given = *m_place;
    if (given == nullptr) {
        TQVObj* made = NumNewMatrix(kind, rows, cols, k_matFillZero, complex);
        // NumNewMatrix also returns null for a refused size, so that case is reported as lack of
        // memory too.
        if (made == nullptr) return k_decStatusInsufficientMemory;
        *m_place = made;
        m_created = true;
        return 0;
    }
    // A result supplied by the caller is reused only on an exact match, cell type included. Its
    // old cells are not cleared, so the routine must write each one.
    if (!ObjIsMatrix(given) || given->DimensionKind() != kind || given->Rows() != rows ||
        given->Columns() != cols || given->IsComplexMatrix() != complex) {
        return k_decStatusInvalidDimension;
    }
    return 0;
}

TDecStatus nummat::TResult::Fail(TDecStatus status) {
    // Only an object made by Prepare is released. One supplied by the caller stays in place, with
    // whatever cells were already written.
    if (m_created) {
        ObjFreeIfUnused(*m_place);
        *m_place = nullptr;
        m_created = false;
    }
    return status;
}
