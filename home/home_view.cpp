// The home view: the history list over the desktop down to the command line, and the
// command line's edit kept across leaving the view and across a restart.

#include "home/home_view.h"

#include <algorithm>
#include <cstring>

#include "home/eqw_window.h"
#include "home/home_history.h"
#include "home/home_history_keys.h"
#include "home/home_history_list.h"
#include "home/home_history_show.h"
#include "home/home_history_textbook.h"
#include "home/home_modes.h"
#include "home/text_editor.h"
#include "home/textbook.h"
#include "platform/le_bytes.h"
#include "platform/sys_text_host.h"
#include "system/clipboard.h"
#include "system/dialog.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

namespace {

constexpr std::size_t k_stateHead = 20;

const THomeListCallbacks k_callbacks = {HomeItemText,      HomeItemFlags, HomeDeleteItem,
                                        HomeItemCount,     HomeItemKey,   HomeItemObject,
                                        HomeRunCommandLine};

TViewRecord MakeHomeView() {
    TViewRecord view;
    view.m_enter = HomeOpen;
    view.m_leave = HomeClose;
    view.m_saveState = HomeSaveState;
    view.m_restoreState = HomeRestoreState;
    view.m_appIndex = -1;
    view.m_viewNumber = k_viewHome;
    return view;
}

const TViewRecord k_homeView = MakeHomeView();

void DestroyFocusedIf(bool (*is)(Cwindow*)) {
    if (!g_desktop) return;
    Cwindow* focus = g_desktop->Focus();
    if (focus && is(focus)) focus->DestroyAndDelete();
}

}  // namespace

void HomeOpen(const TViewRecord*) {
    CSystem* sys = SysObject();
    if (!g_desktop || !sys) return;
    int height = sys->m_commandLine ? sys->m_commandLine->Y() : g_desktop->Height();
    HomeSetCurrentList(nullptr);
    auto* list = new Clist(g_desktop, 0, 0, g_desktop->Width(), height, k_callbacks);
    HomeSetCurrentList(list);
    list->Repaint(true);
}

void HomeClose(const TViewRecord*) {
    // A full-screen SHOW over the list goes with it.
    DestroyFocusedIf([](Cwindow* w) { return dynamic_cast<CHomeShow*>(w) != nullptr; });
    DestroyFocusedIf([](Cwindow* w) { return dynamic_cast<CChoose*>(w) != nullptr; });
    DestroyFocusedIf([](Cwindow* w) { return dynamic_cast<CMessageBox*>(w) != nullptr; });
    Clist* list = HomeCurrentList();
    HomeSetCurrentList(nullptr);
    if (list) list->DestroyAndDelete();
}

void HomeSaveState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    CCommandLine* line = SysObject()->m_commandLine;
    bool edited = line && (line->Flags() & CCommandLine::k_changed) && line->Length() > 0;
    std::uint32_t bytes = edited ? std::uint32_t(line->Length()) * 2 + 2 : 0;
    out.assign(k_stateHead + bytes, 0);
    PutU32LE(out.data(), std::uint32_t(view ? view->m_appIndex : -1));
    PutU32LE(out.data() + 4, std::uint32_t(view ? view->m_viewNumber : 0));
    PutU32LE(out.data() + 8, std::uint32_t(line ? line->Cursor() : 0));
    PutU32LE(out.data() + 12, std::uint32_t(line ? line->ScrollStart() : 0));
    PutU32LE(out.data() + 16, bytes);
    const char16_t* text = line ? line->Text() : u"";
    for (std::uint32_t k = 0; k + 2 < bytes; k += 2) {
        out[k_stateHead + k] = std::uint8_t(text[k / 2] & 0xFF);
        out[k_stateHead + k + 1] = std::uint8_t(text[k / 2] >> 8);
    }
}

bool HomeRestoreState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    CCommandLine* line = SysObject()->m_commandLine;
    if (!data || count == k_viewIdentityBytes) return true;  // the identity alone: nothing to take
    if (count < k_stateHead) return false;
    // The text's byte count (0: the line was not being edited) must be what follows the head,
    // a whole number of units ending in the terminator; the cursor inside the text.
    const std::uint32_t bytes = GetU32LE(data + 16);
    if (bytes % 2 || bytes != count - k_stateHead) return false;
    std::u16string text;
    for (std::uint32_t k = 0; k + 2 < bytes; k += 2)
        text.push_back(char16_t(data[k_stateHead + k] | data[k_stateHead + k + 1] << 8));
    if (bytes > 0 && (data[count - 2] != 0 || data[count - 1] != 0)) return false;
    const std::uint32_t cursor = GetU32LE(data + 8);
    if (bytes > 0 && cursor > text.size()) return false;
    if (!line) return true;
    if (bytes == 0) {
        line->SetText(nullptr);
        return true;
    }
    const std::size_t end = text.find(u'\0');
    if (end != std::u16string::npos) text.resize(end);
    line->SetText(text.c_str());
    line->SetCursor(int(cursor));
    // The line is still being edited: a later save keeps it again.
    line->SetFlags(line->Flags() | CCommandLine::k_changed);
    return true;
}

const TViewRecord* HomeViewRecord() { return &k_homeView; }

namespace {

// The history's items in textbook form: the picture of the item's object with the item's
// formatter flags (fraction bits), cut to what is left of the target's width.
bool HistoryTextbook(const TQVObj* obj, const THomeItemFormat& format, int font, Cbitmap* target,
                     int x, int y, int* width, int* height) {
    const TTextbookSize size = target ? TextbookDraw(obj, font, std::max(1, target->Width() - x),
                                                     target, x, y, 0, format.flags)
                                      : TextbookMeasure(obj, font, 1 << 20, format.flags);
    if (width) *width = size.width;
    if (height) *height = size.height;
    return size.width > 0 && size.height > 0;
}

}  // namespace

void HomeInstall() {
    SysRegisterSystemView(k_viewHome, &k_homeView);
    SysRegisterSystemView(k_viewHomeModes, HomeModesViewRecord());
    HomeRegisterTextbook(HistoryTextbook);
    EditInstall();
    // The system core below reaches the home screen's windows through these.
    SysSetClipboardPreviewOps({EditShowClipboardText, EqwShowText});
    SysSetTitleBarModeIcon(HomeGetModeIcon);
    SysSetLanguageChooserOpener(
        [](TTextId title, int position) { HomeOpenLanguageChooser(title, position); });
}
