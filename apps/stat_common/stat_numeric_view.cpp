// Entering, leaving, saving and restoring the statistics Numeric view.
#include "apps/stat_common/stat_numeric_view.h"

#include <algorithm>

#include "apps/stat_common/stat_column.h"
#include "apps/stat_common/stat_table.h"
#include "editors/list_line_edit.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/toolkit_links.h"

namespace {

// Moves the statistics Numeric view in and out of a TViewSnapshot. Saving gathers the editor's
// selection, the open form, the open table and any text being typed into one snapshot. Restoring
// decodes it, checks the selection and passes it to ViewSnapshotApply with the callbacks defined
// here, which act on the current editor and do nothing when there is none. Leaving closes forms
// and line editing before the editor itself is destroyed.
void SetEditorState(void*, const TViewSnapshot& s) {
    CStatEditor* e = StatCurrentEditor();
    if (!e) return;
    std::vector<std::uint8_t> state;
    // The editor's present state serves as the base, so bytes that are not overwritten below keep
    // their current values when it is restored.
    e->SaveState(state, 0);
    state[5] = s.m_bigFont ? 1 : 0;
    // Stores a 32-bit value low byte first: 258 becomes 02 01 00 00, and a column of -1 becomes
    // four FF bytes.
    auto put = [&](int at, std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            state[std::size_t(at + i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
    };
    put(12, s.m_selection[0]);
    put(16, s.m_selection[1]);
    put(20, s.m_selection[2]);
    put(24, s.m_selection[3]);
    e->RestoreState(state);
}

// The selector is the value StatOpenFormKind gave when saving; any other number, 0 included, opens
// nothing.
void OpenForm(void*, std::int32_t selector) {
    if (selector == 1) StatOpenSortForm();
    if (selector == 2) StatOpenMakeForm();
}

// An open STATS table comes back on its page and row.
void SetTableState(void*, const std::uint8_t* state, std::size_t size) {
    CStatEditor* e = StatCurrentEditor();
    if (!e || !e->Data().key5Action || size < 2) return;
    e->Data().key5Action();
    // The table is looked up again after the action because the action may not have opened one.
    // The two bytes are the page and row written by StatSaveNumericState.
    if (CStatTable* table = StatCurrentTable()) table->SetPosition(state[0], state[1]);
}

void GiveText(void*, const char16_t* text, std::int32_t cursor) {
    CStatEditor* e = StatCurrentEditor();
    if (!e) return;
    e->StartEdit(text);
    // The cursor is set after StartEdit, since it refers to the text placed in the command line by
    // that call.
    if (CCommandLine* line = ToolkitLinks().commandLine) line->SetCursor(cursor);
}

}  // namespace

CStatEditor* StatEnterNumeric(const TStatEditorData& data, int helpId) {
    if (!g_desktop || !data.columns) return nullptr;
    auto* editor = new CStatEditor(data, helpId);
    return editor;
}

void StatLeaveNumeric() {
    CStatEditor* e = StatCurrentEditor();
    if (!e) return;
    // The order matters: closing a form and cancelling the line edit both concern an editor that
    // must still exist, so destroying it comes last. The line edit is cancelled only if this
    // editor owns it.
    StatCloseForms();
    if (EditLineOwner() == e) EditCancelLineEdit(false);
    e->DestroyAndDelete();
}

// With no editor, the snapshot carries just the app index and view number.
void StatSaveNumericState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    CStatEditor* e = StatCurrentEditor();
    TViewSnapshot s;
    s.m_view.m_appIndex = view ? view->m_appIndex : -1;
    s.m_view.m_viewNumber = view ? view->m_viewNumber : 0;
    if (e) {
        std::vector<std::uint8_t> state;
        e->SaveState(state, StatOpenFormKind());
        for (int i = 0; i < 5; ++i) s.m_cellPosition[i] = state[std::size_t(i)];
        s.m_editorWord = std::int32_t(e->RowCount());
        s.m_selection[0] = e->Column();
        s.m_selection[1] = std::int32_t(e->Row());
        s.m_selection[2] = e->FirstRow();
        s.m_selection[3] = e->FirstColumn();
        s.m_bigFont = e->BigFont();
        s.m_formSelector = StatOpenFormKind();
        // An open form outranks the plain editor, and an open table, tested next, outranks both.
        s.m_kind = s.m_formSelector ? TSnapshotKind::k_form : TSnapshotKind::k_editor;
        if (CStatTable* table = StatCurrentTable()) {
            s.m_kind = TSnapshotKind::k_numericView;
            s.m_numState[0] = std::uint8_t(table->Page());
            s.m_numState[1] = std::uint8_t(table->Row());
        }
        CCommandLine* line = ToolkitLinks().commandLine;
        // Text in the command line is saved only when the edit belongs to this editor; otherwise
        // it is someone else's input.
        if (EditLineOwner() == e && line) {
            s.m_editing = true;
            s.m_text = line->Text();
            s.m_cursor = line->Cursor();
        }
    }
    ViewSnapshotSave(s, out);
}

// Data that holds only the view's identity counts as success with nothing to apply. False means
// the data could not be decoded or the editor selection is out of range, and in both cases the
// view has not been touched.
bool StatRestoreNumericState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    if (SysViewStateIdentityOnly(count, data)) return true;
    TViewSnapshot s;
    if (!ViewSnapshotDecode(count, data, s)) return false;
    // The editor's selection as the editor keeps it: a column of the grid or none (-1), rows
    // never negative, the first visible column one that leaves four columns to show.
    const std::int32_t column = s.m_selection[0], row = s.m_selection[1];
    const std::int32_t firstRow = s.m_selection[2], firstColumn = s.m_selection[3];
    // With ten columns the first visible one may be at most 6, which shows columns 6 to 9. The
    // check runs before anything is applied, so a bad value never reaches the editor's
    // RestoreState.
    if (s.m_kind == TSnapshotKind::k_editor &&
        (column < -1 || column >= k_statColumnCount || row < 0 || firstRow < 0 || firstColumn < 0 ||
         firstColumn > k_statColumnCount - 4))
        return false;
    TViewRestoreHost host;
    host.setEditorState = SetEditorState;
    host.openStatForm = OpenForm;
    host.giveText = GiveText;
    host.setNumState = SetTableState;
    ViewSnapshotApply(s, host);
    return true;
}
