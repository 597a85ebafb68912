// The Plot views' enter routines and their records.
#include "apps/stat_plots/stat_plot_views.h"

#include "apps/stat_plots/stat1var_graphers.h"
#include "apps/stat_plots/stat2var_grapher.h"
#include "apps/stat_plots/stat_plot_setup.h"
#include "graphing/graph_views.h"
#include "system/sys_views.h"

namespace {

// Opens the plot views and fills in their records. Both enter routines make a new grapher and pass
// it to Start, which sets its range and layout.
constexpr int k_viewDetail = 6;

void Start(Grapher* g, const TViewRecord* view) {
    const TPlotRange r = Grapher::AppRange();
    // The t range is taken from the app's x range before the plot starts.
    g->t_min = r.xmin;
    g->t_max = r.xmax;
    // A null view starts the plain layout.
    const bool detail = view && view->m_viewNumber == k_viewDetail;
    g->StartPlot(detail ? static_cast<uint32_t>(Grapher::k_layoutDetail) : 0u);
}

}  // namespace

void StatPlotsEnter1VarPlot(const TViewRecord* view) {
    int type = k_stat1VarHistogram;
    // The first checked analysis decides the grapher; with none checked, or no source, it is a
    // histogram.
    if (const auto& source = StatPlots1VarSource(); source.analysis) {
        for (int n = 0; n < 5; ++n) {
            TStat1VarPlotAnalysis a;
            source.analysis(n, a);
            if (a.checked) {
                type = a.type;
                break;
            }
        }
    }
    Start(StatMake1VarGrapher(type), view);
}

void StatPlotsEnter2VarPlot(const TViewRecord* view) { Start(new Stat2VarGrapher, view); }

void StatPlotsFillViews(TViewRecord* views, bool twoVar) {
    // Entries 1, 4 and 6 are written, so `views` needs at least seven elements. The plain and
    // detail plots share their routines, and Start tells them apart by view number.
    for (int n : {1, k_viewDetail}) {
        views[n].m_enter = twoVar ? StatPlotsEnter2VarPlot : StatPlotsEnter1VarPlot;
        views[n].m_leave = GraphLeavePlotView;
        views[n].m_saveState = GraphSavePlotViewState;
        views[n].m_restoreState = GraphRestorePlotViewState;
    }
    views[4].m_enter = twoVar ? StatPlotsEnter2VarSetup : StatPlotsEnter1VarSetup;
    views[4].m_leave = StatPlotsLeaveSetup;
    views[4].m_saveState = GraphSaveSetupViewState;
    views[4].m_restoreState = GraphRestoreSetupViewState;
}
