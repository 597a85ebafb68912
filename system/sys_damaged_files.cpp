// Reporting and keeping refused stored files.

#include "system/sys_damaged_files.h"

#include <atomic>
#include <iostream>

#include "decimal/wstr_utf8.h"
#include "platform/hal_damaged_files.h"

namespace {

// Set by the window's thread, read by the calculator's.
std::atomic<TDamagedFileHook> s_hook{nullptr};
// Holds a second hook beside s_hook; Tell calls both when both are set.
std::atomic<TDamagedFilePartsHook> s_partsHook{nullptr};

void Tell(const char16_t* what, const std::string& keptPath) {
    // Each hook is loaded once, so the test and the call use the same pointer even if another
    // thread changes the hook between them.
    const TDamagedFilePartsHook parts = s_partsHook.load();
    const TDamagedFileHook hook = s_hook.load();
    if (parts) parts(what ? what : u"", keptPath);
    if (hook)
        hook(SysDamagedFileMessage(what, keptPath));
    else
        std::cerr << WStrToUtf8(SysDamagedFileMessage(what, keptPath)) << std::endl;
}

}  // namespace

void SysSetDamagedFileHook(TDamagedFileHook hook) { s_hook = hook; }

void SysSetDamagedFilePartsHook(TDamagedFilePartsHook hook) { s_partsHook = hook; }

// With u"Plot" and an empty path the text is "Plot: damaged file, reset to defaults. The file
// could not be copied and was left in place."
std::u16string SysDamagedFileMessage(const char16_t* what, const std::string& keptPath) {
    std::u16string message = what ? what : u"";
    message += u": damaged file, reset to defaults. ";
    if (keptPath.empty()) {
        message += u"The file could not be copied and was left in place.";
    } else {
        std::u16string path;
        // A path that is not valid UTF-8 shows as "?", so the user still gets the message.
        if (!WStrFromUtf8(keptPath, path)) path = u"?";
        message += u"The file was kept as " + path;
    }
    return message;
}

bool SysReportDamagedFile(const char16_t* what, TDataFileType type, const char16_t* name,
                          const std::uint8_t* bytes, std::uint64_t size) {
    std::optional<std::string> kept = HalKeepDamagedFile(type, name, bytes, size);
    // An empty path stands for "not kept" in Tell and in the message.
    Tell(what, kept ? *kept : std::string());
    return kept.has_value();
}

TDamagedFileKept SysReportUnreadableFile(const char16_t* what, TDataFileType type,
                                         const char16_t* name) {
    bool missing = false;
    std::optional<std::string> kept = HalMoveDamagedFile(type, name, &missing);
    // A failed move of a file that exists passes this test and is told as not kept.
    if (!kept && missing) return TDamagedFileKept::Missing;
    Tell(what, kept ? *kept : std::string());
    return kept ? TDamagedFileKept::Kept : TDamagedFileKept::NotKept;
}
