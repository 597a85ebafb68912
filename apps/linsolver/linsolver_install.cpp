// The Linear Solver's app header and descriptor: one data block of 112 bytes (chunk 0), the
// Numeric view, the app Modes form, the LSystem and LSolution variables and the solving
// commands.
#include "apps/linsolver/linsolver_install.h"

#include <cstring>

#include "apps/app_mode_vars.h"
#include "apps/linsolver/linsolver_block.h"
#include "apps/linsolver/linsolver_core.h"
#include "apps/linsolver/linsolver_view.h"
#include "home/home_modes.h"
#include "language/cmd_table.h"
#include "system/form_view.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"
#include "system/sys_stored_check.h"
#include "system/sys_views.h"

namespace {

constexpr int k_appIndex = 9;

// Chunk 0 only, of exactly the block's size, holding a system of a valid shape.
bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance* app) {
    if (index != 0 || count != k_linBlockBytes) return false;
    if (!app || !app->m_data || LinBlockEquations(app->m_data.get()) == 0) return false;
    // Every cell, also those a 2 x 2 system keeps from its 3 x 3 form, finite.
    constexpr std::uint32_t k_cellsAt = 16;
    return SysStoredPackedRunOk(app->m_data.get() + k_cellsAt, 8 * k_linBlockCells, k_linBlockCells,
                                false);
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    return SysSaveBlockChunk(index, app, chunk, k_linBlockBytes, LinBlockDefaults());
}

const TViewRecord k_views[6] = {
    SysAppViewRecord(k_appIndex, 0, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_appIndex, 1, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_appIndex, 2, LinSolverEnterNumeric, LinSolverLeaveNumeric, 424, 52),
    SysAppViewRecord(k_appIndex, 3, HomeOpenModeOverrides, SysLeaveFormView, 0, 76),
    SysAppViewRecord(k_appIndex, 4, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_appIndex, 5, nullptr, nullptr, 0, 604),
};

const TCmdRecord k_numericVars[2] = {
    SysAppCmdRecord(u"LSystem", LinGetSystem, LinSetSystem, 0, 2, 0x3),
    SysAppCmdRecord(u"LSolution", LinGetSolution, LinSetSolution, 0, 1, 0x1),
};
const TCmdRecord k_commands[3] = {
    SysAppCmdRecord(u"Solve2x2", LinSolveCommand, nullptr, 6, 6, 0x3F),
    SysAppCmdRecord(u"Solve3x3", LinSolveCommand, nullptr, 12, 12, 0xFFF),
    SysAppCmdRecord(u"LinSolve", LinSolveCommand, nullptr, 1, 1, 0x1),
};

const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[2] = {{698, 2, k_numericVars}, AppModesVarGroup()};
    return groups;
}
const TAppVarGroup k_commandGroups[1] = {{966, 3, k_commands}};

const TAppHeader* Header() {
    static const TAppHeader* header = SysMakeBlockAppRecords(
        k_appIndex, SysAppStartOnNumeric, LoadChunk, SaveChunk, k_views, {VarGroups(), 2},
        k_commandGroups, k_linBlockBytes, LinBlockDefaults());
    return header;
}

}  // namespace

void LinSolverInstall() { SysRegisterApp(Header()); }
