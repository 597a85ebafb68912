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
#include "system/sys_app_records.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace {

constexpr int k_appIndex = 10;

bool Start(TAppInstance*) {
    SysOpenAppView(2, nullptr);
    return false;
}

void Leave(TAppInstance*) {}

bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance*) {
    return index == 0 && count == k_triBlockBytes;
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index != 0) return k_chunkEnd;
    chunk.owned = THalBytes(new std::uint8_t[k_triBlockBytes]);
    const std::uint8_t* data =
        app->m_data && app->m_dataSize == k_triBlockBytes ? app->m_data.get() : TriDefaults();
    std::memcpy(chunk.owned.get(), data, k_triBlockBytes);
    chunk.length = k_triBlockBytes;
    return k_chunkWriteAndFree;
}

const TViewRecord k_views[6] = {
    SysAppViewRecord(k_appIndex, 0, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_appIndex, 1, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_appIndex, 2, TriEnterNumeric, TriLeaveNumeric, 356, 54),
    SysAppViewRecord(k_appIndex, 3, HomeOpenModeOverrides, nullptr, 0, 76),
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
const TCmdRecord k_commands[6] = {
    SysAppCmdRecord(u"SSS", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdSSS),
    SysAppCmdRecord(u"SAS", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdSAS),
    SysAppCmdRecord(u"SSA", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdSSA),
    SysAppCmdRecord(u"ASA", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdASA),
    SysAppCmdRecord(u"AAS", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdAAS),
    SysAppCmdRecord(u"DoSolve", TriDoSolve, nullptr, 0, 0, 0, 0),
};

const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[2] = {{698, 7, k_numericVars}, AppModesVarGroup()};
    return groups;
}
const TAppVarGroup k_commandGroups[1] = {{966, 6, k_commands}};

const TAppHeader* Header() {
    static const TAppRecordSpec spec = [] {
        TAppRecordSpec r;
        r.appIndex = k_appIndex;
        r.start = Start;
        r.leave = Leave;
        r.loadChunk = LoadChunk;
        r.saveChunk = SaveChunk;
        r.viewCount = 6;
        r.views = k_views;
        r.varGroupCount = 2;
        r.varGroups = VarGroups();
        r.cmdGroupCount = 1;
        r.cmdGroups = k_commandGroups;
        r.dataSize = k_triBlockBytes;
        r.defaults = TriDefaults();
        return r;
    }();
    static const TAppDescriptor descriptor = SysMakeAppDescriptor(spec);
    static const TAppHeader header = SysMakeAppHeader(spec, &descriptor);
    return &header;
}

}  // namespace

void TriangleInstall() { SysRegisterApp(Header()); }
