// The Triangle Solver's app header and descriptor: one data block of 104 bytes (chunk 0), the
// Numeric view, the app Modes form, the side and angle variables, Rect, and the commands.
#include "apps/triangle/tri_install.h"

#include <cstring>

#include "apps/app_mode_vars.h"
#include "apps/triangle/tri_commands.h"
#include "apps/triangle/tri_data.h"
#include "apps/triangle/tri_view.h"
#include "home/home_modes.h"
#include "language/cmd_table.h"
#include "system/form_view.h"
#include "system/sys_app_records.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace {

// Describes the app to the system in static tables and hands them over as one header.
// TriangleInstall asks Header for it; the first call builds it from the views, variables,
// commands, chunk routines and default block, and later calls return the same pointer. The last
// word of a variable's record places it in the block, and that of a case command selects the case.
constexpr int k_appIndex = 10;

// Accepts only chunk 0 at exactly the block's size, so a chunk of 103 bytes is refused. The bytes
// themselves are not examined here.
bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance*) {
    return index == 0 && count == k_triBlockBytes;
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    return SysSaveBlockChunk(index, app, chunk, k_triBlockBytes, TriDefaults());
}

// One record per view number, 0 to 5. The 356 and 54 of the Numeric view equal k_titleId and
// k_formHelp in tri_view.cpp.
const TViewRecord k_views[6] = {
    SysAppViewRecord(k_appIndex, 0, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_appIndex, 1, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_appIndex, 2, TriEnterNumeric, TriLeaveNumeric, 356, 54),
    SysAppViewRecord(k_appIndex, 3, HomeOpenModeOverrides, SysLeaveFormView, 0, 76),
    SysAppViewRecord(k_appIndex, 4, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_appIndex, 5, nullptr, nullptr, 0, 604),
};

// The cells at words 0, 4, ... 20; Rect is bit 0 of word 24.
const TCmdRecord k_numericVars[7] = {
    SysAppCmdRecord(u"SideA", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 0),
    SysAppCmdRecord(u"SideB", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 4),
    SysAppCmdRecord(u"SideC", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 8),
    SysAppCmdRecord(u"\u03B1", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 12),
    SysAppCmdRecord(u"\u03B2", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 16),
    SysAppCmdRecord(u"\u03B4", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 20),
    SysAppCmdRecord(u"Rect", SysAppVarGetFlag, SysAppVarSetFlag, 0, 0, 0, 24),
};
// The five cases share one routine, so a wrong last word would run another case without any error
// from the table.
const TCmdRecord k_commands[6] = {
    SysAppCmdRecord(u"SSS", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdSSS),
    SysAppCmdRecord(u"SAS", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdSAS),
    SysAppCmdRecord(u"SSA", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdSSA),
    SysAppCmdRecord(u"ASA", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdASA),
    SysAppCmdRecord(u"AAS", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdAAS),
    SysAppCmdRecord(u"DoSolve", TriDoSolve, nullptr, 0, 0, 0, 0),
};

const TAppVarGroup* VarGroups() {
    // The count 7 must follow the length of k_numericVars. As a local static the array is filled
    // on the first call, which is when AppModesVarGroup runs.
    static const TAppVarGroup groups[2] = {{698, 7, k_numericVars}, AppModesVarGroup()};
    return groups;
}
const TAppVarGroup k_commandGroups[1] = {{966, 6, k_commands}};

const TAppHeader* Header() {
    static const TAppHeader* header =
        SysMakeBlockAppRecords(k_appIndex, SysAppStartOnNumeric, LoadChunk, SaveChunk, k_views,
                               {VarGroups(), 2}, k_commandGroups, k_triBlockBytes, TriDefaults());
    return header;
}

}  // namespace

void TriangleInstall() { SysRegisterApp(Header()); }
