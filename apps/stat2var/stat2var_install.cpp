// The Statistics 2Var app header and descriptor: eight views (the plot views come from the
// plot folder when it registers), the variables of the five groups and the six commands.
#include "apps/stat2var/stat2var_install.h"

#include "apps/app_mode_vars.h"
#include "apps/stat2var/stat2var_chunks.h"
#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_vars.h"
#include "apps/stat2var/stat2var_views.h"
#include "apps/stat_common/stat_plot_hooks.h"
#include "apps/stat_common/stat_plot_vars.h"
#include "home/home_modes.h"
#include "language/cmd_table.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace {

constexpr int k_app = k_stat2VarAppIndex;

bool Start(TAppInstance*) {
    SysOpenAppView(k_statViewNumeric, nullptr);
    return false;
}

void Leave(TAppInstance*) {}

TViewRecord* Views() {
    static TViewRecord views[k_statViewCount] = {
        SysAppViewRecord(k_app, 0, Stat2VarEnterSymbolic, Stat2VarLeaveSymbolic, 1277, 20),
        SysAppViewRecord(k_app, 1, nullptr, nullptr, 1278, 21),
        SysAppViewRecord(k_app, 2, Stat2VarEnterNumeric, Stat2VarLeaveNumeric, 1279, 23),
        SysAppViewRecord(k_app, 3, HomeOpenModeOverrides, nullptr, 1280, 76),
        SysAppViewRecord(k_app, 4, nullptr, nullptr, 1281, 22),
        SysAppViewRecord(k_app, 5, nullptr, nullptr, 1282, 604),
        SysAppViewRecord(k_app, 6, nullptr, nullptr, 658, 604),
        SysAppViewRecord(k_app, 7, nullptr, nullptr, 676, 604),
    };
    static const bool bound = [] {
        views[k_statViewNumeric].m_saveState = Stat2VarSaveNumericState;
        views[k_statViewNumeric].m_restoreState = Stat2VarRestoreNumericState;
        StatBindViewTable(k_app, views);
        return true;
    }();
    (void)bound;
    return views;
}

// Results parameters are the result slots.
const TCmdRecord k_results[18] = {
    SysAppCmdRecord(u"NbItem", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2NbItem),
    SysAppCmdRecord(u"Corr", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2Corr),
    SysAppCmdRecord(u"CoefDet", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2CoefDet),
    SysAppCmdRecord(u"sCov", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SCov),
    SysAppCmdRecord(u"\u03C3Cov", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SigmaCov),
    SysAppCmdRecord(u"\u03A3XY", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SumXY),
    SysAppCmdRecord(u"MeanX", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2MeanX),
    SysAppCmdRecord(u"\u03A3X", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SumX),
    SysAppCmdRecord(u"\u03A3X2", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SumX2),
    SysAppCmdRecord(u"sX", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SX),
    SysAppCmdRecord(u"\u03C3X", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SigmaX),
    SysAppCmdRecord(u"serrX", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SerrX),
    SysAppCmdRecord(u"MeanY", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2MeanY),
    SysAppCmdRecord(u"\u03A3Y", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SumY),
    SysAppCmdRecord(u"\u03A3Y2", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SumY2),
    SysAppCmdRecord(u"sY", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SY),
    SysAppCmdRecord(u"\u03C3Y", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SigmaY),
    SysAppCmdRecord(u"serrY", Stat2VarGetResult, nullptr, 0, 0, 0, k_r2SerrY),
};

// The fit records carry flag 0x100 for the variable machinery.
TCmdRecord FitRecord(const char16_t* name, int n) {
    TCmdRecord r = SysAppCmdRecord(name, Stat2VarGetFitVar, Stat2VarSetFitVar, 0, 0, 0, n);
    r.m_flags |= 0x100;
    return r;
}

const TCmdRecord k_symbolic[10] = {
    FitRecord(u"S1", 0),
    FitRecord(u"S2", 1),
    FitRecord(u"S3", 2),
    FitRecord(u"S4", 3),
    FitRecord(u"S5", 4),
    SysAppCmdRecord(u"S1Type", Stat2VarGetType, Stat2VarSetType, 0, 0, 0, 0),
    SysAppCmdRecord(u"S2Type", Stat2VarGetType, Stat2VarSetType, 0, 0, 0, 1),
    SysAppCmdRecord(u"S3Type", Stat2VarGetType, Stat2VarSetType, 0, 0, 0, 2),
    SysAppCmdRecord(u"S4Type", Stat2VarGetType, Stat2VarSetType, 0, 0, 0, 3),
    SysAppCmdRecord(u"S5Type", Stat2VarGetType, Stat2VarSetType, 0, 0, 0, 4),
};

const TCmdRecord k_plot[15] = {
    StatCellRecord(u"Xmin", 0),          StatCellRecord(u"Xmax", 16),
    StatCellRecord(u"Ymin", 32),         StatCellRecord(u"Ymax", 48),
    StatCellRecord(u"Xtick", 96),        StatCellRecord(u"Ytick", 112),
    StatOptionRecord(u"Axes", 0, 1),     StatOptionRecord(u"Labels", 1, 1),
    StatOptionRecord(u"GridDots", 2, 1), StatOptionRecord(u"GridLines", 3, 1),
    StatOptionRecord(u"Cursor", 4, 2),   StatOptionRecord(u"Method", 6, 2),
    StatOptionRecord(u"Recenter", 8, 1), StatCellRecord(u"Xzoom", 64),
    StatCellRecord(u"Yzoom", 80),
};

const TCmdRecord k_numeric[10] = {
    SysAppCmdRecord(u"C1", Stat2VarGetColumn, Stat2VarSetColumn, 0, 1, 1, 0),
    SysAppCmdRecord(u"C2", Stat2VarGetColumn, Stat2VarSetColumn, 0, 1, 1, 1),
    SysAppCmdRecord(u"C3", Stat2VarGetColumn, Stat2VarSetColumn, 0, 1, 1, 2),
    SysAppCmdRecord(u"C4", Stat2VarGetColumn, Stat2VarSetColumn, 0, 1, 1, 3),
    SysAppCmdRecord(u"C5", Stat2VarGetColumn, Stat2VarSetColumn, 0, 1, 1, 4),
    SysAppCmdRecord(u"C6", Stat2VarGetColumn, Stat2VarSetColumn, 0, 1, 1, 5),
    SysAppCmdRecord(u"C7", Stat2VarGetColumn, Stat2VarSetColumn, 0, 1, 1, 6),
    SysAppCmdRecord(u"C8", Stat2VarGetColumn, Stat2VarSetColumn, 0, 1, 1, 7),
    SysAppCmdRecord(u"C9", Stat2VarGetColumn, Stat2VarSetColumn, 0, 1, 1, 8),
    SysAppCmdRecord(u"C0", Stat2VarGetColumn, Stat2VarSetColumn, 0, 1, 1, 9),
};

const TCmdRecord k_commands[6] = {
    SysAppCmdRecord(u"PredX", Stat2VarPredXCmd, nullptr, 1, 1, 1),
    SysAppCmdRecord(u"PredY", Stat2VarPredYCmd, nullptr, 1, 1, 1),
    SysAppCmdRecord(u"Resid", Stat2VarResidCmd, nullptr, 0, 1, 0),
    SysAppCmdRecord(u"Do2VStats", Stat2VarDo2VStats, nullptr, 0, 1, 0),
    SysAppCmdRecord(u"SetDepend", Stat2VarSetDepend, nullptr, 2, 2, 0),
    SysAppCmdRecord(u"SetIndep", Stat2VarSetIndep, nullptr, 2, 2, 0),
};

const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[5] = {{699, 18, k_results},
                                           {697, 10, k_symbolic},
                                           {696, 15, k_plot},
                                           {698, 10, k_numeric},
                                           AppModesVarGroup()};
    return groups;
}
const TAppVarGroup k_commandGroups[1] = {{357, 6, k_commands}};

const TAppHeader* Header() {
    static const TAppRecordSpec spec = [] {
        TAppRecordSpec r;
        r.appIndex = k_app;
        r.start = Start;
        r.leave = Leave;
        r.loadChunk = Stat2VarLoadChunk;
        r.saveChunk = Stat2VarSaveChunk;
        r.viewCount = k_statViewCount;
        r.views = Views();
        r.varGroupCount = 5;
        r.varGroups = VarGroups();
        r.cmdGroupCount = 1;
        r.cmdGroups = k_commandGroups;
        r.dataSize = k_stat2VarDataSize;
        r.defaults = Stat2VarDefaults();
        return r;
    }();
    static const TAppDescriptor descriptor = [] {
        TAppDescriptor d = SysMakeAppDescriptor(spec);
        d.m_releaseData = Stat2VarRelease;
        return d;
    }();
    static const TAppHeader header = SysMakeAppHeader(spec, &descriptor);
    return &header;
}

}  // namespace

void Stat2VarInstall() { SysRegisterApp(Header()); }
