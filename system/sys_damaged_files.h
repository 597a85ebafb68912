// A stored file that fails its checks is refused whole: its bytes are kept in the data
// folder's "damaged" folder before the defaults replace it, and the user is told which app or
// variable was reset and where the file was kept.
#pragma once

#include <cstdint>
#include <string>

#include "platform/hal_file_names.h"

// Shows the message to the user. Without one the message goes to standard error, as the
// command-line tools want it.
using TDamagedFileHook = void (*)(const std::u16string& message);
void SysSetDamagedFileHook(TDamagedFileHook hook);

// Keeps the file's bytes aside and tells the user that `what` (an app's or variable's name)
// was reset. True when the bytes were kept: only then may the caller write over the file.
bool SysReportDamagedFile(const char16_t* what, TDataFileType type, const char16_t* name,
                          const std::uint8_t* bytes, std::uint64_t size);

// The message for a file kept at `keptPath` (empty: it could not be kept, and stays in place).
std::u16string SysDamagedFileMessage(const char16_t* what, const std::string& keptPath);
