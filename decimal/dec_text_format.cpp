// Decimals to text: the display modes (standard, fixed, scientific,
// engineering) under the digit and width budgets, the shared bounded writer,
// and the UTF-16 and UTF-8 entry points.
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "decimal/dec_text_internal.h"

void TDecTextWriter::Put(char32_t c) {
    if (!m_ok || c == 0) return;
    if (m_units16 != nullptr) {
        if (m_pos >= m_limit) {
            m_ok = false;
            return;
        }
        m_units16[m_pos++] = static_cast<char16_t>(c);  // the formatters write the BMP only
        return;
    }
    char bytes[3];
    std::size_t count;
    if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
        count = 1;
    } else if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        count = 2;
    } else {
        bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        count = 3;
    }
    if (m_limit - m_pos < count) {
        m_ok = false;
        return;
    }
    for (std::size_t i = 0; i < count; ++i) m_units8[m_pos++] = bytes[i];
}

namespace {

// Copies n bytes with fixed-size moves for the short texts a number makes (two moves that
// may overlap cover any length between one size and the next), the library call beyond.
void CopyBytes(void* to, const void* from, std::size_t n) {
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
int DecimalDigits(uint32_t value, char (&digits)[10]) {
    char reversed[10];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

}  // namespace

void TDecTextWriter::PutRun(const char16_t* units, std::size_t count) {
    if (!m_ok || m_units16 == nullptr) return;
    if (m_limit - m_pos >= count) {
        CopyBytes(m_units16 + m_pos, units, count * sizeof(char16_t));
        m_pos += count;
        return;
    }
    // Near the end of the buffer: unit by unit, stopping where the text no longer fits.
    for (std::size_t i = 0; i < count && m_ok; ++i) Put(units[i]);
}

void TDecTextWriter::PutRun(const char* bytes, std::size_t count) {
    if (!m_ok || m_units8 == nullptr) return;
    if (m_limit - m_pos >= count) {
        CopyBytes(m_units8 + m_pos, bytes, count);
        m_pos += count;
        return;
    }
    // Near the end of the buffer: whole code points only, as Put writes them.
    std::size_t i = 0;
    while (i < count) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        if (m_limit - m_pos < length) break;
        std::memcpy(m_units8 + m_pos, bytes + i, length);
        m_pos += length;
        i += length;
    }
    m_ok = false;
}

void TDecTextWriter::PutUInt(uint32_t value) {
    char digits[10];
    const int count = DecimalDigits(value, digits);
    for (int i = 0; i < count; ++i) Put(static_cast<unsigned char>(digits[i]));
}

void TDecTextWriter::Terminate() {
    // m_pos never passes m_limit, which is size - 1, so the terminator fits.
    if (m_size == 0) return;
    if (m_units16 != nullptr) m_units16[m_pos] = 0;
    if (m_units8 != nullptr) m_units8[m_pos] = 0;
}

int DecSignificantDigits(uint64_t mant) {
    mant &= 0x0FFFFFFFFFFFFFFFULL;
    if (mant == 0) return 0;
    return 15 - __builtin_ctzll(mant) / 4;
}

int DecDigitsNeeded(const TDecimal& x) {
    const int32_t e = x.m_exp;
    if (e > 13) return e + 1;
    const int sig = DecSignificantDigits(x.m_mant);
    if (e < 0) return sig;
    return std::max(e + 1, sig);
}

namespace {

int DecimalDigitCount(uint32_t v) {
    if (v < 1000) return v < 10 ? 1 : v < 100 ? 2 : 3;  // every exponent of the user range
    int count = 1;
    while (v >= 10) {
        v /= 10;
        ++count;
    }
    return count;
}

unsigned LayoutByte(uint32_t word, int index) { return (word >> (8 * index)) & 0xFF; }

}  // namespace

namespace {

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

}  // namespace

int DecFormatSlack(const TDecimal& x, uint32_t layout, int before, uint32_t flags, int after,
                   uint32_t chars) {
    return Slack(x.m_kind < 0, x.m_exp, layout, before, flags, after, chars);
}

namespace {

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

int Measure(const TDecimal& s, int32_t printedExp, uint32_t layout, int before, uint32_t flags,
            int after, uint32_t chars) {
    return Slack(s.m_kind < 0, printedExp, layout, before, flags, after, chars);
}

// Standard and fixed modes: positional text when it fits the budgets, else a
// request for scientific notation (or no room at all).
TPlan PlanPositional(const TDecimal& x, uint32_t chars, uint32_t layout, uint32_t flags,
                     TShape& shape) {
    const bool standard = (flags & k_decFmtModeMask) == k_decFmtStandard;
    const int width = static_cast<int>(LayoutByte(layout, 1));
    int k = static_cast<int>(LayoutByte(layout, standard ? 0 : 2));
    const bool small = BelowHalf(x);
    TDecimal s = RoundAt(x, k, small);
    int g = DecDigitsNeeded(s);
    int n = k;
    while (g <= width) {
        const int32_t l = s.m_exp;
        if (l < 0) {
            if (g - l + 1 > width) return TPlan::k_scientific;
            const int slack = Measure(s, 0, layout, -l, flags, g, chars);
            if (slack < -3) return TPlan::k_scientific;
            if (slack < 0) {
                // One rounding from x, to as many significant digits as fit.
                s = RoundAt(x, g + slack, true);
                g = DecDigitsNeeded(s);
                if (s.m_exp >= 0) continue;  // rounded up to 1: lay it out again
                n = g;
            } else if (standard) {
                n = g;
            }
            shape = {s, true, -s.m_exp, n, 0};
            return TPlan::k_written;
        }
        const int d = l + 1;
        if (Measure(s, 0, layout, d, flags, 0, chars) < 0) return TPlan::k_scientific;
        const int full = Measure(s, 0, layout, d, flags, g - d, chars);
        if (full < 0 && g + full < d) return TPlan::k_scientific;
        if (standard) n = std::min(n, g - d);
        const int slack = Measure(s, 0, layout, d, flags, n, chars);
        if (slack >= 0) {
            shape = {s, false, d, n, 0};
            return TPlan::k_written;
        }
        n += slack;
        if (n < 0) return TPlan::k_noRoom;
        s = RoundAt(x, n, small);
        g = DecDigitsNeeded(s);
    }
    return TPlan::k_scientific;
}

// Digits before the point in engineering notation: the exponent becomes a
// multiple of three.
int EngineeringLeadDigits(int32_t l) { return l >= 0 ? l % 3 + 1 : 3 - (2 - l) % 3; }

// Scientific (one digit before the point) and engineering notation; n digits
// after the point at most.
TPlan PlanExponential(const TDecimal& x, uint32_t chars, uint32_t layout, uint32_t flags,
                      bool engineering, int n, TShape& shape) {
    for (;;) {
        int32_t l = x.m_exp;
        int d = engineering ? EngineeringLeadDigits(l) : 1;
        TDecimal s = RoundAt(x, n + d, true);
        if (s.m_exp != l) {
            // The rounding carried into a new leading digit: s is now exactly a power of ten,
            // so it is laid out as it stands. Rounding x again to the wider count of the new
            // exponent could undo the carry and print the old digits under the new exponent.
            l = s.m_exp;
            d = engineering ? EngineeringLeadDigits(l) : 1;
        }
        const int32_t printedExp = l - (d - 1);
        const int slack = Measure(s, printedExp, layout, d, flags, n, chars);
        if (slack >= 0) {
            shape = {s, false, d, n, printedExp};
            return TPlan::k_written;
        }
        n += slack;
        if (n < 0) return TPlan::k_noRoom;
    }
}

// PlanStandard's roundings, out of line (they are rare, and the common path then
// keeps its values in registers). Below one: as many significant digits as fit;
// rounded up to 1 (or to nothing), the value is laid out again.
[[gnu::noinline]] bool PlanBelowOneRounded(const TDecimal& x, int digits, TShape& shape) {
    const TDecimal s = RoundAt(x, digits, true);
    if (s.m_exp >= 0) return false;
    shape = {s, true, -s.m_exp, DecDigitsNeeded(s), 0};
    return true;
}

// As many digits after the point as there is room for: without a carry into a
// new leading digit, the rounded value keeps at most `room` of them and fits as
// it stands.
[[gnu::noinline]] bool PlanPositionalRounded(const TDecimal& x, int room, TShape& shape) {
    const TDecimal s = RoundAt(x, room, false);
    if (s.m_exp != x.m_exp || s.m_mant == 0) return false;
    const int d = x.m_exp + 1;
    shape = {s, false, d, std::min(room, DecDigitsNeeded(s) - d), 0};
    return true;
}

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

// The longest text a shape makes in code points: every digit before the point
// with its separators, the digits after it, the marks and a ten-digit exponent.
std::size_t ShapeUnits(const TShape& shape) {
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
constexpr char k_digitPairs[] =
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
[[gnu::always_inline]] inline std::size_t MarkUnits(char16_t c) {
    return sizeof(Unit) == 2 || c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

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
    std::size_t n = shape.s.m_kind < 0 ? MarkUnits<Unit>(char16_t(k_decTextMinus)) : 0;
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

// The text is laid out into a local buffer of the writer's own units and
// handed over whole, so the writer checks its bound once. The local buffer
// holds the longest text any caller's buffer can (k_decFormatMaxUnits).
template <class Unit>
void WriteShapeIn(const TShape& shape, TDecTextWriter& w, uint32_t chars, uint32_t flags) {
    constexpr std::size_t k_perPoint = sizeof(Unit) == 1 ? 3 : 1;
    constexpr std::size_t k_capacity = k_decFormatMaxUnits * k_perPoint + TDigitText::k_chunk;
    if (LaidOutCapacity<Unit>(shape) > k_capacity) {
        w.Fail();
        return;
    }
    Unit text[k_capacity];
    const Unit* const end = LayOut(shape, text, chars, flags);
    w.PutRun(text, static_cast<std::size_t>(end - text));
}

void WriteShape(const TShape& shape, TDecTextWriter& w, uint32_t chars, uint32_t flags) {
    if (w.Utf8())
        WriteShapeIn<char>(shape, w, chars, flags);
    else
        WriteShapeIn<char16_t>(shape, w, chars, flags);
}

bool FormatMode(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                uint32_t flags) {
    const uint32_t mode = flags & k_decFmtModeMask;
    TShape shape;
    if (mode == k_decFmtStandard && PlanStandard(x, chars, layout, flags, shape)) {
        WriteShape(shape, w, chars, flags);
        return w.Ok();
    }
    int n = static_cast<int>(LayoutByte(layout, 2));
    if (mode == k_decFmtStandard || mode == k_decFmtFixed) {
        switch (PlanPositional(x, chars, layout, flags, shape)) {
            case TPlan::k_written:
                WriteShape(shape, w, chars, flags);
                return w.Ok();
            case TPlan::k_noRoom:
                return false;
            case TPlan::k_scientific:
                break;
        }
        if (mode == k_decFmtStandard) n = std::max(DecSignificantDigits(x.m_mant), 1) - 1;
    }
    const bool engineering = mode == k_decFmtEngineering;
    if (PlanExponential(x, chars, layout, flags, engineering, n, shape) != TPlan::k_written)
        return false;
    WriteShape(shape, w, chars, flags);
    return w.Ok();
}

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

// Standard mode for a finite value of the user range that needs no normalising
// (no guard digits, no carry digit, not zero) and is not marked for
// degrees-minutes-seconds: what the direct paths take.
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
        // Laid out in place: the digit stores reach at most sixteen units past the
        // text's end, so the units there are read first and put back, and the buffer
        // past the terminator is left as it was. (Laid out elsewhere and copied, the
        // copy would read the text back across the stores that made it, which waits
        // for them to reach the cache.)
        Unit spare[TDigitText::k_chunk];
        std::memcpy(spare, buffer + length + 1, sizeof spare);
        LayOut(shape, buffer, chars, flags);
        buffer[length] = 0;
        std::memcpy(buffer + length + 1, spare, sizeof spare);
        return true;
    }
    return WriteNearTheEnd(shape, buffer, length, chars, flags);
}

// Lays a text of `length` units out in place with `put` when it ends sixteen
// units or more before the buffer's end: the units the digit stores reach past
// the end are read first and put back, as FormatStandardDirect does.
template <class Unit, class TPut>
[[gnu::always_inline]] inline bool PutInPlace(Unit* buffer, std::size_t size, std::size_t length,
                                              TPut put) {
    if (length >= size || size - length <= TDigitText::k_chunk) return false;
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
    return true;
}

// The minus sign's units in the text's own units.
template <class Unit>
constexpr std::size_t k_minusUnits = sizeof(Unit) == 1 ? 3 : 1;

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

// The Home screen's usual numbers (standard mode, no grouping character, every
// significant digit kept): the plan PlanStandard makes for them and the text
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

// Every number the direct path hands on: through the bounded writer.
template <class Unit>
[[gnu::noinline]] Unit* FormatThroughWriter(const TDecimal& x, Unit* buffer, std::size_t size,
                                            uint32_t chars, uint32_t layout, uint32_t flags) {
    TDecTextWriter w(buffer, size);
    const bool ok = DecFormatInto(x, w, chars, layout, flags) && w.Ok();
    w.Terminate();
    return ok ? buffer : nullptr;
}

}  // namespace

bool DecFormatInto(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                   uint32_t flags) {
    switch (x.m_kind) {
        case k_decKindPosInf:
            w.PutAscii("Inf");
            return w.Ok();
        case k_decKindNegInf:
            w.PutAscii("-Inf");
            return w.Ok();
        case k_decKindPositive:
        case k_decKindNegative:
        case k_decKindPositiveAlt:
            break;
        default:
            w.PutAscii("NaN");
            return w.Ok();
    }
    const bool dms = (flags & k_decFmtDms) != 0 || (x.m_flags & k_decFlagDms) != 0;
    TDecimal v = x;
    if (v.m_kind == k_decKindPositiveAlt) v.m_kind = k_decKindPositive;
    // Rounding to 12 digits also clears the value's degrees-minutes-seconds mark; a value
    // that already ends within them and lies in the user range only has its flags set.
    if ((v.m_mant >> 60) == 0 && (v.m_mant & k_decMantGuardMask) == 0 && v.m_mant != 0 &&
        v.m_exp >= k_decExpMin && v.m_exp <= k_decExpMax)
        v.m_flags = k_decFlagNormalized;
    else
        DecNormalize(0, v);
    if ((flags & k_decFmtFraction) != 0) {
        if (!DecIsInteger(v)) return DecFormatFractionInto(v, w, chars, layout, flags);
        flags &= ~(k_decFmtFraction | k_decFmtModeMask);  // whole numbers: standard mode
    }
    if (dms && v.m_exp >= -11 && !DecIsInteger(v))
        return DecFormatDmsInto(v, w, chars, layout, flags);
    return FormatMode(v, w, chars, layout, flags);
}

char16_t* DecFormatW(const TDecimal& x, char16_t* buffer, std::size_t size, uint32_t chars,
                     uint32_t layout, uint32_t flags) {
    if (FormatStandardLean(x, buffer, size, chars, layout, flags) ||
        FormatStandardDirect(x, buffer, size, chars, layout, flags))
        return buffer;
    return FormatThroughWriter(x, buffer, size, chars, layout, flags);
}

char* DecFormat(const TDecimal& x, char* buffer, std::size_t size, uint32_t chars, uint32_t layout,
                uint32_t flags) {
    if (FormatStandardLean(x, buffer, size, chars, layout, flags) ||
        FormatStandardDirect(x, buffer, size, chars, layout, flags))
        return buffer;
    return FormatThroughWriter(x, buffer, size, chars, layout, flags);
}
