// The Trig Explorer's app header: descriptor, views, data chunk, Modes variables (no
// commands), registered by TrigExpInstall.

#include <cstring>

#include "apps/explorer_common/explorer_common.h"
#include "apps/trigexp/trig_model.h"
#include "apps/trigexp/trig_view.h"
#include "apps/trigexp/trigexp_install.h"
#include "home/home_modes.h"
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

// Chunk 0 is the block, exactly 52 bytes; the app has no other chunk.
bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance*) {
    return index == 0 && count == k_dataSize;
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index != 0) return k_chunkEnd;
    chunk.owned = THalBytes(new std::uint8_t[k_dataSize]);
    TTrigData d =
        app->m_data && app->m_dataSize >= k_dataSize ? TrigDecode(app->m_data.get()) : TTrigData{};
    TrigEncode(d, chunk.owned.get());
    chunk.length = k_dataSize;
    return k_chunkWriteAndFree;
}

const TViewRecord* Views() {
    static const TViewRecord views[4] = {
        SysAppViewRecord(k_appIndex, 0, nullptr, nullptr, 1277, k_helpInherit),
        SysAppViewRecord(k_appIndex, 1, TrigOpenPlot, TrigLeavePlot, 1278, 66),
        SysAppViewRecord(k_appIndex, 2, nullptr, nullptr, 1279, k_helpInherit),
        SysAppViewRecord(k_appIndex, 3, HomeOpenModeOverrides, ExpLeaveModesForm, 1280,
                         k_helpInherit),
    };
    return views;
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
