// The check that every program, note and app name passes before it names a file.

#include <string_view>

#include "language/cmd_table.h"
#include "platform/hal_file_names.h"
#include "system/sys_apps.h"

namespace {

constexpr std::u16string_view k_badChars = u"\"*/:<>?\\|";
constexpr std::size_t k_maxNameChars = 29;
constexpr std::size_t k_badCharScan = 31;

// Everything but the command-name test.
bool ValidShape(const char16_t* name) {
    char16_t first = name[0];
    if (!((first >= 65 && first <= 122) || first > 127)) return false;
    std::size_t n = 0;
    for (; name[n]; ++n) {
        if (name[n] < 32) return false;
        if (n >= k_maxNameChars) return false;
    }
    if (name[n - 1] == u' ') return false;
    // A name the data folder would refuse could never be saved.
    return !SysHasBadFileNameChar(name) && HalFileNameToUtf8(name).has_value();
}

}  // namespace

bool SysHasBadFileNameChar(const char16_t* name) {
    if (!name || name[0] <= 32) return true;
    for (std::size_t i = 0; i < k_badCharScan && name[i]; ++i) {
        if (k_badChars.find(name[i]) != std::u16string_view::npos) return true;
    }
    return false;
}

bool SysIsValidFileName(const char16_t* name) {
    if (!name || !name[0]) return false;
    if (CmdFindByName(name)) return false;
    return ValidShape(name);
}

bool SysIsValidInstanceName(const char16_t* name) {
    if (name && name[0] == u'&') return name[1] && ValidShape(name + 1);
    return SysIsValidFileName(name);
}
