// The "language" file: 68 bytes, a 32-bit little-endian language number 1-7
// and a 64-byte field holding the calculator's name as zero-terminated UTF-16LE.
#pragma once

#include <cstddef>

inline constexpr std::size_t k_languageFileSize = 68;
// The name field in units: at most 31 characters and the terminator.
inline constexpr std::size_t k_languageNameUnits = 32;

// Writes the file (safely, see hal_files.h): the language and at most the
// first 31 units of the name, the rest of the field zero. Callers may ignore
// the result; false when it could not be written.
bool HalWriteLanguageFile(int language, const char16_t* name);

// The stored language, filling `name` (k_languageNameUnits units, or null)
// with the stored name, always terminated. When the file is missing, not 68
// bytes long or holds a language outside 1-7: English, `name` untouched, and
// the first-start chooser requested as the deferred action.
int HalReadLanguageFile(char16_t* name);
