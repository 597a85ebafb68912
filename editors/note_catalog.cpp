// The note catalog's box, rows, keys, forms and state.

#include "editors/note_catalog.h"

#include <algorithm>

#include "editors/catalog_sort_box.h"
#include "editors/note_editor.h"
#include "editors/program_menu_stack.h"
#include "editors/program_name_form.h"
#include "editors/program_names.h"
#include "editors/program_size_text.h"
#include "editors/program_state_bytes.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "system/catalog_hooks.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_notes.h"
#include "system/sys_settings.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Shows the notes in a choose box and carries out what is done to them from soft keys, the
// keyboard and name forms. The box works in rows while the system's note list works in indices;
// s_order translates between them and must be rebuilt when the list changes. Refresh does that,
// then reselects, updates the bar and repaints. Forms and questions finish later through
// callbacks, which find their note through s_formNote or the row selected at that moment. Opening
// a note leaves for the note editor's view. The view's enter callback creates the box and its
// leave callback deletes it.
int s_menuDepth = 0;  // the bar stack's depth when the view opened

enum : std::uint32_t {
    k_textOther = 10,
    k_textEdit = 11,
    k_textSave = 73,
    k_textSort = 75,
    k_textSend = 76,
    k_textDelete = 435,
    k_textNoteCatalog = 484,
    k_textNew = 492,
    k_textNewNotePrompt = 518,
    k_textSameName = 520,
    k_textNewNote = 522,
    k_textClearAllQuestion = 581,
    k_textNoMemory = 625,
    k_textDeleteQuestion = 1267,
    k_textSaveAsPrompt = 1272,
    k_textSaveAs = 1274,
    k_textClear = 1327,
    k_textRename = 1356,
    k_textRenameAs = 1357,
    k_textSortNotes = 1367,
    k_textRenamePrompt = 1369,
};
constexpr int k_linkTypeNote = 5;
constexpr std::uint32_t k_linkTimeoutMs = 5000;
constexpr std::size_t k_shownNameUnits = 24;
constexpr std::size_t k_shortNameUnits = 20;

CChoose* s_box = nullptr;
// Note list index for each row from the top. With notes A, C, B in the list and sorting by name
// on, it holds 0, 2, 1.
std::vector<int> s_order;
// Name waiting for the next opening of the catalog, which uses it once and clears it. A name still
// fits after the list is reordered, where an index might not.
std::u16string s_selectNext;
// List index, not row, of the note that the open SAVE or RENAME form works on. It is set just
// before the form opens and read by the form's judge and action.
int s_formNote = -1;

// Starts from list order, which is the chronological view, and sorts only when the setting asks
// for it.
void Resort() {
    s_order.resize(std::size_t(SysNoteCount()));
    for (std::size_t i = 0; i < s_order.size(); ++i) s_order[i] = int(i);
    if (SysSettings().m_noteSortByName) SysSortNoteOrder(s_order);
}

int SelectedRow() { return s_box ? s_box->Selected() : 0; }
int SelectedNote() { return NoteCatalogRowIndex(SelectedRow()); }

// Reverse of s_order by linear search. An index that has no row gives row 0.
int RowOfIndex(int index) {
    for (std::size_t r = 0; r < s_order.size(); ++r) {
        if (s_order[r] == index) return int(r);
    }
    return 0;
}

// Size in bytes, at two per text unit for a loaded note: 300 units give 600. For a note that is
// not loaded the recorded file size is used instead.
std::int64_t NoteSize(const TNoteEntry& e) {
    return e.m_loaded ? std::int64_t(e.m_text.size() * 2) : std::int64_t(e.m_fileSize);
}

// The width shares one word with the font, level and alignment bits, so it is clamped to keep a
// negative or oversized value from spilling into them.
uint32_t RowFormat(int width, int level, bool right) {
    return FmtFont(0) | uint32_t(std::clamp(width, 0, 0x1FE)) | FmtTextLevel(level) | FmtMost(127) |
           (right ? uint32_t(k_fmtRight) : 0u);
}

bool PaintRow(CChoose*, int index, int, int, Cbitmap* target, int x, int y, int width,
              int& rowHeight, bool selected) {
    TNoteEntry* e = SysNoteAt(NoteCatalogRowIndex(index));
    if (!e) return true;
    int back = selected ? 7 : 0, level = selected ? 0 : 3;
    target->DrawRect(x, y, width, rowHeight, back, back);
    // The name gets 200/256 of the row and the size the rest, less two pixels: a row 128 wide
    // gives 100 to the name and 26 to the size.
    int nameWidth = width * 200 / 256;
    std::u16string name = NoteCatalogRowText(e->m_name);
    target->DrawText(TDrawText{name.c_str(), x, y, RowFormat(nameWidth, level, false), nullptr});
    std::u16string size = FormatSizeKB(NoteSize(*e));
    target->DrawText(TDrawText{size.c_str(), x + nameWidth, y,
                               RowFormat(width - nameWidth - 2, level, true), nullptr});
    return true;
}

const TLabelSource* RowItem(CChoose*, int index, int, int) {
    // Static because the box receives a pointer to it. The next call overwrites it, and a row
    // without a note yields an empty item.
    static TChooseItem item;
    item = TChooseItem{};
    if (TNoteEntry* e = SysNoteAt(NoteCatalogRowIndex(index))) {
        std::u16string name = NoteCatalogRowText(e->m_name);
        // Leaves one unit of the label for its ending zero.
        std::size_t n = std::min<std::size_t>(name.size(), k_labelUnits - 1);
        std::copy_n(name.begin(), n, item.text);
    }
    return &item;
}

int RowCount(CChoose*, int, int) { return SysNoteCount(); }

// Takes a note list index, or a negative value for the top row. The order is rebuilt first because
// the box's row callbacks and RowOfIndex both read it. Without a box only the order changes.
void Refresh(int index) {
    Resort();
    if (!s_box) return;
    s_box->UpdateLayout();
    s_box->Select(index < 0 ? 0 : RowOfIndex(index), false);
    CatRefreshNoteCatalog();
    s_box->Repaint(true);
}

// ---- Opening ----

void OpenSelected() {
    int index = SelectedNote();
    if (index < 0) {
        SysBeep();
        return;
    }
    // In chronological order, opening a note moves it to the front of the list, so its index is 0
    // from here on. When sorted by name the list is left alone.
    if (!SysSettings().m_noteSortByName) {
        SysMoveNote(index, 0);
        index = 0;
    }
    SysLoadNote(index);
    EditorOpenNote(SysNoteAt(index)->m_name);
}

// ---- Forms ----

TNameVerdict Judge(const std::u16string& name, int self) {
    if (name.empty() || name[0] == u' ') return TNameVerdict::k_keepOpen;
    if (EditNameHasControlChar(name) || SysHasBadFileNameChar(name.c_str()))
        return TNameVerdict::k_invalid;
    for (int i = 0; i < SysNoteCount(); ++i) {
        if (i != self && EditNamesEqualIgnoringCase(SysNoteAt(i)->m_name, name))
            return TNameVerdict::k_taken;
    }
    return TNameVerdict::k_ok;
}

TNameVerdict JudgeNew(const std::u16string& name) { return Judge(name, -1); }
TNameVerdict JudgeRename(const std::u16string& name) { return Judge(name, s_formNote); }

// The empty note is marked loaded because its text is complete as it stands. No Refresh follows,
// since EditorOpenNote switches to another view and finds the note by name.
void ActNew(const std::u16string& name) {
    TNoteEntry e;
    e.m_name = name;
    e.m_loaded = true;
    SysInsertNote(0, std::move(e));
    EditorOpenNote(name);
}

void ActSaveAs(const std::u16string& name) {
    TNoteEntry* from = SysNoteAt(s_formNote);
    if (!from) return;
    // The source text must be in memory before it is copied into the new entry below.
    SysLoadNote(s_formNote);
    TNoteEntry e;
    e.m_name = name;
    e.m_text = from->m_text;
    e.m_fileSize = uint32_t(e.m_text.size() * 2);
    e.m_loaded = true;
    e.m_changed = true;
    // Inserting at the front moves the source note down by one, so s_formNote no longer points to
    // it; Refresh(0) selects the copy.
    SysInsertNote(0, std::move(e));
    Refresh(0);
}

// Counts on the note keeping its list index. Its place in the name order may change, so Refresh
// sorts again and finds the new row.
void ActRename(const std::u16string& name) {
    SysRenameNote(s_formNote, name);
    Refresh(s_formNote);
}

const TNameFormSpec k_newForm{k_textNewNote, k_textNewNotePrompt, 34, k_textSameName, JudgeNew,
                              ActNew};
const TNameFormSpec k_renameForm{k_textRenameAs, k_textRenamePrompt, 34,
                                 k_textSameName, JudgeRename,        ActRename};
const TNameFormSpec k_saveAsForm{k_textSaveAs,   k_textSaveAsPrompt, 50,
                                 k_textSameName, JudgeRename,        ActSaveAs};

// SAVE and RENAME need room for another copy of the note's text.
bool RoomForSelected() {
    TNoteEntry* e = SysNoteAt(SelectedNote());
    if (!e) return false;
    // Free memory must exceed the note's size: with 500 bytes free, a note of 500 is refused and
    // one of 498 passes.
    if (SysFreeMemory() - NoteSize(*e) <= 0) {
        SysShowMessage(k_textNoMemory, nullptr, nullptr, false);
        return false;
    }
    return true;
}

// ---- Keys ----

bool EditKey(const TSoftKey*, int) {
    OpenSelected();
    return true;
}

bool NewKey(const TSoftKey*, int) {
    if (SysFreeMemory() <= 0) {
        SysShowMessage(k_textNoMemory, nullptr, nullptr, false);
        return true;
    }
    s_formNote = -1;
    EditOpenNameForm(k_newForm, nullptr);
    return true;
}

// Declared ahead so that OtherKey can push a bar defined further down, after the keys it points
// to.
const TMenuBar& OtherBar();

bool OtherKey(const TSoftKey*, int) {
    // The push raises the stack above s_menuDepth, which is how CatRefreshNoteCatalog knows that
    // this bar is up.
    Cmenu::PushBar(&OtherBar());
    return true;
}

bool SendKey(const TSoftKey*, int) {
    TNoteEntry* e = SysNoteAt(SelectedNote());
    if (!e) return true;
    if (LinkCheckConnected())
        LinkSendObject(e->m_name.c_str(), k_linkTypeNote, k_linkTimeoutMs, true);
    return true;
}

bool SaveKey(const TSoftKey*, int) {
    if (!RoomForSelected()) return true;
    // RoomForSelected has just found an entry for this selection, so SysNoteAt does not return
    // null below.
    s_formNote = SelectedNote();
    EditOpenNameForm(k_saveAsForm, SysNoteAt(s_formNote)->m_name.c_str());
    return true;
}

bool RenameKey(const TSoftKey*, int) {
    if (!RoomForSelected()) return true;
    s_formNote = SelectedNote();
    EditOpenNameForm(k_renameForm, SysNoteAt(s_formNote)->m_name.c_str());
    return true;
}

bool SortKey(const TSoftKey*, int) {
    // The sort box gets the address of the setting itself, with callbacks to ask for the selected
    // note and to refresh by list index, so the same note can stay selected in its new row.
    CatalogSortOpen({k_textSortNotes, &SysSettings().m_noteSortByName, SelectedNote, Refresh});
    return true;
}

// The row is read before the deletion because Refresh(-1) moves the selection to the top. That row
// is then selected again, or the new last one: deleting row 4 of 5 notes selects row 3.
void DeleteAnswered(Cwindow*, int answer, uintptr_t) {
    int row = SelectedRow();
    int index = NoteCatalogRowIndex(row);
    if (answer != 1 || index < 0) return;
    SysDeleteNote(index, false);
    Refresh(-1);
    if (s_box && SysNoteCount() > 0) s_box->Select(std::min(row, SysNoteCount() - 1), false);
}

// Once the list is empty, Refresh drops the OTHER bar if it is up and leaves the bar with only
// NEW.
void ClearAnswered(Cwindow*, int answer, uintptr_t) {
    if (answer != 1) return;
    SysDeleteNote(0, true);
    Refresh(-1);
}

// Shared by the DELETE soft key and the key handling in Notify. It only asks; the deletion waits
// for DeleteAnswered.
bool AskDelete() {
    if (SelectedNote() < 0) {
        SysBeep();
        return true;
    }
    SysShowMessage(k_textDeleteQuestion, nullptr, DeleteAnswered, true);
    return true;
}

bool AskClear() {
    if (SysNoteCount() == 0) {
        SysBeep();
        return true;
    }
    SysShowMessage(k_textClearAllQuestion, nullptr, ClearAnswered, true);
    return true;
}

bool DeleteKey(const TSoftKey*, int) { return AskDelete(); }
bool ClearKey(const TSoftKey*, int) { return AskClear(); }

const TSoftKey k_editKey{nullptr, k_textEdit, {}, EditKey, nullptr};
const TSoftKey k_newKey{nullptr, k_textNew, {}, NewKey, nullptr};
const TSoftKey k_otherKey{nullptr, k_textOther, {}, OtherKey, Cmenu::PaintTabKey};
const TSoftKey k_sendKey{nullptr, k_textSend, {}, SendKey, nullptr};
const TSoftKey k_saveKey{nullptr, k_textSave, {}, SaveKey, nullptr};
const TSoftKey k_renameKey{nullptr, k_textRename, {}, RenameKey, nullptr};
const TSoftKey k_sortKey{nullptr, k_textSort, {}, SortKey, nullptr};
const TSoftKey k_deleteKey{nullptr, k_textDelete, {}, DeleteKey, nullptr};
const TSoftKey k_clearKey{nullptr, k_textClear, {}, ClearKey, nullptr};

const TMenuBar k_withNotes{
    {&k_editKey, &k_newKey, &k_otherKey, &k_sendKey, nullptr, nullptr}, 0, nullptr};
const TMenuBar k_withoutNotes{{nullptr, &k_newKey, nullptr, nullptr, nullptr, nullptr}, 0, nullptr};
const TMenuBar k_otherBar{
    {&k_saveKey, &k_renameKey, &k_sortKey, &k_deleteKey, &k_clearKey, nullptr},
    TMenuBar::k_modeBar,
    nullptr};

const TMenuBar& OtherBar() { return k_otherBar; }

// Returns 1 for an event dealt with here and 0 to leave it to the box. Keys 20 and 71 ask the same
// questions as DELETE and CLEAR; key 50 is stopped with a beep only while there are no notes.
uint32_t Notify(CChoose*, int event, uintptr_t data) {
    if (event == k_chooseAccept) {
        OpenSelected();
        return 1;
    }
    if (event == k_chooseKey) {
        if (data == 50 && SysNoteCount() == 0) {
            SysBeep();
            return 1;
        }
        if (data == 20) return AskDelete() ? 1 : 0;
        if (data == 71) return AskClear() ? 1 : 0;
    }
    return 0;
}

TChooseSource MakeSource() {
    TChooseSource s;
    s.messageId = k_textNoteCatalog;
    s.getItem = RowItem;
    s.countFn = RowCount;
    s.itemPaint = PaintRow;
    s.notify = Notify;
    return s;
}
const TChooseSource k_source = MakeSource();

const TViewRecord k_view = [] {
    TViewRecord v;
    v.m_enter = CatOpenNoteCatalog;
    v.m_leave = CatCloseNoteCatalog;
    v.m_saveState = CatSaveNoteCatalog;
    v.m_appIndex = -1;
    v.m_viewNumber = k_viewNoteCatalog;
    v.m_restoreState = CatRestoreNoteCatalog;
    v.m_titleId = k_textNoteCatalog;
    return v;
}();

void PopPushedBars() { EditPopMenusTo(s_menuDepth); }

}  // namespace

// A name of 24 units is shown whole, while one of 25 becomes 20 units and three dots, 23 in all.
std::u16string NoteCatalogRowText(const std::u16string& name) {
    if (name.size() <= k_shownNameUnits) return name;
    // Unit by unit: GCC 12 under link-time optimisation reports impossible overreads for
    // every bulk copy out of the name here (substr, a range constructor, append), a known
    // false positive of -Wstringop-overread on libstdc++'s string copies.
    std::u16string shown;
    shown.reserve(k_shortNameUnits + 3);
    for (std::size_t i = 0; i < k_shortNameUnits; ++i) shown.push_back(name[i]);
    shown.append(3, u'.');
    return shown;
}

// The comparison with SysNoteCount catches an order built before notes were removed: such a row
// gives -1, not an index past the end. A mere reordering goes unnoticed here and needs
// NoteCatalogSort.
int NoteCatalogRowIndex(int row) {
    if (row < 0 || row >= int(s_order.size()) || s_order[std::size_t(row)] >= SysNoteCount())
        return -1;
    return s_order[std::size_t(row)];
}

CChoose* NoteCatalogBox() { return s_box; }

void NoteCatalogSort() { Resort(); }

void NoteCatalogSelectNext(const std::u16string& name) { s_selectNext = name; }

// The order is built before the box, whose callbacks read it. The menu depth is taken before the
// bar is set, because refreshing and closing pop back to it.
void CatOpenNoteCatalog(const TViewRecord*) {
    Resort();
    s_box = new CChoose(g_desktop, &k_source, false, false, true, nullptr,
                        SysCatalogHooks().memoryBoxIcon, nullptr, false);
    s_box->SetFlags(s_box->Flags() | CChoose::k_keysFirst);
    s_menuDepth = EditMenuDepth();
    if (!s_selectNext.empty()) {
        // The length is passed in bytes, hence twice the number of units. If the note is not
        // found, the box keeps its initial selection.
        int index = SysFindNote(s_selectNext.c_str(), 2 * s_selectNext.size());
        if (index >= 0) s_box->Select(RowOfIndex(index), false);
        s_selectNext.clear();
    }
    CatRefreshNoteCatalog();
}

void CatRefreshNoteCatalog() {
    // The pop must come before the depth test: with the last note gone, an OTHER bar still on the
    // stack would make the function return early and stay up.
    if (SysNoteCount() == 0) EditPopMenusTo(s_menuDepth);
    if (EditMenuDepth() > s_menuDepth) return;  // the OTHER bar stays while notes exist
    Cmenu::SetBar(SysNoteCount() > 0 ? &k_withNotes : &k_withoutNotes);
}

// The name form and sort box close first, while the catalog box that their callbacks use still
// exists.
void CatCloseNoteCatalog(const TViewRecord*) {
    EditCloseNameForm();
    CatalogSortClose();
    delete s_box;
    s_box = nullptr;
    PopPushedBars();
}

// Writes -1 and the view number as 32-bit values, then the selected note's name, empty without a
// selection. Unlike an index, the name still finds the note after the list order changes.
void CatSaveNoteCatalog(const TViewRecord*, std::vector<std::uint8_t>& out) {
    out.clear();
    EditPutI32(out, -1);
    EditPutI32(out, k_viewNoteCatalog);
    TNoteEntry* e = SysNoteAt(SelectedNote());
    EditPutText(out, e ? e->m_name.c_str() : u"");
}

// The name starts at byte 8, after the two 32-bit values. The box must already exist from the
// enter callback; an empty or unknown name selects the top row.
bool CatRestoreNoteCatalog(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    if (!s_box) return true;
    std::u16string name = EditGetText(data, count, 8);
    int index = name.empty() ? -1 : SysFindNote(name.c_str(), 2 * name.size());
    s_box->Select(index < 0 ? 0 : RowOfIndex(index), false);
    return true;
}

const TViewRecord* NoteCatalogView() { return &k_view; }
