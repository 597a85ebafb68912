// The Sequence app's view records and the Plot views' entry.
#include "apps/sequence/seq_views.h"

#include "apps/graph_apps_common/graph_plot_view.h"
#include "apps/graph_apps_common/graph_setup_forms.h"
#include "apps/sequence/seq_block.h"
#include "apps/sequence/seq_grapher.h"
#include "apps/sequence/seq_model.h"
#include "apps/sequence/seq_numeric.h"
#include "apps/sequence/seq_symbolic.h"
#include "decimal/dec_intparts.h"
#include "graphing/graph_views.h"
#include "graphing/num_view.h"
#include "home/home_modes.h"
#include "system/form_view.h"
#include "system/sys_apps.h"

namespace {

// Plot (view 1), Plot Detail (6) and Plot Table (7) share one entry.
void EnterPlot(const TViewRecord* view) {
    TAppInstance* app = SysCurrentApp();
    if (!SeqModelOf(app)) return;
    // Fill runs before the view starts, so the grapher already has its equations by then. The
    // grapher is handed on to GraphStartPlotView and not deleted here.
    auto* g = new SequenceGrapher(app);
    g->Fill();
    // The view number is what tells the three plot layouts apart, as everything before it is the
    // same for them.
    GraphStartPlotView(g, view->m_viewNumber, GraphStandardPlotBars());
}

// "PLOT→" in Num Setup: the table starts at the Plot view's first index, one row per index.
TDecimal PlotStart() { return GraphAppCell(k_seqNminAt); }
// The step does not depend on any plot setting: a sequence has terms at whole indexes only, so it
// is a fixed 1.
TDecimal PlotStep() {
    TDecimal one{};
    DecFromInt32(1, one);
    return one;
}

// The form is given offsets into the app's block, not values: the window starts at the Nmin cell,
// and the plot type, such as k_seqCobweb, has its own place.
void EnterPlotSetup(const TViewRecord*) {
    TGraphPlotSetupSpec spec{k_graphSetupN, k_seqNminAt, 44};
    spec.plotTypeOffset = k_seqPlotTypeAt;
    GraphOpenPlotSetup(spec);
}

// PlotStart and PlotStep are passed as functions, so Nmin is read when the form calls them and not
// when it opens. The table is limited to whole numbers because SeqTerm takes an integer index.
void EnterNumSetup(const TViewRecord*) {
    TGraphNumSetupSpec spec{k_seqNumSettingsAt, k_seqNumTypeAt, 46, PlotStart, PlotStep};
    spec.wholeNumbers = true;
    GraphOpenNumSetup(spec);
}

}  // namespace

const TViewRecord* SeqViews(int& count) {
    // Built on the first call and kept for the program's life, so the returned pointer stays
    // valid. Entries stand in the order of their view numbers, 0 to 8.
    static const TViewRecord views[9] = {
        SeqSymbolicViewRecord(),
        GraphAppView(k_seqAppIndex, 1, EnterPlot, GraphLeavePlotView, 1278, 43,
                     GraphSavePlotViewState, GraphRestorePlotViewState),
        GraphAppView(k_seqAppIndex, 2, SeqEnterNumeric, GraphLeaveNumView, 1279, 45,
                     GraphSaveNumViewState, GraphRestoreNumViewState),
        GraphAppView(k_seqAppIndex, 3, HomeOpenModeOverrides, SysLeaveFormView, 1280, 76,
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(k_seqAppIndex, 4, EnterPlotSetup, GraphLeaveSetupView, 1281, 44,
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(k_seqAppIndex, 5, EnterNumSetup, GraphLeaveSetupView, 1282, 46,
                     GraphSaveSetupViewState, GraphRestoreSetupViewState),
        GraphAppView(k_seqAppIndex, 6, EnterPlot, GraphLeavePlotView, 658, 43,
                     GraphSavePlotViewState, GraphRestorePlotViewState),
        GraphAppView(k_seqAppIndex, 7, EnterPlot, GraphLeavePlotView, 659, 43,
                     GraphSavePlotViewState, GraphRestorePlotViewState),
        GraphAppView(k_seqAppIndex, 8, GraphEnterAutoscaleView, nullptr, 676, 604),
    };
    // Must equal the array's size; a view added above needs this number raised as well.
    count = 9;
    return views;
}
