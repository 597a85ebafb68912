// The data streamer app's registration (app 14): its header, views and soft-key bars.
#pragma once

class CStreamerPlot;

void StreamerInstall();
// The plot of the open Plot or Numeric view (null otherwise).
CStreamerPlot* StreamerPlot();
// The soft-key bar shown now (tests): 0 graph, 1 channel, 2 export range, 3 export, 4 mark,
// 5 trigger slope, 6 meter.
int StreamerBar();
