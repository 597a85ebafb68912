// The explorers' Plot window slot, its open and close, the soft-key bar and the check outcome.

#include "apps/explorer_common/explorer_window.h"

#include <algorithm>

#include "apps/explorer_common/explorer_common.h"
#include "platform/sys_texts.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Keeps the one Plot window in a slot that the explorers' shared code reaches through
// ExpPlotWindow. Opening fills the slot, shows the window and then sets the soft keys; closing or
// destroying the window empties it, so users of the slot test for null. The outcome flags are set
// from outside and read when the window paints, and a half-second timer ends the replay.
constexpr std::uint32_t k_textTry = 349, k_textIncorrect = 347;

CExpWindow* s_window = nullptr;

void EndReplay() {
    // The window may have closed during the half second. Only replaying is cleared below, so the
    // tries and "Incorrect" stay.
    if (!s_window) return;
    s_window->replaying = false;
    ExpRepaint(s_window);
}

}  // namespace

CExpWindow::CExpWindow(Cbitmap* parent, int help, int selected)
    : Cwindow(parent, 0, 0, k_expWindowWidth, k_expWindowHeight),
      m_help(help),
      m_selected(selected) {}

CExpWindow::~CExpWindow() {
    // The test keeps a window that is not in the slot from emptying it.
    if (s_window == this) s_window = nullptr;
}

void CExpWindow::DrawTries(std::uint32_t test, int x, int y) {
    std::u16string tries = std::u16string(ExpText(k_textTry));
    for (char c : std::to_string(ExpTries(test))) tries += char16_t(c);
    ExpDrawText(this, tries, x, y);
}

void CExpWindow::DrawCheckOutcome(std::uint32_t test) {
    if (!showTries) return;
    // With a height of 111 this is 111 - 37 = 74, which puts "Incorrect" at 90.
    const int y = k_expWindowHeight - k_expWindowHeight / 3;
    DrawTries(test, 180, y);
    if (wrong) ExpDrawText(this, ExpText(k_textIncorrect), 180, y + 16);
}

CExpWindow* ExpPlotWindow() { return s_window; }

void ExpOpenPlotWindow(CExpWindow* (*make)(Cbitmap* parent), void (*setBar)()) {
    Cbitmap* parent = ExpWindowParent();
    if (!parent) return;
    // The destructor empties the slot, so make runs with no window registered. Deleting null is
    // harmless.
    delete s_window;
    s_window = make(parent);
    ExpShowWindow(s_window);
    setBar();
}

void ExpClosePlotWindow() {
    if (CExpWindow* w = s_window) {
        // Emptied first, so code that runs during the teardown finds no open window.
        s_window = nullptr;
        w->DestroyAndDelete();
    }
}

void ExpRepaintPlot() {
    if (s_window) ExpRepaint(s_window);
}

const char16_t* ExpText(std::uint32_t id) {
    const char16_t* t = SysGetString(id);
    return t ? t : u"";
}

void ExpSetBar(const TSoftKey* const (&keys)[6]) {
    Cmenu* menu = ToolkitLinks().menu;
    if (!menu) return;
    TMenuBar bar;
    std::copy(keys, keys + 6, bar.keys);
    menu->SetMenu(&bar, false);
}

void ExpBlankKeys(std::initializer_list<int> places) {
    if (Cmenu* menu = ToolkitLinks().menu) {
        // Works on a copy of the current bar, so keys at other places are kept. Places count from
        // 0.
        TMenuBar bar = menu->Current();
        for (int k : places) bar.keys[k] = &k_blankKey;
        menu->SetMenu(&bar, false);
    }
}

void ExpReplayBriefly() { ExpAfter(500, EndReplay); }
