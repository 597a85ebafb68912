// A stored file that fails its checks is refused whole: its bytes are kept in the data
// folder's "damaged" folder before the defaults replace it, and the user is told which app or
// variable was reset and where the file was kept.
#pragma once

#include <cstdint>
#include <string>

#include "platform/hal_file_names.h"

// Shows the message to the user. Without one the message goes to standard error, as the
// command-line tools want it, whether or not a parts hook is set.
using TDamagedFileHook = void (*)(const std::u16string& message);
void SysSetDamagedFileHook(TDamagedFileHook hook);

// Shows the message from its parts, for a window that words it in its own language: `what`
// (an app's or variable's name) and the kept file's path, empty when the file could not be
// kept and stays in place. Called besides the message hook, or besides standard error while no
// message hook is set.
using TDamagedFilePartsHook = void (*)(const std::u16string& what, const std::string& keptPath);
void SysSetDamagedFilePartsHook(TDamagedFilePartsHook hook);

// Keeps the file's bytes aside and tells the user that `what` (an app's or variable's name)
// was reset. True when the bytes were kept: only then may the caller write over the file.
bool SysReportDamagedFile(const char16_t* what, TDataFileType type, const char16_t* name,
                          const std::uint8_t* bytes, std::uint64_t size);

// For a file that could not be read whole (too large, or refused by the system): the file
// itself is moved into the damaged folder and the user told. Missing when there was no file
// (nothing is told); NotKept when it stays in place, and then it must not be written over.
enum class TDamagedFileKept { Kept, NotKept, Missing };
TDamagedFileKept SysReportUnreadableFile(const char16_t* what, TDataFileType type,
                                         const char16_t* name);

// The message for a file kept at `keptPath` (empty: it could not be kept, and stays in place).
std::u16string SysDamagedFileMessage(const char16_t* what, const std::string& keptPath);
