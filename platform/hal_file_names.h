// Data file types with their extensions, and the check that every data file
// name passes before it becomes part of a path: names come from the user,
// from programs and from link peers, and must never leave the data folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class TDataFileType : int {
    Plain = 0,       // no extension: calc.settings and the "language" file
    Graph = 1,       // ".qvgraph"
    App = 2,         // ".qvapp"
    List = 3,        // ".qvlist"
    Matrix = 4,      // ".qvmat"
    Note = 5,        // ".qvnote"
    Program = 6,     // ".qvprgm"
    AppNote = 7,     // ".qvappnote"
    AppProgram = 8,  // ".qvappprgm"
};
inline constexpr int k_dataFileTypeCount = 9;

// Names in this system are at most 31 UTF-16 units.
inline constexpr std::size_t k_maxDataFileNameUnits = 31;

// The type's extension with its dot ("" for Plain); null for a type outside 0-8.
const char* HalFileExtension(TDataFileType type);

// The UTF-8 form of a data file name, or nothing when the name is refused:
// null or empty, longer than k_maxDataFileNameUnits, starting with '.',
// holding '/', '\\', "..", a control character (C0, DEL or C1), a control
// that reorders text (U+061C, U+200E-U+200F, U+202A-U+202E, U+2066-U+2069),
// a line or paragraph separator, a noncharacter (U+FDD0-U+FDEF, U+xFFFE and
// U+xFFFF of every plane) or a surrogate that is not part of a pair.
std::optional<std::string> HalFileNameToUtf8(const char16_t* name);

// The UTF-16 form of a name found in the data folder, or nothing when it is
// not valid UTF-8 or would be refused by HalFileNameToUtf8.
std::optional<std::u16string> HalFileNameFromUtf8(std::string_view name);
