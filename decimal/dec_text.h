// Decimal numbers to and from text: the parsers of number literals (UTF-16 and
// 8-bit), the formatters of every display mode, and the best-fraction search.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decimal/dec_types.h"

// Parses one number: "NaN", "Inf", "+Inf", "-Inf", or an optional minus sign,
// digits with at most one decimal point and any grouping characters (0: none),
// then either an exponent ('E', a sign, 1-5 digits, at most 49999) or a
// degrees-minutes-seconds part (d°m′s.fff″). The 16-bit parser also takes
// U+2212 as a minus sign; the 8-bit one reads UTF-8 (the marks, U+2212).
// `out` receives the value unnormalised (up to 15 significant digits; callers
// round it with DecNormalize); digits beyond the fifteenth leave a sticky unit
// in the lowest guard digit so that the one rounding stays exact. `end` (may be
// null) receives the position after the number, or the failing position.
// Status 19 bad exponent, 20 second point, 21 no digit, 22 text after the
// number when `wholeText` is set, or a malformed degrees-minutes-seconds part.
TDecStatus DecParseW(const char16_t* text, TDecimal& out, const char16_t** end, bool wholeText,
                     char16_t point, char16_t grouping);
TDecStatus DecParse(const char* text, TDecimal& out, const char** end, bool wholeText, char point,
                    char grouping);

// True when text begins with the whole keyword.
bool DecTextHasPrefixW(const char16_t* text, const char16_t* keyword);
bool DecTextHasPrefix(const char* text, const char* keyword);

// The character word: byte 0 decimal point, byte 1 grouping character (0 none),
// byte 2 exponent letter (0: the text ends where an exponent would begin),
// byte 3 exponent prefix (written with k_decFmtExpPrefix).
constexpr uint32_t DecFormatChars(char16_t point, char16_t grouping, char16_t expLetter,
                                  char16_t expPrefix = 0) {
    return (point & 0xFFu) | (grouping & 0xFFu) << 8 | (expLetter & 0xFFu) << 16 |
           (expPrefix & 0xFFu) << 24;
}

// The layout word: byte 0 digit budget (digits of standard mode, most characters
// of the mantissa part), byte 1 width budget (most characters of the number),
// byte 2 mode digits (fixed places, digits after the point in scientific and
// engineering modes, the digit limit of fractions).
constexpr uint32_t DecFormatLayout(unsigned digitBudget, unsigned widthBudget,
                                   unsigned modeDigits) {
    return (digitBudget & 0xFFu) | (widthBudget & 0xFFu) << 8 | (modeDigits & 0xFFu) << 16;
}

// Format flags.
inline constexpr uint32_t k_decFmtModeMask =
    0x3;  // 0 standard, 1 fixed, 2 scientific, 3 engineering
inline constexpr uint32_t k_decFmtStandard = 0;
inline constexpr uint32_t k_decFmtFixed = 1;
inline constexpr uint32_t k_decFmtScientific = 2;
inline constexpr uint32_t k_decFmtEngineering = 3;
inline constexpr uint32_t k_decFmtImproper = 0x1;  // in fraction form: no integer part
inline constexpr uint32_t k_decFmtCountSeparators = 0x08;
inline constexpr uint32_t k_decFmtCountSign = 0x10;
inline constexpr uint32_t k_decFmtCountExpLetter = 0x20;
inline constexpr uint32_t k_decFmtCountExpSign = 0x40;
inline constexpr uint32_t k_decFmtExpPrefix = 0x80;
inline constexpr uint32_t k_decFmtNoLeadingZero = 0x100;
inline constexpr uint32_t k_decFmtFraction = 0x800;
inline constexpr uint32_t k_decFmtDms = 0x1000;
inline constexpr uint32_t k_decFmtParentheses = 0x2000;

// A buffer of this many units (UTF-16) or bytes (UTF-8 needs three per mark,
// see k_decFormatMaxBytes) holds every text the formatters can produce, whatever
// the budgets, mode and flags.
inline constexpr std::size_t k_decFormatMaxUnits = 1200;
inline constexpr std::size_t k_decFormatMaxBytes = 3 * k_decFormatMaxUnits;

// Writes x into buffer (size units, terminator included) and returns buffer,
// or null when the number cannot be laid out within the budgets or the text
// would not fit in size units; nothing is ever written past buffer[size - 1].
// A negative number starts with U+2212 (UTF-8 E2 88 92 in the 8-bit form); a
// negative exponent's sign is U+2212 in the 16-bit form and '-' in the 8-bit one.
char16_t* DecFormatW(const TDecimal& x, char16_t* buffer, std::size_t size, uint32_t chars,
                     uint32_t layout, uint32_t flags);
char* DecFormat(const TDecimal& x, char* buffer, std::size_t size, uint32_t chars, uint32_t layout,
                uint32_t flags);

template <std::size_t N>
char16_t* DecFormatW(const TDecimal& x, char16_t (&buffer)[N], uint32_t chars, uint32_t layout,
                     uint32_t flags) {
    return DecFormatW(x, buffer, N, chars, layout, flags);
}
template <std::size_t N>
char* DecFormat(const TDecimal& x, char (&buffer)[N], uint32_t chars, uint32_t layout,
                uint32_t flags) {
    return DecFormat(x, buffer, N, chars, layout, flags);
}

// Digits a positional text of x needs: exponent + 1 above exponent 13; the
// significant digits for a negative exponent; otherwise the integer digits plus
// the fraction digits up to the last non-zero one.
int DecDigitsNeeded(const TDecimal& x);

// Room left when x (its exponent field holding the printed exponent) is written
// with `before` digits before the point and `after` digits after it: the smaller
// of the digit budget and the width budget less what the text counts against
// them under the flags. Negative when it does not fit.
int DecFormatSlack(const TDecimal& x, uint32_t layout, int before, uint32_t flags, int after,
                   uint32_t chars);

// Best rational approximation of x within a tolerance set by limit: a limit of
// 1 or more is a number of significant digits, one in [0, 1) is the tolerance
// itself. With intPart, numerator / denominator is the proper fraction after
// the integer part; without it the fraction is improper. The signs go on the
// integer part and the numerator; the denominator is positive. Integer x gives
// x / 1 and leaves intPart unwritten. Returns 0.
TDecStatus DecToFraction(const TDecimal& x, const TDecimal& limit, TDecimal* intPart,
                         TDecimal& numerator, TDecimal& denominator);
