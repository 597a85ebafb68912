#include "system/form_view.h"

#include "system/dialog.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// The focused window, or the one the command line types for.
Cwindow* Owner() {
    Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
    CCommandLine* line = ToolkitLinks().commandLine;
    if (focus && focus == line) focus = line->previousFocus;
    return focus == g_desktop ? nullptr : focus;
}

}  // namespace

void SysCloseFocusedBoxes() {
    // A form's chooser can open a message of its own: a few layers at most.
    for (int guard = 0; guard < 8; ++guard) {
        Cwindow* w = Owner();
        if (!w || (!dynamic_cast<CChoose*>(w) && !dynamic_cast<CMessageBox*>(w))) return;
        w->DestroyAndDelete();
    }
}

void SysLeaveFormView(const TViewRecord*) {
    SysCloseFocusedBoxes();
    if (Cwindow* w = Owner(); w && dynamic_cast<Cdialog*>(w)) w->DestroyAndDelete();
}
