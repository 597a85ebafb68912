// Helpers shared by the decimal text tests: building values from text and
// showing UTF-16 results as UTF-8 for comparison and failure messages.
#pragma once

#include <cstdio>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"

namespace texttest {

// The value of a plain number text, rounded as a calculator literal is.
inline TDecimal Num(const char* text) {
    TDecimal x{};
    DecParse(text, x, nullptr, true, '.', 0);
    DecNormalize(0, x);
    return x;
}

inline std::string Utf8(const char16_t* s) {
    if (s == nullptr) return "<null>";
    std::string out;
    for (; *s != 0; ++s) {
        const char32_t c = *s;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::u16string Utf16(const std::string& s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            i += 1;
        } else if (b < 0xE0) {
            out += static_cast<char16_t>((b & 0x1F) << 6 | (s[i + 1] & 0x3F));
            i += 2;
        } else {
            out += static_cast<char16_t>((b & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 |
                                         (s[i + 2] & 0x3F));
            i += 3;
        }
    }
    return out;
}

inline constexpr uint32_t k_pointChars = DecFormatChars(u'.', 0, u'E');

// The UTF-16 formatter's text as UTF-8, or "<null>".
inline std::string FormatW(const TDecimal& x, uint32_t layout, uint32_t flags,
                           uint32_t chars = k_pointChars) {
    char16_t buffer[k_decFormatMaxUnits];
    return Utf8(DecFormatW(x, buffer, chars, layout, flags));
}

// Kind, exponent and mantissa, for failure messages.
inline std::string Show(const TDecimal& x) {
    char text[64];
    std::snprintf(text, sizeof text, "kind %d exp %d mant %016llx flags %u", x.m_kind, x.m_exp,
                  static_cast<unsigned long long>(x.m_mant), x.m_flags);
    return text;
}

}  // namespace texttest
