// The plot state in the system object, and the Undo Zoom range kept there.
#include "graphing/graph_plot_state.h"

#include <cstring>

TSysPlotState& GraphPlotState() {
    static TSysPlotState standIn;
    CSystem* sys = SysObject();
    return sys ? sys->m_plot : standIn;
}

bool GraphUndoZoomSet() { return GraphPlotState().m_undoZoom[0].m_kind != 0; }

TPlotRange GraphUndoZoom() {
    TPlotRange r;
    std::memcpy(r.Cells(), GraphPlotState().m_undoZoom, sizeof r);
    return r;
}

// A range that is not valid is never kept: Undo Zoom could not apply it.
void GraphSetUndoZoom(const TPlotRange* range) {
    TDecimal* cells = GraphPlotState().m_undoZoom;
    if (range && range->IsValid())
        std::memcpy(cells, range->Cells(), sizeof(TDecimal) * 4);
    else
        std::memset(cells, 0, sizeof(TDecimal) * 4);
}
