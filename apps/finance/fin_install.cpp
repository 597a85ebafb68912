// The Finance app's header and descriptor: one data block of 328 bytes (chunk 0), the
// amortization graph as the Plot view, the Time Value of Money form as the Numeric view, the
// app Modes form, the eight TVM variables and the commands.
#include "apps/finance/fin_install.h"

#include <cstring>

#include "apps/app_mode_vars.h"
#include "apps/finance/fin_commands.h"
#include "apps/finance/fin_data.h"
#include "apps/finance/fin_form.h"
#include "apps/finance/fin_plot.h"
#include "apps/finance/fin_solve.h"
#include "home/home_modes.h"
#include "language/cmd_table.h"
#include "system/form_view.h"
#include "system/sys_app_records.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"
#include "system/sys_stored_check.h"
#include "system/sys_views.h"

namespace {

constexpr int k_appHelp = 47;

// The TVM values are checked through their variable records when the file is read whole;
// here the rest of the block: the last row's results, the table's digits and group size and
// its settings record.
bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance* app) {
    if (index != 0 || !FinAcceptChunk(count) || !app || !app->m_data) return false;
    const std::uint8_t* block = app->m_data.get();
    return SysStoredValueOk(block + k_finLastPrincipal) &&
           SysStoredValueOk(block + k_finLastInterest) && SysStoredRealOk(block + k_finDigits) &&
           SysStoredRealOk(block + k_finGroup) && SysStoredNumSettingsOk(block + k_finTableState);
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    return SysSaveBlockChunk(index, app, chunk, k_finBlockBytes, FinDefaults(), FinEncodeChunk);
}

const TViewRecord k_views[6] = {
    SysAppViewRecord(k_finAppIndex, 0, nullptr, nullptr, 1277, 604),
    SysAppViewRecord(k_finAppIndex, 1, FinEnterPlot, FinLeavePlot, 1278, k_appHelp),
    [] {
        TViewRecord r =
            SysAppViewRecord(k_finAppIndex, 2, FinEnterNumeric, FinLeaveNumeric, 1279, k_appHelp);
        r.m_saveState = FinSaveNumericState;
        r.m_restoreState = FinRestoreNumericState;
        return r;
    }(),
    SysAppViewRecord(k_finAppIndex, 3, HomeOpenModeOverrides, SysLeaveFormView, 1280, 76),
    SysAppViewRecord(k_finAppIndex, 4, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_finAppIndex, 5, nullptr, nullptr, 0, 604),
};

// The parameter word is the decimal's word index in the data block.
constexpr std::intptr_t Word(std::uint32_t offset) { return std::intptr_t(offset / 4); }

const TCmdRecord k_vars[8] = {
    SysAppCmdRecord(u"NbPmt", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, Word(k_finN)),
    SysAppCmdRecord(u"IPYR", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, Word(k_finIYR)),
    SysAppCmdRecord(u"PV", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, Word(k_finPV)),
    SysAppCmdRecord(u"PMTV", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, Word(k_finPMT)),
    SysAppCmdRecord(u"FV", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, Word(k_finFV)),
    SysAppCmdRecord(u"PPYR", SysAppVarGetReal, SysAppVarSetChecked, 0, 0, 0, Word(k_finPYR)),
    SysAppCmdRecord(u"CPYR", SysAppVarGetReal, SysAppVarSetChecked, 0, 0, 0, Word(k_finCYR)),
    SysAppCmdRecord(u"BEG", SysAppVarGetReal, SysAppVarSetBool, 0, 0, 0, Word(k_finBEG)),
};

const TCmdRecord k_commands[6] = {
    SysAppCmdRecord(u"CalcNbPmt", FinCalcCommand, nullptr, 4, 7, 0x7F, k_finSolveN),
    SysAppCmdRecord(u"CalcIPYR", FinCalcCommand, nullptr, 4, 7, 0x7F, k_finSolveIYR),
    SysAppCmdRecord(u"CalcPV", FinCalcCommand, nullptr, 4, 7, 0x7F, k_finSolvePV),
    SysAppCmdRecord(u"CalcPMT", FinCalcCommand, nullptr, 4, 7, 0x7F, k_finSolvePMT),
    SysAppCmdRecord(u"CalcFV", FinCalcCommand, nullptr, 4, 7, 0x7F, k_finSolveFV),
    SysAppCmdRecord(u"DoFinance", FinDoFinance, nullptr, 1, 1, 0, 0),
};

const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[2] = {{698, 8, k_vars}, AppModesVarGroup()};
    return groups;
}
const TAppVarGroup k_commandGroups[1] = {{966, 6, k_commands}};

const TAppHeader* Header() {
    static const TAppHeader* header =
        SysMakeBlockAppRecords(k_finAppIndex, SysAppStartOnNumeric, LoadChunk, SaveChunk, k_views,
                               {VarGroups(), 2}, k_commandGroups, k_finBlockBytes, FinDefaults());
    return header;
}

}  // namespace

void FinanceInstall() {
    SysRegisterAppVarCheck(k_finAppIndex, u"PPYR", FinPositiveInteger);
    SysRegisterAppVarCheck(k_finAppIndex, u"CPYR", FinPositiveInteger);
    SysRegisterApp(Header());
}
