// Standard mode straight into the caller's buffer, for the numbers that need
// no normalising and keep every digit: the same plan and text as the general
// formatter, without the bounded writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decimal/dec_text_format_layout.h"
#include "decimal/dec_text_format_plan.h"

namespace dec_text_format {

// A text that ends within sixteen units of the buffer's end: laid out elsewhere
// and copied (out of line, so that the usual path keeps no local buffer).
template <class Unit>
[[gnu::noinline]] bool WriteNearTheEnd(const TShape& shape, Unit* buffer, std::size_t length,
                                       uint32_t chars, uint32_t flags) {
    constexpr std::size_t k_capacity = 256;  // the usual texts; longer ones take the writer
    if (LaidOutCapacity<Unit>(shape) > k_capacity) return false;
    Unit text[k_capacity];
    LayOut(shape, text, chars, flags);
    CopyBytes(buffer, text, length * sizeof(Unit));
    buffer[length] = 0;
    return true;
}

// Standard mode straight into the caller's buffer, for the values that need no
// normalising and keep all their digits: the same steps DecFormatInto, FormatMode
// and WriteShapeIn take for them (the same gate, plan and layout), without the
// writer. False where those steps would do anything else (the general path then
// decides), or where the text does not fit the buffer whole (the general path
// writes the part that fits).
template <class Unit>
[[gnu::always_inline]] inline bool FormatStandardDirect(const TDecimal& x, Unit* buffer,
                                                        std::size_t size, uint32_t chars,
                                                        uint32_t layout, uint32_t flags) {
    if (!DirectStandard(x, flags)) return false;
    const int8_t kind = x.m_kind;
    TDecimal v = x;
    v.m_flags = k_decFlagNormalized;
    if (kind == k_decKindPositiveAlt) v.m_kind = k_decKindPositive;
    TShape shape;
    if (!PlanStandard(v, chars, layout, flags, shape)) return false;
    // WriteShapeIn takes every shape PlanStandard makes: its digits before and after
    // the point are at most the budgets, which are bytes.
    static_assert((255 + 255 / 3 + 255 + 18) * 3 + TDigitText::k_chunk <=
                  k_decFormatMaxUnits * 3 + TDigitText::k_chunk);
    const std::size_t length = TextUnits<Unit>(shape, chars, flags);
    if (length >= size) return false;
    if (size - length > TDigitText::k_chunk) {
        // Laid out in place, the buffer past the terminator left as it was. (Laid out
        // elsewhere and copied, the copy would read the text back across the stores
        // that made it, which waits for them to reach the cache.)
        LayOutInPlace(buffer, length, [&](Unit* out) { LayOut(shape, out, chars, flags); });
        return true;
    }
    return WriteNearTheEnd(shape, buffer, length, chars, flags);
}

// Positional text with `before` digits before the point and `after` after it.
template <class Unit>
[[gnu::always_inline]] inline bool PutPositional(Unit* buffer, std::size_t size, uint64_t mant,
                                                 bool negative, int before, int after,
                                                 char16_t point) {
    const std::size_t pointUnits = after > 0 && point != 0 ? MarkUnits<Unit>(point) : 0;
    const std::size_t length =
        (negative ? k_minusUnits<Unit> : 0) + static_cast<std::size_t>(before + after) + pointUnits;
    return PutInPlace(buffer, size, length, [&](Unit* out) {
        const TDigitText digits(mant);
        out = PutMarkIf(out, static_cast<char16_t>(k_decTextMinus), negative);
        out = digits.Put(out, 0, before);
        if (after > 0) {
            if (point != 0) out = PutMark(out, point);
            digits.Put(out, before, after);
        }
    });
}

// A magnitude below one: "0" (unless left out), the point, before - 1 zeros and
// `after` significant digits.
template <class Unit>
[[gnu::always_inline]] inline bool PutBelowOne(Unit* buffer, std::size_t size, uint64_t mant,
                                               bool negative, int before, int after, char16_t point,
                                               bool leadingZero) {
    const std::size_t length = (negative ? k_minusUnits<Unit> : 0) + (leadingZero ? 1 : 0) +
                               (point != 0 ? MarkUnits<Unit>(point) : 0) +
                               static_cast<std::size_t>(before - 1 + after);
    return PutInPlace(buffer, size, length, [&](Unit* out) {
        const TDigitText digits(mant);
        out = PutMarkIf(out, static_cast<char16_t>(k_decTextMinus), negative);
        if (leadingZero) *out++ = '0';
        if (point != 0) out = PutMark(out, point);
        out = digits.Put(out, TDigitText::k_chunk, before - 1);  // zeros
        digits.Put(out, 0, after);
    });
}

// Scientific notation with every significant digit: one digit before the point,
// `after` after it, and the exponent l (none written for 0 or without a letter),
// of magnitude `magnitude` and expDigits digits.
template <class Unit>
[[gnu::always_inline]] inline bool PutScientific(Unit* buffer, std::size_t size, uint64_t mant,
                                                 bool negative, int after, int32_t l,
                                                 uint32_t magnitude, int expDigits, uint32_t chars,
                                                 uint32_t flags) {
    const auto point = static_cast<char16_t>(LayoutByte(chars, 0));
    const auto letter = static_cast<char16_t>(LayoutByte(chars, 2));
    const auto prefix = static_cast<char16_t>(LayoutByte(chars, 3));
    const bool withPrefix = (flags & k_decFmtExpPrefix) != 0 && prefix != 0;
    const char16_t expMinus = sizeof(Unit) == 1 ? u'-' : char16_t(k_decTextMinus);
    const bool exponent = l != 0 && letter != 0;
    std::size_t length = (negative ? k_minusUnits<Unit> : 0) + 1 + static_cast<std::size_t>(after) +
                         (after > 0 && point != 0 ? MarkUnits<Unit>(point) : 0);
    if (exponent)
        length += (withPrefix ? MarkUnits<Unit>(prefix) : 0) + MarkUnits<Unit>(letter) +
                  (l < 0 ? MarkUnits<Unit>(expMinus) : 0) + static_cast<std::size_t>(expDigits);
    return PutInPlace(buffer, size, length, [&](Unit* out) {
        const TDigitText digits(mant);
        out = PutMarkIf(out, static_cast<char16_t>(k_decTextMinus), negative);
        if (after > 0 && point != 0 && MarkUnits<Unit>(point) == 1) {
            // The digits stored once, one unit on; then the first digit and the
            // point put before the second.
            digits.Put(out + 1, 0, after + 1);
            out[0] = static_cast<Unit>('0' + (mant >> 56));
            out[1] = static_cast<Unit>(point);
            out += after + 2;
        } else {
            out = digits.Put(out, 0, 1);
            if (after > 0 && point != 0) out = PutMark(out, point);
            out = digits.Put(out, 1, after);
        }
        if (exponent) {
            if (withPrefix) out = PutMark(out, prefix);
            out = PutMark(out, letter);
            out = PutMarkIf(out, expMinus, l < 0);
            PutExponent(out, magnitude);
        }
    });
}

// Standard mode with no grouping character and every significant digit kept,
// under any counting flags, marks and budgets (the Home fast path takes the
// usual options before this): the plan PlanStandard makes for them and the text
// LayOut writes for it, from the mantissa, exponent and budgets in registers.
// False, with nothing written, wherever PlanStandard would round, the text does
// not end sixteen units or more before the buffer's end, or a grouping character
// is set: FormatStandardDirect then decides.
template <class Unit>
[[gnu::always_inline]] inline bool FormatStandardLean(const TDecimal& x, Unit* buffer,
                                                      std::size_t size, uint32_t chars,
                                                      uint32_t layout, uint32_t flags) {
    const uint64_t mant = x.m_mant;
    const int8_t kind = x.m_kind;
    const int32_t l = x.m_exp;
    if (!DirectStandard(x, flags) || LayoutByte(chars, 1) != 0) return false;
    const bool negative = kind < 0;
    const int k = static_cast<int>(LayoutByte(layout, 0));
    const int width = static_cast<int>(LayoutByte(layout, 1));
    const int sig = 15 - static_cast<int>(static_cast<unsigned>(__builtin_ctzll(mant)) >> 2);
    const int64_t kept = BelowHalf(x) ? k : int64_t{l} + k + 1;
    if (kept < sig) return false;
    const auto point = static_cast<char16_t>(LayoutByte(chars, 0));
    const int g = l > 13 ? l + 1 : l < 0 ? sig : std::max(l + 1, sig);
    if (g <= width) {
        // Without an exponent the slack is the smaller budget less the digits and the
        // counted sign and point.
        const int budget = std::min(k, width) -
                           ((flags & k_decFmtCountSign) != 0 && negative ? 1 : 0) -
                           ((flags & k_decFmtCountSeparators) != 0 ? 1 : 0);
        if (l < 0) {
            if (g - l + 1 <= width) {
                const int slack = budget - (g - l);
                if (slack >= 0)
                    return PutBelowOne(buffer, size, mant, negative, -l, g, point,
                                       (flags & k_decFmtNoLeadingZero) == 0);
                if (slack >= -3) return false;  // rounded to the significant digits that fit
            }
        } else {
            const int d = l + 1;
            const int room = budget - d;
            const int full = room - (g - d);
            if (room >= 0 && (full >= 0 || g + full >= d)) {
                const int n = std::min(k, g - d);
                if (room < n) return false;  // rounded to the places that fit
                return PutPositional(buffer, size, mant, negative, d, n, point);
            }
        }
    }
    // Scientific notation: Slack's count, the exponent's digits counted once for it
    // and for the text.
    const auto magnitude = static_cast<uint32_t>(l < 0 ? -l : l);
    const int expDigits = DecimalDigitCount(magnitude);
    const int mantissa = sig + ((flags & k_decFmtCountSign) != 0 && negative ? 1 : 0) +
                         ((flags & k_decFmtCountSeparators) != 0 ? 1 : 0);
    int exponent = 0;
    if (l != 0) {
        exponent = expDigits + (l < 0 && (flags & k_decFmtCountExpSign) != 0 ? 1 : 0);
        if ((flags & k_decFmtCountExpLetter) != 0)
            exponent += (flags & k_decFmtExpPrefix) != 0 ? 2 : 1;
    }
    if (std::min(k - mantissa, width - mantissa - exponent) < 0) return false;
    return PutScientific(buffer, size, mant, negative, sig - 1, l, magnitude, expDigits, chars,
                         flags);
}

}  // namespace dec_text_format
