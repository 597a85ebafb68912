// The Sequence app's view records and the Plot views' entry.
#include "apps/sequence/seq_views.h"

#include "apps/sequence/seq_grapher.h"
#include "apps/sequence/seq_model.h"
#include "apps/sequence/seq_symbolic.h"
#include "graphing/graph_views.h"
#include "graphing/plot_soft_keys.h"
#include "home/home_modes.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"

namespace {

// Plot (layout 0), Plot Detail (1) and Plot Table (2) share one entry.
void EnterPlotLayout(std::uint32_t layout) {
    auto* g = new SequenceGrapher(SysCurrentApp());
    g->Fill();
    g->no_caption_bar = layout == 0 ? &k_graphPlotBar : &k_graphDetailBar;
    g->StartPlot(layout);
}

void EnterPlot(const TViewRecord*) { EnterPlotLayout(0); }
void EnterDetail(const TViewRecord*) { EnterPlotLayout(Grapher::k_layoutDetail); }

TViewRecord PlotRecord(int number, void (*enter)(const TViewRecord*), std::uint32_t title,
                       std::uint32_t help) {
    TViewRecord v = SysAppViewRecord(k_seqAppIndex, number, enter, GraphLeavePlotView, title, help);
    v.m_saveState = GraphSavePlotViewState;
    v.m_restoreState = GraphRestorePlotViewState;
    return v;
}

}  // namespace

const TViewRecord* SeqViews(int& count) {
    static const TViewRecord views[9] = {
        SeqSymbolicViewRecord(),
        PlotRecord(1, EnterPlot, 1278, 43),
        SysAppViewRecord(k_seqAppIndex, 2, nullptr, nullptr, 1279, 45),
        SysAppViewRecord(k_seqAppIndex, 3, HomeOpenModeOverrides, nullptr, 1280, 76),
        SysAppViewRecord(k_seqAppIndex, 4, nullptr, nullptr, 1281, 44),
        SysAppViewRecord(k_seqAppIndex, 5, nullptr, nullptr, 1282, 46),
        PlotRecord(6, EnterDetail, 658, 604),
        SysAppViewRecord(k_seqAppIndex, 7, nullptr, nullptr, 659, 604),
        SysAppViewRecord(k_seqAppIndex, 8, nullptr, nullptr, 676, 604),
    };
    count = 9;
    return views;
}
