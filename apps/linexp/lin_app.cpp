// The Linear Explorer's app header: descriptor, views, data chunk, Modes variables and
// commands, registered by LinExpInstall.

#include <cstring>

#include "apps/explorer_common/explorer_app.h"
#include "apps/explorer_common/explorer_common.h"
#include "apps/linexp/lin_commands.h"
#include "apps/linexp/lin_view.h"
#include "apps/linexp/linexp_install.h"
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

const TViewRecord* Views() {
    static const std::array<TViewRecord, 4> views =
        ExpViewRecords(k_appIndex, LinOpenPlot, LinLeavePlot, 56);
    return views.data();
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
        r.loadChunk = ExpLoadBlockChunk<k_dataSize>;
        r.saveChunk = ExpSaveBlockChunk<TLinData, k_dataSize, LinDecode, LinEncode>;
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
