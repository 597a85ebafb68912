// A curve app's records from its facts.
#include "apps/graph_apps_common/graph_curve_app.h"

#include <cstring>
#include <map>
#include <memory>

#include "apps/app_mode_vars.h"
#include "apps/graph_apps_common/graph_app_commands.h"
#include "apps/graph_apps_common/graph_app_vars.h"
#include "apps/graph_apps_common/graph_plot_view.h"
#include "apps/graph_apps_common/graph_setup_forms.h"
#include "apps/graph_apps_common/graph_symbolic_view.h"
#include "graphing/graph_views.h"
#include "graphing/grapher.h"
#include "graphing/num_view.h"
#include "graphing/plot_soft_keys.h"
#include "system/form_view.h"
#include "system/sys_app_records.h"

namespace {

// Turns one curve app's table of facts into the records the system registers. GraphInstallCurveApp
// files the facts pointer under the app index, builds the views, variable groups, commands and
// default block in a heap-held TBuilt, and passes the resulting header to SysRegisterApp. The view
// and chunk callbacks are given only a view record or an instance, so each finds its way back to
// the facts through the app index. The spec holds raw pointers into the TBuilt, which must
// therefore stay in s_built for as long as the header is registered.
const TGraphCurveAppFacts* s_facts[k_builtinAppCount] = {};

// Null for a null view, for an index outside 0 to k_builtinAppCount - 1, and for an app not
// installed here; the enter routines then do nothing.
const TGraphCurveAppFacts* Facts(const TViewRecord* v) {
    return v && v->m_appIndex >= 0 && v->m_appIndex < k_builtinAppCount ? s_facts[v->m_appIndex]
                                                                        : nullptr;
}

// Owns what the spec points at. It lives behind a unique_ptr because handing over the pointer
// leaves these arrays and vectors at their addresses.
struct TBuilt {
    TGraphSymbolicSpec symbolic;
    std::vector<TViewRecord> views;
    std::vector<TCmdRecord> symbolicVars, plotVars, numericVars;
    std::vector<std::uint8_t> defaults;
    TCmdRecord commands[2];
    TAppVarGroup varGroups[4];
    TAppVarGroup commandGroups[1];
    TAppRecordSpec spec;
};
std::map<int, std::unique_ptr<TBuilt>> s_built;

void EnterSymbolic(const TViewRecord* v) {
    if (const TGraphCurveAppFacts* f = Facts(v))
        GraphOpenSymbolicView(&s_built[f->appIndex]->symbolic);
}

void EnterPlot(const TViewRecord* v) {
    // Serves views 1, 6 and 7: the view number passed on picks the full plot, the detail split or
    // the table split. The data block is tested first because makeGrapher loads the equations of
    // that instance.
    const TGraphCurveAppFacts* f = Facts(v);
    TAppInstance* app = SysCurrentApp();
    if (!f || !app || !SysAppGetData(app)) return;
    GraphStartPlotView(f->makeGrapher(app), v->m_viewNumber, GraphStandardPlotBars());
}

void EnterNumeric(const TViewRecord* v) {
    if (const TGraphCurveAppFacts* f = Facts(v)) GraphOpenNumericView(f->numeric);
}

void EnterPlotSetup(const TViewRecord* v) {
    if (const TGraphCurveAppFacts* f = Facts(v))
        GraphOpenPlotSetup(TGraphPlotSetupSpec{f->setupKind, f->rangeOffset, f->helps[4]});
}

// "PLOT→": the current app's range minimum and step.
std::uint32_t CurrentRange() {
    // PlotStart and PlotStep take no arguments, so the facts are found through the current app.
    // With no app the index is -1, which fails the range test and gives offset 0.
    TAppInstance* app = SysCurrentApp();
    const int index = app ? app->m_header.m_appIndex : -1;
    const TGraphCurveAppFacts* f =
        index >= 0 && index < k_builtinAppCount ? s_facts[index] : nullptr;
    return f ? f->rangeOffset : 0;
}
TDecimal PlotStart() { return GraphAppCell(CurrentRange()); }
// The range is three cells 16 bytes apart: minimum, maximum, step. With rangeOffset 200 the
// minimum is read at 200 and the step at 232.
TDecimal PlotStep() { return GraphAppCell(CurrentRange() + 32); }

void EnterNumSetup(const TViewRecord* v) {
    if (const TGraphCurveAppFacts* f = Facts(v))
        GraphOpenNumSetup(TGraphNumSetupSpec{f->layout->numOffset, f->numTypeOffset, f->helps[5],
                                             PlotStart, PlotStep});
}

std::vector<TViewRecord> Views(const TGraphCurveAppFacts& f) {
    const int a = f.appIndex;
    // Record n stands at position n. Views 6 and 7 reuse the Plot routines and Plot's help topic
    // under their own titles; views 8 to 11 have no leave routine and no saved state.
    std::vector<TViewRecord> v = {
        GraphAppView(a, 0, EnterSymbolic, GraphLeaveSymbolicView, 1277, f.helps[0],
                     GraphSaveSymbViewState, GraphRestoreSymbViewState),
        GraphAppView(a, 1, EnterPlot, GraphLeavePlotView, 1278, f.helps[1], GraphSavePlotViewState,
                     GraphRestorePlotViewState),
        GraphAppView(a, 2, EnterNumeric, GraphLeaveNumView, 1279, f.helps[2], GraphSaveNumViewState,
                     GraphRestoreNumViewState),
        GraphAppView(a, 3, GraphOpenSymbSetup, SysLeaveFormView, 1280, f.helps[3],
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(a, 4, EnterPlotSetup, GraphLeaveSetupView, 1281, f.helps[4],
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(a, 5, EnterNumSetup, GraphLeaveSetupView, 1282, f.helps[5],
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(a, 6, EnterPlot, GraphLeavePlotView, 658, f.helps[1], GraphSavePlotViewState,
                     GraphRestorePlotViewState),
        GraphAppView(a, 7, EnterPlot, GraphLeavePlotView, 659, f.helps[1], GraphSavePlotViewState,
                     GraphRestorePlotViewState),
        GraphAppView(a, 8, GraphEnterAutoscaleView, nullptr, 676, 604),
        GraphAppView(a, 9, GraphEnterDecimalView, nullptr, 677, 604),
        GraphAppView(a, 10, GraphEnterIntegerView, nullptr, 678, 604),
        GraphAppView(a, 11, GraphEnterTrigView, nullptr, 679, 604),
    };
    // Cuts from the end: a viewCount of 11 drops only the trig view, and 12 keeps them all. The
    // spec gives the same viewCount to the system, so the two agree.
    v.resize(static_cast<std::size_t>(f.viewCount));
    return v;
}

bool Start(TAppInstance*) { return true; }

bool LoadChunk(int index, THalBytes& bytes, std::uint32_t count, TAppInstance* app) {
    const TGraphCurveAppFacts* f = s_facts[app->m_header.m_appIndex];
    return f && GraphAppLoadChunk(*f->layout, index, bytes, count, app);
}
int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    const TGraphCurveAppFacts* f = s_facts[app->m_header.m_appIndex];
    // Without facts there is no layout to save by, so the end of the chunks is reported at once.
    return f ? GraphAppSaveChunk(*f->layout, index, app, chunk) : k_chunkEnd;
}

}  // namespace

// May be called again for the same index: the new facts and records then take the place of the old
// ones.
void GraphInstallCurveApp(const TGraphCurveAppFacts* f) {
    s_facts[f->appIndex] = f;
    GraphAppRegisterLayout(f->layout);
    auto b = std::make_unique<TBuilt>();
    b->symbolic.layout = f->layout;
    b->symbolic.labels[0] = f->labels[0];
    b->symbolic.labels[1] = f->labels[1];
    b->symbolic.helpId = f->helps[0];
    b->views = Views(*f);
    const int parts = f->layout->partsPerEquation;
    // Slot i belongs to equation i / parts: with two parts, slots 0 and 1 are equation 0 and slots
    // 2 and 3 are equation 1. The layout's partsPerEquation must not be zero.
    for (int i = 0; i < f->layout->slotCount; ++i)
        b->symbolicVars.push_back(SysAppCmdRecord(f->varNames[i], GraphAppGetExpr, GraphAppSetExpr,
                                                  0, 1, 0x1, GraphExprParam(i, i / parts)));
    b->plotVars = GraphPlotVarRecords({GraphRealVar(f->rangeNames[0], f->rangeOffset),
                                       GraphRealVar(f->rangeNames[1], f->rangeOffset + 16),
                                       GraphRealVar(f->rangeNames[2], f->rangeOffset + 32, true)});
    // Sized before filling, because GraphAppFillDefaults gets only a raw pointer to write through.
    // The spec's dataSize below is the same blockSize.
    b->defaults.resize(f->layout->blockSize);
    GraphAppFillDefaults(*f->layout, f->rangeDefaults, b->defaults.data());
    b->numericVars = GraphNumericVarRecords({f->layout->numOffset, f->numTypeOffset});
    b->commands[0] = SysAppCmdRecord(u"CHECK", GraphCmdCheck, nullptr, 1, 1, 0x1, parts);
    b->commands[1] = SysAppCmdRecord(u"UNCHECK", GraphCmdUncheck, nullptr, 1, 1, 0x1, parts);
    // The data pointers are taken only now that the vectors are complete; a later push_back could
    // move the elements and leave the groups pointing at freed memory.
    b->varGroups[0] = {697, int(b->symbolicVars.size()), b->symbolicVars.data()};
    b->varGroups[1] = {696, int(b->plotVars.size()), b->plotVars.data()};
    b->varGroups[2] = {698, int(b->numericVars.size()), b->numericVars.data()};
    b->varGroups[3] = AppModesVarGroup();
    b->commandGroups[0] = {79, 2, b->commands};
    TAppRecordSpec& r = b->spec;
    r.appIndex = f->appIndex;
    r.start = Start;
    r.loadChunk = LoadChunk;
    r.saveChunk = SaveChunk;
    r.viewCount = f->viewCount;
    r.views = b->views.data();
    r.varGroupCount = 4;
    r.varGroups = b->varGroups;
    r.cmdGroupCount = 1;
    r.cmdGroups = b->commandGroups;
    r.dataSize = f->layout->blockSize;
    r.defaults = b->defaults.data();
    // Comes before the move into s_built. On a second install this renews the registered header
    // from the new spec, and only then does the assignment below free the old TBuilt that the
    // header was made from.
    const TAppHeader* header = GraphAppHeader(r, GraphAppReleaseSide);
    s_built[f->appIndex] = std::move(b);
    // Only the step's name is given, in line with the Plot Setup form, which tests the step for
    // being positive and takes any minimum and maximum.
    GraphRegisterVarChecks(f->appIndex, {f->rangeNames[2]});
    GraphRegisterPlotGlue();
    GraphRegisterAppFunctions();
    // Last, when everything the header leads to is in place.
    SysRegisterApp(header);
}

// The facts and GraphAppRegisterLayout take the layout by pointer, so the caller must keep the
// returned value in storage that lasts.
TGraphAppLayout GraphCurveLayout(int appIndex, std::uint32_t blockSize, int slotCount,
                                 int partsPerEquation, std::uint32_t rangeOffset,
                                 std::uint32_t numOffset) {
    TGraphAppLayout l;
    l.appIndex = appIndex;
    l.blockSize = blockSize;
    l.slotCount = slotCount;
    l.partsPerEquation = partsPerEquation;
    l.numOffset = numOffset;
    l.cellsOffset = rangeOffset;
    l.cellCount = 3;
    return l;
}

// The instance must already have its data block; EnterPlot checks this before it has a grapher
// made.
void GraphLoadCurveRange(Grapher& g, TAppInstance* app, std::uint32_t offset) {
    const std::uint8_t* data = SysAppGetData(app);
    TDecimal* cells[3] = {&g.t_min, &g.t_max, &g.t_step};
    for (int i = 0; i < 3; ++i) std::memcpy(cells[i], data + offset + 16 * i, sizeof(TDecimal));
}
