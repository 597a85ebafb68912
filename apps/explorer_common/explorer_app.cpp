#include "apps/explorer_common/explorer_app.h"

#include "apps/explorer_common/explorer_common.h"
#include "home/home_modes.h"
#include "system/sys_app_records.h"
#include "toolkit/window.h"

std::array<TViewRecord, 4> ExpViewRecords(int appIndex, void (*openPlot)(const TViewRecord*),
                                          void (*leavePlot)(const TViewRecord*),
                                          std::uint32_t plotHelp) {
    return {
        SysAppViewRecord(appIndex, 0, nullptr, nullptr, 1277, k_helpInherit),
        SysAppViewRecord(appIndex, 1, openPlot, leavePlot, 1278, plotHelp),
        SysAppViewRecord(appIndex, 2, nullptr, nullptr, 1279, k_helpInherit),
        SysAppViewRecord(appIndex, 3, HomeOpenModeOverrides, ExpLeaveModesForm, 1280,
                         k_helpInherit),
    };
}
