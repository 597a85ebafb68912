// Shared pieces of the decimal formatters: the bounded text writer that both
// the UTF-16 and the UTF-8 formatter write through, and the form writers that
// call each other (fraction and degrees-minutes-seconds parts are numbers).
#pragma once

#include <cstddef>
#include <cstdint>

#include "decimal/dec_types.h"

// Writes code points into a caller's buffer as UTF-16 or UTF-8 and never past
// its end: once a code point does not fit (with room for the terminator kept),
// the writer stops and remembers it.
class TDecTextWriter {
public:
    TDecTextWriter(char16_t* buffer, std::size_t size)
        : m_units16(buffer),
          m_units8(nullptr),
          m_size(size),
          m_limit(size == 0 ? 0 : size - 1),
          m_ok(size > 0) {}
    TDecTextWriter(char* buffer, std::size_t size)
        : m_units16(nullptr),
          m_units8(buffer),
          m_size(size),
          m_limit(size == 0 ? 0 : size - 1),
          m_ok(size > 0) {}

    bool Utf8() const { return m_units8 != nullptr; }
    bool Ok() const { return m_ok; }

    void Put(char32_t c);
    void PutAscii(const char* text) {
        while (*text != 0) Put(static_cast<unsigned char>(*text++));
    }
    void PutUInt(uint32_t value);
    // The same as Put on each code point of a run of text in the writer's own
    // units (no zeros, no surrogates), with one bound check when the run fits.
    void PutRun(const char16_t* units, std::size_t count);
    void PutRun(const char* bytes, std::size_t count);
    // Stops the writer as if the buffer had run out.
    void Fail() { m_ok = false; }
    // Writes the terminator at the current position (when the buffer has one).
    void Terminate();

private:
    char16_t* m_units16;
    char* m_units8;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::size_t m_limit;  // units usable for text: the size less the terminator
    bool m_ok;
};

inline constexpr char32_t k_decTextMinus = 0x2212;
inline constexpr char32_t k_decTextDegree = 0x00B0;
inline constexpr char32_t k_decTextMinute = 0x2032;
inline constexpr char32_t k_decTextSecond = 0x2033;

// Formats x through w with every form; false when the number cannot be laid
// out within the budgets or w ran out of room.
bool DecFormatInto(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                   uint32_t flags);

// The fraction form of a non-integer finite x.
bool DecFormatFractionInto(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                           uint32_t flags);

// The degrees-minutes-seconds form of a non-integer finite x with exponent >= -11.
bool DecFormatDmsInto(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                      uint32_t flags);

// Significant digits of a mantissa: nibbles from 14 down to the last non-zero one.
int DecSignificantDigits(uint64_t mant);

// The parsers' character-by-character reading alone, without the one-pass reading of plain
// numbers in front of it: the same arguments and results as DecParseW and DecParse.
TDecStatus DecParseGeneralW(const char16_t* text, TDecimal& out, const char16_t** end,
                            bool wholeText, char16_t point, char16_t grouping);
TDecStatus DecParseGeneral(const char* text, TDecimal& out, const char** end, bool wholeText,
                           char point, char grouping);
