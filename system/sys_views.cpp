// The system view table, the view switch and the app view keys.

#include "system/sys_views.h"

#include <string>

#include "platform/sys_texts.h"
#include "system/home_view.h"
#include "system/key_handler.h"
#include "system/menu_keys.h"
#include "system/sys_apps.h"
#include "system/sys_system.h"
#include "system/view_state_chunks.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/terminal.h"

namespace {

// Keeps a table of registered system views and switches between views, whose behaviour comes from
// the function pointers in their records. SysSetView is the path for a switch: SysShowHomeView and
// SysOpenAppView both go through it, and it moves the system object's m_currentView from the old
// record to the new. SysLeaveCurrentView ends a view without entering another. Records are held by
// pointer and compared by address, so they must outlive their use here.
const TViewRecord* s_systemViews[k_systemViewCount] = {};

// The terminal is on top when it has the focus, directly or behind the command line.
bool TerminalOnTop(const CSystem& sys) {
    CTerminal* terminal = sys.m_terminal;
    if (!terminal || terminal->IsHidden() || !g_desktop) return false;
    Cwindow* focus = g_desktop->Focus();
    if (focus == terminal) return true;
    return focus && focus == sys.m_commandLine && focus->previousFocus == terminal;
}

}  // namespace

void SysRegisterSystemView(int n, const TViewRecord* record) {
    if (n >= 0 && n < k_systemViewCount) s_systemViews[n] = record;
}

const TViewRecord* SysSystemView(int n) {
    if (n < 0 || n >= k_systemViewCount) return nullptr;
    // An empty home slot, whether never filled or cleared with null, still yields a record.
    if (n == k_viewHome && !s_systemViews[n]) return SysHomeViewStandIn();
    return s_systemViews[n];
}

void SysSetView(const TViewRecord* view) {
    CSystem* sys = SysObject();
    if (!sys) return;
    // Null is resolved before the comparison, so asking for home while home is current does
    // nothing.
    if (!view) view = SysSystemView(k_viewHome);
    if (view == sys->m_currentView) return;
    SysRunBeforeViewChange();
    // Asked before anything is hidden, because the answer depends on the present focus.
    bool terminalHidden = TerminalOnTop(*sys);
    if (terminalHidden) sys->m_terminal->Hide();
    if (sys->m_commandLine) sys->m_commandLine->Hide();
    const TViewRecord* old = sys->m_currentView;
    if (old && old->m_leave) old->m_leave(view);
    // Set between the two calls: the leave routine still finds the old view current, the enter
    // routine finds its own.
    sys->m_currentView = view;
    if (view && view->m_enter) view->m_enter(view);
    if (terminalHidden) sys->m_terminal->Present();
}

void SysShowHomeView() { SysSetView(nullptr); }

void SysLeaveCurrentView() {
    CSystem* sys = SysObject();
    if (!sys || !sys->m_currentView) return;
    const TViewRecord* old = sys->m_currentView;
    if (old->m_leave) old->m_leave(nullptr);
    // With none current, a later SysSetView of the same view enters it again.
    sys->m_currentView = nullptr;
}

void SysSaveCurrentViewState(std::vector<std::uint8_t>& out) {
    out.clear();
    CSystem* sys = SysObject();
    const TViewRecord* view = sys ? sys->m_currentView : nullptr;
    if (!view) return;
    if (view->m_saveState) {
        view->m_saveState(view, out);
    } else {
        SysSaveViewIdentity(TViewIdentity{view->m_appIndex, view->m_viewNumber}, out);
    }
}

bool SysOpenAppView(int n, const char16_t* name) {
    TAppInstance* app = SysCurrentApp();
    // The program's function wins over the built-in view, and n is then ignored.
    if (app && name && SysAppHasFunction(app, name, true)) return true;
    const TAppDescriptor* d = app ? app->m_header.m_descriptor : nullptr;
    if (d && n >= 0 && n < d->m_viewCount && d->m_views && d->m_views[n].m_enter) {
        SysSetView(&d->m_views[n]);
        return true;
    }
    SysBeep();
    return false;
}

std::u16string SysExpandAppName(const char16_t* text) {
    TAppInstance* app = SysCurrentApp();
    const char16_t* name = app ? SysAppDisplayName(app) : u"";
    std::u16string out;
    // Null text gives an empty string; with an app displayed as "Function", "? Plot View" becomes
    // "Function Plot View".
    for (; text && *text; ++text) {
        if (*text == u'?')
            out += name ? name : u"";
        else
            out += *text;
    }
    return out;
}

const char16_t* SysExpandAppTitle(std::uint32_t textId) {
    static std::u16string s_buffer;
    s_buffer = SysExpandAppName(SysGetString(textId));
    return s_buffer.c_str();
}
