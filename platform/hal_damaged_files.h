// Keeping a damaged data file: before the defaults replace a file that could not be read
// whole, its bytes are written to the "damaged" folder beside the data files, under its
// own name, its extension and the time it was set aside, so that nothing the user stored is
// lost to a damaged or cut file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/hal_file_names.h"

inline constexpr const char* k_halDamagedFolder = "damaged";

// Writes `size` bytes as damaged/<name><extension>.<UTC time YYYYMMDD-HHMMSS>[-n] in the data
// folder (n counts up when that name is taken). The full path of the kept file, or nothing
// when the name is refused or the file could not be written whole.
std::optional<std::string> HalKeepDamagedFile(TDataFileType type, const char16_t* name,
                                              const std::uint8_t* bytes, std::uint64_t size);

// Moves the data file itself into the same place under the same kind of name, for a file
// that cannot be read whole (too large, or refused by the system): nothing of it is read or
// copied, and an older kept file is never replaced. The full path of the kept file, or
// nothing when it could not be moved (then it stays where it was); `missing` is set when
// there was no such file to move.
std::optional<std::string> HalMoveDamagedFile(TDataFileType type, const char16_t* name,
                                              bool* missing);
