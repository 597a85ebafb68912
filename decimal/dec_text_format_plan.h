// The standard-mode planner that decides from one measure, shared by the
// general formatter and the direct writer, with the slack count the planners
// measure by.
#pragma once

#include <algorithm>
#include <cstdint>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text_format_layout.h"

namespace dec_text_format {

// DecFormatSlack's count for a text of `negative` sign whose printed exponent is
// exp, inlined where the planners measure (their flags and budgets fold in).
[[gnu::always_inline]] inline int Slack(bool negative, int32_t exp, uint32_t layout, int before,
                                        uint32_t flags, int after, uint32_t chars) {
    int mantissa = before + after;
    if ((flags & k_decFmtCountSign) != 0 && negative) ++mantissa;
    if ((flags & k_decFmtCountSeparators) != 0) {
        ++mantissa;  // the point, even when no digit follows it
        if (exp == 0 && LayoutByte(chars, 1) != 0 && before > 1) mantissa += (before - 1) / 3;
    }
    int exponent = 0;
    if (exp != 0) {
        exponent = DecimalDigitCount(static_cast<uint32_t>(exp < 0 ? -int64_t{exp} : exp));
        if (exp < 0 && (flags & k_decFmtCountExpSign) != 0) ++exponent;
        if ((flags & k_decFmtCountExpLetter) != 0) {
            ++exponent;
            if ((flags & k_decFmtExpPrefix) != 0) ++exponent;
        }
    }
    const int digitBudget = static_cast<int>(LayoutByte(layout, 0));
    const int widthBudget = static_cast<int>(LayoutByte(layout, 1));
    return std::min(digitBudget - mantissa, widthBudget - mantissa - exponent);
}

enum class TPlan { k_written, k_scientific, k_noRoom };

// True when rounding x to k significant digits or to k places after the point
// leaves it as it is: most values already end within k digits (they carry 12 at most).
[[gnu::always_inline]] inline bool EndsWithin(const TDecimal& x, int k, bool significant) {
    const int64_t kept = significant ? k : int64_t{x.m_exp} + k + 1;
    return kept > 14 || (kept > 0 && (x.m_mant & ((uint64_t{1} << (4 * (15 - kept))) - 1)) == 0 &&
                         (x.m_mant >> 60) == 0 && x.m_mant != 0);
}

// Rounds x to k significant digits or to k places after the point.
[[gnu::always_inline]] inline TDecimal RoundAt(const TDecimal& x, int k, bool significant) {
    TDecimal s = x;
    if (EndsWithin(x, k, significant)) return s;
    DecRoundTo(x, k, s, significant ? 1 : 0);
    return s;
}

// |x| < 0.5, as DecMagnitudeLess against the constant decides it.
inline bool BelowHalf(const TDecimal& x) {
    const TDecimal& half = DecConstTable[k_decConstHalf];
    return x.m_mant == 0 || (x.m_exp != half.m_exp ? x.m_exp < half.m_exp : x.m_mant < half.m_mant);
}

// PlanStandard's roundings, out of line (they are rare, and the common path then
// keeps its values in registers). Below one: as many significant digits as fit;
// rounded up to 1 (or to nothing), the value is laid out again.
[[gnu::noinline]] bool PlanBelowOneRounded(const TDecimal& x, int digits, TShape& shape);

// As many digits after the point as there is room for: without a carry into a
// new leading digit, the rounded value keeps at most `room` of them and fits as
// it stands.
[[gnu::noinline]] bool PlanPositionalRounded(const TDecimal& x, int room, TShape& shape);

// Standard mode for a value that needs no rounding to the digit budget: the
// decisions PlanPositional and PlanExponential take, each from one measure (the
// room left falls by one for each digit after the point, so what fits follows
// from the room with none after it). Where the text must lose digits after the
// point, or significant digits below one, x is rounded once to the count that
// fits, as PlanPositional rounds it; when that leaves the exponent as it was,
// PlanPositional's next pass lays the rounded value out as it stands, which is
// what is planned here. False for the rest (a rounding to the digit budget, a
// carry into a new leading digit, scientific notation that must lose digits):
// the general planners decide those.
[[gnu::always_inline]] inline bool PlanStandard(const TDecimal& x, uint32_t chars, uint32_t layout,
                                                uint32_t flags, TShape& shape) {
    const uint64_t mant = x.m_mant;
    if ((mant >> 60) != 0 || mant == 0) return false;
    const int k = static_cast<int>(LayoutByte(layout, 0));
    const int width = static_cast<int>(LayoutByte(layout, 1));
    const int32_t l = x.m_exp;
    const bool negative = x.m_kind < 0;
    // Nibbles below the last significant digit are zero, so x ends within the
    // kept digits exactly when it has no more significant digits than they hold.
    const int sig = 15 - static_cast<int>(static_cast<unsigned>(__builtin_ctzll(mant)) >> 2);
    const bool small = BelowHalf(x);
    const int64_t kept = small ? k : int64_t{l} + k + 1;
    if (kept < sig) return false;
    const int g = l > 13 ? l + 1 : l < 0 ? sig : std::max(l + 1, sig);
    if (g <= width) {
        if (l < 0) {
            if (g - l + 1 <= width) {
                const int slack = Slack(negative, 0, layout, -l, flags, g, chars);
                if (slack >= 0) {
                    shape = {x, true, -l, g, 0};
                    return true;
                }
                if (slack >= -3) return PlanBelowOneRounded(x, g + slack, shape);
            }
        } else {
            const int d = l + 1;
            const int room = Slack(negative, 0, layout, d, flags, 0, chars);
            const int full = room - (g - d);
            if (room >= 0 && (full >= 0 || g + full >= d)) {
                const int n = std::min(k, g - d);
                if (room >= n) {
                    shape = {x, false, d, n, 0};
                    return true;
                }
                return PlanPositionalRounded(x, room, shape);
            }
        }
    }
    // Scientific notation with every significant digit.
    const int n = sig - 1;
    if (Slack(negative, l, layout, 1, flags, n, chars) < 0) return false;
    shape = {x, false, 1, n, l};
    return true;
}

// Standard, fixed, scientific and engineering modes for a normalised finite x,
// through the bounded writer.
bool FormatMode(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                uint32_t flags);

}  // namespace dec_text_format
