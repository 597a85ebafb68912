// The matrix catalog: M1-M9, M0 with their dimensions and sizes; EDIT opens the matrix
// editor's view, DELETE resets a matrix to a 1 x 1 zero, VECT switches vector and matrix.

#include "editors/matrix_catalog.h"

#include <algorithm>
#include <string>

#include "editors/list_catalog_shared.h"
#include "editors/list_line_edit.h"
#include "editors/list_var_store.h"
#include "editors/matrix_editor.h"
#include "home/eqw_window.h"
#include "language/obj.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "platform/sys_texts.h"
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

using matedit::CMatrixEdit;

// Runs two system views: a chooser listing the ten matrix variables, and the editor opened from
// it. The soft keys and the chooser's notifications act on the selected row, which MatrixOfRow
// turns into a variable number. The editor's view takes no argument, so the number travels in
// s_pendingMatrix from OpenEditor to EnterEditor. After a change the bar is rebuilt before the
// repaint, because the VECT label depends on the selected variable. EditOpenMatrix opens the same
// editor outside the views, in a modal run.
constexpr uint32_t k_textMatrix = 585, k_textEdit = 11, k_textDelete = 435, k_textVect = 528,
                   k_textVectOn = 529, k_textSend = 76, k_textDeleteOne = 1268,
                   k_textDeleteAll = 583;
constexpr int k_linkTypeMatrix = 4;
constexpr uint32_t k_linkTimeout = 5000;

// The matrix that the catalog hands to the editor's view: its number + 1, 0 for none.
int s_pendingMatrix = 0;

// Row i shows M(i + 1); row 9 shows M0.
int MatrixOfRow(int row) { return row == 9 ? 0 : row + 1; }

// M0 stands at both ends so that one table serves two needs: k_names + 1 lists the rows in shown
// order, M1 to M9 and then M0, and row r finds its name at r + 1. Row 9 thus reads entry 10, M0.
const char16_t* const k_names[11] = {u"M0", u"M1", u"M2", u"M3", u"M4", u"M5",
                                     u"M6", u"M7", u"M8", u"M9", u"M0"};

uint32_t Notify(CChoose* box, int event, uintptr_t data);
// Declared ahead to break a circle: the soft key actions need the catalog kind, while k_kind
// itself needs PaintRow and Notify.
const TCatalogKind& Kind();
CChoose* Catalog() { return Kind().Focused(); }

std::u16string Number(std::int64_t v) {
    std::u16string s;
    // The loop body runs before the test, so 0 gives one digit. Negative values are not handled;
    // PaintRow clamps its counts to 0 first.
    do s.insert(s.begin(), char16_t(u'0' + v % 10));
    while ((v /= 10) > 0);
    return s;
}

bool PaintRow(CChoose*, int index, int, int, Cbitmap* target, int x, int y, int width, int& height,
              bool selected) {
    if (index < 0 || index >= 10) return false;
    TQVObj* m = SysGetMatrixVar(MatrixOfRow(index));
    // A vector is listed by its length alone, a matrix as rows*columns: a vector of 3 shows 3, a 2
    // by 3 matrix shows 2*3.
    const bool vector = m->DimensionKind() == k_matVector;
    const std::int64_t rows = vector ? 1 : std::max(0, m->Rows());
    const std::int64_t columns = std::max(0, m->Columns());
    const std::u16string detail = vector ? Number(columns) : Number(rows) + u"*" + Number(columns);
    // The size counts the cells with the vector's row word taken as 1, so that it never goes
    // below zero.
    const std::int64_t bytes = std::int64_t(m->CellBytes()) * rows * columns - 8;
    EditPaintCatalogRow(target, x, y, width, height, selected, k_names[index + 1], detail.c_str(),
                        bytes);
    return true;
}

void UpdateBar();

void OpenEditor(int row) {
    // Must be set before the view changes, since EnterEditor reads it. Row 2 is M3 and stores 4,
    // from which EnterEditor builds the editor on 3; row 9 is M0 and stores 1, which still differs
    // from the 0 for none.
    s_pendingMatrix = MatrixOfRow(row) + 1;
    SysSetView(MatrixEditorViewRecord());
}

void DeleteOneAnswer(Cwindow* previous, int answer, uintptr_t) {
    // The selection is read when the answer arrives, from the window handed back. The cast gives
    // null if that window is absent or is not a chooser, and then nothing is cleared.
    auto* box = dynamic_cast<CChoose*>(previous);
    if (!answer || !box) return;
    SysClearMatrixVar(MatrixOfRow(box->Selected()));
    UpdateBar();
    box->Repaint(true);
}

void DeleteAllAnswer(Cwindow* previous, int answer, uintptr_t) {
    if (!answer) return;
    // Here -1 stands for all the matrices rather than one number.
    SysClearMatrixVar(-1);
    UpdateBar();
    if (previous) previous->Repaint(true);
}

bool EditKey(const TSoftKey*, int) {
    if (CChoose* box = Catalog()) OpenEditor(box->Selected());
    return true;
}
bool DeleteKey(const TSoftKey*, int) {
    if (Catalog()) SysShowMessage(k_textDeleteOne, nullptr, DeleteOneAnswer, true);
    return true;
}
bool VectKey(const TSoftKey*, int) {
    CChoose* box = Catalog();
    if (!box) return true;
    // A failed toggle leaves the variable as it was, because MatrixToggleVector changes a clone
    // and swaps it in last. The bar and the list are refreshed either way.
    if (int status = matedit::MatrixToggleVector(MatrixOfRow(box->Selected())))
        EditShowError(status);
    UpdateBar();
    box->Repaint(true);
    return true;
}
bool SendKey(const TSoftKey*, int) {
    CChoose* box = Catalog();
    if (box && LinkCheckConnected())
        LinkSendObject(k_names[box->Selected() + 1], k_linkTypeMatrix, k_linkTimeout, true);
    return true;
}

const TSoftKey k_editKey = EditSoftKey(k_textEdit, EditKey);
const TSoftKey k_deleteKey = EditSoftKey(k_textDelete, DeleteKey);
// VECT shows a dot while the selected variable is a vector.
const char16_t* VectLabel(const TSoftKey*) {
    CChoose* box = Catalog();
    // The box is tested first because the label may be asked for while no catalog has the focus;
    // the plain label is used then.
    const bool vector =
        box && SysGetMatrixVar(MatrixOfRow(box->Selected()))->DimensionKind() == k_matVector;
    return SysGetString(vector ? k_textVectOn : k_textVect);
}
TSoftKey MakeVectKey() {
    TSoftKey key = EditSoftKey(k_textVect, VectKey);
    key.labelFn = VectLabel;
    return key;
}
const TSoftKey k_vectKey = MakeVectKey();
const TSoftKey k_sendKey = EditSoftKey(k_textSend, SendKey);

void UpdateBar() {
    Cmenu* menu = ToolkitLinks().menu;
    // Without this test a late call could put the catalog's keys over the bar of another window.
    if (!menu || !Catalog()) return;
    TMenuBar bar;
    bar.keys[0] = &k_editKey;
    bar.keys[1] = &k_deleteKey;
    bar.keys[2] = &k_vectKey;
    bar.keys[3] = &k_sendKey;
    bar.keys[4] = &k_blankKey;
    bar.keys[5] = &k_blankKey;
    menu->SetMenu(&bar, false);
}

const TCatalogActions k_actions = {OpenEditor, k_textDeleteOne, DeleteOneAnswer, k_textDeleteAll,
                                   DeleteAllAnswer};
uint32_t Notify(CChoose*, int event, uintptr_t data) {
    return EditCatalogNotify(k_actions, event, data);
}

const TCatalogKind k_kind(k_textMatrix, k_names + 1, false, PaintRow, Notify);
const TCatalogKind& Kind() { return k_kind; }

void LeaveCatalog(const TViewRecord*) { k_kind.Leave(); }
void SaveCatalog(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    k_kind.Save(view, out);
}
bool RestoreCatalog(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    const bool taken = k_kind.Restore(count, data);
    // The bar goes up after the restore, so that the VECT label matches the restored selection.
    UpdateBar();
    return taken;
}

void EnterEditor(const TViewRecord*) {
    if (s_pendingMatrix == 0) return;  // a restore builds the editor from its record
    new CMatrixEdit(s_pendingMatrix - 1);
    // Reset once used, so that a later entry without a choice from the catalog does not open the
    // same matrix again.
    s_pendingMatrix = 0;
}

void LeaveEditor(const TViewRecord*) { EditLeaveEditorView(matedit::FocusedMatrixEditor()); }
void SaveEditor(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    EditSaveEditorView(matedit::FocusedMatrixEditor(), view, out);
}
bool RestoreEditor(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    // Saved data is used only when EnterEditor has not already built an editor, so an editor just
    // opened from the catalog is not doubled.
    if (!matedit::FocusedMatrixEditor()) CMatrixEdit::Restore(count, data);
    return true;
}

const TViewRecord k_catalogView = EditSystemView(k_viewMatrixCatalog, CatOpenMatrixCatalog,
                                                 LeaveCatalog, SaveCatalog, RestoreCatalog);
const TViewRecord k_editorView =
    EditSystemView(k_viewMatrixEditor, EnterEditor, LeaveEditor, SaveEditor, RestoreEditor);

}  // namespace

void CatOpenMatrixCatalog(const TViewRecord*) {
    CChoose* box = k_kind.Open();
    if (!box) return;
    UpdateBar();
    box->Repaint(true);
}

const TViewRecord* MatrixCatalogViewRecord() { return &k_catalogView; }
const TViewRecord* MatrixEditorViewRecord() { return &k_editorView; }

bool EditOpenMatrix(int n) {
    // The lambda captures nothing, so the matrix number is passed beside it and comes back as its
    // first argument. SetModal links the new editor to the pump's stop flag before the editor is
    // returned; without it ENTER would not end the run.
    return EditRunModal(
        [](int matrix, volatile std::uint8_t* stop) -> Cwindow* {
            auto* editor = new CMatrixEdit(matrix);
            editor->SetModal(stop);
            return editor;
        },
        n);
}
