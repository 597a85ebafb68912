#include "host/window/update_check.h"

#include <string>

#include "host/window/build_identity.h"
#include "host/window/calc_commands.h"
#include "system/sys_system.h"
#include "updater/upd_exports.h"

namespace {

constexpr char16_t k_installerPath[] = u"/pub/calculators/Tavrin/QV_Tavrin_Virtual_Calculator.exe";

// After a download the user installs by hand; the calculator's data is saved first so that
// nothing is lost if they quit to do so.
void SaveBeforeInstalling() {
    HostQueueCalcCommand([] { SysSaveAll(); });
}

}  // namespace

void HostStartUpdateChecks(int shellLanguage) {
    QVSetSaveStateCallback(SaveBeforeInstalling);
    QVSetUpdateFrequency(k_hostUpdateProduct, k_hostUpdateInterval);
    HostCheckForUpdate(true, shellLanguage);
}

void HostCheckForUpdate(bool automatic, int shellLanguage) {
    const std::string text = HostUpdateVersionText(k_hostBuildId);
    const std::u16string version(text.begin(), text.end());  // ASCII digits and underscores
    QVCheckForUpdateW(k_hostUpdateProduct, k_installerPath, version.c_str(), automatic ? 9u : 12u,
                      unsigned(shellLanguage));
}

void HostStopUpdateDownloads() { QVCancelUpdateDownloads(2000); }
