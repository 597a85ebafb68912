// The determinant of a matrix of integers, exactly: fraction-free elimination (each step's
// division is exact) in 128-bit integers, used whenever every cell is an integer and no
// intermediate minor overflows, so that an integer matrix has an integer determinant.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/num_matrix_work.h"

namespace {

using TWide = __int128;

// Cells up to this exponent convert to 64-bit integers exactly (below 1E18).
constexpr int32_t k_largestIntegerExponent = 17;

bool ToWide(const TQVObj* a, TWide* cells) {
    const int32_t n = a->Rows();
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < n; ++c) {
            TDecimal v{};
            a->GetMatrixCell(r, c, v);
            if (DecIsZero(v)) {
                cells[r * n + c] = 0;
                continue;
            }
            if (!DecIsFinite(v) || !DecIsInteger(v) || v.m_exp > k_largestIntegerExponent)
                return false;
            cells[r * n + c] = DecToInt64(v);
        }
    }
    return true;
}

// x = (x * pivot - left * top) / previous, exactly; false on overflow.
bool BareissStep(TWide& x, TWide pivot, TWide left, TWide top, TWide previous) {
    TWide p = 0, q = 0, d = 0;
    if (__builtin_mul_overflow(x, pivot, &p) || __builtin_mul_overflow(left, top, &q) ||
        __builtin_sub_overflow(p, q, &d)) {
        return false;
    }
    x = d / previous;
    return true;
}

// A 128-bit integer as a decimal rounded to 12 digits. Digits beyond 64 bits are folded into
// the lowest kept digit (made odd when any of them is not zero), so that the one rounding to
// 12 digits sees a value above or below a tie exactly as the full value is.
TDecimal FromWide(TWide v) {
    const bool negative = v < 0;
    unsigned __int128 mag =
        negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    int32_t shift = 0;
    bool sticky = false;
    while (mag > UINT64_MAX) {
        sticky = sticky || mag % 10 != 0;
        mag /= 10;
        ++shift;
    }
    uint64_t low = static_cast<uint64_t>(mag);
    if (sticky && low % 2 == 0) low += 1;
    TDecimal out{};
    DecFromUInt64(low, out);
    if (!DecIsZero(out)) out.m_exp += shift;
    if (negative) DecNegateInPlace(out);
    return out;
}

}  // namespace

TDecStatus nummat::ExactIntegerDet(const TQVObj* a, const TStopCheck& stop, TDecimal& out,
                                   bool& exact) {
    exact = false;
    const int32_t n = a->Rows();
    std::unique_ptr<TWide[]> m(new (std::nothrow) TWide[static_cast<size_t>(n) * n]);
    if (m == nullptr || !ToWide(a, m.get())) return 0;
    auto at = [&](int32_t r, int32_t c) -> TWide& { return m[static_cast<size_t>(r) * n + c]; };
    TWide previous = 1;
    bool negate = false;
    for (int32_t k = 0; k + 1 < n; ++k) {
        if (stop.Requested()) return k_decStatusUserAbort;
        if (at(k, k) == 0) {
            int32_t r = k + 1;
            while (r < n && at(r, k) == 0) ++r;
            if (r == n) {
                out = Zero();
                exact = true;
                return 0;
            }
            for (int32_t c = k; c < n; ++c) std::swap(at(k, c), at(r, c));
            negate = !negate;
        }
        for (int32_t i = k + 1; i < n; ++i) {
            for (int32_t j = k + 1; j < n; ++j) {
                if (!BareissStep(at(i, j), at(k, k), at(i, k), at(k, j), previous)) return 0;
            }
        }
        previous = at(k, k);
    }
    TWide d = at(n - 1, n - 1);
    if (negate) d = -d;
    out = FromWide(d);
    exact = true;
    return 0;
}
