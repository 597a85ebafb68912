// The statistics apps' Plot views: view 1 (Plot) and view 6 (Split Screen: Plot Detail) make
// the app's grapher over the range and start it; leaving and the saved state are the
// framework's.
#pragma once

struct TViewRecord;

// One variable: the grapher of the first checked analysis's plot type (a histogram's when
// none is checked).
void StatPlotsEnter1VarPlot(const TViewRecord* view);
// Two variables: the scatter plot.
void StatPlotsEnter2VarPlot(const TViewRecord* view);
// Fills the Plot, Plot Setup and Split Screen records of an app's view table (indices 1, 4
// and 6): enter, leave and saved state.
void StatPlotsFillViews(TViewRecord* views, bool twoVar);
