// The Function app's records: the 408-byte block and its chunks, the views, the variable groups
// and the commands.
#include <cstring>
#include <vector>

#include "apps/app_mode_vars.h"
#include "apps/function/function_fcn.h"
#include "apps/function/function_install.h"
#include "apps/function/function_layout.h"
#include "apps/graph_apps_common/function_grapher.h"
#include "apps/graph_apps_common/graph_app_commands.h"
#include "apps/graph_apps_common/graph_app_vars.h"
#include "apps/graph_apps_common/graph_numeric_view.h"
#include "apps/graph_apps_common/graph_plot_view.h"
#include "apps/graph_apps_common/graph_setup_forms.h"
#include "apps/graph_apps_common/graph_symbolic_view.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/graph_views.h"
#include "graphing/num_view.h"
#include "graphing/plot_soft_keys.h"
#include "graphing/zoom_menu.h"
#include "system/form_view.h"
#include "system/sys_app_records.h"
#include "toolkit/menu.h"

namespace {

// Builds the app's records and hands them to the system. FunctionInstall registers the graph
// helpers, the FCN tools and the layout, then passes on Header(), whose spec gathers the views,
// variable groups, commands and default image. The tables are function-local statics made on first
// use, or constants, so the bare pointers kept in the spec stay valid. FunctionLayout describes
// the data block to the symbolic view, the defaults and the chunk load and save. Tool results come
// back through FunctionStoreResult, which writes into the current instance's block.
const TGraphSymbolicSpec& SymbolicSpec() {
    static const TGraphSymbolicSpec spec = [] {
        TGraphSymbolicSpec s;
        s.layout = &FunctionLayout();
        s.labels[0] = u"F?(X)=";
        s.helpId = 4;
        return s;
    }();
    return spec;
}

void EnterSymbolic(const TViewRecord*) { GraphOpenSymbolicView(&SymbolicSpec()); }

const TGraphPlotBars& Bars() { return GraphStandardPlotBars(&k_functionFcnKey); }

// Serves views 1, 6 and 7 alike and passes the view's own number on, which is what tells them
// apart. Without a current app or its data nothing opens. The grapher gets its equations before
// the view starts, and it is not deleted here.
void EnterPlot(const TViewRecord* view) {
    TAppInstance* app = SysCurrentApp();
    if (!app || !SysAppGetData(app)) return;
    auto* g = new FunctionGrapher;
    g->LoadEquations(GraphAppCheckedMask(app), GraphAppSide(app).slots, u'F');
    GraphStartPlotView(g, view->m_viewNumber, Bars());
}

void EnterPlotSetup(const TViewRecord*) { GraphOpenPlotSetup(TGraphPlotSetupSpec{0, 0, 6}); }
// "PLOT→" in Num Setup: the table starts at Xmin with one row per pixel column.
TDecimal PlotStart() { return GraphAppCell(0); }
// Computes (cell 16 - cell 0) / 254. With -12.7 in cell 0 and 12.7 in cell 16 the span is 25.4 and
// the step 0.1; equal cells give a step of 0.
TDecimal PlotStep() {
    TDecimal span{}, step{}, columns{};
    DecSub(GraphAppCell(16), GraphAppCell(0), span);
    DecFromInt32(254, columns);
    DecDiv(span, columns, step);
    return step;
}

void EnterNumSetup(const TViewRecord*) {
    // Numeric() passes the same pair, k_fnNumSettings and 384, to the variable records; the form
    // and the variables must go on naming the same settings, so change both together.
    GraphOpenNumSetup(TGraphNumSetupSpec{k_fnNumSettings, 384, 8, PlotStart, PlotStep});
}

void EnterNumeric(const TViewRecord*) {
    GraphOpenNumericView(TGraphNumericSpec{u"X", 258, 1, {u'F', 0}});
}

const TViewRecord* Views() {
    // Rows stand in view-number order, 0 to 11. The length is repeated by hand in Header() as
    // viewCount, so a new view changes both. Views 8 to 11 have no leave handler and name no save
    // or restore functions.
    static const TViewRecord views[12] = {
        GraphAppView(k_functionAppIndex, 0, EnterSymbolic, GraphLeaveSymbolicView, 1277, 4,
                     GraphSaveSymbViewState, GraphRestoreSymbViewState),
        GraphAppView(k_functionAppIndex, 1, EnterPlot, GraphLeavePlotView, 1278, 5,
                     GraphSavePlotViewState, GraphRestorePlotViewState),
        GraphAppView(k_functionAppIndex, 2, EnterNumeric, GraphLeaveNumView, 1279, 7,
                     GraphSaveNumViewState, GraphRestoreNumViewState),
        GraphAppView(k_functionAppIndex, 3, GraphOpenSymbSetup, SysLeaveFormView, 1280, 76,
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(k_functionAppIndex, 4, EnterPlotSetup, GraphLeaveSetupView, 1281, 6,
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(k_functionAppIndex, 5, EnterNumSetup, GraphLeaveSetupView, 1282, 8,
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(k_functionAppIndex, 6, EnterPlot, GraphLeavePlotView, 658, 5,
                     GraphSavePlotViewState, GraphRestorePlotViewState),
        GraphAppView(k_functionAppIndex, 7, EnterPlot, GraphLeavePlotView, 659, 5,
                     GraphSavePlotViewState, GraphRestorePlotViewState),
        GraphAppView(k_functionAppIndex, 8, GraphEnterAutoscaleView, nullptr, 676, 604),
        GraphAppView(k_functionAppIndex, 9, GraphEnterDecimalView, nullptr, 677, 604),
        GraphAppView(k_functionAppIndex, 10, GraphEnterIntegerView, nullptr, 678, 604),
        GraphAppView(k_functionAppIndex, 11, GraphEnterTrigView, nullptr, 679, 604),
    };
    return views;
}

const std::uint8_t* Defaults() {
    static std::uint8_t image[408];
    // The initializer of this static is what runs the fill, so it happens once, before the first
    // return; later calls hand out the finished image.
    static const bool made = [] {
        // One starting value per result cell, so the length has to match cellCount in
        // FunctionLayout.
        static const char* const results[5] = {"0", "0", "0", "0", "0"};
        GraphAppFillDefaults(FunctionLayout(), results, image);
        return true;
    }();
    (void)made;
    return image;
}

bool Start(TAppInstance*) { return true; }

// The record's hooks have no layout parameter; this one and SaveChunk supply FunctionLayout() and
// leave the work to the shared routines.
bool LoadChunk(int index, THalBytes& bytes, std::uint32_t count, TAppInstance* app) {
    return GraphAppLoadChunk(FunctionLayout(), index, bytes, count, app);
}
int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    return GraphAppSaveChunk(FunctionLayout(), index, app, chunk);
}

// Each name is tied to the offset that FunctionStoreResult writes, so a value left by a Plot tool
// is what the variable reads next.
std::vector<TCmdRecord>& Results() {
    static std::vector<TCmdRecord> v = {
        GraphRealVar(u"Extremum", k_fnExtremum), GraphRealVar(u"Isect", k_fnIsect),
        GraphRealVar(u"Root", k_fnRoot), GraphRealVar(u"SignedArea", k_fnSignedArea),
        GraphRealVar(u"Slope", k_fnSlope)};
    return v;
}

std::vector<TCmdRecord>& Symbolic() {
    static std::vector<TCmdRecord> v = [] {
        // The order gives the slot: F1 is index 0, F9 is index 8 and F0 comes last as index 9. The
        // same index is the equation's bit in the checked mask, so reordering the names would part
        // them from their checks.
        static const char16_t* const names[10] = {u"F1", u"F2", u"F3", u"F4", u"F5",
                                                  u"F6", u"F7", u"F8", u"F9", u"F0"};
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

std::vector<TCmdRecord>& Numeric() {
    static std::vector<TCmdRecord> v = GraphNumericVarRecords({k_fnNumSettings, 384});
    return v;
}

// The length is written again as 7 in k_commandGroups; a command added here stays out of reach
// until that count grows too.
const TCmdRecord k_commands[7] = {
    SysAppCmdRecord(u"EXTREMUM", GraphCmdExtremum, nullptr, 2, 2, 0x2),
    SysAppCmdRecord(u"ISECT", GraphCmdIsect, nullptr, 2, 3, 0x0),
    SysAppCmdRecord(u"ROOT", GraphCmdRoot, nullptr, 2, 2, 0x2),
    SysAppCmdRecord(u"AREA", GraphCmdArea, nullptr, 3, 4, 0x0),
    SysAppCmdRecord(u"SLOPE", GraphCmdSlope, nullptr, 2, 2, 0x2),
    SysAppCmdRecord(u"CHECK", GraphCmdCheck, nullptr, 1, 1, 0x1, 1),
    SysAppCmdRecord(u"UNCHECK", GraphCmdUncheck, nullptr, 1, 1, 0x1, 1),
};

const TAppVarGroup* VarGroups() {
    // Takes size and data() from each vector once, on the first call. The vectors must not grow
    // afterwards: a reallocation would leave these pointers dangling, and the stored counts would
    // be stale.
    static const TAppVarGroup groups[5] = {{699, int(Results().size()), Results().data()},
                                           {697, int(Symbolic().size()), Symbolic().data()},
                                           {696, int(Plot().size()), Plot().data()},
                                           {698, int(Numeric().size()), Numeric().data()},
                                           AppModesVarGroup()};
    return groups;
}
const TAppVarGroup k_commandGroups[1] = {{79, 7, k_commands}};

const TAppHeader* Header() {
    // Filling the spec is what first builds the views, groups and defaults. The counts beside the
    // pointers are typed by hand and must follow the arrays.
    static const TAppRecordSpec spec = [] {
        TAppRecordSpec r;
        r.appIndex = k_functionAppIndex;
        r.start = Start;
        r.loadChunk = LoadChunk;
        r.saveChunk = SaveChunk;
        r.viewCount = 12;
        r.views = Views();
        r.varGroupCount = 5;
        r.varGroups = VarGroups();
        r.cmdGroupCount = 1;
        r.cmdGroups = k_commandGroups;
        // The same 408 is the layout's blockSize, the length of the default image and the size
        // FunctionStoreResult insists on; if they differ, results are dropped without a message.
        r.dataSize = 408;
        r.defaults = Defaults();
        return r;
    }();
    return GraphAppHeader(spec, GraphAppReleaseSide);
}

}  // namespace

const TGraphAppLayout& FunctionLayout() {
    static const TGraphAppLayout layout = [] {
        TGraphAppLayout l;
        l.appIndex = k_functionAppIndex;
        l.blockSize = 408;
        l.slotCount = 10;
        l.partsPerEquation = 1;
        l.numOffset = k_fnNumSettings;
        // The signed area has the lowest offset of the five results, so the cells start there. At
        // 16 bytes each they run from 224 to 224 + 5 * 16 = 304, exactly where the numeric
        // settings begin.
        l.cellsOffset = k_fnSignedArea;
        l.cellCount = 5;
        return l;
    }();
    return layout;
}

// The offset is not checked, so callers must pass one of the k_fn result offsets. Failure is
// silent: the value is simply not stored.
void FunctionStoreResult(std::uint32_t offset, const TDecimal& value) {
    TAppInstance* app = SysCurrentApp();
    // Another app's block has its own layout, where the same offset would hit unrelated data.
    if (!app || app->m_header.m_appIndex != k_functionAppIndex) return;
    std::uint8_t* data = SysAppGetDataForWrite(app);
    // With the full 408 bytes present even the last cell, 288 to 303, lies inside the block.
    if (!data || app->m_dataSize != 408) return;
    std::memcpy(data + offset, &value, sizeof value);
}

// The app itself is registered last, so the plot glue, FCN tools, variable checks and layout are
// in place by the time the system knows of it.
void FunctionInstall() {
    GraphRegisterPlotGlue();
    FunctionRegisterFcn();
    GraphRegisterAppFunctions();
    GraphRegisterVarChecks(k_functionAppIndex, {});
    GraphAppRegisterLayout(&FunctionLayout());
    SysRegisterApp(Header());
}
