// Entering, leaving, saving and restoring the statistics Numeric view.
#include "apps/stat_common/stat_numeric_view.h"

#include <algorithm>

#include "editors/list_line_edit.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/toolkit_links.h"

namespace {

void SetEditorState(void*, const TViewSnapshot& s) {
    CStatEditor* e = StatCurrentEditor();
    if (!e) return;
    std::vector<std::uint8_t> state;
    e->SaveState(state, 0);
    state[5] = s.m_bigFont ? 1 : 0;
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

void OpenForm(void*, std::int32_t selector) {
    if (selector == 1) StatOpenSortForm();
    if (selector == 2) StatOpenMakeForm();
}

void GiveText(void*, const char16_t* text, std::int32_t cursor) {
    CStatEditor* e = StatCurrentEditor();
    if (!e) return;
    e->StartEdit(text);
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
    StatCloseForms();
    if (EditLineOwner() == e) EditCancelLineEdit(false);
    e->DestroyAndDelete();
}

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
        s.m_kind = s.m_formSelector ? TSnapshotKind::k_form : TSnapshotKind::k_editor;
        CCommandLine* line = ToolkitLinks().commandLine;
        if (EditLineOwner() == e && line) {
            s.m_editing = true;
            s.m_text = line->Text();
            s.m_cursor = line->Cursor();
        }
    }
    ViewSnapshotSave(s, out);
}

void StatRestoreNumericState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    TViewRestoreHost host;
    host.setEditorState = SetEditorState;
    host.openStatForm = OpenForm;
    host.giveText = GiveText;
    ViewSnapshotRestore(count, data, host);
}
