// The Solve app's records: the 360-byte block and its chunks, the views, the variable groups
// and the commands.
#include <vector>

#include "apps/app_mode_vars.h"
#include "apps/graph_apps_common/graph_app_vars.h"
#include "apps/graph_apps_common/graph_plot_view.h"
#include "apps/graph_apps_common/graph_setup_forms.h"
#include "apps/solve/solve_block.h"
#include "apps/solve/solve_commands.h"
#include "apps/solve/solve_grapher.h"
#include "apps/solve/solve_install.h"
#include "apps/solve/solve_numeric.h"
#include "apps/solve/solve_symbolic.h"
#include "graphing/graph_views.h"
#include "graphing/plot_soft_keys.h"
#include "graphing/zoom_menu.h"
#include "home/home_modes.h"
#include "language/cmd_poly.h"
#include "system/dialog.h"
#include "system/sys_app_records.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"

namespace {

const TMenuBar k_plotBar{{&k_graphZoomKey, &k_graphTraceKey, &k_graphGoToKey, &k_blankKey,
                          &k_graphDefnKey, &k_graphMenuKey}};
const TMenuBar k_plotBarEmpty{
    {&k_graphZoomKey, &k_blankKey, &k_graphGoToKey, &k_blankKey, &k_blankKey, &k_graphMenuKey}};
const TMenuBar k_detailBar{{&k_graphZoomKey, &k_graphTraceKey, &k_graphPushPlotKey, &k_blankKey,
                            &k_graphDefnKey, &k_graphMenuKey}};
const TMenuBar k_detailBarEmpty{
    {&k_graphZoomKey, &k_blankKey, &k_graphPushPlotKey, &k_blankKey, &k_blankKey, &k_graphMenuKey}};

const TGraphPlotBars& Bars() {
    static const TGraphPlotBars bars = [] {
        TGraphPlotBars b;
        b.with[0] = &k_plotBar;
        b.with[1] = &k_detailBar;
        b.without[0] = &k_plotBarEmpty;
        b.without[1] = &k_detailBarEmpty;
        return b;
    }();
    return bars;
}

void EnterPlot(const TViewRecord* view) {
    TAppInstance* app = SysCurrentApp();
    if (!SolveBlock(app, false)) return;
    auto* g = new SolveGrapher(app);
    g->LoadActive();
    GraphStartPlotView(g, view->m_viewNumber, Bars());
}

// The open Plot Setup form: the view's window goes when the view is left.
Cdialog* s_setupForm = nullptr;

void LeavePlotSetup(const TViewRecord*) {
    if (!s_setupForm) return;
    if (s_setupForm->Editing()) s_setupForm->CancelEdit();
    s_setupForm->DestroyAndDelete();
    s_setupForm = nullptr;
}

void EnterPlotSetup(const TViewRecord*) {
    LeavePlotSetup(nullptr);
    GraphOpenPlotSetup(TGraphPlotSetupSpec{0, 0, 12});
    s_setupForm = g_desktop ? dynamic_cast<Cdialog*>(g_desktop->Focus()) : nullptr;
}
void EnterAutoscale(const TViewRecord*) { GraphOpenAutoscaleView(); }
void EnterDecimal(const TViewRecord*) { GraphOpenDecimalView(); }
void EnterInteger(const TViewRecord*) { GraphOpenIntegerView(); }
void EnterTrig(const TViewRecord*) { GraphOpenTrigView(); }

TViewRecord View(int n, void (*enter)(const TViewRecord*), void (*leave)(const TViewRecord*),
                 std::uint32_t title, std::uint32_t help,
                 void (*save)(const TViewRecord*, std::vector<std::uint8_t>&) = nullptr,
                 void (*restore)(const TViewRecord*, std::size_t, const std::uint8_t*) = nullptr) {
    TViewRecord v = SysAppViewRecord(k_solveAppIndex, n, enter, leave, title, help);
    v.m_saveState = save;
    v.m_restoreState = restore;
    return v;
}

const TViewRecord* Views() {
    static const TViewRecord views[11] = {
        View(0, SolveEnterSymbolic, SolveLeaveSymbolic, 1277, 10),
        View(1, EnterPlot, GraphLeavePlotView, 1278, 11, GraphSavePlotViewState,
             GraphRestorePlotViewState),
        // The Numeric view is a form: its pages, fields and focus go through the form-state
        // routines.
        View(2, SolveEnterNumeric, SolveLeaveNumeric, 1279, 13, GraphSaveSetupViewState,
             GraphRestoreSetupViewState),
        View(3, HomeOpenModeOverrides, nullptr, 1280, 76, GraphSaveSetupViewState,
             GraphRestoreSetupViewState),
        View(4, EnterPlotSetup, LeavePlotSetup, 1281, 12, GraphSaveSetupViewState,
             GraphRestoreSetupViewState),
        View(5, nullptr, nullptr, 1282, 604),
        View(6, EnterPlot, GraphLeavePlotView, 658, 11, GraphSavePlotViewState,
             GraphRestorePlotViewState),
        View(7, EnterAutoscale, nullptr, 676, 604),
        View(8, EnterDecimal, nullptr, 677, 604),
        View(9, EnterInteger, nullptr, 678, 604),
        View(10, EnterTrig, nullptr, 679, 604),
    };
    return views;
}

bool Start(TAppInstance*) { return true; }

std::vector<TCmdRecord>& Symbolic() {
    static std::vector<TCmdRecord> v = [] {
        static const char16_t* const names[10] = {u"E1", u"E2", u"E3", u"E4", u"E5",
                                                  u"E6", u"E7", u"E8", u"E9", u"E0"};
        std::vector<TCmdRecord> r;
        for (int i = 0; i < 10; ++i)
            r.push_back(SysAppCmdRecord(names[i], GraphAppGetExpr, GraphAppSetExpr, 0, 1, 0x1,
                                        GraphExprParam(i, i)));
        return r;
    }();
    return v;
}

std::vector<TCmdRecord>& Plot() {
    static std::vector<TCmdRecord> v = GraphPlotVarRecords({});
    return v;
}

// SOLVE is the calculator's FNROOT: the expression and the variable as written, the guesses
// evaluated.
const TCmdRecord k_commands[3] = {
    SysAppCmdRecord(u"SOLVE", CmdFNROOT, nullptr, 2, 4, 0xC),
    SysAppCmdRecord(u"CHECK", SolveCmdCheck, nullptr, 1, 1, 0x1),
    SysAppCmdRecord(u"UNCHECK", SolveCmdUncheck, nullptr, 1, 1, 0x1),
};

const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[3] = {{697, int(Symbolic().size()), Symbolic().data()},
                                           {696, int(Plot().size()), Plot().data()},
                                           AppModesVarGroup()};
    return groups;
}
const TAppVarGroup k_commandGroups[1] = {{966, 3, k_commands}};

const TAppHeader* Header() {
    static const TAppRecordSpec spec = [] {
        TAppRecordSpec r;
        r.appIndex = k_solveAppIndex;
        r.start = Start;
        r.loadChunk = SolveLoadChunk;
        r.saveChunk = SolveSaveChunk;
        r.viewCount = 11;
        r.views = Views();
        r.varGroupCount = 3;
        r.varGroups = VarGroups();
        r.cmdGroupCount = 1;
        r.cmdGroups = k_commandGroups;
        r.dataSize = k_solveBlockBytes;
        r.defaults = SolveDefaults();
        return r;
    }();
    static const TAppDescriptor descriptor = [] {
        TAppDescriptor d = SysMakeAppDescriptor(spec);
        d.m_releaseData = GraphAppReleaseSide;
        return d;
    }();
    static const TAppHeader header = SysMakeAppHeader(spec, &descriptor);
    return &header;
}

}  // namespace

const char16_t* GraphSolveVarName(TAppInstance* app) {
    static std::u16string s_name;
    const std::uint8_t* block = SolveBlock(app, false);
    s_name = block ? SolveVarName(block) : std::u16string();
    return s_name.c_str();
}

void SolveInstall() {
    GraphRegisterPlotGlue();
    GraphRegisterVarChecks(k_solveAppIndex, {});
    SysSetSolveVarNameRoutine(GraphSolveVarName);
    SysRegisterApp(Header());
}
