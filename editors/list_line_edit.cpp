// The in-place edit of the list and matrix editors on the system command line.

#include "editors/list_line_edit.h"

#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Lends the one system command line to one editor at a time, remembering that editor and its
// accept routine. EditStartLineEdit opens the line under its own soft key bar and hooks its keys.
// ENTER or the OK key calls the accept routine, which decides itself whether the line closes.
// Closing goes through EditCancelLineEdit, which forgets the owner.
Cwindow* s_owner = nullptr;
TLineAccept s_accept = nullptr;

bool CancelAction(const TSoftKey*, int) {
    EditCancelLineEdit();
    return true;
}

bool OkAction(const TSoftKey*, int) {
    if (s_owner && s_accept) s_accept(s_owner);
    return true;
}

TSoftKey MakeKey(uint32_t id, bool (*action)(const TSoftKey*, int)) {
    TSoftKey key;
    key.labelId = id;
    key.action = action;
    return key;
}

const TSoftKey k_cancelKey = MakeKey(5, CancelAction);
const TSoftKey k_okKey = MakeKey(6, OkAction);

TMenuBar MakeEditBar() {
    TMenuBar bar;
    for (int i = 0; i < 4; ++i) bar.keys[i] = &k_blankKey;
    bar.keys[4] = &k_cancelKey;
    bar.keys[5] = &k_okKey;
    return bar;
}

const TMenuBar k_editBar = MakeEditBar();

bool InCopyMode() {
    Cmenu* menu = ToolkitLinks().menu;
    return menu && (menu->Current().flags & TMenuBar::k_modeBar);
}

// ENTER accepts and CANCEL cancels (unless the copy bar is up, which the line handles);
// the keys that leave a view are swallowed while the line is open.
bool LineKeyHook(Cwindow*, const TEvent& event) {
    int code = event.KeyCode();
    if (code == 50) {
        if (InCopyMode()) return false;
        if (s_owner && s_accept) s_accept(s_owner);
        return true;
    }
    if (code == 46) {
        if (InCopyMode()) return false;
        EditCancelLineEdit();
        return true;
    }
    return static_cast<const TKeyEvent&>(event).IsViewKey();
}

}  // namespace

void EditStartLineEdit(Cwindow* editor, const char16_t* text, TLineAccept accept) {
    CCommandLine* line = ToolkitLinks().commandLine;
    if (!line || !editor) return;
    line->SetText(nullptr);
    // Set before the line opens, so that EditLineOwner already names this editor to whatever runs
    // during the opening.
    s_owner = editor;
    s_accept = accept;
    TEvent first;
    first.kind = k_eventText;
    first.data = reinterpret_cast<uintptr_t>(text);
    // Null or empty text sends no event. The event holds only a pointer, and EditAction frees its
    // text once StartEdit returns, so the text may be relied on for this call only.
    CCommandLine::StartInPlaceEdit(editor, &k_editBar, nullptr, text && *text ? &first : nullptr);
    line->keyHook = LineKeyHook;
}

void EditCancelLineEdit(bool refocus) {
    Cwindow* owner = s_owner;
    if (!owner) return;
    // Cleared before the line and the menu are touched, so a nested call finds no owner and
    // returns at once.
    s_owner = nullptr;
    s_accept = nullptr;
    if (ToolkitLinks().editOwner == owner) ToolkitLinks().editOwner = nullptr;
    if (CCommandLine* line = ToolkitLinks().commandLine) {
        line->keyHook = nullptr;
        line->SetText(nullptr);
        line->Hide();
        line->SetFlags(line->Flags() | Cbitmap::k_hidden);
    }
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    if (refocus && g_desktop) g_desktop->FocusWindow(owner);
}

Cwindow* EditLineOwner() { return s_owner; }
