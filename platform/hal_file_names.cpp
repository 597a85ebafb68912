// Name checks and the UTF-16 <-> UTF-8 conversion of data file names.

#include "platform/hal_file_names.h"

#include "decimal/wstr.h"
#include "decimal/wstr_utf8.h"

namespace {

constexpr const char* k_extensions[k_dataFileTypeCount] = {
    "", ".qvgraph", ".qvapp", ".qvlist", ".qvmat", ".qvnote", ".qvprgm", ".qvappnote", ".qvappprgm",
};

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Code points that have no business in a name: C0 and C1 controls and DEL;
// the controls that reorder text (a name could show as "txt.exe" and be
// another); line and paragraph separators; and the noncharacters, which are
// not for interchange at all.
bool IsRefusedCodePoint(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    if (c == 0x061C || c == 0x200E || c == 0x200F) return true;  // ALM, LRM, RLM
    if (c >= 0x202A && c <= 0x202E) return true;                 // embeddings and overrides
    if (c >= 0x2066 && c <= 0x2069) return true;                 // isolates
    if (c == 0x2028 || c == 0x2029) return true;
    if (c >= 0xFDD0 && c <= 0xFDEF) return true;
    return (c & 0xFFFE) == 0xFFFE;  // U+FFFE and U+FFFF of every plane
}

// Rules on the code points of a name, shared by both directions.
bool IsAllowedName(std::u16string_view name) {
    if (name.empty() || name.size() > k_maxDataFileNameUnits) return false;
    if (name.front() == u'.' || name.find(u"..") != std::u16string_view::npos) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        if (c == u'/' || c == u'\\') return false;
        if (IsHighSurrogate(c)) {
            if (i + 1 == name.size() || !IsLowSurrogate(name[i + 1])) return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        } else if (IsLowSurrogate(c)) {
            return false;
        }
        if (IsRefusedCodePoint(c)) return false;
    }
    return true;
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
    return WStrToUtf8(units);
}

std::optional<std::u16string> HalFileNameFromUtf8(std::string_view name) {
    std::u16string out;
    if (!WStrFromUtf8(name, out) || !IsAllowedName(out)) return std::nullopt;
    return out;
}
