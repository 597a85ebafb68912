// The Sequence app's view records.
#include "apps/sequence/seq_views.h"

#include "apps/sequence/seq_model.h"
#include "home/home_modes.h"
#include "system/sys_app_records.h"

const TViewRecord* SeqViews(int& count) {
    static const TViewRecord views[9] = {
        SysAppViewRecord(k_seqAppIndex, 0, nullptr, nullptr, 1277, 42),
        SysAppViewRecord(k_seqAppIndex, 1, nullptr, nullptr, 1278, 43),
        SysAppViewRecord(k_seqAppIndex, 2, nullptr, nullptr, 1279, 45),
        SysAppViewRecord(k_seqAppIndex, 3, HomeOpenModeOverrides, nullptr, 1280, 76),
        SysAppViewRecord(k_seqAppIndex, 4, nullptr, nullptr, 1281, 44),
        SysAppViewRecord(k_seqAppIndex, 5, nullptr, nullptr, 1282, 46),
        SysAppViewRecord(k_seqAppIndex, 6, nullptr, nullptr, 658, 604),
        SysAppViewRecord(k_seqAppIndex, 7, nullptr, nullptr, 659, 604),
        SysAppViewRecord(k_seqAppIndex, 8, nullptr, nullptr, 676, 604),
    };
    count = 9;
    return views;
}
