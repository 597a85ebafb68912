// The Linear Explorer's app header: descriptor, views, data chunk, Modes variables and
// commands, registered by LinExpInstall.

#include <cstring>

#include "apps/explorer_common/explorer_common.h"
#include "apps/linexp/lin_commands.h"
#include "apps/linexp/lin_view.h"
#include "apps/linexp/linexp_install.h"
#include "home/home_modes.h"
#include "language/cmd_table.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace linexapp {

namespace {

const TViewRecord* Views();

bool Start(TAppInstance*) {
    SysSetView(&Views()[1]);
    return false;
}

// Chunk 0 is the block, exactly 32 bytes; the app has no other chunk.
bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance*) {
    return index == 0 && count == k_dataSize;
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index != 0) return k_chunkEnd;
    chunk.owned = THalBytes(new std::uint8_t[k_dataSize]);
    TLinData d =
        app->m_data && app->m_dataSize >= k_dataSize ? LinDecode(app->m_data.get()) : TLinData{};
    LinEncode(d, chunk.owned.get());
    chunk.length = k_dataSize;
    return k_chunkWriteAndFree;
}

TViewRecord View(int n, void (*enter)(const TViewRecord*), void (*leave)(const TViewRecord*),
                 std::uint32_t title, std::uint32_t help) {
    TViewRecord v;
    v.m_enter = enter;
    v.m_leave = leave;
    v.m_appIndex = k_appIndex;
    v.m_viewNumber = n;
    v.m_titleId = title;
    v.m_helpId = help;
    return v;
}

const TViewRecord* Views() {
    static const TViewRecord views[4] = {
        View(0, nullptr, nullptr, 1277, k_helpInherit),
        View(1, LinOpenPlot, LinLeavePlot, 1278, 56),
        View(2, nullptr, nullptr, 1279, k_helpInherit),
        View(3, HomeOpenModeOverrides, ExpLeaveModesForm, 1280, k_helpInherit),
    };
    return views;
}

const TAppVarGroup* Commands() {
    static const TCmdRecord records[] = {
        {u"SolveForSlope", CmdSolveForSlope, nullptr, 4, 4, 0xF, CmdWordValue(0), 0, nullptr,
         CmdWordValue(k_helpInherit), CmdWordValue(0x060000)},
        {u"SolveForYIntercept", CmdSolveForYIntercept, nullptr, 3, 3, 0x7, CmdWordValue(0), 0,
         nullptr, CmdWordValue(k_helpInherit), CmdWordValue(0x060000)},
    };
    static const TAppVarGroup group{0, 2, records};
    return &group;
}

const TAppHeader* Header() {
    static const TAppDescriptor descriptor = [] {
        TAppDescriptor d;
        const TBuiltinAppFacts& facts = SysBuiltinAppFacts(k_appIndex);
        d.m_appIndex = k_appIndex;
        d.m_nameId = facts.m_nameId;
        d.m_helpId = facts.m_helpId;
        d.m_start = Start;
        d.m_loadChunk = LoadChunk;
        d.m_saveChunk = SaveChunk;
        d.m_viewCount = 4;
        d.m_views = Views();
        d.m_varGroupCount = 1;
        d.m_varGroups = ExpModesGroup();
        d.m_cmdGroupCount = 1;
        d.m_cmdGroups = Commands();
        d.m_baselineSize = facts.m_baselineSize;
        d.m_dataSize = k_dataSize;
        return d;
    }();
    static const TAppHeader header = [] {
        TAppHeader h;
        const TBuiltinAppFacts& facts = SysBuiltinAppFacts(k_appIndex);
        h.m_appIndex = k_appIndex;
        h.m_dataVersion = facts.m_dataVersion;
        h.m_modes = facts.m_modes;
        h.m_defaults = LinDefaultImage();
        h.m_descriptor = &descriptor;
        return h;
    }();
    return &header;
}

}  // namespace

}  // namespace linexapp

void LinExpInstall() { SysRegisterApp(linexapp::Header()); }
