// The Math menu's UNITS tab: unit functions, the SI prefixes and the units of the unit
// table in 17 categories, in a two-level choose box.
#pragma once

class CChoose;

inline constexpr int k_unitsCategoryCount = 19;  // Functions, Prefix, 17 unit categories

CChoose* MathOpenUnitsBox(int category);
// The text that choosing entry `index` of `category` types: the function name with "(",
// or "_" and the prefix or unit name, the "_" left out after ( * / _ or a prefix letter on
// an edited command line (`before` the character before its cursor, 0 for none).
void UnitsInsertionText(int category, int index, bool editedCommandLine, char16_t before,
                        char16_t* out, int size);
// The entry's info line and the full description text (for Help with alpha lock).
const char16_t* UnitsEntryName(int category, int index);
const char16_t* UnitsEntryDescription(int category, int index);
int UnitsEntryCount(int category);
