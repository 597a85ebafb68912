// The Statistics 1Var app header and descriptor: eight views (the plot views come from the
// plot folder when it registers), the variables of the five groups and the three commands.
#include "apps/stat1var/stat1var_install.h"

#include "apps/app_mode_vars.h"
#include "apps/stat1var/stat1var_chunks.h"
#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_vars.h"
#include "apps/stat1var/stat1var_views.h"
#include "apps/stat_common/stat_plot_hooks.h"
#include "apps/stat_common/stat_plot_vars.h"
#include "home/home_modes.h"
#include "language/cmd_table.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace {

constexpr int k_app = k_stat1VarAppIndex;

bool Start(TAppInstance*) {
    SysOpenAppView(k_statViewNumeric, nullptr);
    return false;
}

void Leave(TAppInstance*) {}

TViewRecord* Views() {
    static TViewRecord views[k_statViewCount] = {
        SysAppViewRecord(k_app, 0, Stat1VarEnterSymbolic, Stat1VarLeaveSymbolic, 1277, 15),
        SysAppViewRecord(k_app, 1, nullptr, nullptr, 1278, 16),
        SysAppViewRecord(k_app, 2, Stat1VarEnterNumeric, Stat1VarLeaveNumeric, 1279, 18),
        SysAppViewRecord(k_app, 3, HomeOpenModeOverrides, nullptr, 1280, 76),
        SysAppViewRecord(k_app, 4, nullptr, nullptr, 1281, 17),
        SysAppViewRecord(k_app, 5, nullptr, nullptr, 1282, 604),
        SysAppViewRecord(k_app, 6, nullptr, nullptr, 658, 604),
        SysAppViewRecord(k_app, 7, nullptr, nullptr, 676, 604),
    };
    static const bool bound = [] {
        views[k_statViewNumeric].m_saveState = Stat1VarSaveNumericState;
        views[k_statViewNumeric].m_restoreState = Stat1VarRestoreNumericState;
        StatBindViewTable(k_app, views);
        return true;
    }();
    (void)bound;
    return views;
}

// Results parameters are the result slots.
const TCmdRecord k_results[12] = {
    SysAppCmdRecord(u"NbItem", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1NbItem),
    SysAppCmdRecord(u"Min", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1Min),
    SysAppCmdRecord(u"Q1", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1Q1),
    SysAppCmdRecord(u"Med", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1Med),
    SysAppCmdRecord(u"Q3", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1Q3),
    SysAppCmdRecord(u"Max", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1Max),
    SysAppCmdRecord(u"\u03A3X", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1SumX),
    SysAppCmdRecord(u"\u03A3X2", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1SumX2),
    SysAppCmdRecord(u"MeanX", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1MeanX),
    SysAppCmdRecord(u"sX", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1SX),
    SysAppCmdRecord(u"\u03C3X", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1SigmaX),
    SysAppCmdRecord(u"serrX", Stat1VarGetResult, nullptr, 0, 0, 0, k_r1SerrX),
};

const TCmdRecord k_symbolic[10] = {
    SysAppCmdRecord(u"H1", Stat1VarGetAnalysis, nullptr, 0, 0, 0, 0),
    SysAppCmdRecord(u"H2", Stat1VarGetAnalysis, nullptr, 0, 0, 0, 1),
    SysAppCmdRecord(u"H3", Stat1VarGetAnalysis, nullptr, 0, 0, 0, 2),
    SysAppCmdRecord(u"H4", Stat1VarGetAnalysis, nullptr, 0, 0, 0, 3),
    SysAppCmdRecord(u"H5", Stat1VarGetAnalysis, nullptr, 0, 0, 0, 4),
    SysAppCmdRecord(u"H1Type", Stat1VarGetType, Stat1VarSetType, 0, 0, 0, 0),
    SysAppCmdRecord(u"H2Type", Stat1VarGetType, Stat1VarSetType, 0, 0, 0, 1),
    SysAppCmdRecord(u"H3Type", Stat1VarGetType, Stat1VarSetType, 0, 0, 0, 2),
    SysAppCmdRecord(u"H4Type", Stat1VarGetType, Stat1VarSetType, 0, 0, 0, 3),
    SysAppCmdRecord(u"H5Type", Stat1VarGetType, Stat1VarSetType, 0, 0, 0, 4),
};

const TCmdRecord k_plot[17] = {
    StatCellRecord(u"Hmin", k_s1HminOffset),
    StatCellRecord(u"Hmax", k_s1HmaxOffset),
    StatCellRecord(u"Hwidth", k_s1HwidthOffset),
    StatCellRecord(u"Xmin", 0),
    StatCellRecord(u"Xmax", 16),
    StatCellRecord(u"Ymin", 32),
    StatCellRecord(u"Ymax", 48),
    StatCellRecord(u"Xtick", 96),
    StatCellRecord(u"Ytick", 112),
    StatOptionRecord(u"Axes", 0, 1),
    StatOptionRecord(u"Labels", 1, 1),
    StatOptionRecord(u"GridDots", 2, 1),
    StatOptionRecord(u"GridLines", 3, 1),
    StatOptionRecord(u"Cursor", 4, 2),
    StatOptionRecord(u"Recenter", 8, 1),
    StatCellRecord(u"Xzoom", 64),
    StatCellRecord(u"Yzoom", 80),
};

const TCmdRecord k_numeric[10] = {
    SysAppCmdRecord(u"D1", Stat1VarGetColumn, Stat1VarSetColumn, 0, 1, 1, 0),
    SysAppCmdRecord(u"D2", Stat1VarGetColumn, Stat1VarSetColumn, 0, 1, 1, 1),
    SysAppCmdRecord(u"D3", Stat1VarGetColumn, Stat1VarSetColumn, 0, 1, 1, 2),
    SysAppCmdRecord(u"D4", Stat1VarGetColumn, Stat1VarSetColumn, 0, 1, 1, 3),
    SysAppCmdRecord(u"D5", Stat1VarGetColumn, Stat1VarSetColumn, 0, 1, 1, 4),
    SysAppCmdRecord(u"D6", Stat1VarGetColumn, Stat1VarSetColumn, 0, 1, 1, 5),
    SysAppCmdRecord(u"D7", Stat1VarGetColumn, Stat1VarSetColumn, 0, 1, 1, 6),
    SysAppCmdRecord(u"D8", Stat1VarGetColumn, Stat1VarSetColumn, 0, 1, 1, 7),
    SysAppCmdRecord(u"D9", Stat1VarGetColumn, Stat1VarSetColumn, 0, 1, 1, 8),
    SysAppCmdRecord(u"D0", Stat1VarGetColumn, Stat1VarSetColumn, 0, 1, 1, 9),
};

const TCmdRecord k_commands[3] = {
    SysAppCmdRecord(u"Do1VStats", Stat1VarDo1VStats, nullptr, 0, 1, 0),
    SysAppCmdRecord(u"SetFreq", Stat1VarSetFreq, nullptr, 2, 2, 0),
    SysAppCmdRecord(u"SetSample", Stat1VarSetSample, nullptr, 2, 2, 0),
};

const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[5] = {{699, 12, k_results},
                                           {697, 10, k_symbolic},
                                           {696, 17, k_plot},
                                           {698, 10, k_numeric},
                                           AppModesVarGroup()};
    return groups;
}
const TAppVarGroup k_commandGroups[1] = {{358, 3, k_commands}};

const TAppHeader* Header() {
    static const TAppRecordSpec spec = [] {
        TAppRecordSpec r;
        r.appIndex = k_app;
        r.start = Start;
        r.leave = Leave;
        r.loadChunk = Stat1VarLoadChunk;
        r.saveChunk = Stat1VarSaveChunk;
        r.viewCount = k_statViewCount;
        r.views = Views();
        r.varGroupCount = 5;
        r.varGroups = VarGroups();
        r.cmdGroupCount = 1;
        r.cmdGroups = k_commandGroups;
        r.dataSize = k_stat1VarDataSize;
        r.defaults = Stat1VarDefaults();
        return r;
    }();
    static const TAppDescriptor descriptor = [] {
        TAppDescriptor d = SysMakeAppDescriptor(spec);
        d.m_releaseData = Stat1VarRelease;
        return d;
    }();
    static const TAppHeader header = SysMakeAppHeader(spec, &descriptor);
    return &header;
}

}  // namespace

void Stat1VarInstall() { SysRegisterApp(Header()); }
