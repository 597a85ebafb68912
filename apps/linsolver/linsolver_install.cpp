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
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace {

constexpr int k_appIndex = 9;

bool Start(TAppInstance*) {
    SysOpenAppView(2, nullptr);
    return false;
}

void Leave(TAppInstance*) {}

// Chunk 0 only, of exactly the block's size, holding a system of a valid shape.
bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance* app) {
    if (index != 0 || count != k_linBlockBytes) return false;
    return app && app->m_data && LinBlockEquations(app->m_data.get()) != 0;
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index != 0) return k_chunkEnd;
    chunk.owned = THalBytes(new std::uint8_t[k_linBlockBytes]);
    const std::uint8_t* data =
        app->m_data && app->m_dataSize == k_linBlockBytes ? app->m_data.get() : LinBlockDefaults();
    std::memcpy(chunk.owned.get(), data, k_linBlockBytes);
    chunk.length = k_linBlockBytes;
    return k_chunkWriteAndFree;
}

TViewRecord View(int n, void (*enter)(const TViewRecord*), void (*leave)(const TViewRecord*),
                 std::uint32_t help) {
    TViewRecord v;
    v.m_enter = enter;
    v.m_leave = leave;
    v.m_appIndex = k_appIndex;
    v.m_viewNumber = n;
    v.m_titleId = n == 2 ? 424 : 0;
    v.m_helpId = help;
    return v;
}

const TViewRecord k_views[6] = {
    View(0, nullptr, nullptr, 604),
    View(1, nullptr, nullptr, 604),
    View(2, LinSolverEnterNumeric, LinSolverLeaveNumeric, 52),
    View(3, HomeOpenModeOverrides, nullptr, 76),
    View(4, nullptr, nullptr, 604),
    View(5, nullptr, nullptr, 604),
};

constexpr TCmdRecord Record(const char16_t* name, TCmdEvaluate get, TCmdStore set, int min, int max,
                            std::uint16_t evaluated) {
    return TCmdRecord{name,
                      get,
                      set,
                      std::uint8_t(min),
                      std::uint8_t(max),
                      evaluated,
                      CmdWordValue(0),
                      0,
                      nullptr,
                      CmdWordValue(0),
                      CmdWordValue(0)};
}

const TCmdRecord k_numericVars[2] = {
    Record(u"LSystem", LinGetSystem, LinSetSystem, 0, 2, 0x3),
    Record(u"LSolution", LinGetSolution, LinSetSolution, 0, 1, 0x1),
};
const TCmdRecord k_commands[3] = {
    Record(u"Solve2x2", LinSolveCommand, nullptr, 6, 6, 0x3F),
    Record(u"Solve3x3", LinSolveCommand, nullptr, 12, 12, 0xFFF),
    Record(u"LinSolve", LinSolveCommand, nullptr, 1, 1, 0x1),
};

const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[2] = {{698, 2, k_numericVars}, AppModesVarGroup()};
    return groups;
}
const TAppVarGroup k_commandGroups[1] = {{966, 3, k_commands}};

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
        d.m_dataSize = k_linBlockBytes;
        return d;
    }();
    static const TAppHeader header = [] {
        const TBuiltinAppFacts& facts = SysBuiltinAppFacts(k_appIndex);
        TAppHeader h;
        h.m_appIndex = k_appIndex;
        h.m_dataVersion = facts.m_dataVersion;
        h.m_modes = facts.m_modes;
        h.m_defaults = LinBlockDefaults();
        h.m_descriptor = &descriptor;
        return h;
    }();
    return &header;
}

}  // namespace

void LinSolverInstall() {
    const TAppHeader* header = Header();
    SysRegisterApp(header);
    // Instances made before the registration copied the stand-in: bind them to the app.
    for (TAppInstance* app : SysAppList())
        if (app->m_header.m_appIndex == k_appIndex)
            app->m_header.m_descriptor = header->m_descriptor;
}
