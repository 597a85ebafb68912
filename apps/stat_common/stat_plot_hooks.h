// How the statistics plots plug into the statistics apps: an upper folder registers the
// routines of the Plot view, the Plot Setup view, the split-screen plot and the autoscale
// view of app 2 (one variable) or 3 (two variables). Until it does, those views stay closed
// and the apps work without plots.
#pragma once

#include "system/sys_views.h"

// View numbers of a statistics app.
enum : int {
    k_statViewSymbolic = 0,
    k_statViewPlot = 1,
    k_statViewNumeric = 2,
    k_statViewSymbolicSetup = 3,
    k_statViewPlotSetup = 4,
    k_statViewNumericSetup = 5,
    k_statViewSplitPlot = 6,
    k_statViewAutoscale = 7,
    k_statViewCount = 8
};

// From each record the enter, leave, save-state, restore-state and key-hook routines are
// taken; the app keeps its own title, help topic and numbering. A record whose enter routine
// is null leaves that view as it was.
struct TStatPlotViews {
    TViewRecord plot;
    TViewRecord plotSetup;
    TViewRecord split;
    TViewRecord autoscale;
};
void StatRegisterPlotViews(int appIndex, const TStatPlotViews& views);

// Called by the apps themselves: the view table that registrations write into. Routines
// registered earlier are applied at once.
void StatBindViewTable(int appIndex, TViewRecord* views);

// Called by the apps whenever their data changes in a way a plot must see (a column, an
// expression, a type): the registered routine may drop whatever it keeps. Optional.
using TStatDataChangedFn = void (*)(int appIndex);
void StatRegisterDataChanged(TStatDataChangedFn fn);
void StatNotifyDataChanged(int appIndex);
