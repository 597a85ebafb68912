// The shared Plot and Setup view routines.
#include "graphing/graph_views.h"

#include "editors/eq_list.h"
#include "graphing/grapher.h"
#include "home/home_modes.h"
#include "platform/view_state_stream.h"
#include "system/dialog.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/desktop.h"

namespace {

void WalkPlot(TSerialStream& s, void*) {
    if (Grapher* g = GraphCurrent()) s.IsReading() ? g->RestoreViewState(s) : g->SaveViewState(s);
}

void WalkForm(TSerialStream& s, void* window) {
    if (window) static_cast<Cdialog*>(window)->Serialize(s);
}

Cdialog* FocusedForm() { return g_desktop ? dynamic_cast<Cdialog*>(g_desktop->Focus()) : nullptr; }

}  // namespace

void GraphOpenSymbSetup(const TViewRecord* view) { HomeOpenModeOverrides(view); }

void GraphSaveSymbViewState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    const TViewIdentity id{view ? view->m_appIndex : -1, view ? view->m_viewNumber : 0};
    if (CEQList* list = EqlFocusedList())
        list->SaveViewState(id.m_appIndex, id.m_viewNumber, out);
    else
        SysSaveViewIdentity(id, out);
}

bool GraphRestoreSymbViewState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    CEQList* list = EqlFocusedList();
    return !list || list->RestoreViewState(count, data);
}

void GraphLeavePlotView(const TViewRecord*) {
    if (Grapher* g = GraphCurrent()) g->Close();
}

void GraphSavePlotViewState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    SysSaveWindowState(TViewIdentity{view->m_appIndex, view->m_viewNumber}, WalkPlot, nullptr, out);
}

bool GraphRestorePlotViewState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    if (!data || count < k_viewIdentityBytes) return false;
    if (count == k_viewIdentityBytes) return true;  // saved without a grapher: nothing to take
    // The whole state is judged before the walk takes any of it: the walk starts tools and
    // moves the trace as it goes, and could not take back what it took before a bad value.
    Grapher* g = GraphCurrent();
    if (!g) return true;
    if (!g->ViewStateOk(data + k_viewIdentityBytes, count - k_viewIdentityBytes)) return false;
    SysRestoreWindowState(count, data, WalkPlot, nullptr);
    return true;
}

void GraphSaveSetupViewState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    Cdialog* form = FocusedForm();
    SysSaveWindowState(TViewIdentity{view->m_appIndex, view->m_viewNumber}, WalkForm, form, out);
}

bool GraphRestoreSetupViewState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    Cdialog* form = FocusedForm();
    return !form || SysRestoreWindowState(count, data, WalkForm, form);
}
