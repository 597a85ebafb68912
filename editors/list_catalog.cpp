// The list catalog: the ten lists with their lengths and sizes; EDIT opens the list editor's
// view on the chosen list, DELETE clears one list and shifted DELETE all ten.

#include "editors/list_catalog.h"

#include <algorithm>
#include <string>

#include "editors/list_catalog_shared.h"
#include "editors/list_editor.h"
#include "editors/list_line_edit.h"
#include "home/eqw_window.h"
#include "language/obj.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "system/cmd_interactive.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "system/sys_vars.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

using listview::CListEdit;
using listview::ListOfColumn;

// Lets the user pick one of ten lists to edit, delete or send, and hosts the list editor in a view
// of its own. The catalog's behaviour sits in k_kind, which is built from the names, PaintRow and
// Notify, while the view records route entering, leaving, saving and restoring to it. Choosing a
// list stores its row in s_pendingColumn and switches the view; EnterEditor then takes the value
// and builds the editor. EditOpenList goes round the views and runs the same editor modally.
constexpr uint32_t k_textLists = 584, k_textEdit = 11, k_textDelete = 435, k_textSend = 76,
                   k_textDeleteOne = 1264, k_textDeleteAll = 1265;
constexpr int k_linkTypeList = 3;
constexpr uint32_t k_linkTimeout = 5000;

// The list that the catalog hands to the editor's view: its column + 1, 0 for none.
int s_pendingColumn = 0;

// In row order, so L0 comes last, at index 9. SendKey passes the same names to the link.
const char16_t* const k_names[10] = {u"L1", u"L2", u"L3", u"L4", u"L5",
                                     u"L6", u"L7", u"L8", u"L9", u"L0"};

uint32_t Notify(CChoose* box, int event, uintptr_t data);
const TCatalogKind& Kind();
// Goes through Kind() because k_kind can only be defined further down, after the functions it is
// built from.
CChoose* Catalog() { return Kind().Focused(); }

bool PaintRow(CChoose*, int index, int, int, Cbitmap* target, int x, int y, int width, int& height,
              bool selected) {
    if (index < 0 || index >= 10) return false;
    const int n = ListOfColumn(index);
    std::u16string count;
    // Builds the decimal digits from the right: 120 gives "0", "20", "120". The test follows the
    // insertion, so an empty list still shows "0".
    for (int v = ObjItemCount(SysGetListVar(n));; v /= 10) {
        count.insert(count.begin(), char16_t(u'0' + v % 10));
        if (v < 10) break;
    }
    // The size is made signed before the subtraction, so a size under 8 would give a negative
    // number and not wrap round.
    EditPaintCatalogRow(target, x, y, width, height, selected, k_names[index], count.c_str(),
                        std::int64_t(SysListVarSize(n)) - 8);
    return true;
}

void OpenEditor(int index) {
    // Has to be set before the view changes, since EnterEditor reads it to know which list to
    // open.
    s_pendingColumn = index + 1;
    SysSetView(ListEditorViewRecord());
}

void DeleteOneAnswer(Cwindow* previous, int answer, uintptr_t) {
    auto* box = dynamic_cast<CChoose*>(previous);
    if (!answer || !box) return;
    // The list is looked up from the selection when the answer arrives, not when the question was
    // asked.
    SysClearListVar(ListOfColumn(box->Selected()));
    box->Repaint(true);
}

// Here -1 stands for all the lists. The previous window serves only for the repaint, so the lists
// are cleared even without it.
void DeleteAllAnswer(Cwindow* previous, int answer, uintptr_t) {
    if (!answer) return;
    SysClearListVar(-1);
    if (previous) previous->Repaint(true);
}

// The soft key for deleting uses the same question and answer function as this table, so both ways
// of deleting one list behave alike.
const TCatalogActions k_actions = {OpenEditor, k_textDeleteOne, DeleteOneAnswer, k_textDeleteAll,
                                   DeleteAllAnswer};
uint32_t Notify(CChoose*, int event, uintptr_t data) {
    return EditCatalogNotify(k_actions, event, data);
}

bool EditKey(const TSoftKey*, int) {
    if (CChoose* box = Catalog()) OpenEditor(box->Selected());
    return true;
}
bool DeleteKey(const TSoftKey*, int) {
    // Only asks; the list is cleared in DeleteOneAnswer once the user has agreed.
    if (Catalog()) SysShowMessage(k_textDeleteOne, nullptr, DeleteOneAnswer, true);
    return true;
}
bool SendKey(const TSoftKey*, int) {
    CChoose* box = Catalog();
    // The connection is checked only when a catalog has the focus, and nothing is sent unless both
    // hold.
    if (box && LinkCheckConnected())
        LinkSendObject(k_names[box->Selected()], k_linkTypeList, k_linkTimeout, true);
    return true;
}

// The bar stores the addresses of these keys, so they must live as long as it does and cannot be
// locals of MakeBar.
const TSoftKey k_editKey = EditSoftKey(k_textEdit, EditKey);
const TSoftKey k_deleteKey = EditSoftKey(k_textDelete, DeleteKey);
const TSoftKey k_sendKey = EditSoftKey(k_textSend, SendKey);

TMenuBar MakeBar() {
    TMenuBar bar;
    bar.keys[0] = &k_editKey;
    bar.keys[1] = &k_deleteKey;
    bar.keys[2] = &k_blankKey;
    bar.keys[3] = &k_sendKey;
    bar.keys[4] = &k_blankKey;
    bar.keys[5] = &k_blankKey;
    return bar;
}
const TMenuBar k_catalogBar = MakeBar();

const TCatalogKind k_kind(k_textLists, k_names, true, PaintRow, Notify);
const TCatalogKind& Kind() { return k_kind; }

void LeaveCatalog(const TViewRecord*) { k_kind.Leave(); }
void SaveCatalog(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    k_kind.Save(view, out);
}
bool RestoreCatalog(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    return k_kind.Restore(count, data);
}

// ---- The editor's view ----

void EnterEditor(const TViewRecord*) {
    if (s_pendingColumn == 0) return;  // a restore builds the editor from its record
    // The pointer is not kept; the hooks for leaving and saving find the editor again through
    // FocusedListEditor.
    new CListEdit(s_pendingColumn - 1);
    // Reset so that a later entry without a chosen list does not open this one again.
    s_pendingColumn = 0;
}

void LeaveEditor(const TViewRecord*) { EditLeaveEditorView(listview::FocusedListEditor()); }
void SaveEditor(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    EditSaveEditorView(listview::FocusedListEditor(), view, out);
}
bool RestoreEditor(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    // An editor that already has the focus is kept, so no second one is built over it.
    if (!listview::FocusedListEditor()) CListEdit::Restore(count, data);
    return true;
}

const TViewRecord k_catalogView = EditSystemView(k_viewListCatalog, CatOpenListCatalog,
                                                 LeaveCatalog, SaveCatalog, RestoreCatalog);
const TViewRecord k_editorView =
    EditSystemView(k_viewListEditor, EnterEditor, LeaveEditor, SaveEditor, RestoreEditor);

}  // namespace

// Serves as the catalog view's enter hook. When Open gives no box, the menu bar stays as it was.
void CatOpenListCatalog(const TViewRecord*) {
    CChoose* box = k_kind.Open();
    if (!box) return;
    // The bar is set only if the toolkit has a menu; the catalog itself is drawn either way.
    if (Cmenu* menu = ToolkitLinks().menu) menu->SetMenu(&k_catalogBar, false);
    box->Repaint(true);
}

const TViewRecord* ListCatalogViewRecord() { return &k_catalogView; }
const TViewRecord* ListEditorViewRecord() { return &k_editorView; }

// Takes the number in the list's name, not its row. The lambda captures nothing and receives n as
// its argument from EditRunModal.
bool EditOpenList(int n) {
    return EditRunModal(
        [](int list, volatile std::uint8_t* stop) -> Cwindow* {
            // Converts the number to a row: 0 gives 9 for L0, and 1 to 9 give 0 to 8. Numbers
            // outside are pulled in, so 12 opens L9 and -3 opens L1.
            auto* editor = new CListEdit(list == 0 ? 9 : std::clamp(list, 1, 9) - 1);
            // The editor is given the stop flag before it is handed back to EditRunModal.
            editor->SetModal(stop);
            return editor;
        },
        n);
}
