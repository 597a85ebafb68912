// libFuzzer entry for the app files of every app: any file is read whole or refused whole
// (kept aside and the app reset), and the app then saves and reads back its own file without
// a refusal.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/all/apps_install.h"
#include "platform/tests/fuzz/fuzz_data_folder.h"
#include "system/sys_apps.h"
#include "system/sys_damaged_files.h"
#include "system/sys_system.h"

namespace {

int s_refused = 0;
void Count(const std::u16string&) { ++s_refused; }

void StartOnce() {
    static const bool started = [] {
        fuzz_folder::Folder();
        SysInstall(new CSystem(nullptr, nullptr, nullptr));
        AppsInstall();
        SysStartUp();
        SysSetDamagedFileHook(Count);
        return true;
    }();
    (void)started;
}

void LoadAndSave() {
    TAppInstance* app = SysAppFromFile(u"Fuzzed");
    if (!app) std::abort();
    SysAppGetData(app);
    app->m_flags |= k_appDataChanged;
    SysAppSave(app);
    SysAppDiscard(app);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartOnce();
    fuzz_folder::Write("Fuzzed.qvapp", data, size);
    s_refused = 0;
    LoadAndSave();
    const int first = s_refused;
    LoadAndSave();
    // What an app writes it reads back: the second load refuses nothing.
    if (s_refused != first) std::abort();
    std::error_code ignored;
    std::filesystem::remove_all(fuzz_folder::Folder() / "damaged", ignored);
    return 0;
}
