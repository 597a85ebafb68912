// The plot state that outlives a grapher: the traced equation and value, the autoscale request,
// the saved cursor pixel and the Undo Zoom range, kept in the system object.
#pragma once

#include "graphing/plot_range.h"
#include "system/sys_system.h"

// The system object's plot state (a static stand-in while no system object exists).
TSysPlotState& GraphPlotState();
// The Undo Zoom range, and whether one is set.
bool GraphUndoZoomSet();
TPlotRange GraphUndoZoom();
void GraphSetUndoZoom(const TPlotRange* range);  // null: none
