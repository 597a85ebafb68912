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

TViewRecord View(int n, void (*enter)(const TViewRecord*), void (*leave)(const TViewRecord*),
                 std::uint32_t help) {
    TViewRecord v;
    v.m_enter = enter;
    v.m_leave = leave;
    v.m_appIndex = k_appIndex;
    v.m_viewNumber = n;
    v.m_titleId = n == 2 ? 356 : 0;
    v.m_helpId = help;
    return v;
}

const TViewRecord k_views[6] = {
    View(0, nullptr, nullptr, 604),
    View(1, nullptr, nullptr, 604),
    View(2, TriEnterNumeric, TriLeaveNumeric, 54),
    View(3, HomeOpenModeOverrides, nullptr, 76),
    View(4, nullptr, nullptr, 604),
    View(5, nullptr, nullptr, 604),
};

constexpr TCmdRecord Record(const char16_t* name, TCmdEvaluate get, TCmdStore set, int min, int max,
                            std::uint16_t evaluated, std::intptr_t parameter) {
    return TCmdRecord{name,
                      get,
                      set,
                      std::uint8_t(min),
                      std::uint8_t(max),
                      evaluated,
                      CmdWordValue(parameter),
                      0,
                      nullptr,
                      CmdWordValue(0),
                      CmdWordValue(0)};
}

// The cells at words 0, 4, ... 20; Rect is bit 0 of word 24.
const TCmdRecord k_numericVars[7] = {
    Record(u"SideA", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 0),
    Record(u"SideB", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 4),
    Record(u"SideC", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 8),
    Record(u"\u03B1", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 12),
    Record(u"\u03B2", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 16),
    Record(u"\u03B4", SysAppVarGetReal, SysAppVarSetReal, 0, 0, 0, 20),
    Record(u"Rect", SysAppVarGetFlag, SysAppVarSetFlag, 0, 0, 0, 24),
};
const TCmdRecord k_commands[6] = {
    Record(u"SSS", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdSSS),
    Record(u"SAS", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdSAS),
    Record(u"SSA", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdSSA),
    Record(u"ASA", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdASA),
    Record(u"AAS", TriCaseCommand, nullptr, 3, 3, 0x7, k_triCmdAAS),
    Record(u"DoSolve", TriDoSolve, nullptr, 0, 0, 0, 0),
};

const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[2] = {{698, 7, k_numericVars}, AppModesVarGroup()};
    return groups;
}
const TAppVarGroup k_commandGroups[1] = {{966, 6, k_commands}};

const TAppHeader* Header() {
    static const TAppDescriptor descriptor = [] {
        const TBuiltinAppFacts& facts = SysBuiltinAppFacts(k_appIndex);
        TAppDescriptor d;
        d.m_appIndex = k_appIndex;
        d.m_nameId = facts.m_nameId;
        d.m_helpId = facts.m_helpId;
        d.m_start = Start;
        d.m_leave = Leave;
        d.m_loadChunk = LoadChunk;
        d.m_saveChunk = SaveChunk;
        d.m_viewCount = 6;
        d.m_views = k_views;
        d.m_varGroupCount = 2;
        d.m_varGroups = VarGroups();
        d.m_cmdGroupCount = 1;
        d.m_cmdGroups = k_commandGroups;
        d.m_baselineSize = facts.m_baselineSize;
        d.m_dataSize = k_triBlockBytes;
        return d;
    }();
    static const TAppHeader header = [] {
        const TBuiltinAppFacts& facts = SysBuiltinAppFacts(k_appIndex);
        TAppHeader h;
        h.m_appIndex = k_appIndex;
        h.m_dataVersion = facts.m_dataVersion;
        h.m_modes = facts.m_modes;
        h.m_defaults = TriDefaults();
        h.m_descriptor = &descriptor;
        return h;
    }();
    return &header;
}

}  // namespace

void TriangleInstall() {
    const TAppHeader* header = Header();
    SysRegisterApp(header);
    for (TAppInstance* app : SysAppList())
        if (app->m_header.m_appIndex == k_appIndex)
            app->m_header.m_descriptor = header->m_descriptor;
}
