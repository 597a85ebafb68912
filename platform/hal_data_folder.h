// The per-instance data folder: QVTavrin (QVTavrin_N for instance N > 0)
// under the user's data folder, and the paths of the data files in it.
#pragma once

#include <optional>
#include <string>

#include "platform/hal_file_names.h"

// The user's data folder that holds the data folder. Empty (the default)
// means $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share,
// read at every path. Tests and the host may set another one.
void HalSetUserDataRoot(std::string root);

// The instance number that the link transport gave this program when it made
// its pipe: 0 for the first instance, which uses the bare folder name.
void HalSetInstanceNumber(unsigned instance);

// "QVTavrin", or "QVTavrin_" and the instance number.
std::string HalDataFolderName(unsigned instance);

// The folder path ending in '/', created (with any missing parents) when it
// does not exist; when a name is given, followed by the name and the type's
// extension. Nothing when there is no user data folder, the folder cannot be
// made, the type is not 0-8 or the name is refused (HalFileNameToUtf8).
std::optional<std::string> HalMakePath(TDataFileType type, const char16_t* name);
