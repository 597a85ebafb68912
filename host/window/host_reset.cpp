// Restart and Reset.

#include "host/window/host_reset.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "host/host_pump.h"
#include "platform/hal_data_folder.h"
#include "platform/hal_language_file.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"

namespace {

// How long Reset waits for a busy calculator before it goes on without its name.
constexpr auto k_resetWait = std::chrono::milliseconds(1500);

std::function<void()> s_exec;
std::function<void()> s_saveSettings;

void ExecSelf() {
    std::error_code ec;
    std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) _exit(0);
    char* argv[] = {program.data(), nullptr};
    execv(program.c_str(), argv);
    _exit(0);  // a failed start ends this process all the same
}

}  // namespace

bool HostIsCalculatorDataFolder(const std::string& path) {
    // Trailing slashes go first, since the last component of "a/b/" is empty and would match
    // nothing.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const std::string name = std::filesystem::path(p).filename().string();
    const std::string base = HalDataFolderName(0);
    if (name == base) return true;
    // At least one character must follow the underscore, and the loop below admits only digits:
    // with base QVTavrin, QVTavrin_12 passes while QVTavrin_ and QVTavrin_1a are refused.
    if (name.size() <= base.size() + 1 || name.compare(0, base.size() + 1, base + "_") != 0)
        return false;
    for (size_t i = base.size() + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

bool HostClearDataFolder(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty() || !HostIsCalculatorDataFolder(path)) return false;
    bool ok = true;
    std::error_code ec;
    // A folder that cannot be opened gives the end iterator with ec set: the loop is skipped and
    // the result is false.
    for (fs::directory_iterator it(path, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code e;
        // is_regular_file follows links, so links are tested on their own: the link is removed and
        // its target stays. remove stands left of ok so that one failure does not spare the files
        // after it.
        if (it->is_symlink(e) || it->is_regular_file(e)) ok = fs::remove(it->path(), e) && ok;
    }
    return ok && !ec;
}

int HostCalcLanguageOfShellLanguage(int languageId) {
    switch (languageId) {
    case 1033: return 1;
    case 4: return 2;
    case 12: return 3;
    case 7: return 4;
    case 1034: return 5;
    case 19: return 6;
    case 16: return 7;
    default: return 0;
    }
}

void HostSetRestartExec(std::function<void()> exec) { s_exec = std::move(exec); }
void HostSetRestartSettingsSaver(std::function<void()> save) { s_saveSettings = std::move(save); }

void HostRestart() {
    // Saved first because the exec replaces the process image, and no destructor or later code
    // would run.
    if (s_saveSettings) s_saveSettings();
    if (s_exec) {
        s_exec();
        return;
    }
    ExecSelf();
}

bool HostResetCalculator(int shellLanguageId) {
    const std::optional<std::string> folder = HalMakePath(TDataFileType::Plain, nullptr);
    if (!folder || !HostIsCalculatorDataFolder(*folder)) return false;
    // The calculator's language and name, read while it is idle; a calculator that stays
    // busy is not waited for (its name is lost, the language comes from the shell).
    int language = 1;
    std::u16string name;
    // Once taken, the lock is held until the function ends, so through the clearing and the
    // restart too.
    std::unique_lock hold(HostGlobalMutex(), std::defer_lock);
    const auto deadline = std::chrono::steady_clock::now() + k_resetWait;
    while (!hold.try_lock() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (hold.owns_lock() && SysObject()) {
        const TCalcSettings& s = SysSettings();
        language = int(s.m_language);
        // The bound stops the copy at a name that fills the array without a terminating zero.
        for (int i = 0; i < k_settingsNameUnits && s.m_name[i]; ++i) name += s.m_name[i];
    }
    // A mapped shell language wins: 1034 gives 5. On 0 the value read above stays, or 1 when
    // nothing was read.
    if (int mapped = HostCalcLanguageOfShellLanguage(shellLanguageId)) language = mapped;
    if (hold.owns_lock() && SysObject()) SysSettings().m_language = uint32_t(language);
    // The language file is written after this sweep, which could otherwise take it along.
    HostClearDataFolder(*folder);
    HalWriteLanguageFile(language, name.c_str());
    HostRestart();
    return true;
}
