// Installing the bridge: the giac-computed rows, the system's start-up and settings hooks.

#include "cas/cas_bridge.h"
#include "cas/cas_commands.h"
#include "cas/cas_messages.h"
#include "language/cmd_registry.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"

const TCasRow k_casRows[] = {
    {u"iquo", CmdCasInteger}, {u"irem", CmdCasInteger}, {u"powmod", CmdCasInteger},
    {u"igcd", CmdCasInteger}, {u"iegcd", CmdCasInteger}, {u"ichinrem", CmdCasInteger},
    {u"numer", CmdCasInteger}, {u"denom", CmdCasInteger},
    {u"idivis", CmdCasNumberTheory}, {u"ifactor", CmdCasNumberTheory}, {u"ifactors", CmdCasNumberTheory},
    {u"isprime", CmdCasNumberTheory}, {u"ithprime", CmdCasNumberTheory}, {u"nextprime", CmdCasNumberTheory},
    {u"prevprime", CmdCasNumberTheory}, {u"euler", CmdCasNumberTheory},
    {u"binomial_icdf", CmdCasInverseDistribution}, {u"poisson_icdf", CmdCasInverseDistribution},
    {u"COND", CmdCasMatrix}, {u"RANK", CmdCasMatrix}, {u"SPECNORM", CmdCasMatrix},
    {u"SPECRAD", CmdCasMatrix}, {u"EIGENVAL", CmdCasMatrix}, {u"RREF", CmdCasMatrix},
    {u"SVL", CmdCasMatrix}, {u"POLYROOT", CmdCasMatrix}, {u"EIGENVV", CmdCasMatrix},
    {u"SCHUR", CmdCasMatrix}, {u"LQ", CmdCasMatrix}, {u"LU", CmdCasMatrix}, {u"QR", CmdCasMatrix},
    {u"SVD", CmdCasMatrix}, {u"LSQ", CmdCasMatrix},
    {u"\u2202", CmdCasDerivative}, {u"\u222b", CmdCasIntegral},
};
const int k_casRowCount = static_cast<int>(std::size(k_casRows));

namespace {

void ApplyModes(const TCasModeWords& words) {
    const int digits = static_cast<int>(words.m_displayWord >> 16);
    int format = 0;
    if (words.m_displayMode >= 512 && words.m_displayMode <= 515) format = static_cast<int>(words.m_displayMode - 512);
    if (words.m_displayMode == 0xA01) format = 4;
    if (words.m_displayMode == 0xA00) format = 5;
    CasApplyModes(words.m_radian, words.m_complex, digits, format);
    CasSetMessageLanguage(static_cast<int>(SysSettings().m_language));
}

}  // namespace

void CasInstall() {
    for (const TCasRow& row : k_casRows) CmdRegisterRoutine(row.m_row, row.m_evaluate, nullptr);
    SysSetCasStartUp(CasStartContext);
    SysSetCasSyncHook(ApplyModes);
    SysSetCasInterrupt(CasRequestInterrupt, CasClearInterrupt);
}
