// The App Library: display order and sorting, the rows, the soft keys and view keys, the
// save-as form, reset/delete and sending one app.

#include "menus/app_library.h"

#include <algorithm>

#include "link/link_port.h"
#include "link/link_protocol.h"
#include "menus/catalog_sources.h"
#include "menus/size_text.h"
#include "platform/sys_text_ids.h"
#include "system/dialog.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Shows the apps as a chooser and acts on the selected one. SysAppList holds the apps; s_order is
// a sorted copy of its pointers, and a row number in the chooser is an index into s_order. Soft
// keys, key events and the chooser's accept all find their app through CatSelectedLibraryApp,
// which gives null when the library is closed or the row does not exist. Whatever changes the app
// list or the sort mode has to end in Relayout, or the rows keep pointing at the old list. The
// open box and the SAVE form are held in s_box and s_form, and closing the view deletes both.
enum : TTextId {
    k_textTitle = 80,
    k_textSave = 73,
    k_textReset = 74,
    k_textSort = 75,
    k_textSend = 76,
    k_textStart = 79,
    k_textAlphabetically = 144,
    k_textChronologically = 145,
    k_textGrouped = 146,
    k_textSortApps = 148,
    k_textDelete = 435,
    k_textNewAppName = 436,
    k_textEnterNewAppName = 437,
    k_textInvalidInput = 431,
    k_textName = 519,
    k_textDeleteThisApp = 580,
    k_textInsufficientMemory = 625,
    k_textDeleteAllApps = 1252,
    k_textNameInUse = 1288,
    k_textResetThisApp = 1304,
};
constexpr int k_linkTypeApp = 2;
constexpr std::uint32_t k_linkTimeout = 5000;
constexpr const char16_t* k_copyMark = u" \u25A3 ";

// Borrowed pointers in display order. After an app is deleted its pointer stays here until
// CatSortAppList fills the list again.
std::vector<TAppInstance*> s_order;
TCatDynamicMenu s_menu;
CChoose* s_box = nullptr;

// ---- Order ----

int BaseApp(const TAppInstance* app) { return app->m_header.m_appIndex; }

// Any mode other than alphabetical or grouped keeps the order of SysAppList. Both sorts are
// stable, so ties keep that order too. Grouped sorts by base app and puts the built-in app before
// its copies: copy of 3, built-in 5, built-in 3 becomes built-in 3, copy of 3, built-in 5.
bool SortedByMode(int mode) {
    std::vector<TAppInstance*>& apps = SysAppList();
    s_order.assign(apps.begin(), apps.end());
    if (mode == k_appSortAlphabetical) {
        // Names compare by UTF-16 code unit, so "Z" comes before "a".
        std::stable_sort(s_order.begin(), s_order.end(), [](TAppInstance* a, TAppInstance* b) {
            return std::u16string_view(SysAppDisplayName(a)) <
                   std::u16string_view(SysAppDisplayName(b));
        });
    } else if (mode == k_appSortGrouped) {
        std::stable_sort(s_order.begin(), s_order.end(), [](TAppInstance* a, TAppInstance* b) {
            if (BaseApp(a) != BaseApp(b)) return BaseApp(a) < BaseApp(b);
            return SysIsBuiltInApp(a) && !SysIsBuiltInApp(b);
        });
    }
    return true;
}

// ---- Rows ----

TAppInstance* AppAtRow(int row) {
    // A negative row, as well as one past the end, gives null, so callers need only one check.
    return row >= 0 && row < int(s_order.size()) ? s_order[std::size_t(row)] : nullptr;
}

void LibraryRows(int, int, std::vector<TCatRow>& out) {
    for (std::size_t i = 0; i < s_order.size(); ++i) {
        const TAppDescriptor* d = s_order[i]->m_header.m_descriptor;
        out.push_back(
            {SysAppDisplayName(s_order[i]), d ? int(d->m_helpId) : k_helpInherit, int(i)});
    }
}

bool PaintRow(CChoose*, int index, int, int, Cbitmap* target, int x, int y, int width, int& height,
              bool selected) {
    TAppInstance* app = AppAtRow(index);
    if (!app) return false;
    int back = selected ? 7 : 0;
    int level = selected ? 0 : 3;
    target->DrawRect(x, y, width, height, back, back);
    std::u16string name = SysAppDisplayName(app);
    // The mark shows a copy as belonging to the built-in app above it, which makes sense only in
    // grouped order.
    if (SysSettings().m_appSort == k_appSortGrouped && !SysIsBuiltInApp(app))
        name = k_copyMark + name;
    std::u16string size = FormatSizeKB(SysAppSize(app));
    uint32_t base = FmtFont(0) | FmtTextLevel(level) | FmtMost(127);
    int sizeWidth = 0;
    sizeWidth = CatTextWidth(size.c_str(), 0);
    // The size is right-aligned and the name gets what is left, never less than 0. For a width of
    // 200 and a size 40 wide, the name has 152 from x + 2 and the size starts at x + 158, a gap of
    // 4.
    int nameWidth = std::max(width - sizeWidth - 8, 0);
    // The name's width is OR-ed into the format word, so it is capped at 0x1FE to stay out of the
    // other format bits.
    target->DrawText(TDrawText{name.c_str(), x + 2, y,
                               base | k_fmtCutLast | std::uint32_t(std::min(nameWidth, 0x1FE)),
                               nullptr});
    target->DrawText(TDrawText{size.c_str(), x + width - sizeWidth - 2, y,
                               base | std::uint32_t(sizeWidth + 2), nullptr});
    return true;
}

// Rebuilds s_order even when no box is open; the rest refreshes the open box.
void Relayout() {
    CatSortAppList();
    if (!s_box) return;
    s_menu.Prepare();
    s_menu.itemPaint = PaintRow;
    // The selection is read before the new layout and then limited to the rows that remain: with
    // the last of 5 rows deleted, 4 becomes 3. An empty list gives 0.
    int selected = s_box->Selected();
    s_box->UpdateLayout();
    s_box->Select(std::min(selected, std::max(int(s_order.size()) - 1, 0)), false);
    s_box->Repaint(true);
}

// ---- Keys ----

bool Start(const TSoftKey* = nullptr, int = 0) {
    // The app moves to the front of SysAppList, so the chronological order shows the most recently
    // started app first. The rows on screen follow only at the next sort.
    TAppInstance* app = CatSelectedLibraryApp();
    if (!app) return true;
    CatMoveAppToFront(app);
    SysStartApp(app, true);
    return true;
}

bool AskResetOrDelete(const TSoftKey* = nullptr, int = 0) {
    TAppInstance* app = CatSelectedLibraryApp();
    if (!app) return true;
    SysShowMessage(
        SysIsBuiltInApp(app) ? k_textResetThisApp : k_textDeleteThisApp, nullptr,
        [](Cwindow*, int answer, uintptr_t) {
            // The answer comes later, so the app is looked up again instead of being kept from the
            // question. If the library has closed meanwhile, this is null and nothing is changed.
            TAppInstance* chosen = CatSelectedLibraryApp();
            if (!answer || !chosen) return;
            if (SysIsBuiltInApp(chosen))
                SysAppReset(chosen);
            else
                SysAppDelete(chosen);
            // Needed after a delete, because s_order still lists the deleted app.
            Relayout();
        },
        true);
    return true;
}

bool AskDeleteAll() {
    SysShowMessage(
        k_textDeleteAllApps, nullptr,
        [](Cwindow*, int answer, uintptr_t) {
            if (!answer) return;
            CatClearAllApps();
            Relayout();
        },
        true);
    return true;
}

bool Send(const TSoftKey* = nullptr, int = 0) {
    TAppInstance* app = CatSelectedLibraryApp();
    if (app && LinkCheckConnected())
        LinkSendObject(app->m_name, k_linkTypeApp, k_linkTimeout, true);
    return true;
}

// Sort Apps: the rows carry their mode, so that a shorter list maps by meaning.
TCatDynamicMenu s_sortMenu;

void SortRows(int, int, std::vector<TCatRow>& out) {
    for (int mode : CatSortModesOffered(int(SysSettings().m_language))) {
        TTextId text = mode == k_appSortChronological  ? k_textChronologically
                       : mode == k_appSortAlphabetical ? k_textAlphabetically
                                                       : k_textGrouped;
        out.push_back({TkString(text), k_helpInherit, mode});
    }
}

void SortAccept(CChoose* box, int index, int, int) {
    // The mode is taken from the row and not from the index: without the alphabetical entry, index
    // 1 means grouped. A missing row gives -1, which leaves the setting as it is.
    const TCatRow* row = s_sortMenu.Row(0, index, 0, 0);
    int mode = row ? row->m_value : -1;
    delete box;
    if (mode < 0) return;
    SysSettings().m_appSort = std::uint32_t(mode);
    Relayout();
}

bool Sort(const TSoftKey* = nullptr, int = 0) {
    s_sortMenu.messageId = k_textSortApps;
    s_sortMenu.m_levels = 1;
    s_sortMenu.m_rows[0] = SortRows;
    s_sortMenu.m_accept = SortAccept;
    s_sortMenu.Prepare();
    CChoose* box = CChoose::Create(&s_sortMenu);
    std::vector<int> modes = CatSortModesOffered(int(SysSettings().m_language));
    // Preselects the current mode by its place in the offered list. A mode the language does not
    // offer, such as alphabetical outside English, falls back to row 0.
    auto at = std::find(modes.begin(), modes.end(), int(SysSettings().m_appSort));
    box->Select(at == modes.end() ? 0 : int(at - modes.begin()), false);
    return true;
}

// ---- Save as ----

TAppInstance* s_saving = nullptr;
Cdialog* s_form = nullptr;  // the open SAVE form, closed with the library

// Checks the name while it is being edited. An empty field passes here, so the user can clear it
// and so can the reset below; SaveFormClose refuses it on OK.
bool SaveFormEvent(Cdialog* form, int event, uintptr_t, int) {
    if (event != k_formChanged) return false;
    const std::u16string& name = form->FieldText(0);
    if (name.empty() || SysIsValidFileName(name.c_str())) return false;
    form->SetFieldText(0, u"");
    SysShowMessage(k_textInvalidInput, nullptr, nullptr, false);
    return true;
}

// OK is refused with the same message for an empty name, a missing app or a failed save. Cancel
// skips these checks.
bool SaveFormClose(Cdialog* form, int ok) {
    if (ok) {
        const std::u16string& name = form->FieldText(0);
        if (!s_saving || name.empty() || !SysAppSaveAs(s_saving, name.c_str())) {
            SysShowMessage(k_textNameInUse, nullptr, nullptr, false);
            return false;
        }
    }
    // Cleared on OK and on cancel alike, so that neither Save nor CatCloseAppLibrary deletes a
    // form that has already closed.
    s_form = nullptr;
    if (ok) Relayout();
    return true;
}

const TFormEdit k_nameField = [] {
    TFormEdit e;
    e.x = 60;
    e.y = 34;
    e.width = 180;
    e.promptId = k_textEnterNewAppName;
    e.label.textId = k_textName;
    return e;
}();

const TFormTemplate k_saveForm = [] {
    TFormTemplate t;
    t.flags = k_formOwnOkCancel;
    t.editCount = 1;
    t.edits = &k_nameField;
    t.focusGroup = k_groupEdit;
    t.close = SaveFormClose;
    t.callback = SaveFormEvent;
    t.titleId = k_textNewAppName;
    return t;
}();

bool Save(const TSoftKey* = nullptr, int = 0) {
    TAppInstance* app = CatSelectedLibraryApp();
    if (!app) return true;
    if (SysFreeMemory() == 0) {
        SysShowMessage(k_textInsufficientMemory, nullptr, nullptr, false);
        return true;
    }
    // The form saves this app even if the selection changes while it is open. A form still open
    // from an earlier Save is deleted first, so there is only one at a time.
    s_saving = app;
    delete s_form;
    s_form = CdialogCreate(&k_saveForm, nullptr);
    s_form->SetFieldText(0, SysAppDisplayName(app));
    s_form->Repaint(true);
    return true;
}

// Worked out from the selection: Delete for a copy, Reset for a built-in app or when nothing is
// selected. It matches what AskResetOrDelete will do.
const char16_t* ResetLabel(const TSoftKey*) {
    TAppInstance* app = CatSelectedLibraryApp();
    return TkString(app && !SysIsBuiltInApp(app) ? k_textDelete : k_textReset);
}

const TSoftKey k_saveKey{nullptr, k_textSave, {}, Save, nullptr};
const TSoftKey k_resetKey{ResetLabel, 0, {}, AskResetOrDelete, nullptr};
const TSoftKey k_sortKey{nullptr, k_textSort, {}, Sort, nullptr};
const TSoftKey k_sendKey{nullptr, k_textSend, {}, Send, nullptr};
const TSoftKey k_startKey{nullptr, k_textStart, {}, Start, nullptr};
const TMenuBar k_libraryBar = {
    {&k_saveKey, &k_resetKey, &k_sortKey, &k_sendKey, &k_blankKey, &k_startKey}, 0, nullptr};

bool IsAppViewKey(int code) {
    return (code >= 6 && code <= 8) || code == 13 || (code >= 57 && code <= 59) || code == 63;
}

// Returning 0 leaves an event unhandled, 1 marks it as dealt with. Keys 20 and 71 ask their
// questions even though only the first has a soft key here.
std::uint32_t LibraryEvent(CChoose*, int event, std::uintptr_t data) {
    if (event == k_chooseCancel) return 1;  // the library stays until another view opens
    if (event != k_chooseKey) return 0;
    int code = int(data);
    if (code == 20) return AskResetOrDelete();
    if (code == 71) return AskDeleteAll();
    if (!IsAppViewKey(code)) return 0;
    TAppInstance* app = CatSelectedLibraryApp();
    if (!app) return 0;
    CatMoveAppToFront(app);
    SysStartApp(app, false);
    // The app is started first and the key is then sent again through SysOnKey, so that it acts on
    // the started app and not on the library.
    TQueuedEvent key{};
    key.kind = k_eventKey;
    key.data = std::uintptr_t(code);
    SysOnKey(key);
    return 1;
}

void SaveState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    SysSaveChooserState({view->m_appIndex, view->m_viewNumber}, s_box ? s_box->Selected() : 0, out);
}

bool RestoreState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    // A record with nothing beyond the view's identity holds no selection and is accepted as it
    // is.
    if (count == k_viewIdentityBytes) return true;
    std::int32_t selected = 0;
    if (!SysRestoreChooserState(count, data, selected)) return false;
    return !s_box || s_box->Select(selected, true);  // an item the list does not have: refused
}

const TViewRecord k_view = [] {
    TViewRecord v;
    v.m_enter = CatOpenAppLibrary;
    v.m_leave = CatCloseAppLibrary;
    v.m_saveState = SaveState;
    v.m_restoreState = RestoreState;
    v.m_viewNumber = k_viewAppLibrary;
    v.m_titleId = k_textTitle;
    return v;
}();

}  // namespace

void CatSortAppList() { SortedByMode(int(SysSettings().m_appSort)); }

const std::vector<TAppInstance*>& CatAppDisplayOrder() { return s_order; }

std::vector<int> CatSortModesOffered(int language) {
    if (language == k_languageEnglish)
        return {k_appSortChronological, k_appSortAlphabetical, k_appSortGrouped};
    return {k_appSortChronological, k_appSortGrouped};
}

void CatOpenAppLibrary(const TViewRecord*) {
    // Must come before the menu is prepared, since LibraryRows builds its rows from s_order.
    CatSortAppList();
    s_menu.messageId = k_textTitle;
    s_menu.m_levels = 1;
    s_menu.m_rows[0] = LibraryRows;
    s_menu.m_accept = [](CChoose*, int, int, int) { Start(); };
    s_menu.m_event = LibraryEvent;
    s_menu.Prepare();
    s_menu.itemPaint = PaintRow;
    delete s_box;
    s_box = new CChoose(g_desktop, &s_menu, false, false, true, nullptr, CatMemoryBoxIcon, nullptr,
                        false);
    s_box->SetFlags(s_box->Flags() | CChoose::k_keysFirst);
    Cmenu::SetBar(&k_libraryBar);
}

// Clearing s_box makes CatSelectedLibraryApp return null, which stops answers to messages that are
// still open from touching an app.
void CatCloseAppLibrary(const TViewRecord*) {
    delete s_form;
    s_form = nullptr;
    s_order.clear();
    delete s_box;
    s_box = nullptr;
}

const TViewRecord* CatAppLibraryView() { return &k_view; }

// Changes SysAppList only, not s_order. Rotating keeps the others in order: moving C in A, B, C, D
// gives C, A, B, D. An app not in the list changes nothing.
void CatMoveAppToFront(TAppInstance* app) {
    std::vector<TAppInstance*>& list = SysAppList();
    auto at = std::find(list.begin(), list.end(), app);
    if (at != list.end()) std::rotate(list.begin(), at, at + 1);
}

TAppInstance* CatSelectedLibraryApp() { return s_box ? AppAtRow(s_box->Selected()) : nullptr; }

// Built-in apps are reset and stay in the list; the copies are deleted. The caller has to rebuild
// s_order afterwards.
void CatClearAllApps() {
    std::vector<TAppInstance*>& list = SysAppList();
    // Runs from the back, so a deletion does not shift the apps still to be visited. The size
    // check covers a list that shrinks by more than one entry in a step: if k = 3 leaves 2 apps, k
    // = 2 is skipped.
    for (std::size_t k = list.size(); k-- > 0;) {
        if (k >= list.size()) continue;
        TAppInstance* app = list[k];
        if (SysIsBuiltInApp(app))
            SysAppReset(app);
        else
            SysAppDelete(app);
    }
}
