// The registry of plot routines per statistics app, applied to the app's view table whether
// the plots or the app register first.
#include "apps/stat_common/stat_plot_hooks.h"

namespace {

// Brings together two calls that may come in either order: a set of plot routines and the view
// table they go into, matched by app index. Each call stores its half in the entry that Find
// returns and then runs Apply, which writes nothing until both halves are present. The
// data-changed routine sits apart: one pointer shared by the apps, called with the index of the
// app that changed.
struct Entry {
    int appIndex = -1;
    TViewRecord* table = nullptr;
    bool pending = false;
    TStatPlotViews views;
};
Entry s_entries[2];
TStatDataChangedFn s_dataChanged = nullptr;

Entry* Find(int appIndex) {
    for (Entry& e : s_entries)
        if (e.appIndex == appIndex) return &e;
    // A new index claims the first free entry; when other indexes hold both, the result is null
    // and the caller returns without storing.
    for (Entry& e : s_entries)
        if (e.appIndex < 0) {
            e.appIndex = appIndex;
            return &e;
        }
    return nullptr;
}

void Take(TViewRecord& into, const TViewRecord& from) {
    if (!from.m_enter) return;
    into.m_enter = from.m_enter;
    into.m_leave = from.m_leave;
    into.m_saveState = from.m_saveState;
    into.m_restoreState = from.m_restoreState;
    into.m_keyHook = from.m_keyHook;
}

void Apply(Entry& e) {
    // The pending flag is not cleared after use, so a table bound later receives the stored
    // routines too.
    if (!e.table || !e.pending) return;
    Take(e.table[k_statViewPlot], e.views.plot);
    Take(e.table[k_statViewPlotSetup], e.views.plotSetup);
    Take(e.table[k_statViewSplitPlot], e.views.split);
    Take(e.table[k_statViewAutoscale], e.views.autoscale);
}

}  // namespace

void StatRegisterPlotViews(int appIndex, const TStatPlotViews& views) {
    Entry* e = Find(appIndex);
    if (!e) return;
    e->views = views;
    e->pending = true;
    Apply(*e);
}

void StatBindViewTable(int appIndex, TViewRecord* views) {
    Entry* e = Find(appIndex);
    if (!e) return;
    e->table = views;
    Apply(*e);
}

void StatRegisterDataChanged(TStatDataChangedFn fn) { s_dataChanged = fn; }

void StatNotifyDataChanged(int appIndex) {
    if (s_dataChanged) s_dataChanged(appIndex);
}
