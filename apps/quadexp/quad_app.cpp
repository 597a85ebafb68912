// The Quadratic Explorer's app header: descriptor, views, data chunk, Modes variables and
// commands, registered by QuadExpInstall.

#include "apps/explorer_common/explorer_app.h"
#include "apps/quadexp/quad_commands.h"
#include "apps/quadexp/quad_view.h"
#include "apps/quadexp/quadexp_install.h"
#include "system/sys_apps.h"

namespace quadexapp {

namespace {

const TAppVarGroup* Commands() {
    static const TCmdRecord records[] = {
        ExpCommandRecord(u"DELTA", CmdQuadDelta, 3),
        ExpCommandRecord(u"SOLVE", CmdQuadSolve, 3),
    };
    static const TAppVarGroup group{0, 2, records};
    return &group;
}

}  // namespace

}  // namespace quadexapp

void QuadExpInstall() {
    using namespace quadexapp;
    ExpRegisterApp({k_appIndex, QuadOpenPlot, QuadLeavePlot, 61, Commands()},
                   ExpAppBlock<TQuadData, k_dataSize, QuadDecode, QuadEncode>());
}
