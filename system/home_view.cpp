// The home view's stand-in: ENTER on the command line evaluates the line, keeps the result
// as Ans and in the history and empties the line. The home screen's own view (drawing the
// history, its soft keys and editing of entries) replaces it.

#include "system/home_view.h"

#include "system/sys_views.h"

#include "language/obj.h"
#include "system/home_store.h"
#include "system/sys_system.h"
#include "system/key_layers.h"
#include "system/sys_settings.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"

namespace {

bool HomeLineKey(Cwindow* window, const TEvent& event) {
    if (event.kind != 1 || event.KeyCode() != k_keyEnter) return false;
    auto* line = static_cast<CCommandLine*>(window);
    if (line->Length() == 0) return true;
    std::u16string text = line->Text();
    TQVObj* result = SysHomeEnter(text.c_str());
    if (!ObjIsError(result)) line->SetText(nullptr);
    ObjRelease(result);
    return true;
}

// The text left on the line when the home view was left comes back with its cursor.
void EnterHome(const TViewRecord*) {
    CSystem* sys = SysObject();
    if (!sys || !sys->m_commandLine) return;
    CCommandLine* line = sys->m_commandLine;
    line->SetFlags(line->Flags() & ~Cbitmap::k_hidden);
    line->keyHook = HomeLineKey;
    if (sys->m_homeEditText) {
        line->SetText(sys->m_homeEditText->c_str());
        line->SetCursor(int(SysSettings().m_homeCursor));
        sys->m_homeEditText.reset();
    }
    if (g_desktop) g_desktop->SetFocus(line);
}

void LeaveHome(const TViewRecord*) {
    CSystem* sys = SysObject();
    if (!sys || !sys->m_commandLine) return;
    CCommandLine* line = sys->m_commandLine;
    line->keyHook = nullptr;
    if (line->Length() > 0) {
        sys->m_homeEditText = std::u16string(line->Text());
        SysSettings().m_homeCursor = uint32_t(line->Cursor());
        line->SetText(nullptr);
    } else {
        sys->m_homeEditText.reset();
        SysSettings().m_homeCursor = 0;
    }
}

TViewRecord MakeHomeView() {
    TViewRecord view;
    view.m_enter = EnterHome;
    view.m_leave = LeaveHome;
    view.m_appIndex = -1;
    view.m_viewNumber = 0;
    return view;
}

const TViewRecord k_homeView = MakeHomeView();

}  // namespace

const TViewRecord* SysHomeViewStandIn() { return &k_homeView; }
