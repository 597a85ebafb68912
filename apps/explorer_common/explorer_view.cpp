// The explorers' window plumbing: showing the view's window, the keys every explorer treats
// alike, the "Reset Parameters?" question, the replay timer, text drawing with key hints, and
// the Modes variables.

#include <algorithm>

#include "apps/explorer_common/explorer_common.h"
#include "language/cmd_table.h"
#include "system/clipboard.h"
#include "system/dialog.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/message_box.h"
#include "toolkit/timer_list.h"
#include "toolkit/toolkit_links.h"

namespace {

// Connects the explorers to the desktop, message boxes, timers, clipboard and font drawing. The
// reset question and the delayed call return later through fixed callbacks, so each keeps its
// target in a file static, and a newer request replaces the older one. Text drawing returns the x
// where the next piece can start, so a caller builds a line by passing each result on.
constexpr int k_font = 1;
constexpr std::uint32_t k_textResetParameters = 1052;

void (*s_resetOk)() = nullptr;
void (*s_after)() = nullptr;
// 0 means that no timer is pending.
int s_afterTimer = 0;

void ResetAnswered(Cwindow*, int answer, uintptr_t) {
    if (answer && s_resetOk) s_resetOk();
}

std::uint32_t AfterTick(int, uintptr_t) {
    // The timer id and the callback are cleared before done runs, so done may itself call ExpAfter
    // without its new request being wiped.
    s_afterTimer = 0;
    if (void (*done)() = s_after) {
        s_after = nullptr;
        done();
    }
    return 0;
}

uint32_t TextFormat(bool highlight) {
    uint32_t f = FmtFont(k_font) | 0x1FE | FmtMost(127);
    return highlight ? f | FmtTextLevel(0) | FmtBackLevel(3) | k_fmtFill : f | FmtTextLevel(3);
}

}  // namespace

Cbitmap* ExpWindowParent() { return DesktopParent(); }

void ExpShowWindow(Cwindow* window) {
    if (CCommandLine* line = ToolkitLinks().commandLine) line->Hide();
    // Without a desktop the command line is still hidden, but the window gets neither focus nor a
    // repaint.
    if (!g_desktop) return;
    g_desktop->CancelBlink();
    g_desktop->SetFocus(window);
    window->Repaint(true);
}

void ExpRepaint(Cwindow* window) {
    if (window) window->Repaint(true);
}

void ExpCopyWindowText(Cwindow* window) {
    // Zero-filled, so a window that writes nothing yields an empty text.
    char16_t buffer[256] = {};
    window->CopyText(buffer, 256);
    SysCopyToClipboard(buffer, false, false);
}

bool ExpDefaultKey(Cwindow* window, const TEvent& event, bool beep) {
    // The qualified name calls the base routine directly. A virtual call would re-enter a window's
    // own OnKey that ends here, and never finish.
    if (window->Cwindow::OnKey(event)) return true;
    TKeyEvent key;
    key.kind = event.kind;
    key.data = event.data;
    // View keys are tested before the beep, so leaving for another view makes no error sound.
    if (key.IsViewKey()) return false;
    if (beep) TkBeep();
    return true;
}

void ExpAskReset(void (*onOk)()) {
    s_resetOk = onOk;
    SysShowMessage(k_textResetParameters, nullptr, ResetAnswered, true);
}

void ExpAfter(std::uint32_t ms, void (*done)()) {
    // Stored before the timer list is checked, since AfterTick takes the callback from here even
    // when it is called directly.
    s_after = done;
    if (!g_timerList) {
        AfterTick(0, 0);
        return;
    }
    // An old timer left running would fire early and take the new callback with it.
    if (s_afterTimer) g_timerList->Remove(s_afterTimer);
    s_afterTimer = g_timerList->Add(ms, AfterTick, 0);
    // An id of 0 means no timer was added, so done runs at once and is not lost.
    if (!s_afterTimer) AfterTick(0, 0);
}

int ExpTextWidth(const std::u16string& text) {
    int advance = 0;
    GfxMeasureText(text.c_str(), &advance, nullptr, k_font, 1 << 20, int(text.size()));
    return advance;
}

int ExpDrawText(Cbitmap* window, const std::u16string& text, int x, int y, bool highlight) {
    if (text.empty()) return x;
    int width = ExpTextWidth(text);
    if (highlight) {
        // The background starts one pixel left of the text. For a text 10 wide at x = 20 the box
        // is 11 wide from 20, the text starts at 21 and the next piece at 32.
        window->DrawRect(x, y, width + 1, GfxGetFont(k_font).lineHeight, 7, 7);
        window->DrawText(TDrawText{text.c_str(), x + 1, y, TextFormat(true), nullptr});
        return x + width + 2;
    } else {
        window->DrawText(TDrawText{text.c_str(), x, y, TextFormat(false), nullptr});
    }
    return x + width;
}

int ExpDrawKeyHint(Cbitmap* window, int x, int y, const std::u16string& keys,
                   const std::u16string& what) {
    // The keys in a small rounded cap, as the soft keys draw their labels.
    int width = ExpTextWidth(keys) + 4;
    int height = GfxGetFont(k_font).lineHeight + 1;
    // The four lines stop one pixel short of the corners, which makes the cap look rounded: at x =
    // 10 with width 20 the horizontals run from 11 to 28 and the verticals stand at 10 and 29.
    window->DrawHLine(x + 1, x + width - 2, y, 7);
    window->DrawHLine(x + 1, x + width - 2, y + height - 1, 7);
    window->DrawVLine(x, y + 1, y + height - 2, 7);
    window->DrawVLine(x + width - 1, y + 1, y + height - 2, 7);
    ExpDrawText(window, keys, x + 2, y + 1);
    return ExpDrawText(window, what, x + width + 2, y + 1);
}

const TAppVarGroup* ExpModesGroup() {
    // The four records share one getter and one setter and differ in name and in the word 0 to 3.
    // They are static because the returned group points to them.
    static const TCmdRecord records[] = {
        {u"AAngle", SysAppVarGetMode, SysAppVarSetMode, 0, 0, 0, CmdWordValue(0), 0, nullptr,
         CmdWordValue(0), CmdWordValue(0)},
        {u"AFormat", SysAppVarGetMode, SysAppVarSetMode, 0, 0, 0, CmdWordValue(1), 0, nullptr,
         CmdWordValue(0), CmdWordValue(0)},
        {u"ADigits", SysAppVarGetMode, SysAppVarSetMode, 0, 0, 0, CmdWordValue(2), 0, nullptr,
         CmdWordValue(0), CmdWordValue(0)},
        {u"AComplex", SysAppVarGetMode, SysAppVarSetMode, 0, 0, 0, CmdWordValue(3), 0, nullptr,
         CmdWordValue(0), CmdWordValue(0)},
    };
    static const TAppVarGroup group{1057, 4, records};
    return &group;
}

void ExpLeaveModesForm(const TViewRecord*) {
    if (!g_desktop) return;
    // At most four windows are closed, so the loop ends even if the focus never reaches another
    // kind of window.
    for (int guard = 0; guard < 4; ++guard) {
        Cwindow* focus = g_desktop->Focus();
        if (!focus) return;
        // The first focused window that is no chooser, message or dialog ends the loop and stays
        // open.
        if (!dynamic_cast<CChoose*>(focus) && !dynamic_cast<CMessageBox*>(focus) &&
            !dynamic_cast<Cdialog*>(focus))
            return;
        focus->DestroyAndDelete();
    }
}
