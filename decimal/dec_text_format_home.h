// The Home screen's usual numbers written first and alone: standard mode with
// nothing counted against the budgets, no grouping character, ASCII point and
// exponent letter, roomy budgets, and a value that keeps every digit. Decided
// from a few compares on the exponent and the digit count, laid out straight
// into the caller's buffer; everything else goes on to the direct writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "decimal/dec_core.h"
#include "decimal/dec_text.h"
#include "decimal/dec_text_format_layout.h"

namespace dec_text_format {

// An exponent's magnitude (0 to 499, the user range) as text in the writer's own
// units, digits first with no leading zero and the digit count in the last unit:
// stored whole, the count lands past the text (on the terminator's unit or in
// the spare units).
template <class Unit>
struct TExponentText {
    using TEntry = std::conditional_t<sizeof(Unit) == 1, uint32_t, uint64_t>;
    static constexpr int k_shift = 8 * static_cast<int>(sizeof(Unit));
    static constexpr std::array<TEntry, 500> k_table = [] {
        std::array<TEntry, 500> table{};
        for (int m = 0; m < 500; ++m) {
            const int count = m < 10 ? 1 : m < 100 ? 2 : 3;
            TEntry entry = static_cast<TEntry>(count) << (3 * k_shift);
            int value = m;
            for (int i = count - 1; i >= 0; --i, value /= 10)
                entry |= static_cast<TEntry>('0' + value % 10) << (i * k_shift);
            table[static_cast<std::size_t>(m)] = entry;
        }
        return table;
    }();
};

// The flags the fast path leaves to the direct writer: modes other than standard,
// every counting flag, the exponent prefix, fractions and degrees-minutes-seconds.
inline constexpr uint32_t k_homeOtherFlags =
    k_decFmtModeMask | k_decFmtCountSeparators | k_decFmtCountSign | k_decFmtCountExpLetter |
    k_decFmtCountExpSign | k_decFmtExpPrefix | k_decFmtFraction | k_decFmtDms;

// The budgets the fast path takes: with a digit budget of 12 no value of 12
// digits is rounded to it, with one of 16 at most no positional text has more
// digits than one store writes, and with a width of 15 scientific text of every
// digit and a three-digit exponent always fits.
inline constexpr unsigned k_homeMinDigits = 12;
inline constexpr unsigned k_homeMaxDigits = TDigitText::k_chunk;
inline constexpr unsigned k_homeMinWidth = 15;

// The longest text the fast path writes (a minus sign, twelve digits, the point,
// the letter, the exponent's minus and three digits), with the terminator and
// the spare units its stores reach past the end: smaller buffers go on.
template <class Unit>
inline constexpr std::size_t k_homeMinSize =
    k_minusUnits<Unit> + 12 + 1 + 1 + 1 + 3 + 1 + TDigitText::k_chunk;

// The decisions PlanStandard takes for these options, each from one or two
// compares, and the text LayOut writes for them. False, with nothing written,
// for anything else: other options or budgets, a buffer smaller than
// k_homeMinSize, a value that needs normalising, is marked for
// degrees-minutes-seconds or is not finite, and a value PlanStandard would round.
template <class Unit>
[[gnu::always_inline]] inline bool FormatHome(const TDecimal& x, Unit* buffer, std::size_t size,
                                              uint32_t chars, uint32_t layout, uint32_t flags) {
    const uint64_t mant = x.m_mant;
    const int32_t l = x.m_exp;
    const int8_t kind = x.m_kind;
    // Point and letter in 1..127 (the sum sets bit 7 of their bytes, which they
    // lack), no grouping character.
    const bool marks =
        ((chars + 0x007F007Fu) & ~chars & 0x00800080u) == 0x00800080u && LayoutByte(chars, 1) == 0;
    const unsigned k = LayoutByte(layout, 0);
    const unsigned width = LayoutByte(layout, 1);
    if ((flags & k_homeOtherFlags) != 0 || !marks ||
        k - k_homeMinDigits > k_homeMaxDigits - k_homeMinDigits || size < k_homeMinSize<Unit> ||
        width < k_homeMinWidth || !DirectStandard(x, flags))
        return false;
    const int budget = static_cast<int>(k < width ? k : width);
    const bool negative = kind < 0;
    // Nibbles below the last significant digit are zero.
    const int sig = 15 - static_cast<int>(static_cast<unsigned>(__builtin_ctzll(mant)) >> 2);
    const auto point = static_cast<Unit>(LayoutByte(chars, 0));
    const std::size_t sign = negative ? k_minusUnits<Unit> : 0;
    if (l >= 0) {
        // The digit budget holds every significant digit, so the text is positional
        // exactly while the integer digits fit it, and then needs no rounding.
        const int d = l + 1;
        if (d <= budget) {
            const int g = d > sig ? d : sig;
            const std::size_t length = sign + static_cast<std::size_t>(g) + (g > d ? 1 : 0);
            LayOutInPlace(buffer, length, [&](Unit* out) {
                out = PutMarkIf(out, static_cast<char16_t>(k_decTextMinus), negative);
                StoreNibbles(out, mant << 4);
                if (g > d) {
                    // g > d only for d < sig, so d + 1 is at most 12.
                    StoreNibbles(out + d + 1, mant << (4 * (d + 1)));
                    out[d] = point;
                }
            });
            return true;
        }
    } else {
        // "0", the point and the zeros before the digits: the text's units
        // (without the leading zero) are sig - l.
        const int units = sig - l;
        if (units < static_cast<int>(width)) {
            if (units <= budget) {
                const bool leadingZero = (flags & k_decFmtNoLeadingZero) == 0;
                const std::size_t length =
                    sign + (leadingZero ? 1 : 0) + static_cast<std::size_t>(units);
                LayOutInPlace(buffer, length, [&](Unit* out) {
                    out = PutMarkIf(out, static_cast<char16_t>(k_decTextMinus), negative);
                    *out = '0';
                    out += leadingZero ? 1 : 0;
                    *out++ = point;
                    StoreNibbles(out, 0);  // zeros
                    StoreNibbles(out - l - 1, mant << 4);
                });
                return true;
            }
            if (units <= budget + 3) return false;  // rounded to the significant digits that fit
        }
    }
    // Scientific notation with every digit; l is never 0 here (0 is positional).
    const auto magnitude = static_cast<uint32_t>(l < 0 ? -l : l);
    using TExp = TExponentText<Unit>;
    const typename TExp::TEntry exponent = TExp::k_table[magnitude];
    const auto expDigits = static_cast<std::size_t>(exponent >> (3 * TExp::k_shift));
    const std::size_t mantissa = static_cast<std::size_t>(sig) + (sig > 1 ? 1 : 0);
    const std::size_t length = sign + mantissa + 1 + (l < 0 ? 1 : 0) + expDigits;
    const auto letter = static_cast<Unit>(LayoutByte(chars, 2));
    LayOutInPlace(buffer, length, [&](Unit* out) {
        out = PutMarkIf(out, static_cast<char16_t>(k_decTextMinus), negative);
        // The digits stored one unit on, then the first digit and the point put
        // before the second (a lone digit's point is where the letter goes).
        StoreNibbles(out + 1, mant << 4);
        out[0] = static_cast<Unit>('0' + (mant >> 56));
        out[1] = point;
        out += mantissa;
        out[0] = letter;
        out[1] = sizeof(Unit) == 1 ? Unit('-') : static_cast<Unit>(k_decTextMinus);
        out += l < 0 ? 2 : 1;
        std::memcpy(out, &exponent, sizeof exponent);
    });
    return true;
}

}  // namespace dec_text_format
