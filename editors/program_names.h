// Names typed into the program and note catalogs' name forms: cut to the units a name may
// hold and at any terminator, refused with a control character anywhere, and compared with
// the other names without regard to letter case.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::size_t k_editNameUnits = 31;

// What a form's accept makes of a typed name.
enum class TNameVerdict {
    k_keepOpen,  // empty, or beginning with a space: the form stays open silently
    k_invalid,   // "ER: Invalid input"
    k_taken,     // the catalog's "same name" message
    k_ok,
};

// The form field's text as a name: at most 31 units, cut at the first zero unit.
std::u16string EditNameFromField(std::u16string_view field);
bool EditNameHasControlChar(std::u16string_view name);
// Letters of Basic Latin and Latin-1 compared in one case, as the calculator's names are.
bool EditNamesEqualIgnoringCase(std::u16string_view a, std::u16string_view b);
