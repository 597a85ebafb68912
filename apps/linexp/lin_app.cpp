// The Linear Explorer's app header: descriptor, views, data chunk, Modes variables and
// commands, registered by LinExpInstall.

#include <cstring>

#include "apps/explorer_common/explorer_common.h"
#include "apps/linexp/lin_commands.h"
#include "apps/linexp/lin_view.h"
#include "apps/linexp/linexp_install.h"
#include "home/home_modes.h"
#include "language/cmd_table.h"
#include "system/sys_app_records.h"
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

const TViewRecord* Views() {
    static const TViewRecord views[4] = {
        SysAppViewRecord(k_appIndex, 0, nullptr, nullptr, 1277, k_helpInherit),
        SysAppViewRecord(k_appIndex, 1, LinOpenPlot, LinLeavePlot, 1278, 56),
        SysAppViewRecord(k_appIndex, 2, nullptr, nullptr, 1279, k_helpInherit),
        SysAppViewRecord(k_appIndex, 3, HomeOpenModeOverrides, ExpLeaveModesForm, 1280,
                         k_helpInherit),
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
    static const TAppRecordSpec spec = [] {
        TAppRecordSpec r;
        r.appIndex = k_appIndex;
        r.start = Start;
        r.loadChunk = LoadChunk;
        r.saveChunk = SaveChunk;
        r.viewCount = 4;
        r.views = Views();
        r.varGroupCount = 1;
        r.varGroups = ExpModesGroup();
        r.cmdGroupCount = 1;
        r.cmdGroups = Commands();
        r.dataSize = k_dataSize;
        r.defaults = LinDefaultImage();
        return r;
    }();
    static const TAppDescriptor descriptor = SysMakeAppDescriptor(spec);
    static const TAppHeader header = SysMakeAppHeader(spec, &descriptor);
    return &header;
}

}  // namespace

}  // namespace linexapp

void LinExpInstall() { SysRegisterApp(linexapp::Header()); }
