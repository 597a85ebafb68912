// The Linear Explorer's app header: descriptor, views, data chunk, Modes variables and
// commands, registered by LinExpInstall.

#include "apps/explorer_common/explorer_app.h"
#include "apps/linexp/lin_commands.h"
#include "apps/linexp/lin_view.h"
#include "apps/linexp/linexp_install.h"
#include "system/sys_apps.h"

namespace linexapp {

namespace {

const TAppVarGroup* Commands() {
    static const TCmdRecord records[] = {
        ExpCommandRecord(u"SolveForSlope", CmdSolveForSlope, 4),
        ExpCommandRecord(u"SolveForYIntercept", CmdSolveForYIntercept, 3),
    };
    static const TAppVarGroup group{0, 2, records};
    return &group;
}

}  // namespace

}  // namespace linexapp

void LinExpInstall() {
    using namespace linexapp;
    ExpRegisterApp({k_appIndex, LinOpenPlot, LinLeavePlot, 56, Commands()},
                   ExpAppBlock<TLinData, k_dataSize, LinDecode, LinEncode>());
}
