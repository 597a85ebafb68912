// The Solve app's records: the 360-byte block and its chunks, the views, the variable groups
// and the commands.
#include <vector>

#include "apps/app_mode_vars.h"
#include "apps/graph_apps_common/graph_app_vars.h"
#include "apps/graph_apps_common/graph_plot_view.h"
#include "apps/graph_apps_common/graph_setup_forms.h"
#include "apps/graph_apps_common/graph_symbolic_view.h"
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
#include "system/form_view.h"
#include "system/sys_app_records.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"

namespace {

// Serves both views 1 and 6 of the table in Views(); the view number passed on is what tells the
// two apart.
void EnterPlot(const TViewRecord* view) {
    TAppInstance* app = SysCurrentApp();
    // Asks for the block read-only, so opening the plot doesn't mark the data changed. SolveBlock
    // gives null when there is no current app, when it isn't Solve, or when its data isn't 360
    // bytes; then no grapher is made and no view starts.
    if (!SolveBlock(app, false)) return;
    auto* g = new SolveGrapher(app);
    g->LoadActive();
    GraphStartPlotView(g, view->m_viewNumber, GraphStandardPlotBars());
}

void EnterPlotSetup(const TViewRecord*) { GraphOpenPlotSetup(TGraphPlotSetupSpec{0, 0, 12}); }

// Built on the first call and kept for the program's life, because Header() stores the bare
// pointer. Each entry's position equals its view number, and the length must agree with viewCount
// there. View 5 has neither an enter nor a leave routine; views 7 to 10 have only an enter
// routine.
const TViewRecord* Views() {
    static const TViewRecord views[11] = {
        GraphAppView(k_solveAppIndex, 0, SolveEnterSymbolic, GraphLeaveSymbolicView, 1277, 10,
                     GraphSaveSymbViewState, GraphRestoreSymbViewState),
        GraphAppView(k_solveAppIndex, 1, EnterPlot, GraphLeavePlotView, 1278, 11,
                     GraphSavePlotViewState, GraphRestorePlotViewState),
        // The Numeric view is a form: its pages, fields and focus go through the form-state
        // routines.
        GraphAppView(k_solveAppIndex, 2, SolveEnterNumeric, SolveLeaveNumeric, 1279, 13,
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(k_solveAppIndex, 3, HomeOpenModeOverrides, SysLeaveFormView, 1280, 76,
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(k_solveAppIndex, 4, EnterPlotSetup, GraphLeaveSetupView, 1281, 12,
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(k_solveAppIndex, 5, nullptr, nullptr, 1282, 604),
        GraphAppView(k_solveAppIndex, 6, EnterPlot, GraphLeavePlotView, 658, 11,
                     GraphSavePlotViewState, GraphRestorePlotViewState),
        GraphAppView(k_solveAppIndex, 7, GraphEnterAutoscaleView, nullptr, 676, 604),
        GraphAppView(k_solveAppIndex, 8, GraphEnterDecimalView, nullptr, 677, 604),
        GraphAppView(k_solveAppIndex, 9, GraphEnterIntegerView, nullptr, 678, 604),
        GraphAppView(k_solveAppIndex, 10, GraphEnterTrigView, nullptr, 679, 604),
    };
    return views;
}

// Has nothing to prepare: the block's initial contents are handed over as an image through the
// defaults field in Header().
bool Start(TAppInstance*) { return true; }

// The ten equation variables, made once. VarGroups() keeps the vector's data() pointer, so nothing
// may be appended after the first call: a reallocation would leave that pointer dangling.
std::vector<TCmdRecord>& Symbolic() {
    static std::vector<TCmdRecord> v = [] {
        // E0 stands last, so E1 gets number 0 and E0 gets 9, the same 0 to 9 range that
        // SolveActive returns.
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

// Follows the same rule as Symbolic(): filled once, then left unchanged, since its data() pointer
// is kept.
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

// The first call fills both vectors before their sizes are read. The int casts are needed because
// braces reject narrowing from size_t.
const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[3] = {{697, int(Symbolic().size()), Symbolic().data()},
                                           {696, int(Plot().size()), Plot().data()},
                                           AppModesVarGroup()};
    return groups;
}
// The 3 must match the length of k_commands.
const TAppVarGroup k_commandGroups[1] = {{966, 3, k_commands}};

// The record holds pointers to static storage and separately written counts, so adding a view or a
// group means changing both the array and its count here. dataSize and the defaults image share
// k_solveBlockBytes, which SolveBlock and SolveLoadChunk also demand.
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
    return GraphAppHeader(spec, GraphAppReleaseSide);
}

}  // namespace

// The returned pointer refers to one shared string: the next call overwrites it, so a caller that
// needs the name longer must copy it. When there is no Solve block the result is an empty string,
// never null.
const char16_t* GraphSolveVarName(TAppInstance* app) {
    static std::u16string s_name;
    const std::uint8_t* block = SolveBlock(app, false);
    s_name = block ? SolveVarName(block) : std::u16string();
    return s_name.c_str();
}

void SolveInstall() {
    GraphRegisterPlotGlue();
    GraphRegisterVarChecks(k_solveAppIndex, {});
    GraphRegisterAppFunctions();
    SysSetSolveVarNameRoutine(GraphSolveVarName);
    // This is the only call of Header(), so the views, variable groups and default block are first
    // built here.
    SysRegisterApp(Header());
}
