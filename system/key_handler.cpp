// The key pre-handler and the global key handler.

#include "system/key_handler.h"

#include <chrono>
#include <thread>

#include "system/clipboard.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "system/sys_system.h"
#include "platform/hal_keys.h"
#include "system/key_layers.h"
#include "system/menu_keys.h"
#include "system/sys_settings.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"
#include "toolkit/terminal.h"
#include "toolkit/toolkit_links.h"

namespace {

int s_requestedSystemView = -1;
int s_requestedAppView = -1;
int (*s_keyPoll)() = HalPopKey;

// A system view by its number; one whose directory has not registered it yet is only
// remembered.
void OpenSystemView(int n) {
    s_requestedSystemView = n;
    const TViewRecord* view = SysSystemView(n);
    if (view && view->m_enter) SysSetView(view);
}

constexpr const char16_t* k_appViewNames[6] = {u"Symb",      u"Plot",      u"Num",
                                               u"SymbSetup", u"PlotSetup", u"NumSetup"};

void OpenAppView(int n) {
    s_requestedAppView = n;
    SysOpenAppView(n, k_appViewNames[n]);
}

bool BecomeText(TQueuedEvent& event, const char16_t* text) {
    event.kind = k_eventText;
    event.data = reinterpret_cast<uintptr_t>(text);
    return true;
}

// The character before the command line's cursor, 0 at the start or without a line.
char16_t CharBeforeCursor() {
    CSystem* sys = SysObject();
    CCommandLine* line = sys ? sys->m_commandLine : nullptr;
    if (!line || line->Cursor() <= 0 || line->Length() == 0) return 0;
    return line->Text()[line->Cursor() - 1];
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool SysPreprocessKey(TQueuedEvent& event) {
    CSystem* sys = SysObject();
    const TViewRecord* view = sys ? sys->m_currentView : nullptr;
    if (view && view->m_keyHook && view->m_keyHook(event)) return true;
    if (event.kind != k_eventKey) return false;
    int code = static_cast<int>(event.data & 0xFF);
    if (code == k_keyShowTerminal) {
        if (sys && sys->m_terminal) sys->m_terminal->Print(u"", false, true);
        return true;
    }
    TKeyLayerResult r = SysApplyKeyLayers(SysKeyLayerState(), code,
                                          {TkIsKeyDown(k_keyShift), TkIsKeyDown(k_keyAlpha)});
    // The desktop derives the annunciators from the layer state at every repaint.
    if (r.m_consumed) return true;
    event.data = static_cast<uintptr_t>(r.m_code);
    // Only a request: the host closes the program on its own thread, so nothing here waits
    // on the window thread.
    if (r.m_code == k_keyShiftedOn) SysRequestClose();
    return false;
}

bool SysOnKey(TQueuedEvent& event) {
    if (event.kind != k_eventKey) return false;
    int code = static_cast<int>(event.data & 0xFF);
    switch (code) {
        case 6:
        case 7:
        case 8:
            OpenAppView(code - 6);
            return false;
        case 57:
        case 58:
        case 59:
            OpenAppView(code - 57 + 3);
            return false;
        case 11:
            OpenSystemView(0);
            return false;
        case 12:
            OpenSystemView(3);
            return false;
        case 62:
            OpenSystemView(1);
            return false;
        case 63:
            OpenSystemView(4);
            return false;
        case 82:
            OpenSystemView(2);
            return false;
        case 83:
            OpenSystemView(7);
            return false;
        case 88:
            OpenSystemView(5);
            return false;
        case 93:
            OpenSystemView(9);
            return false;
        case 98:
            OpenSystemView(11);
            return false;
        // The menus (Views; Vars, units, characters, Toolbox and the clipboard, which open
        // only while the focused window takes typed text) are registered by the menus'
        // directory. Key 18 does nothing.
        case 80: SysOpenClipboard(); return false;
        case 13:
        case 16:
        case 17:
        case 67:
        case 68:
            SysOpenMenuKey(code);
            return false;
        case 18:
            return false;
        case 19:
            return BecomeText(event, SysAppIndependentVarName(SysCurrentApp()));
        case 70: {
            char16_t c = CharBeforeCursor();
            return BecomeText(event,
                              IsDigit(c) || (c && c == SysDecimalSeparator()) ? u"E" : u"1E");
        }
        case 76: {
            char16_t c = CharBeforeCursor();
            bool after = IsDigit(c) || c == u']' || c == u')' || c == u'}' ||
                         (c && c == SysDecimalSeparator());
            return BecomeText(event, after ? u"\u2081\u2080^" : u"1\u2081\u2080^");
        }
        case k_keyStartLinkApp:
            if (CSystem* sys = SysObject()) SysStartAppByIndex(sys->m_scratchWord);
            return false;
        default:
            break;
    }
    const char16_t* text = SysKeyToText(code);
    return text && *text ? BecomeText(event, text) : false;
}

int SysRequestedSystemView() { return s_requestedSystemView; }
int SysRequestedAppView() { return s_requestedAppView; }

void SysSetKeyPoll(int (*poll)()) { s_keyPoll = poll ? poll : HalPopKey; }

int SysWaitKeyTimeout(int milliseconds) {
    for (int tries = milliseconds / 25; tries > 0; --tries) {
        int code = s_keyPoll();
        if (code >= 0) return code;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return -1;
}
