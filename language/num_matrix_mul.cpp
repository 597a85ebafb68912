// Matrix products, the division B^-1 x A and integer powers by squaring; the products answer
// the break key (or the caller's stop test) before each row of their result.
#include <algorithm>
#include <type_traits>

#include "language/num_matrix_work.h"

namespace {

using namespace nummat;

// The shape of a product, or false when the operands do not fit (vector x vector included).
struct TProductShape {
    int32_t m_kind, m_rows, m_cols, m_inner;
    bool m_vectorLeft;  // vector x matrix: element c = sum B[i][c] x a[i]
};

bool ProductShape(const TQVObj* a, const TQVObj* b, TProductShape& s) {
    const int32_t ka = a->DimensionKind();
    const int32_t kb = b->DimensionKind();
    if (ka == k_matMatrix && kb == k_matMatrix) {
        if (a->Columns() != b->Rows()) return false;
        s = {k_matMatrix, a->Rows(), b->Columns(), a->Columns(), false};
        return true;
    }
    if (ka == k_matMatrix && kb == k_matVector) {
        if (b->Columns() != a->Columns()) return false;
        s = {k_matVector, 1, a->Rows(), a->Columns(), false};
        return true;
    }
    if (ka == k_matVector && kb == k_matMatrix) {
        if (a->Columns() != b->Rows()) return false;
        s = {k_matVector, 1, b->Columns(), b->Rows(), true};
        return true;
    }
    return false;
}

// Element (r, c) of the product's factors as working cells: a matrix x vector reads the
// vector as a column, a vector x matrix multiplies B's column by the vector's elements.
// False when the stop test asked to end (checked before each row of the result).
template <typename S>
bool Product(const TWork<S>& a, const TWork<S>& b, const TProductShape& s, int32_t t,
             TWork<S>& out, const TStopCheck& stop) {
    for (int32_t r = 0; r < (s.m_kind == k_matVector ? 1 : s.m_rows); ++r) {
        if (stop.Requested()) return false;
        for (int32_t c = 0; c < s.m_cols; ++c) {
            S sum{};
            sum = ZeroOf<S>();
            for (int32_t i = 0; i < s.m_inner; ++i) {
                const S* x;
                const S* y;
                if (s.m_kind == k_matMatrix) {
                    x = &a.At(r, i);
                    y = &b.At(i, c);
                } else if (s.m_vectorLeft) {
                    x = &b.At(i, c);
                    y = &a.At(0, i);
                } else {
                    x = &a.At(c, i);
                    y = &b.At(0, i);
                }
                if (IsZero(*x) || IsZero(*y)) continue;  // adds an exact zero
                S p{}, q{};
                Mul(*x, *y, p);
                Add(sum, p, q);
                sum = q;
            }
            Round(sum, 0);
            StoreClean(out.At(r, c), sum, t);
        }
    }
    return true;
}

template <typename S>
TDecStatus MulOf(const TQVObj* a, const TQVObj* b, const TProductShape& shape, TQVObj** result,
                 bool clean) {
    TResult res{result};
    const bool complex = a->IsComplexMatrix() || b->IsComplexMatrix();
    TDecStatus st = res.Prepare(shape.m_kind, shape.m_rows, shape.m_cols, complex);
    if (st != 0) return st;
    TWork<S> wa, wb, out;
    if ((st = Load(a, wa)) != 0 || (st = Load(b, wb)) != 0) return res.Fail(st);
    if (!out.Allocate(shape.m_kind == k_matVector ? 1 : shape.m_rows, shape.m_cols)) {
        return res.Fail(k_decStatusInsufficientMemory);
    }
    const int32_t t = ProductThreshold(Threshold(wa, clean), Threshold(wb, clean));
    if (!Product(wa, wb, shape, t, out, TStopCheck{})) return res.Fail(k_decStatusUserAbort);
    Save(out, res.Get());
    return 0;
}

// x <- x / 2 for an even integer x, and its parity: exact for every integer size.
bool HalveInteger(TDecimal& x) {
    const bool odd = DecIntParitySign(x) < 0;
    TDecimal h{};
    DecHalveRaw(x, h);
    DecIntPart(h, x);
    return odd;
}

template <typename S>
TDecStatus PowerOf(const TQVObj* a, const TDecimal& n, TQVObj** result, bool clean,
                   TNumStop stop, void* stopUser) {
    const int32_t size = a->Rows();
    TResult res{result};
    TDecStatus st = res.Prepare(k_matMatrix, size, size, a->IsComplexMatrix());
    if (st != 0) return st;
    TWork<S> acc;
    if (!acc.Allocate(size, size)) return res.Fail(k_decStatusInsufficientMemory);
    acc.SetIdentity();
    TDecimal k = n;
    DecAbsInPlace(k);
    if (!DecIsZero(k)) {
        // The base: A, or the inverse of A for a negative exponent.
        TQVObj* base = nullptr;
        if (n.m_kind < 0) {
            st = NumMatrixInverse(a, &base, clean);
            if (!DecStatusOk(st)) return res.Fail(st);
        }
        TWork<S> p, q;
        st = Load(base != nullptr ? base : a, p);
        if (base != nullptr) ObjFreeIfUnused(base);
        if (st != 0 || !q.Allocate(size, size)) return res.Fail(k_decStatusInsufficientMemory);
        const TProductShape square{k_matMatrix, size, size, size, false};
        // Exponentiation by squaring on the decimal exponent itself, so that an exponent of
        // any size keeps its parity (no saturation to 32 bits).
        const TStopCheck check{stop, stopUser};
        while (!DecIsZero(k)) {
            if (HalveInteger(k)) {
                const int32_t t = ProductThreshold(Threshold(p, clean), Threshold(acc, clean));
                if (!Product(p, acc, square, t, q, check)) return res.Fail(k_decStatusUserAbort);
                std::swap(acc, q);
            }
            if (!DecIsZero(k)) {
                const int32_t t = ProductThreshold(Threshold(p, clean), Threshold(p, clean));
                if (!Product(p, p, square, t, q, check)) return res.Fail(k_decStatusUserAbort);
                std::swap(p, q);
            }
        }
    }
    Save(acc, res.Get());
    return 0;
}

}  // namespace

TDecStatus NumMatrixMul(const TQVObj* a, const TQVObj* b, TQVObj** result, bool clean) {
    TProductShape shape;
    if (!ObjIsMatrix(a) || !ObjIsMatrix(b) || !ProductShape(a, b, shape)) {
        return k_decStatusInvalidDimension;
    }
    return a->IsComplexMatrix() || b->IsComplexMatrix()
               ? MulOf<TDecComplex>(a, b, shape, result, clean)
               : MulOf<TDecimal>(a, b, shape, result, clean);
}

TDecStatus NumMatrixDivide(const TQVObj* a, const TQVObj* b, TQVObj** result, bool clean) {
    TQVObj* inverse = nullptr;
    TDecStatus st = NumMatrixInverse(b, &inverse, clean);
    if (!DecStatusOk(st)) return st;
    st = NumMatrixMul(inverse, a, result, clean);
    ObjFreeIfUnused(inverse);
    return st;
}

TDecStatus NumMatrixPower(const TQVObj* a, const TDecimal& n, TQVObj** result, bool clean,
                          TNumStop stop, void* stopUser) {
    if (!DecIsInteger(n) || !DecIsFinite(n) || !ObjIsMatrix(a) ||
        a->DimensionKind() != k_matMatrix || a->Rows() != a->Columns()) {
        return k_decStatusInvalidInput;
    }
    return a->IsComplexMatrix() ? PowerOf<TDecComplex>(a, n, result, clean, stop, stopUser)
                                : PowerOf<TDecimal>(a, n, result, clean, stop, stopUser);
}
