// The Trig Explorer's app header: descriptor, views, data chunk, Modes variables (no
// commands), registered by TrigExpInstall.

#include "apps/explorer_common/explorer_app.h"
#include "apps/trigexp/trig_view.h"
#include "apps/trigexp/trigexp_install.h"
#include "system/sys_apps.h"

void TrigExpInstall() {
    using namespace trigex;
    ExpRegisterApp({k_appIndex, TrigOpenPlot, TrigLeavePlot, 66, nullptr},
                   ExpAppBlock<TTrigData, k_dataSize, TrigDecode, TrigEncode>());
}
