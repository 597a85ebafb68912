// Name checks and the UTF-16 <-> UTF-8 conversion of data file names.

#include "system/hal_file_names.h"

#include "decimal/wstr.h"

namespace {

// Converts data file names between UTF-16 and UTF-8 and finds the extension for a file type. Both
// directions judge a name by the same rules on its UTF-16 form, before encoding one way and after
// decoding the other, and a name that fails gives no value instead of a repaired one. The encoding
// side relies on that check having paired the surrogates.
constexpr const char* k_extensions[k_dataFileTypeCount] = {
    "", ".qvgraph", ".qvapp", ".qvlist", ".qvmat", ".qvnote", ".qvprgm", ".qvappnote", ".qvappprgm",
};

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Rules on the code points of a name, shared by both directions.
bool IsAllowedName(std::u16string_view name) {
    // The limit counts UTF-16 units, so a character above U+FFFF uses up two.
    if (name.empty() || name.size() > k_maxDataFileNameUnits) return false;
    if (name.front() == u'.' || name.find(u"..") != std::u16string_view::npos) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\') return false;
        // A pair is stepped over as a whole, so a low surrogate met at the top of the loop has no
        // partner.
        if (IsHighSurrogate(c)) {
            if (i + 1 == name.size() || !IsLowSurrogate(name[i + 1])) return false;
            ++i;
        } else if (IsLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Expects a code point, never half of a pair. U+20AC takes the three-byte branch and gives E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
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

// Decodes one UTF-8 sequence at `pos`, refusing overlong forms, surrogates
// and values above U+10FFFF; advances `pos` on success.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& pos) {
    const unsigned char lead = static_cast<unsigned char>(s[pos]);
    int extra;
    char32_t c;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // `pos` is still on the lead byte, so extra + 1 bytes must remain: E2 82 at the end of the
    // text has 2 <= 2 and is refused before the loop reads past it.
    if (s.size() - pos <= static_cast<std::size_t>(extra)) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(s[pos + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // The smallest value that needs each length. C0 AF decodes to 0x2F, below 0x80, so a slash has
    // no second spelling.
    constexpr char32_t k_smallest[4] = {0, 0x80, 0x800, 0x10000};
    if (c < k_smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    pos += extra + 1;
    return c;
}

}  // namespace

const char* HalFileExtension(TDataFileType type) {
    const int n = static_cast<int>(type);
    return n >= 0 && n < k_dataFileTypeCount ? k_extensions[n] : nullptr;
}

std::optional<std::string> HalFileNameToUtf8(const char16_t* name) {
    if (name == nullptr) return std::nullopt;
    const std::u16string_view units(name, WStrLen(name));
    if (!IsAllowedName(units)) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (IsHighSurrogate(c)) {
            // The name check guarantees that the next unit exists and is a low surrogate. D83D
            // DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::optional<std::u16string> HalFileNameFromUtf8(std::string_view name) {
    std::u16string out;
    for (std::size_t pos = 0; pos < name.size();) {
        // Success moves `pos` on, which is why the loop has no step of its own.
        const std::optional<char32_t> c = DecodeUtf8(name, pos);
        if (!c) return std::nullopt;
        if (*c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(*c);
        }
    }
    // Empty input skips the loop and is refused here.
    if (!IsAllowedName(out)) return std::nullopt;
    return out;
}
