// Differential tests of the formatter: the earlier method, which planned every
// number through the round-and-measure passes and put each character through
// the bounded writer, is kept here, and a million random values, budgets, flags
// and buffer sizes must give the same text (and the same partial text where the
// buffer runs out) through both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "decimal/dec_text_internal.h"
#include "decimal/tests/text_test_util.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

namespace earlier {

unsigned LayoutByte(uint32_t word, int index) { return (word >> (8 * index)) & 0xFF; }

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

// Rounds x to k significant digits or to k places after the point.
TDecimal RoundAt(const TDecimal& x, int k, bool significant) {
    TDecimal s = x;
    DecRoundTo(x, k, s, significant ? 1 : 0);
    return s;
}

int Measure(const TDecimal& s, int32_t printedExp, uint32_t layout, int before, uint32_t flags,
            int after, uint32_t chars) {
    TDecimal probe = s;
    probe.m_exp = printedExp;
    return DecFormatSlack(probe, layout, before, flags, after, chars);
}

// Standard and fixed modes: positional text when it fits the budgets, else a
// request for scientific notation (or no room at all).
TPlan PlanPositional(const TDecimal& x, uint32_t chars, uint32_t layout, uint32_t flags,
                     TShape& shape) {
    const bool standard = (flags & k_decFmtModeMask) == k_decFmtStandard;
    const int width = static_cast<int>(LayoutByte(layout, 1));
    int k = static_cast<int>(LayoutByte(layout, standard ? 0 : 2));
    const bool small = DecMagnitudeLess(x, DecConstTable[k_decConstHalf]);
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

char32_t MantissaDigit(uint64_t mant, int index) {
    if (index > 14) return U'0';
    return U'0' + static_cast<char32_t>((mant >> (56 - 4 * index)) & 0xF);
}

void WriteShape(const TShape& shape, TDecTextWriter& w, uint32_t chars, uint32_t flags) {
    const char32_t point = LayoutByte(chars, 0);
    const char32_t grouping = LayoutByte(chars, 1);
    const uint64_t mant = shape.s.m_mant;
    if (shape.s.m_kind < 0) w.Put(k_decTextMinus);
    int digit = 0;
    if (shape.belowOne) {
        if ((flags & k_decFmtNoLeadingZero) == 0) w.Put(U'0');
        w.Put(point);
        for (int i = 1; i < shape.before && w.Ok(); ++i) w.Put(U'0');
    } else {
        for (int i = 0; i < shape.before && w.Ok(); ++i) {
            if (grouping != 0 && i > 0 && (shape.before - i) % 3 == 0) w.Put(grouping);
            w.Put(MantissaDigit(mant, digit++));
        }
        if (shape.after > 0) w.Put(point);
    }
    for (int i = 0; i < shape.after && w.Ok(); ++i) w.Put(MantissaDigit(mant, digit++));
    const char32_t letter = LayoutByte(chars, 2);
    if (shape.printedExp == 0 || letter == 0) return;
    if ((flags & k_decFmtExpPrefix) != 0) w.Put(LayoutByte(chars, 3));
    w.Put(letter);
    if (shape.printedExp < 0) w.Put(w.Utf8() ? U'-' : k_decTextMinus);
    w.PutUInt(static_cast<uint32_t>(shape.printedExp < 0 ? -shape.printedExp : shape.printedExp));
}

bool FormatMode(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                uint32_t flags) {
    const uint32_t mode = flags & k_decFmtModeMask;
    TShape shape;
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


// The finite, non-fraction, non-degrees path of the formatter as it was.
bool Format(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout, uint32_t flags) {
    TDecimal v = x;
    if (v.m_kind == k_decKindPositiveAlt) v.m_kind = k_decKindPositive;
    DecNormalize(0, v);
    return FormatMode(v, w, chars, layout, flags);
}

}  // namespace earlier

constexpr int k_cases = 1000000;

uint64_t Mix(uint64_t& state) {  // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A finite value of 1 to 15 digits (now and then a run of nines) at any exponent.
TDecimal RandomValue(uint64_t& state) {
    const uint64_t r = Mix(state);
    uint64_t m = 0;
    const int digits = 1 + static_cast<int>(r % 15);
    const bool nines = (r >> 8) % 5 == 0;
    uint64_t d = Mix(state);
    for (int i = 0; i < digits; ++i, d /= 10) {
        const uint64_t digit = nines ? 9 : (i == 0 ? 1 + d % 9 : d % 10);
        m |= digit << (56 - 4 * i);
    }
    TDecimal x{};
    int32_t exp = static_cast<int32_t>((r >> 16) % 999) - 499;
    if ((r >> 40) % 3 == 0) exp = static_cast<int32_t>((r >> 16) % 41) - 20;  // mostly positional
    DecSetValue(x, (r >> 50) & 1 ? k_decKindNegative : k_decKindPositive, exp, m);
    return x;
}

TEST(FormatDifferential, TextMatchesThePerCharacterWriter) {
    // Points and separators of one and two UTF-8 bytes, with and without grouping.
    const uint32_t charSets[] = {DecFormatChars(u'.', 0, u'E'), DecFormatChars(u'.', u',', u'E', u'*'),
                                 DecFormatChars(u',', u' ', u'e'), DecFormatChars(0xB7, 0xA0, 0xD7, 0xB5)};
    uint64_t state = 29;
    char16_t ours16[k_decFormatMaxUnits], theirs16[k_decFormatMaxUnits];
    char ours8[k_decFormatMaxBytes], theirs8[k_decFormatMaxBytes];
    for (int i = 0; i < k_cases; ++i) {
        const TDecimal x = RandomValue(state);
        const uint64_t r = Mix(state);
        const uint32_t chars = charSets[r & 3];
        const uint32_t flags = static_cast<uint32_t>((r >> 2) & 0x1FB);  // modes and counting flags
        const uint32_t layout = (r >> 16) % 4 == 0
                                    ? static_cast<uint32_t>((r >> 24) & 0xFFFFFF)
                                    : DecFormatLayout(1 + (r >> 24) % 15, 8 + (r >> 28) % 24, (r >> 33) % 12);
        // A roomy buffer most of the time, else one that may cut the text short.
        const std::size_t size = (r >> 40) % 4 != 0 ? k_decFormatMaxUnits : (r >> 42) % 40;
        std::fill(std::begin(ours16), std::end(ours16), u'#');
        std::fill(std::begin(theirs16), std::end(theirs16), u'#');
        const bool ok16 = DecFormatW(x, ours16, size, chars, layout, flags) != nullptr;
        TDecTextWriter w16(theirs16, size);
        const bool earlier16 = earlier::Format(x, w16, chars, layout, flags) && w16.Ok();
        w16.Terminate();
        ASSERT_EQ(ok16, earlier16) << texttest::Show(x) << " flags " << flags << " layout " << layout;
        ASSERT_EQ(0, std::memcmp(ours16, theirs16, sizeof ours16))
            << texttest::Show(x) << " flags " << flags << " layout " << layout << " size " << size;

        const std::size_t size8 = size == k_decFormatMaxUnits ? k_decFormatMaxBytes : size;
        std::fill(std::begin(ours8), std::end(ours8), '#');
        std::fill(std::begin(theirs8), std::end(theirs8), '#');
        const bool ok8 = DecFormat(x, ours8, size8, chars, layout, flags) != nullptr;
        TDecTextWriter w8(theirs8, size8);
        const bool earlier8 = earlier::Format(x, w8, chars, layout, flags) && w8.Ok();
        w8.Terminate();
        ASSERT_EQ(ok8, earlier8) << texttest::Show(x) << " flags " << flags << " layout " << layout;
        ASSERT_EQ(0, std::memcmp(ours8, theirs8, sizeof ours8))
            << texttest::Show(x) << " flags " << flags << " layout " << layout << " size " << size8;
    }
}

// Standard mode as the calculator uses it, where the planner now decides from one
// measure when no digit is rounded away and takes a value that already ends
// within 12 digits as it is: values of up to 12 digits near the budgets' edges,
// every counting flag, grouping or not, and now and then an unnormalised value
// (guard digits, a carry digit, leading zeros), zero or an exponent at the
// edges of the user range.
TEST(FormatDifferential, StandardModeMatchesTheRoundAndMeasurePlanner) {
    const uint32_t charSets[] = {DecFormatChars(u'.', 0, u'E'), DecFormatChars(u'.', u',', u'E', u'*'),
                                 DecFormatChars(u',', u' ', u'e', 0)};
    uint64_t state = 31;
    char16_t ours[k_decFormatMaxUnits], theirs[k_decFormatMaxUnits];
    for (int i = 0; i < k_cases; ++i) {
        TDecimal x = RandomValue(state);
        const uint64_t r = Mix(state);
        x.m_exp = static_cast<int32_t>(r % 41) - 20;
        if ((r >> 6) % 4 != 0) x.m_mant &= ~k_decMantGuardMask;  // 12 digits, as results have
        switch ((r >> 8) % 16) {
            case 0: x.m_mant >>= 4 * (1 + (r >> 12) % 3); break;  // leading zeros
            case 1: x.m_mant |= uint64_t{1} << 60; break;          // a carry digit
            case 2: x.m_mant = 0; break;
            case 3: x.m_exp = ((r >> 12) & 1 ? 1 : -1) * (498 + static_cast<int32_t>((r >> 13) % 4)); break;
            default: break;
        }
        const uint32_t chars = charSets[(r >> 14) % 3];
        const uint32_t flags = static_cast<uint32_t>((r >> 16) & 0x1F8);  // standard, counting flags
        const uint32_t layout =
            DecFormatLayout(static_cast<unsigned>(1 + (r >> 25) % 16), static_cast<unsigned>(6 + (r >> 30) % 22),
                            static_cast<unsigned>((r >> 36) % 12));
        std::fill(std::begin(ours), std::end(ours), u'#');
        std::fill(std::begin(theirs), std::end(theirs), u'#');
        const bool ok = DecFormatW(x, ours, chars, layout, flags) != nullptr;
        TDecTextWriter w(theirs, k_decFormatMaxUnits);
        const bool earlierOk = earlier::Format(x, w, chars, layout, flags) && w.Ok();
        w.Terminate();
        ASSERT_EQ(ok, earlierOk) << texttest::Show(x) << " flags " << flags << " layout " << layout;
        ASSERT_EQ(0, std::memcmp(ours, theirs, sizeof ours))
            << texttest::Show(x) << " flags " << flags << " layout " << layout;
    }
}

// Marks the units of a buffer past `size` as out of bounds under AddressSanitizer,
// so that the formatter touching them is caught; the marks come off on destruction.
template <class Unit, std::size_t N>
struct TBoundedBuffer {
    explicit TBoundedBuffer(std::size_t size) : m_size(size) {
        for (std::size_t i = 0; i < N; ++i) m_units[i] = static_cast<Unit>('A' + i % 53);
#if defined(__SANITIZE_ADDRESS__)
        ASAN_POISON_MEMORY_REGION(m_units + size, (N - size) * sizeof(Unit));
#endif
    }
    ~TBoundedBuffer() {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(m_units + m_size, (N - m_size) * sizeof(Unit));
#endif
    }
    std::size_t m_size;
    alignas(8) Unit m_units[N];
};

// Formats x through the entry point and through the earlier planner and writer
// (or, where the direct path hands a number on untouched, DecFormatInto) into
// buffers of `size` units whose units past the end are out of bounds and whose
// units differ from place to place (so that one moved or put back in the wrong
// place shows), and compares the buffers and the outcomes.
template <class Unit>
void ExpectSameText(const TDecimal& x, std::size_t size, uint32_t chars, uint32_t layout,
                    uint32_t flags, bool direct) {
    constexpr std::size_t k_units = 256;
    TBoundedBuffer<Unit, k_units> ours(size), theirs(size);
    bool ok = false;
    if constexpr (sizeof(Unit) == 1)
        ok = DecFormat(x, ours.m_units, size, chars, layout, flags) != nullptr;
    else
        ok = DecFormatW(x, ours.m_units, size, chars, layout, flags) != nullptr;
    TDecTextWriter w(theirs.m_units, size);
    const bool earlierOk = (direct ? earlier::Format(x, w, chars, layout, flags)
                                   : DecFormatInto(x, w, chars, layout, flags)) &&
                           w.Ok();
    w.Terminate();
    ASSERT_EQ(ok, earlierOk) << texttest::Show(x) << " flags " << flags << " layout " << layout;
    ASSERT_EQ(0, std::memcmp(ours.m_units, theirs.m_units, size * sizeof(Unit)))
        << texttest::Show(x) << " flags " << flags << " layout " << layout << " size " << size
        << " units " << sizeof(Unit);
}

// The direct standard-mode path (straight into the caller's buffer, one measure,
// one rounding where digits must go) against the round-and-measure planner and
// the per-character writer: values of the benchmark's kind (12 digits, exponents
// around the point) and the edges the direct path must hand on or decide the
// same way: runs of nines and midpoints that carry on rounding, exact short
// values, unnormalised mantissas (guard digits, a carry digit, leading zeros),
// zero, exponents at and past the user range, the other kinds, the
// degrees-minutes-seconds mark, every flag, both encodings, and buffers cut
// around the text's length.
TEST(FormatDifferential, DirectStandardPathMatchesThePerCharacterWriter) {
    const uint32_t charSets[] = {DecFormatChars(u'.', 0, u'E'),
                                 DecFormatChars(u'.', u',', u'E', u'*'),
                                 DecFormatChars(u',', u' ', u'e', 0),
                                 DecFormatChars(0xB7, 0xA0, 0xD7, 0xB5), DecFormatChars(0, 0, 0),
                                 // No grouping character (the Home screen's words), with an
                                 // exponent prefix, and with marks of two bytes in UTF-8.
                                 DecFormatChars(u'.', 0, u'E', u' '),
                                 DecFormatChars(0xB7, 0, 0xD7, 0xB5)};
    const int8_t kinds[] = {k_decKindPositive, k_decKindNegative, k_decKindPositiveAlt,
                            k_decKindNaN,      k_decKindPosInf,   k_decKindNegInf};
    uint64_t state = 37;
    for (int i = 0; i < k_cases; ++i) {
        const uint64_t r = Mix(state);
        const uint64_t d = Mix(state);
        // Twelve digits, the last ones now and then zeros.
        uint64_t m = 0;
        const int digits = (r & 3) != 0 ? 12 : 1 + static_cast<int>((r >> 2) % 12);
        for (int j = 0; j < digits; ++j)
            m |= ((j == 0 ? 1 + (d >> (4 * j)) % 9 : (d >> (4 * j)) % 10) & 0xF) << (56 - 4 * j);
        const int nines = 1 + static_cast<int>((r >> 10) % 11);
        const uint64_t topNines =
            0x0999999999999000ULL & ~((uint64_t{1} << (4 * (15 - nines))) - 1);
        switch ((r >> 6) % 16) {
            case 0:  // carries on any rounding
                m = 0x0999999999999000ULL;
                break;
            case 1:  // nines, then a midpoint
                m = topNines | uint64_t{5} << (4 * (14 - nines));
                break;
            case 2:  // a midpoint after eight digits
                m = (m & ~0xFFFFFFFULL) | uint64_t{5} << 24;
                break;
            case 3:  // guard digits
                m |= (r >> 20) & 0x999;
                break;
            case 4:  // leading zeros
                m >>= 4 * (1 + (r >> 20) % 3);
                break;
            case 5:  // a carry digit
                m |= uint64_t{1} << 60;
                break;
            case 6:
                m = 0;
                break;
            default:
                break;
        }
        int32_t exp = static_cast<int32_t>((r >> 24) % 51) - 25;
        if ((r >> 30) % 8 == 0) exp = static_cast<int32_t>((r >> 33) % 4) - 3;  // just below one
        if ((r >> 35) % 32 == 0)
            exp = ((r >> 40) & 1 ? 1 : -1) * (497 + static_cast<int32_t>((r >> 41) % 5));
        TDecimal x{};
        x.m_kind = (r >> 44) % 16 < 10 ? kinds[(r >> 44) & 1] : kinds[(r >> 48) % 6];
        x.m_exp = exp;
        x.m_mant = m;
        x.m_flags = static_cast<uint8_t>((r >> 51) % 8 == 0 ? (r >> 54) & 3 : k_decFlagNormalized);
        const uint64_t f = Mix(state);
        const uint32_t chars =
            (f & 3) != 0 ? charSets[0] : charSets[(f >> 2) % std::size(charSets)];
        // Standard mode with any counting, prefix and leading-zero flags; now and then a
        // mode, the fraction form or degrees-minutes-seconds, which the direct path hands on.
        uint32_t flags = (f >> 5) % 4 == 0 ? 0 : static_cast<uint32_t>((f >> 8) & 0x1F8);
        if ((f >> 17) % 16 == 0)
            flags |= static_cast<uint32_t>((f >> 21) % 4) | ((f >> 23) % 2 ? k_decFmtFraction : 0) |
                     ((f >> 24) % 2 ? k_decFmtDms : 0);
        const uint32_t layout = (f >> 25) % 2 == 0
                                    ? DecFormatLayout(12, 24, 0)
                                    : DecFormatLayout(static_cast<unsigned>(1 + (f >> 26) % 16),
                                                      static_cast<unsigned>(6 + (f >> 31) % 26),
                                                      static_cast<unsigned>((f >> 36) % 12));
        // A roomy buffer, or one cut around the text's length.
        const std::size_t size16 = (f >> 40) % 4 != 0 ? 96 : (f >> 42) % 32;
        const std::size_t size8 = (f >> 40) % 4 != 0 ? 256 : (f >> 47) % 40;
        const bool direct = x.m_kind != k_decKindNaN && x.m_kind != k_decKindPosInf &&
                            x.m_kind != k_decKindNegInf &&
                            (flags & (k_decFmtFraction | k_decFmtDms)) == 0 &&
                            (x.m_flags & k_decFlagDms) == 0;
        ExpectSameText<char16_t>(x, size16, chars, layout, flags, direct);
        ExpectSameText<char>(x, size8, chars, layout, flags, direct);
        if (HasFatalFailure()) return;
    }
}

// The Home screen's options, which the fast path writes straight into the
// buffer (standard mode, nothing counted, no grouping character, ASCII marks,
// budgets from 12 digits and 15 units), against the per-character writer: values
// of 1 to 12 digits (now and then a leading zero nibble, guard digits, a carry
// digit or zero) around each of the fast path's limits (the positional and
// below-one texts of up to sixteen digits, the roundings it leaves to the
// planner, exponents of one to three digits and past the user range), budgets on
// both sides of its smallest ones, both encodings and buffers cut around the
// text's length.
TEST(FormatDifferential, HomeFastPathMatchesThePerCharacterWriter) {
    const uint32_t charSets[] = {
        DecFormatChars(u'.', 0, u'E', u' '), DecFormatChars(u',', 0, u'e'),
        DecFormatChars(0x7F, 0, 0x7F),       DecFormatChars(0x80, 0, u'E'),
        DecFormatChars(u'.', 0, 0xB5),       DecFormatChars(u'.', u',', u'E')};
    const uint32_t flagSets[] = {k_decFmtNoLeadingZero,
                                 0,
                                 k_decFmtParentheses,
                                 k_decFmtNoLeadingZero | k_decFmtParentheses,
                                 k_decFmtNoLeadingZero | k_decFmtCountSign,
                                 k_decFmtExpPrefix};
    const int8_t kinds[] = {k_decKindPositive, k_decKindNegative, k_decKindPositiveAlt};
    uint64_t state = 41;
    for (int i = 0; i < k_cases; ++i) {
        const uint64_t r = Mix(state);
        const uint64_t d = Mix(state);
        const int digits = 1 + static_cast<int>(r % 12);
        uint64_t m = 0;
        for (int j = 0; j < digits; ++j)
            m |= (j == 0 ? 1 + (d >> (4 * j)) % 9 : (d >> (4 * j)) % 10) << (56 - 4 * j);
        switch ((r >> 4) % 32) {
            case 0:
                m >>= 4;
                break;  // a leading zero nibble
            case 1:
                m |= (r >> 20) & 0x999;
                break;  // guard digits
            case 2:
                m |= uint64_t{1} << 60;
                break;  // a carry digit
            case 3:
                m = 0;
                break;
            default:
                break;
        }
        // Mostly where positional text ends and scientific begins, else anywhere in
        // the user range and its edges.
        int32_t exp = static_cast<int32_t>((r >> 9) % 45) - 22;
        if ((r >> 15) % 4 == 0) exp = static_cast<int32_t>((r >> 17) % 1001) - 500;
        if ((r >> 27) % 64 == 0)
            exp = ((r >> 33) & 1 ? 1 : -1) * (497 + static_cast<int32_t>((r >> 34) % 5));
        TDecimal x{};
        x.m_kind = kinds[(r >> 37) % 3];
        x.m_exp = exp;
        x.m_mant = m;
        x.m_flags = (r >> 40) % 64 == 0 ? k_decFlagDms : k_decFlagNormalized;
        const uint64_t f = Mix(state);
        const uint32_t chars =
            (f & 3) != 0 ? charSets[0] : charSets[(f >> 2) % std::size(charSets)];
        const uint32_t flags =
            (f >> 5) % 4 != 0 ? flagSets[0] : flagSets[(f >> 7) % std::size(flagSets)];
        const uint32_t layout = (f >> 10) % 4 == 0
                                    ? DecFormatLayout(16, 16, 12)
                                    : DecFormatLayout(static_cast<unsigned>(11 + (f >> 12) % 10),
                                                      static_cast<unsigned>(14 + (f >> 17) % 28),
                                                      static_cast<unsigned>((f >> 23) % 12));
        // A roomy buffer, or one cut around the text's length (and the sixteen spare
        // units the fast path needs past it).
        const std::size_t size16 = (f >> 27) % 4 != 0 ? 64 : (f >> 29) % 40;
        const std::size_t size8 = (f >> 27) % 4 != 0 ? 64 : (f >> 35) % 48;
        const bool direct = (x.m_flags & k_decFlagDms) == 0;
        ExpectSameText<char16_t>(x, size16, chars, layout, flags, direct);
        ExpectSameText<char>(x, size8, chars, layout, flags, direct);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
