// The Statistics 2Var app header and descriptor: eight views (the plot views come from the
// plot folder when it registers), the variables of the five groups and the six commands.
#include "apps/stat2var/stat2var_install.h"

#include "apps/stat2var/stat2var_chunks.h"
#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_symbolic.h"
#include "apps/stat2var/stat2var_vars.h"
#include "apps/stat2var/stat2var_views.h"
#include "apps/stat_common/stat_app_records.h"
#include "language/cmd_table.h"
#include "system/sys_app_records.h"

namespace {

// Results parameters are the result slots.
const TCmdRecord k_results[18] = {
    SysAppCmdRecord(u"NbItem", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2NbItem),
    SysAppCmdRecord(u"Corr", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2Corr),
    SysAppCmdRecord(u"CoefDet", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2CoefDet),
    SysAppCmdRecord(u"sCov", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SCov),
    SysAppCmdRecord(u"\u03C3Cov", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SigmaCov),
    SysAppCmdRecord(u"\u03A3XY", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SumXY),
    SysAppCmdRecord(u"MeanX", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2MeanX),
    SysAppCmdRecord(u"\u03A3X", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SumX),
    SysAppCmdRecord(u"\u03A3X2", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SumX2),
    SysAppCmdRecord(u"sX", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SX),
    SysAppCmdRecord(u"\u03C3X", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SigmaX),
    SysAppCmdRecord(u"serrX", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SerrX),
    SysAppCmdRecord(u"MeanY", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2MeanY),
    SysAppCmdRecord(u"\u03A3Y", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SumY),
    SysAppCmdRecord(u"\u03A3Y2", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SumY2),
    SysAppCmdRecord(u"sY", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SY),
    SysAppCmdRecord(u"\u03C3Y", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SigmaY),
    SysAppCmdRecord(u"serrY", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SerrY),
};

// These records end without the result slot that the table above fills in: the eighteen result
// variables share Stat2VarGetResult and are told apart by that slot, while each command has a
// handler of its own. The array length is repeated as the 6 in the commands entry of the
// descriptor, so adding a command means changing both; the same holds for the 18 of the results.
const TCmdRecord k_commands[6] = {
    SysAppCmdRecord(u"PredX", Stat2VarPredXCmd, nullptr, 1, 1, 1),
    SysAppCmdRecord(u"PredY", Stat2VarPredYCmd, nullptr, 1, 1, 1),
    SysAppCmdRecord(u"Resid", Stat2VarResidCmd, nullptr, 0, 1, 0),
    SysAppCmdRecord(u"Do2VStats", Stat2VarDo2VStats, nullptr, 0, 1, 0),
    SysAppCmdRecord(u"SetDepend", Stat2VarSetDepend, nullptr, 2, 2, 0),
    SysAppCmdRecord(u"SetIndep", Stat2VarSetIndep, nullptr, 2, 2, 0),
};

}  // namespace

// Hands over one descriptor of function pointers and tables and creates no fit or column itself;
// the handlers run later, when the app is used. The two record tables and the default image have
// static lifetime, so their addresses stay good after this returns. Stat2VarDefaults builds its
// image on the first call and gives the same pointer afterwards. The column letter 'C' is also the
// one PrepareFit passes on when it resolves an expression, so the two must change together.
void Stat2VarInstall() {
    // The fit records carry flag 0x100 for the variable machinery.
    StatRegisterApp({
        .appIndex = k_stat2VarAppIndex,
        .helpBase = 20,
        .symbolicView = {Stat2VarEnterSymbolic, Stat2VarLeaveSymbolic, Stat2VarSaveSymbolicState,
                         Stat2VarRestoreSymbolicState},
        .enterNumeric = Stat2VarEnterNumeric,
        .leaveNumeric = Stat2VarLeaveNumeric,
        .vars = {u'S', Stat2VarGetFitVar, Stat2VarSetFitVar, 0x100, Stat2VarGetType,
                 Stat2VarSetType, u'C', Stat2VarGetColumn, Stat2VarSetColumn},
        .results = {699, 18, k_results},
        .plotFirst = {},
        .plotMethod = true,
        .plotPositive = {},
        .commands = {357, 6, k_commands},
        .storage = {Stat2VarLoadChunk, Stat2VarSaveChunk, Stat2VarRelease, k_stat2VarDataSize,
                    Stat2VarDefaults()},
    });
}
