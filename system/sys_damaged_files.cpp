// Reporting and keeping refused stored files.

#include "system/sys_damaged_files.h"

#include <atomic>
#include <iostream>

#include "decimal/wstr_utf8.h"
#include "platform/hal_damaged_files.h"

namespace {

// Set by the window's thread, read by the calculator's.
std::atomic<TDamagedFileHook> s_hook{nullptr};

}  // namespace

void SysSetDamagedFileHook(TDamagedFileHook hook) { s_hook = hook; }

std::u16string SysDamagedFileMessage(const char16_t* what, const std::string& keptPath) {
    std::u16string message = what ? what : u"";
    message += u": damaged file, reset to defaults. ";
    if (keptPath.empty()) {
        message += u"The file could not be copied and was left in place.";
    } else {
        std::u16string path;
        if (!WStrFromUtf8(keptPath, path)) path = u"?";
        message += u"The file was kept as " + path;
    }
    return message;
}

bool SysReportDamagedFile(const char16_t* what, TDataFileType type, const char16_t* name,
                          const std::uint8_t* bytes, std::uint64_t size) {
    std::optional<std::string> kept = HalKeepDamagedFile(type, name, bytes, size);
    const std::u16string message = SysDamagedFileMessage(what, kept ? *kept : std::string());
    if (TDamagedFileHook hook = s_hook.load()) {
        hook(message);
    } else {
        std::cerr << WStrToUtf8(message) << std::endl;
    }
    return kept.has_value();
}
