// The Trig Explorer's app header: descriptor, views, data chunk, Modes variables (no
// commands), registered by TrigExpInstall.

#include <cstring>

#include "apps/explorer_common/explorer_app.h"
#include "apps/explorer_common/explorer_common.h"
#include "apps/trigexp/trig_model.h"
#include "apps/trigexp/trig_view.h"
#include "apps/trigexp/trigexp_install.h"
#include "language/cmd_table.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace trigex {

namespace {

const TViewRecord* Views();

bool Start(TAppInstance*) {
    SysSetView(&Views()[1]);
    return false;
}

const TViewRecord* Views() {
    static const std::array<TViewRecord, 4> views =
        ExpViewRecords(k_appIndex, TrigOpenPlot, TrigLeavePlot, 66);
    return views.data();
}

const TAppHeader* Header() {
    static const TAppRecordSpec spec = [] {
        TAppRecordSpec r;
        r.appIndex = k_appIndex;
        r.start = Start;
        r.loadChunk = ExpLoadBlockChunk<k_dataSize>;
        r.saveChunk = ExpSaveBlockChunk<TTrigData, k_dataSize, TrigDecode, TrigEncode>;
        r.viewCount = 4;
        r.views = Views();
        r.varGroupCount = 1;
        r.varGroups = ExpModesGroup();
        r.dataSize = k_dataSize;
        r.defaults = TrigDefaultImage();
        return r;
    }();
    static const TAppDescriptor descriptor = SysMakeAppDescriptor(spec);
    static const TAppHeader header = SysMakeAppHeader(spec, &descriptor);
    return &header;
}

}  // namespace

}  // namespace trigex

void TrigExpInstall() { SysRegisterApp(trigex::Header()); }
