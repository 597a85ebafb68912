// Name forms' names: cutting, control characters and comparison without case.

#include "editors/program_names.h"

namespace {

// Turns a form field's text into a name, looks for control characters in it, and compares two
// names by folding every unit to lower case first.
char16_t Fold(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
    // 0xD7 is the multiplication sign, not a letter; adding 32 would make it equal to the division
    // sign 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
    return c;
}

}  // namespace

std::u16string EditNameFromField(std::u16string_view field) {
    std::size_t end = field.find(u'\0');
    if (end == std::u16string_view::npos) end = field.size();
    return std::u16string(field.substr(0, std::min(end, k_editNameUnits)));
}

bool EditNameHasControlChar(std::u16string_view name) {
    for (char16_t c : name) {
        if (c < 32 || c == 127) return true;
    }
    return false;
}

bool EditNamesEqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}
