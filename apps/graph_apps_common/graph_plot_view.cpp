// Opening a graphing app's Plot view.
#include "apps/graph_apps_common/graph_plot_view.h"

#include "graphing/grapher.h"
#include "toolkit/menu.h"

std::uint32_t GraphLayoutOfView(int viewNumber) {
    return viewNumber == 6   ? Grapher::k_layoutDetail
           : viewNumber == 7 ? Grapher::k_layoutTable
                             : 0u;
}

void GraphStartPlotView(Grapher* g, int viewNumber, const TGraphPlotBars& bars) {
    const std::uint32_t layout = GraphLayoutOfView(viewNumber);
    const TMenuBar* bar = g->equations.Count() > 0 ? bars.with[layout] : bars.without[layout];
    g->caption_bar = bar;
    g->no_caption_bar = bar;
    if (bar) Cmenu::SetBar(bar);
    g->StartPlot(layout);
}
