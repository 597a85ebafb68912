// Number literals to decimals: the UTF-16 parser of the calculator language and
// its 8-bit (UTF-8) twin, which share one template over the character type.
#include <cstdint>
#include <type_traits>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "decimal/dec_text_internal.h"

namespace {

constexpr int32_t k_expFieldMax = 49999;     // largest exponent field and integer-digit run
constexpr uint32_t k_dmsFieldMax = 1000000;  // largest minutes or seconds field
constexpr int k_dmsFractionDigits = 15;      // digits read after the seconds' point
constexpr int32_t k_expFloor = -1000000;     // below this every value is zero anyway

// The marks that differ between the two encodings; each returns the number of
// code units the mark takes at p, or 0 when p does not start with it.
struct Utf16Marks {
    static int Minus(const char16_t* p) { return (*p == u'-' || *p == 0x2212) ? 1 : 0; }
    static int Degree(const char16_t* p) { return *p == 0x00B0 ? 1 : 0; }
    static int MinuteMark(const char16_t* p) { return *p == 0x2032 ? 1 : 0; }
    static int SecondMark(const char16_t* p) { return *p == 0x2033 ? 1 : 0; }
};

int MatchBytes(const char* p, const char* seq) {
    int i = 0;
    for (; seq[i] != 0; ++i) {
        if (p[i] != seq[i]) return 0;
    }
    return i;
}

// The 8-bit parser reads UTF-8: the formatter's own minus sign (U+2212) is
// accepted beside '-' so that formatted text reads back.
struct Utf8Marks {
    static int Minus(const char* p) { return *p == '-' ? 1 : MatchBytes(p, "\xE2\x88\x92"); }
    static int Degree(const char* p) { return MatchBytes(p, "\xC2\xB0"); }
    static int MinuteMark(const char* p) { return MatchBytes(p, "\xE2\x80\xB2"); }
    static int SecondMark(const char* p) { return MatchBytes(p, "\xE2\x80\xB3"); }
};

template <class Char>
bool IsDigit(Char c) {
    return c >= Char('0') && c <= Char('9');
}

template <class Char, class Keyword>
bool HasPrefix(const Char* text, const Keyword* keyword) {
    for (; *keyword != 0; ++text, ++keyword) {
        if (static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(*text)) !=
            static_cast<char32_t>(static_cast<std::make_unsigned_t<Keyword>>(*keyword)))
            return false;
    }
    return true;
}

// Collects up to 15 significant digits into nibbles 14..0, remembering whether
// a non-zero digit fell off the end.
struct DigitCollector {
    uint64_t mant = 0;
    int shift = 56;  // bit position of the next nibble
    bool seenNonZero = false;
    bool dropped = false;

    void Take(unsigned digit) {
        seenNonZero = seenNonZero || digit != 0;
        if (shift >= 0) {
            mant |= static_cast<uint64_t>(digit) << shift;
            shift -= 4;
        } else if (digit != 0) {
            dropped = true;
        }
    }
    // Digits beyond the fifteenth are not rounded away here: a non-zero one
    // leaves a unit in the lowest guard digit when that digit is 0, so that
    // DecNormalize sees "more than half" where the text is above a tie.
    uint64_t Mantissa() const { return (dropped && (mant & 0xF) == 0) ? mant | 1 : mant; }
};

// Reads a whole-number field of degrees-minutes-seconds; false when it exceeds
// the field limit (p then marks the digit that did).
template <class Char>
bool ReadField(const Char*& p, uint32_t& value) {
    value = 0;
    while (IsDigit(*p)) {
        value = value * 10 + static_cast<uint32_t>(*p - Char('0'));
        if (value > k_dmsFieldMax) return false;
        ++p;
    }
    return true;
}

template <class Char, class Marks>
class NumberParser {
public:
    NumberParser(const Char* text, Char point, Char grouping)
        : m_p(text), m_point(point), m_grouping(grouping) {}

    // plainFirst: try the one-pass reading of plain numbers before the general one.
    TDecStatus Run(TDecimal& out, const Char** end, bool wholeText, bool plainFirst = true) {
        TDecStatus status = plainFirst && ParsePlain(out) ? 0 : Parse(out);
        if (status == 0 && wholeText && *m_p != 0) status = k_decStatusSyntax;
        if (end != nullptr) *end = m_p;
        return status;
    }

private:
    // number -> keyword | ['-'] digits [ exponent | dms ]
    TDecStatus Parse(TDecimal& out) {
        out.m_flags = k_decFlagNormalized;
        if (ParseKeyword(out)) return 0;
        int8_t kind = k_decKindPositive;
        if (int n = Marks::Minus(m_p)) {
            kind = k_decKindNegative;
            m_p += n;
        }
        TDecStatus status = ParseDigits();
        if (status != 0) return Fail(out, status);
        if (m_seenDigit && Marks::Degree(m_p) != 0) return ParseDms(out, kind);
        bool expDigits = false;
        if (*m_p == Char('E')) {
            status = ParseExponent();
            if (status != 0) return Fail(out, status);
            expDigits = true;
        }
        if (!m_seenDigit && !expDigits) return Fail(out, k_decStatusNoDigits);
        StoreFinite(out, kind, m_exp, m_digits.Mantissa());
        return 0;
    }

    // The plain number that most literals are: ['-'] digits [point digits] [exponent], at most
    // fifteen significant digits, read in one pass with the digits packed as they come. False,
    // with nothing written, for anything else (keywords, marks, errors, more digits, a
    // following grouping mark, point or degree sign); Parse then reads the text from the start.
    bool ParsePlain(TDecimal& out) {
        if (IsDigit(m_point) || IsDigit(m_grouping) || (m_grouping != 0 && m_grouping == m_point))
            return false;  // marks the general reading tells apart its own way
        const Char* p = m_p;
        int8_t kind = k_decKindPositive;
        if (int n = Marks::Minus(p)) {
            kind = k_decKindNegative;
            p += n;
        }
        const Char* digitsStart = p;
        uint64_t mant = 0;  // the significant digits so far, one a nibble, the last lowest
        for (unsigned d; (d = Digit(*p)) <= 9; ++p) {
            if ((mant >> 56) != 0) return false;  // a sixteenth significant digit
            mant = (mant << 4) | d;
        }
        int32_t fractionDigits = 0;
        bool sawDigit = p != digitsStart;
        if (m_point != 0 && *p == m_point) {
            const Char* fractionStart = ++p;
            for (unsigned d; (d = Digit(*p)) <= 9; ++p) {
                if ((mant >> 56) != 0) return false;
                mant = (mant << 4) | d;
            }
            fractionDigits = static_cast<int32_t>(p - fractionStart);
            sawDigit = sawDigit || fractionDigits != 0;
            if (*p == m_point) return false;  // a second point
        }
        if (!sawDigit || (m_grouping != 0 && *p == m_grouping) || Marks::Degree(p) != 0)
            return false;
        int32_t exponent = 0;
        if (*p == Char('E') && ReadExponent(p, exponent) != 0) return false;
        if (mant == 0) {
            StoreFinite(out, kind, 0, 0);
        } else {
            const int digits = (67 - __builtin_clzll(mant)) >> 2;  // nibbles from the leading one
            StoreFinite(out, kind, digits - 1 - fractionDigits + exponent,
                        mant << (4 * (15 - digits)));
        }
        m_p = p;
        return true;
    }

    static unsigned Digit(Char c) {
        return static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(c)) - unsigned('0');
    }

    // keyword -> "NaN" | "Inf" | "+Inf" | "-Inf"
    bool ParseKeyword(TDecimal& out) {
        const Char first = *m_p;
        if (first != Char('N') && first != Char('I') && first != Char('+') && first != Char('-'))
            return false;  // a number: the usual case, decided by its first character
        if (HasPrefix(m_p, "NaN")) {
            DecSetNaN(out);
            m_p += 3;
        } else if (HasPrefix(m_p, "Inf")) {
            DecSetInf(out, false);
            m_p += 3;
        } else if (HasPrefix(m_p, "+Inf")) {
            DecSetInf(out, false);
            m_p += 4;
        } else if (HasPrefix(m_p, "-Inf")) {
            DecSetInf(out, true);
            m_p += 4;
        } else {
            return false;
        }
        out.m_flags = k_decFlagNormalized;
        return true;
    }

    // digits -> { digit | point | grouping }, at most one point. A grouping mark or point
    // that is itself a digit character counts as the mark; otherwise a digit, the most common
    // character here, is recognised first.
    TDecStatus ParseDigits() {
        m_exp = -1;
        const bool marksAreDigits = IsDigit(m_point) || IsDigit(m_grouping);
        for (;; ++m_p) {
            const Char c = *m_p;
            const unsigned digit =
                static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(c)) - unsigned('0');
            if (digit > 9 || marksAreDigits) {
                if (m_grouping != 0 && c == m_grouping) continue;
                if (m_point != 0 && c == m_point) {
                    if (m_seenPoint) return k_decStatusTwoSeparators;
                    m_seenPoint = true;
                    continue;
                }
                if (digit > 9) return 0;
            }
            if (m_exp > k_expFieldMax) return k_decStatusInvalidExponent;
            m_seenDigit = true;
            if (digit != 0 || m_digits.seenNonZero) {
                m_digits.Take(digit);
                if (!m_seenPoint) ++m_exp;
            } else if (m_seenPoint && m_exp > k_expFloor) {
                --m_exp;  // a leading zero after the point
            }
        }
    }

    // exponent -> 'E' ['+' | '-'] digit {digit}, value at most 49999
    TDecStatus ParseExponent() {
        int32_t value = 0;
        const TDecStatus status = ReadExponent(m_p, value);
        if (status == 0) m_exp += value;
        return status;
    }

    // Reads the exponent part at p (at its 'E') into value, leaving p after it, or at the
    // character that makes it invalid.
    static TDecStatus ReadExponent(const Char*& p, int32_t& value) {
        ++p;
        bool negative = false;
        if (*p == Char('+')) {
            ++p;
        } else if (int n = Marks::Minus(p)) {
            negative = true;
            p += n;
        }
        if (!IsDigit(*p)) return k_decStatusInvalidExponent;
        value = 0;
        for (; IsDigit(*p); ++p) {
            value = value * 10 + static_cast<int32_t>(*p - Char('0'));
            if (value > k_expFieldMax) return k_decStatusInvalidExponent;
        }
        if (negative) value = -value;
        return 0;
    }

    // dms -> '°' [minutes] [ '′' [seconds] [ point fraction ] [ '″' ] ]
    TDecStatus ParseDms(TDecimal& out, int8_t kind) {
        if (m_seenPoint) return Fail(out, k_decStatusSyntax);
        m_p += Marks::Degree(m_p);
        uint32_t minutes = 0;
        uint32_t seconds = 0;
        if (!ReadField(m_p, minutes)) return k_decStatusSyntax;
        TDecimal fraction;
        DecSetZero(fraction);
        if (int n = Marks::MinuteMark(m_p)) {
            m_p += n;
            if (!ReadField(m_p, seconds)) return k_decStatusSyntax;
            if (m_point != 0 && *m_p == m_point) {
                ++m_p;
                ReadSecondsFraction(fraction);
            }
            m_p += Marks::SecondMark(m_p);
        }
        TDecimal degrees;
        StoreFinite(degrees, kind, m_exp, m_digits.Mantissa());
        AddMinutesAndSeconds(degrees, kind, 60 * minutes + seconds, fraction, out);
        return 0;
    }

    void ReadSecondsFraction(TDecimal& fraction) {
        DigitCollector digits;
        int32_t exp = -1;
        for (int count = 0; count < k_dmsFractionDigits && IsDigit(*m_p); ++count, ++m_p) {
            const unsigned digit = static_cast<unsigned>(*m_p - Char('0'));
            if (digit == 0 && !digits.seenNonZero) {
                --exp;
            } else {
                digits.Take(digit);
            }
        }
        StoreFinite(fraction, k_decKindPositive, exp, digits.Mantissa());
    }

    // out = degrees + sign * (wholeSeconds + fraction) / 3600 with the raw
    // operations; a sticky unit from them goes into the lowest guard digit.
    static void AddMinutesAndSeconds(const TDecimal& degrees, int8_t kind, uint32_t wholeSeconds,
                                     const TDecimal& fraction, TDecimal& out) {
        TDecimal part;
        DecFromUInt32(wholeSeconds, part);
        TDecStatus sticky = DecAddSubRaw(part, fraction, part, false);
        sticky |= DecDivRaw(part, DecConstTable[k_decConstThirtySixHundred], part);
        if (part.m_mant != 0) part.m_kind = kind;
        TDecimal sum;
        sticky |= DecAddSubRaw(degrees, part, sum, false);
        if ((sticky & 1) != 0 && sum.m_mant != 0 && (sum.m_mant & 0xF) == 0) sum.m_mant |= 1;
        DecSetValue(out, sum.m_kind, sum.m_exp, sum.m_mant, k_decFlagNormalized | k_decFlagDms);
    }

    static void StoreFinite(TDecimal& out, int8_t kind, int32_t exp, uint64_t mant) {
        if (mant == 0) {
            DecSetValue(out, k_decKindPositive, 0, 0);
        } else {
            DecSetValue(out, kind, exp, mant);
        }
    }

    static TDecStatus Fail(TDecimal& out, TDecStatus status) {
        DecSetNaN(out);
        return status;
    }

    const Char* m_p;
    const Char m_point;
    const Char m_grouping;
    DigitCollector m_digits;
    int32_t m_exp = -1;
    bool m_seenPoint = false;
    bool m_seenDigit = false;
};

}  // namespace

TDecStatus DecParseW(const char16_t* text, TDecimal& out, const char16_t** end, bool wholeText,
                     char16_t point, char16_t grouping) {
    return NumberParser<char16_t, Utf16Marks>(text, point, grouping).Run(out, end, wholeText);
}

TDecStatus DecParse(const char* text, TDecimal& out, const char** end, bool wholeText, char point,
                    char grouping) {
    return NumberParser<char, Utf8Marks>(text, point, grouping).Run(out, end, wholeText);
}

TDecStatus DecParseGeneralW(const char16_t* text, TDecimal& out, const char16_t** end,
                            bool wholeText, char16_t point, char16_t grouping) {
    return NumberParser<char16_t, Utf16Marks>(text, point, grouping)
        .Run(out, end, wholeText, false);
}

TDecStatus DecParseGeneral(const char* text, TDecimal& out, const char** end, bool wholeText,
                           char point, char grouping) {
    return NumberParser<char, Utf8Marks>(text, point, grouping).Run(out, end, wholeText, false);
}

bool DecTextHasPrefixW(const char16_t* text, const char16_t* keyword) {
    return HasPrefix(text, keyword);
}

bool DecTextHasPrefix(const char* text, const char* keyword) { return HasPrefix(text, keyword); }
