// Value-style wrappers over the raw decimal layer for the numeric library: exact literals,
// kind tests, and chained raw steps with guard digits, rounded once at the end.
#pragma once

#include <cstdint>
#include <string_view>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_types.h"

namespace num {

// A decimal from text ("-1.25E-3", "NaN", "Inf", "-Inf"), up to 15 significant digits kept
// (the rest truncated), exact: built at compile time for coefficient tables, and used by the
// tests for fixture values. Malformed text gives NaN.
constexpr TDecimal Lit(std::string_view s) {
    TDecimal r{0, 1, 0, k_decKindNaN, 0, 0};
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::string_view rest = s.substr(i);
    if (rest == "Inf") {
        DecSetInf(r, negative);
        return r;
    }
    uint64_t mant = 0;
    int digits = 0;       // significant digits stored
    int intDigits = 0;    // significant digits before the point
    int leadZeros = 0;    // zeros after the point before the first significant digit
    bool point = false, any = false;
    for (; i < s.size() && s[i] != 'E' && s[i] != 'e'; ++i) {
        char c = s[i];
        if (c == '.') {
            if (point) return TDecimal{0, 0, 0, k_decKindNaN, 0, 0};
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return TDecimal{0, 0, 0, k_decKindNaN, 0, 0};
        any = true;
        if (digits == 0 && c == '0') {
            if (point) ++leadZeros;
            continue;
        }
        if (digits < 15) mant |= uint64_t(c - '0') << (4 * (14 - digits));
        ++digits;
        if (!point) ++intDigits;
    }
    if (!any) return TDecimal{0, 0, 0, k_decKindNaN, 0, 0};
    int exp = 0;
    if (i < s.size()) {
        ++i;
        bool eneg = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) eneg = s[i++] == '-';
        if (i >= s.size()) return TDecimal{0, 0, 0, k_decKindNaN, 0, 0};
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return TDecimal{0, 0, 0, k_decKindNaN, 0, 0};
            exp = exp * 10 + (s[i] - '0');
        }
        if (eneg) exp = -exp;
    }
    if (digits == 0) {
        DecSetZero(r, 1);
        return r;
    }
    exp += intDigits > 0 ? intDigits - 1 : -(leadZeros + 1);
    DecSetValue(r, negative ? k_decKindNegative : k_decKindPositive, exp, mant);
    return r;
}

inline constexpr TDecimal k_zero = Lit("0");
inline constexpr TDecimal k_half = Lit("0.5");
inline constexpr TDecimal k_one = Lit("1");
inline constexpr TDecimal k_two = Lit("2");
inline constexpr TDecimal k_minusOne = Lit("-1");
inline constexpr TDecimal k_nan = TDecimal{0, 0, 0, k_decKindNaN, 0, 0};
inline constexpr TDecimal k_posInf = Lit("Inf");
inline constexpr TDecimal k_negInf = Lit("-Inf");
// The saturated user maximum and the infinities written by inverses and densities
// (exponent 499, twelve nines).
inline constexpr TDecimal k_userMax = DecConstTable[k_decConstUserMax];
inline constexpr TDecimal k_userMaxNeg = DecConstTable[k_decConstUserMaxNegative];
inline constexpr TDecimal k_userPosInf = DecConstTable[k_decConstPosInfUser];
inline constexpr TDecimal k_userNegInf = DecConstTable[k_decConstNegInfUser];

// ---- Kinds -------------------------------------------------------------------------------

constexpr bool IsNaN(const TDecimal& x) { return x.m_kind == k_decKindNaN; }
constexpr bool IsInf(const TDecimal& x) {
    return x.m_kind == k_decKindPosInf || x.m_kind == k_decKindNegInf;
}
constexpr bool IsFinite(const TDecimal& x) { return !IsNaN(x) && !IsInf(x); }
constexpr bool IsNeg(const TDecimal& x) { return x.m_kind < 0; }
constexpr bool IsZero(const TDecimal& x) { return x.m_kind == k_decKindPositive && x.m_mant == 0; }

// ---- Raw arithmetic (statuses other than errors are dropped: one rounding at the end) ----

inline TDecimal Add(const TDecimal& a, const TDecimal& b) {
    TDecimal r{};
    DecAddSubRaw(a, b, r, false);
    return r;
}
inline TDecimal Sub(const TDecimal& a, const TDecimal& b) {
    TDecimal r{};
    DecAddSubRaw(a, b, r, true);
    return r;
}
inline TDecimal Mul(const TDecimal& a, const TDecimal& b) {
    TDecimal r{};
    DecMulRaw(a, b, r);
    return r;
}
inline TDecimal Div(const TDecimal& a, const TDecimal& b) {
    TDecimal r{};
    DecDivRaw(a, b, r);
    return r;
}
inline TDecimal Sqrt(const TDecimal& x) {
    TDecimal r{};
    DecSqrtRaw(x, r);
    return r;
}
inline TDecimal Neg(const TDecimal& x) {
    TDecimal r{};
    DecNegate(x, r);
    return r;
}
inline TDecimal Abs(const TDecimal& x) {
    TDecimal r{};
    DecAbs(x, r);
    return r;
}
inline TDecimal Half(const TDecimal& x) {
    TDecimal r{};
    DecHalve(x, r);
    return r;
}
inline TDecimal IntPart(const TDecimal& x) {
    TDecimal r{};
    DecIntPart(x, r);
    return r;
}
inline TDecimal FracPart(const TDecimal& x) {
    TDecimal r{};
    DecFracPart(x, r);
    return r;
}
inline TDecimal FromInt(int64_t v) {
    TDecimal r{};
    DecFromInt64(v, r);
    return r;
}

// ---- Comparisons ---------------------------------------------------------------------------

inline bool Lt(const TDecimal& a, const TDecimal& b) { return DecLess(a, b); }
inline bool Le(const TDecimal& a, const TDecimal& b) { return DecLessEq(a, b); }
inline bool Gt(const TDecimal& a, const TDecimal& b) { return DecLess(b, a); }
inline bool Ge(const TDecimal& a, const TDecimal& b) { return DecLessEq(b, a); }
inline bool Eq(const TDecimal& a, const TDecimal& b) { return DecEqual(a, b); }

// The result record written with DecNormalize and the given status.
inline TDecStatus Round(TDecStatus status, const TDecimal& value, TDecimal& out) {
    DecCopyValue(out, value);
    return DecNormalize(status, out);
}
// out = value as it stands (unrounded), status passed through.
inline TDecStatus Put(TDecStatus status, const TDecimal& value, TDecimal& out) {
    DecCopyValue(out, value);
    return status;
}

}  // namespace num
