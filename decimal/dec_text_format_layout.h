// Shared pieces of the decimal formatters: the shape a number is laid out in,
// and the writing of a shape's units (digits sixteen at a time, marks, the
// exponent) for the planner's local buffers and the direct writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "decimal/dec_core.h"
#include "decimal/dec_text.h"
#include "decimal/dec_text_internal.h"

namespace dec_text_format {

// Copies n bytes with fixed-size moves for the short texts a number makes (two moves that
// may overlap cover any length between one size and the next), the library call beyond.
inline void CopyBytes(void* to, const void* from, std::size_t n) {
    auto* d = static_cast<char*>(to);
    const auto* f = static_cast<const char*>(from);
    if (n >= 16 && n <= 32) {
        std::memcpy(d, f, 16);
        std::memcpy(d + n - 16, f + n - 16, 16);
    } else if (n >= 8 && n < 16) {
        std::memcpy(d, f, 8);
        std::memcpy(d + n - 8, f + n - 8, 8);
    } else if (n < 8) {
        for (std::size_t i = 0; i < n; ++i) d[i] = f[i];
    } else {
        std::memcpy(d, f, n);
    }
}

// The decimal digits of value, most significant first, as ASCII; their count (1 to 10).
inline int DecimalDigits(uint32_t value, char (&digits)[10]) {
    char reversed[10];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

// The number of decimal digits of v (1 to 10).
inline int DecimalDigitCount(uint32_t v) {
    if (v < 1000) return v < 10 ? 1 : v < 100 ? 2 : 3;  // every exponent of the user range
    int count = 1;
    while (v >= 10) {
        v /= 10;
        ++count;
    }
    return count;
}

// Byte `index` of a character or layout word.
inline unsigned LayoutByte(uint32_t word, int index) { return (word >> (8 * index)) & 0xFF; }

// Standard mode for a finite value of the user range that needs no normalising
// (no guard digits, no carry digit, not zero) and is not marked for
// degrees-minutes-seconds: what the Home fast path and the direct paths take.
[[gnu::always_inline]] inline bool DirectStandard(const TDecimal& x, uint32_t flags) {
    const uint64_t mant = x.m_mant;
    // The finite kinds -1, 1 and 3 are bits 0, 2 and 4 of 0x15 once moved up by one.
    const auto kindBit = static_cast<uint8_t>(x.m_kind + 1);
    if ((flags & (k_decFmtModeMask | k_decFmtFraction | k_decFmtDms)) != 0 ||
        (x.m_flags & k_decFlagDms) != 0 || kindBit > 4 || ((0x15u >> kindBit) & 1) == 0 ||
        (mant & (k_decMantGuardMask | uint64_t{0xF} << 60)) != 0 || mant == 0 ||
        static_cast<uint32_t>(x.m_exp - k_decExpMin) > uint32_t{k_decExpMax - k_decExpMin})
        return false;
    return true;
}

// How a number is laid out: `before` digits before the point (for a positional
// magnitude below 1: "0", the point and the zeros that lead to s's first
// digit), `after` mantissa digits after them, and the printed exponent.
struct TShape {
    TDecimal s;
    bool belowOne;
    int before;
    int after;
    int32_t printedExp;
};

// The longest text a shape makes in code points: every digit before the point
// with its separators, the digits after it, the marks and a ten-digit exponent.
inline std::size_t ShapeUnits(const TShape& shape) {
    return static_cast<std::size_t>(shape.before) + static_cast<std::size_t>(shape.before) / 3 +
           static_cast<std::size_t>(shape.after) + 18;
}

// The sixteen nibbles of a mantissa as sixteen ASCII units, nibble 15 at the
// lowest address, stored at out.
template <class Unit>
[[gnu::always_inline]] inline void StoreNibbles(Unit* out, uint64_t mant) {
#if defined(__SSE2__)
    // Byte-swapped, the nibble pairs lie in digit order; unpacking high and low
    // nibbles interleaves them.
    const __m128i pairs = _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(mant)));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(pairs, 4), nibble);
    const __m128i low = _mm_and_si128(pairs, nibble);
    const __m128i ascii = _mm_or_si128(_mm_unpacklo_epi8(high, low), _mm_set1_epi8('0'));
    if constexpr (sizeof(Unit) == 1) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), ascii);
    } else {
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(ascii, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(ascii, zero));
    }
#else
    for (int i = 0; i < 16; ++i) out[i] = static_cast<Unit>('0' + ((mant >> (60 - 4 * i)) & 0xF));
#endif
}

// A code point in the text's own units.
[[gnu::always_inline]] inline char16_t* PutMark(char16_t* out, char16_t c) {
    *out++ = c;
    return out;
}
[[gnu::always_inline]] inline char* PutMark(char* out, char16_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// A mark written only when `put` holds, without a branch (the sign varies from
// number to number): it is stored either way, where the text goes on or in the
// spare units past its end.
template <class Unit>
[[gnu::always_inline]] inline Unit* PutMarkIf(Unit* out, char16_t c, bool put) {
    Unit* const end = PutMark(out, c);
    return out + (end - out) * static_cast<std::ptrdiff_t>(put);
}

// The mantissa's digits as text: the fifteen digits, then zeros. Digits are
// stored sixteen at a time, so a buffer they go into keeps sixteen units spare.
struct TDigitText {
    static constexpr int k_chunk = 16;
    explicit TDigitText(uint64_t mant) : m_mant(mant) {}
    // Writes `count` digits from `first` on (digit i is nibble 14 - i) and returns
    // the position after them. Each run is made in a register from the mantissa
    // shifted up (digit `first` on top, zeros coming in below), so nothing stored
    // is read back; a chunk is always stored, so that the usual run (sixteen digits
    // at most) takes no loop, and past the first chunk every digit is a zero.
    template <class Unit>
    [[gnu::always_inline]] Unit* Put(Unit* out, int first, int count) const {
        Unit* const end = out + count;
        StoreNibbles(out, first < 15 ? m_mant << (4 * (first + 1)) : 0);
        for (out += k_chunk; out < end; out += k_chunk) StoreNibbles(out, 0);
        return end;
    }
    uint64_t m_mant;
};

// "00" to "99": two digits of an exponent in one step.
inline constexpr char k_digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of an exponent. Below 100 two units are always
// stored and the end moved back by one for a single digit (no branch on the
// length, which varies from number to number): the unit past the end is one of
// the spare units LayOut's buffers keep.
template <class Unit>
[[gnu::always_inline]] inline Unit* PutExponent(Unit* out, uint32_t value) {
    if (value < 1000) {  // every exponent of the user range
        bool single = value < 10;
        if (value >= 100) {
            const uint32_t hundreds = (value * 41) >> 12;  // value / 100 below 1000
            *out++ = static_cast<Unit>('0' + hundreds);
            value -= 100 * hundreds;
            single = false;
        }
        const char* pair = k_digitPairs + 2 * value + (single ? 1 : 0);
        out[0] = static_cast<Unit>(pair[0]);
        out[1] = static_cast<Unit>(pair[1]);
        return out + (single ? 1 : 2);
    }
    char digits[10];
    const int count = DecimalDigits(value, digits);
    for (int i = 0; i < count; ++i) *out++ = static_cast<Unit>(digits[i]);
    return out;
}

// Lays the text of a shape out from `out` on, in one pass, and returns its end.
// Besides the text, `out` has sixteen spare units past its end: every store
// starts within the text, and a digit run stores sixteen units, a mark not taken
// up to three, an exponent of one digit two.
template <class Unit>
[[gnu::always_inline]] inline Unit* LayOut(const TShape& shape, Unit* out, uint32_t chars,
                                           uint32_t flags) {
    const auto point = static_cast<char16_t>(LayoutByte(chars, 0));
    const auto grouping = static_cast<char16_t>(LayoutByte(chars, 1));
    const TDigitText digits(shape.s.m_mant);
    out = PutMarkIf(out, static_cast<char16_t>(k_decTextMinus), shape.s.m_kind < 0);
    int digit = 0;
    if (shape.belowOne) {
        if ((flags & k_decFmtNoLeadingZero) == 0) *out++ = '0';
        if (point != 0) out = PutMark(out, point);
        out = digits.Put(out, TDigitText::k_chunk, shape.before - 1);  // zeros
    } else {
        // Groups of three counted from the point: the first has one to three digits.
        digit = grouping != 0 ? (shape.before - 1) % 3 + 1 : shape.before;
        out = digits.Put(out, 0, digit);
        for (; digit < shape.before; digit += 3) {
            out = PutMark(out, grouping);
            out = digits.Put(out, digit, 3);
        }
        if (shape.after > 0 && point != 0) out = PutMark(out, point);
    }
    out = digits.Put(out, digit, shape.after);
    const auto letter = static_cast<char16_t>(LayoutByte(chars, 2));
    if (shape.printedExp != 0 && letter != 0) {
        const auto prefix = static_cast<char16_t>(LayoutByte(chars, 3));
        if ((flags & k_decFmtExpPrefix) != 0 && prefix != 0) out = PutMark(out, prefix);
        out = PutMark(out, letter);
        out = PutMarkIf(out, sizeof(Unit) == 1 ? u'-' : char16_t(k_decTextMinus),
                        shape.printedExp < 0);
        out =
            PutExponent(out, static_cast<uint32_t>(shape.printedExp < 0 ? -int64_t{shape.printedExp}
                                                                        : shape.printedExp));
    }
    return out;
}

// Units a code point takes in the text's own units.
template <class Unit>
[[gnu::always_inline]] constexpr std::size_t MarkUnits(char16_t c) {
    return sizeof(Unit) == 2 || c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

// The minus sign's units in the text's own units.
template <class Unit>
inline constexpr std::size_t k_minusUnits = MarkUnits<Unit>(char16_t(k_decTextMinus));

// The length of the text LayOut writes for a shape, in units, counted piece by
// piece as LayOut writes them.
template <class Unit>
[[gnu::always_inline]] inline std::size_t TextUnits(const TShape& shape, uint32_t chars,
                                                    uint32_t flags) {
    const auto point = static_cast<char16_t>(LayoutByte(chars, 0));
    const auto grouping = static_cast<char16_t>(LayoutByte(chars, 1));
    const auto before = static_cast<std::size_t>(shape.before);
    const auto after = static_cast<std::size_t>(shape.after);
    const std::size_t pointUnits = point != 0 ? MarkUnits<Unit>(point) : 0;
    std::size_t n = shape.s.m_kind < 0 ? k_minusUnits<Unit> : 0;
    if (shape.belowOne) {
        n += ((flags & k_decFmtNoLeadingZero) == 0 ? 1 : 0) + pointUnits + (before - 1) + after;
    } else {
        n += before + after + (after > 0 ? pointUnits : 0);
        if (grouping != 0) n += (before - 1) / 3 * MarkUnits<Unit>(grouping);
    }
    const auto letter = static_cast<char16_t>(LayoutByte(chars, 2));
    const int32_t e = shape.printedExp;
    if (e != 0 && letter != 0) {
        const auto prefix = static_cast<char16_t>(LayoutByte(chars, 3));
        if ((flags & k_decFmtExpPrefix) != 0 && prefix != 0) n += MarkUnits<Unit>(prefix);
        n += MarkUnits<Unit>(letter) +
             (e < 0 ? MarkUnits<Unit>(sizeof(Unit) == 1 ? u'-' : char16_t(k_decTextMinus)) : 0);
        n += static_cast<std::size_t>(
            DecimalDigitCount(static_cast<uint32_t>(e < 0 ? -int64_t{e} : e)));
    }
    return n;
}

// Units a local buffer needs for a shape's text and the spare digit chunk.
template <class Unit>
std::size_t LaidOutCapacity(const TShape& shape) {
    constexpr std::size_t k_perPoint = sizeof(Unit) == 1 ? 3 : 1;
    return ShapeUnits(shape) * k_perPoint + TDigitText::k_chunk;
}

// Lays a text of `length` units out in place with `put` in a buffer that has
// sixteen units or more past the terminator's: the units the digit stores reach
// past the end are read first and put back.
template <class Unit, class TPut>
[[gnu::always_inline]] inline void LayOutInPlace(Unit* buffer, std::size_t length, TPut put) {
    Unit* const past = buffer + length + 1;
#if defined(__SSE2__)
    // Held in registers across the layout.
    auto* const at = reinterpret_cast<__m128i*>(past);
    const __m128i low = _mm_loadu_si128(at);
    const __m128i high = sizeof(Unit) == 2 ? _mm_loadu_si128(at + 1) : low;
    put(buffer);
    buffer[length] = 0;
    _mm_storeu_si128(at, low);
    if constexpr (sizeof(Unit) == 2) _mm_storeu_si128(at + 1, high);
#else
    Unit spare[TDigitText::k_chunk];
    std::memcpy(spare, past, sizeof spare);
    put(buffer);
    buffer[length] = 0;
    std::memcpy(past, spare, sizeof spare);
#endif
}

// LayOutInPlace when the text ends sixteen units or more before the buffer's
// end; false, with nothing written, otherwise.
template <class Unit, class TPut>
[[gnu::always_inline]] inline bool PutInPlace(Unit* buffer, std::size_t size, std::size_t length,
                                              TPut put) {
    if (length >= size || size - length <= TDigitText::k_chunk) return false;
    LayOutInPlace(buffer, length, put);
    return true;
}

}  // namespace dec_text_format
