// UTF-8 encoding and strict decoding of UTF-16 text.

#include "decimal/wstr_utf8.h"

namespace {

constexpr char16_t k_replacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Writes c in one to four bytes, the lead byte holding the top bits and each later byte six more:
// U+00E9 gives 0xC3 0xA9. Surrogates are not checked here, so the caller has to replace lone ones
// first.
void AppendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one sequence at `pos` and moves past it; a malformed one gives
// U+FFFD (as the invalid marker 0xFFFFFFFF) and moves past its lead byte.
char32_t DecodeOne(std::string_view s, std::size_t& pos) {
    // Four bytes carry at most 21 bits, so no decoded value can equal this marker.
    constexpr char32_t k_invalid = 0xFFFFFFFF;
    // The lead is consumed before any check, so the caller's loop advances even on bad input, and
    // the bytes after a refused lead are then tried as leads themselves.
    const unsigned char lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80) return lead;
    int extra;
    char32_t c;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return k_invalid;
    }
    // pos is at most s.size() here, so the unsigned subtraction cannot wrap.
    if (s.size() - pos < static_cast<std::size_t>(extra)) return k_invalid;
    for (int k = 0; k < extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(s[pos + k]);
        if ((next & 0xC0) != 0x80) return k_invalid;
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by the number of continuation bytes, this is the smallest value that needs that
    // length. 0xC0 0xAF decodes to 0x2F, below 0x80, and is refused as overlong.
    constexpr char32_t k_smallest[4] = {0, 0x80, 0x800, 0x10000};
    if (c < k_smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return k_invalid;
    // Continuation bytes are consumed only once the whole sequence has passed.
    pos += extra;
    return c;
}

}  // namespace

void WStrAppendUtf8(std::string& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Each half supplies ten bits: 0xD834 0xDD1E gives 0x10000 + 0xD000 + 0x11E = 0x1D11E.
            // The increment inside the expression skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = k_replacement;
        }
        AppendCodePoint(out, c);
    }
}

std::string WStrToUtf8(std::u16string_view text) {
    std::string out;
    WStrAppendUtf8(out, text);
    return out;
}

bool WStrFromUtf8(std::string_view text, std::u16string& out) {
    out.clear();
    bool valid = true;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeOne(text, pos);
        // This test must come first, because the marker would also pass the c >= 0x10000 test
        // below.
        if (c == 0xFFFFFFFF) {
            valid = false;
            out += k_replacement;
        } else if (c >= 0x10000) {
            // The reverse of the joining in WStrAppendUtf8: 0x1D11E less 0x10000 is 0xD11E, which
            // splits into 0xD834 and 0xDD1E.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return valid;
}
