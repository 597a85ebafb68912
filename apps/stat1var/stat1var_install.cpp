// The Statistics 1Var app header and descriptor: eight views (the plot views come from the
// plot folder when it registers), the variables of the five groups and the three commands.
#include "apps/stat1var/stat1var_install.h"

#include "apps/graph_apps_common/graph_app_vars.h"
#include "apps/stat1var/stat1var_chunks.h"
#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_symbolic.h"
#include "apps/stat1var/stat1var_vars.h"
#include "apps/stat1var/stat1var_views.h"
#include "apps/stat_common/stat_app_records.h"
#include "language/cmd_table.h"
#include "system/sys_app_records.h"

namespace {

// Results parameters are the result slots.
const TCmdRecord k_results[12] = {
    SysAppCmdRecord(u"NbItem", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1NbItem),
    SysAppCmdRecord(u"Min", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1Min),
    SysAppCmdRecord(u"Q1", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1Q1),
    SysAppCmdRecord(u"Med", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1Med),
    SysAppCmdRecord(u"Q3", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1Q3),
    SysAppCmdRecord(u"Max", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1Max),
    SysAppCmdRecord(u"\u03A3X", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1SumX),
    SysAppCmdRecord(u"\u03A3X2", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1SumX2),
    SysAppCmdRecord(u"MeanX", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1MeanX),
    SysAppCmdRecord(u"sX", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1SX),
    SysAppCmdRecord(u"\u03C3X", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1SigmaX),
    SysAppCmdRecord(u"serrX", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1SerrX),
};

// The number pairs agree with the argument counts the handlers themselves accept: Do1VStats runs
// with no argument or with one, while SetFreq and SetSample both end in SetSide, which answers
// invalid input unless it gets exactly two.
const TCmdRecord k_commands[3] = {
    SysAppCmdRecord(u"Do1VStats", Stat1VarDo1VStats, nullptr, 0, 1, 0),
    SysAppCmdRecord(u"SetFreq", Stat1VarSetFreq, nullptr, 2, 2, 0),
    SysAppCmdRecord(u"SetSample", Stat1VarSetSample, nullptr, 2, 2, 0),
};

}  // namespace

// Hands the whole descriptor over in one call under k_stat1VarAppIndex. The variable handlers and
// the column services find the app's instance through that same index, so it has to be the one
// registered here.
void Stat1VarInstall() {
    // Designated initializers must follow the order in which the members are declared, so a new
    // field cannot go just anywhere. The counts 12 and 3 are written apart from k_results and
    // k_commands, so adding a record means changing the array bound and the count here too.
    // Listing Hwidth under plotPositive is what refuses a zero or negative bar width, while Hmin
    // and Hmax stay free to take values such as -3.
    StatRegisterApp({
        .appIndex = k_stat1VarAppIndex,
        .helpBase = 15,
        .symbolicView = {Stat1VarEnterSymbolic, Stat1VarLeaveSymbolic, Stat1VarSaveSymbolicState,
                         Stat1VarRestoreSymbolicState},
        .enterNumeric = Stat1VarEnterNumeric,
        .leaveNumeric = Stat1VarLeaveNumeric,
        .vars = {u'H', Stat1VarGetAnalysis, nullptr, 0, Stat1VarGetType, Stat1VarSetType, u'D',
                 Stat1VarGetColumn, Stat1VarSetColumn},
        .results = {699, 12, k_results},
        .plotFirst = {GraphRealVar(u"Hmin", k_s1HminOffset), GraphRealVar(u"Hmax", k_s1HmaxOffset),
                      GraphRealVar(u"Hwidth", k_s1HwidthOffset, true)},
        .plotMethod = false,
        .plotPositive = {u"Hwidth"},
        .commands = {358, 3, k_commands},
        .storage = {Stat1VarLoadChunk, Stat1VarSaveChunk, Stat1VarRelease, k_stat1VarDataSize,
                    Stat1VarDefaults()},
    });
}
