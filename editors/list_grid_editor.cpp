// The window side shared by the list and matrix editors.

#include "editors/list_grid_editor.h"

#include "editors/list_line_edit.h"
#include "system/sys_settings.h"
#include "toolkit/desktop.h"

namespace {
// Gives a grid editor its window, takes the focus when it is built and hands it back when ENTER
// ends a modal run. Typed text goes to the derived class through StartEdit. ModalKey and the
// destructor share one stop flag: whichever runs first sets it, so the pump ends however the
// editor goes away.
constexpr int k_viewHeight = 111;  // the desktop less the soft keys
}

CGridEditor::CGridEditor(int helpId)
    : Cwindow(g_desktop, 0, 0, g_desktop ? g_desktop->Width() : 256, k_viewHeight),
      m_helpId(helpId) {
    m_bigFont = SysSettings().m_font == 2 ? 1 : 0;
    SetFlags(Flags() & ~k_noTypedText);
    if (g_desktop) {
        previousFocus = g_desktop->Focus();
        g_desktop->RestackChild(this, 0);
        g_desktop->FocusWindow(this);
    }
}

CGridEditor::~CGridEditor() {
    // No refocus here, since that would hand the focus to a window being destroyed.
    if (EditLineOwner() == this) EditCancelLineEdit(false);
    if (m_stop) *m_stop = 1;
}

bool CGridEditor::OnText(const TEvent& event) {
    StartEdit(event.Text());
    return true;
}

void CGridEditor::SetModal(volatile std::uint8_t* stop) {
    m_modal = 1;
    m_stop = stop;
}

bool CGridEditor::ModalKey(const TEvent& event, bool refuseSideways) {
    if (!m_modal) return false;
    const int code = event.KeyCode();
    if (code == 50) {
        volatile std::uint8_t* stop = m_stop;
        // Cleared before the deletion, so that the destructor does not set the flag a second time.
        m_stop = nullptr;
        if (stop) *stop = 1;
        if (g_desktop && previousFocus && previousFocus != this)
            g_desktop->FocusWindow(previousFocus);
        DestroyAndDelete();
        return true;
    }
    if (refuseSideways && (code == 14 || code == 10)) return true;
    return static_cast<const TKeyEvent&>(event).IsViewKey();
}
