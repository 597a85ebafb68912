// Installing the bridge: the giac-computed rows, the system's start-up and settings hooks.

#include "cas/cas_bridge.h"
#include "cas/cas_commands.h"
#include "cas/entry/cas_entry.h"
#include "cas/entry/cas_messages.h"
#include "language/cmd_registry.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"

namespace {

// Connects the system to the giac bridge. CasInstall registers a routine for each row of
// k_casRows, with CasRoutine turning the row's enum value into a function, then hands over the
// text entries and the start-up, settings and interrupt hooks. ApplyModes is the settings hook: it
// unpacks the mode words, passes them to CasApplyModes and takes the message language from the
// system settings.
void ApplyModes(const TCasModeWords& words) {
    const int digits = static_cast<int>(words.m_displayWord >> 16);
    // Words 512-515 become formats 0-3, so 514 gives 2; a word matched by none of the tests keeps
    // 0.
    int format = 0;
    if (words.m_displayMode >= 512 && words.m_displayMode <= 515)
        format = static_cast<int>(words.m_displayMode - 512);
    if (words.m_displayMode == 0xA01) format = 4;
    if (words.m_displayMode == 0xA00) format = 5;
    CasApplyModes(words.m_radian, words.m_complex, digits, format);
    CasSetMessageLanguage(static_cast<int>(SysSettings().m_language));
}

}  // namespace

TCmdEvaluate CasRoutine(TCasRoutine routine) {
    switch (routine) {
        case TCasRoutine::k_integer:
            return CmdCasInteger;
        case TCasRoutine::k_numberTheory:
            return CmdCasNumberTheory;
        case TCasRoutine::k_inverseDistribution:
            return CmdCasInverseDistribution;
        case TCasRoutine::k_matrix:
            return CmdCasMatrix;
        case TCasRoutine::k_derivative:
            return CmdCasDerivative;
        case TCasRoutine::k_integral:
            return CmdCasIntegral;
    }
    return nullptr;
}

void CasInstall() {
    for (int i = 0; i < k_casRowCount; ++i)
        CmdRegisterRoutine(k_casRows[i].m_row, CasRoutine(k_casRows[i].m_routine), nullptr);
    CasSetEntries({.derivativeText = CasGiacDerivativeText, .integralText = CasGiacIntegralText});
    SysSetCasStartUp(CasStartContext);
    SysSetCasSyncHook(ApplyModes);
    SysSetCasInterrupt(CasRequestInterrupt, CasClearInterrupt);
}
