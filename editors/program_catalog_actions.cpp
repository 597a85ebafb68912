// The program catalog's soft keys, OTHER bar, name forms, sorting and deleting.

#include "editors/program_catalog_actions.h"

#include <algorithm>

#include "editors/catalog_sort_box.h"
#include "editors/program_catalog.h"
#include "editors/program_editor.h"
#include "editors/program_name_form.h"
#include "editors/program_names.h"
#include "editors/program_run.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "platform/hal_files.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_settings.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Carries out the catalog's soft keys on the selected row. A key first turns the row into a list
// index, then acts at once or opens a form or question whose callback finishes the work later.
// Save As and Rename remember their program in s_formProgram, because the form hands its callbacks
// nothing but the typed name; the delete answer reads the selection again instead. New, Save As
// and Edit end by passing a pending record to the editor, while Rename, Delete and Clear stay in
// the catalog and refresh it.
enum : std::uint32_t {
    k_textOther = 10,
    k_textEdit = 11,
    k_textSave = 73,
    k_textSort = 75,
    k_textSend = 76,
    k_textRun = 77,
    k_textDelete = 435,
    k_textNew = 492,
    k_textNewProgramPrompt = 521,
    k_textNewProgram = 523,
    k_textClearAllQuestion = 582,
    k_textNoMemory = 625,
    k_textDeleteQuestion = 1266,
    k_textSameName = 1269,
    k_textSaveAsPrompt = 1271,
    k_textSaveAs = 1273,
    k_textClear = 1327,
    k_textDebug = 1328,
    k_textRename = 1356,
    k_textSortPrograms = 1368,
    k_textRenamePrompt = 1369,
    k_textRenameAs = 1370,
};
constexpr int k_linkTypeProgram = 6;
constexpr std::uint32_t k_linkTimeoutMs = 5000;
constexpr int k_nameFieldY = 34;


// Without a box this answers 0, so a late callback is treated as if the app row were selected.
int SelectedRow() {
    CChoose* box = ProgramCatalogBox();
    return box ? box->Selected() : 0;
}

// The user program of the selected row; the error signal on row 0.
int SelectedUserProgram() {
    int index = ProgramCatalogRowIndex(SelectedRow());
    if (index < 0) SysBeep();
    return index;
}

// Blanks the label on row 0, where the key has no user program to work on. The label alone does
// not block the press; handlers that need a user program check the row themselves.
const char16_t* UserRowLabel(const TSoftKey* key) {
    return SelectedRow() == 0 ? u"" : TkString(key->labelId);
}

// ---- Name forms ----

int s_formProgram = -1;  // the program the Save As and Rename forms work on

// No list index is -1, so a new name is compared with all the programs.
TNameVerdict JudgeNew(const std::u16string& name) { return ProgramJudgeName(name, -1); }
TNameVerdict JudgeRename(const std::u16string& name) {
    return ProgramJudgeName(name, s_formProgram);
}

// The new program is added at the end and then moved to the front: with 4 programs it lands at
// index 4 and goes to 0. Setting isNew lets the editor delete it again if the user exits without
// saving.
void ActNew(const std::u16string& name) {
    SysAddProgram(new TProgram(name.c_str()));
    SysMoveProgram(SysProgramCount() - 1, 0);
    TProgramPending pending;
    pending.name = name;
    pending.kind = k_programKindUser;
    pending.cursor = 0;
    pending.isNew = true;
    EditorOpenProgram(pending);
}

// Writes the source of s_formProgram into a second program and opens that one. isNew stays false,
// so leaving the editor without saving keeps the copy and just drops the edits.
void ActSaveAs(const std::u16string& name) {
    TProgram* from = SysProgramAt(s_formProgram);
    if (!from) return;
    std::u16string source = from->GetSource() ? from->GetSource() : u"";
    auto* copy = new TProgram(name.c_str(), true);
    copy->SetSource(source.c_str(), true);
    SysAddProgram(copy);
    TProgramPending pending;
    pending.name = name;
    pending.kind = k_programKindUser;
    pending.cursor = 0;
    EditorOpenProgram(pending);
}

void ActRename(const std::u16string& name) {
    int index = s_formProgram;
    if (!ProgramRename(index, name)) {
        SysBeep();
        return;
    }
    // The renamed program has taken over the old list index, so the same index selects it even if
    // sorting by name puts it on another row.
    ProgramCatalogRefresh(index);
}

const TNameFormSpec k_newForm{
    k_textNewProgram, k_textNewProgramPrompt, k_nameFieldY, k_textSameName, JudgeNew, ActNew};
const TNameFormSpec k_saveAsForm{k_textSaveAs,   k_textSaveAsPrompt, k_nameFieldY,
                                 k_textSameName, JudgeRename,        ActSaveAs};
const TNameFormSpec k_renameForm{k_textRenameAs, k_textRenamePrompt, k_nameFieldY,
                                 k_textSameName, JudgeRename,        ActRename};

// ---- Keys ----

bool EditKey(const TSoftKey*, int) {
    ProgramCatalogEdit();
    return true;
}

bool NewKey(const TSoftKey*, int) {
    if (SysFreeMemory() <= 0) {
        SysShowMessage(k_textNoMemory, nullptr, nullptr, false);
        return true;
    }
    s_formProgram = -1;
    EditOpenNameForm(k_newForm, nullptr);
    return true;
}

// Declared ahead because the bar's own keys point to handlers defined further down.
const TMenuBar& OtherBar();

bool OtherKey(const TSoftKey*, int) {
    Cmenu::PushBar(&OtherBar());
    return true;
}

bool SendKey(const TSoftKey*, int) {
    int index = SelectedUserProgram();
    if (index < 0) return true;
    // With no connection nothing is sent, but the key still counts as handled.
    if (LinkCheckConnected())
        LinkSendObject(SysProgramAt(index)->GetName(), k_linkTypeProgram, k_linkTimeoutMs, true);
    return true;
}

bool DebugKey(const TSoftKey*, int) {
    ProgramRunSelected(true);
    return true;
}

bool RunKey(const TSoftKey*, int) {
    ProgramRunSelected(false);
    return true;
}

bool SaveKey(const TSoftKey*, int) {
    int index = SelectedUserProgram();
    if (index < 0) return true;
    TProgram* p = SysProgramAt(index);
    // The copy needs about as much room as the original. Equality is refused too: a size of 1200
    // with 1200 free shows the memory message.
    if (p->GetSize() >= SysFreeMemory()) {
        SysShowMessage(k_textNoMemory, nullptr, nullptr, false);
        return true;
    }
    s_formProgram = index;
    EditOpenNameForm(k_saveAsForm, p->GetName());
    return true;
}

bool RenameKey(const TSoftKey*, int) {
    int index = SelectedUserProgram();
    if (index < 0) return true;
    s_formProgram = index;
    EditOpenNameForm(k_renameForm, SysProgramAt(index)->GetName());
    return true;
}

// Unlike SelectedUserProgram this gives no error signal on row 0. It answers -1 there, which
// ProgramCatalogRefresh takes as row 0, so sorting keeps the app row selected.
int SelectedProgram() { return ProgramCatalogRowIndex(SelectedRow()); }

bool SortKey(const TSoftKey*, int) {
    CatalogSortOpen({k_textSortPrograms, &SysSettings().m_programSortByName, SelectedProgram,
                     ProgramCatalogRefresh});
    return true;
}

bool DeleteKey(const TSoftKey*, int) {
    ProgramCatalogAskDelete();
    return true;
}

bool ClearKey(const TSoftKey*, int) {
    ProgramCatalogAskClear();
    return true;
}

const TSoftKey k_editKey{nullptr, k_textEdit, {}, EditKey, nullptr};
const TSoftKey k_newKey{nullptr, k_textNew, {}, NewKey, nullptr};
const TSoftKey k_otherKey{nullptr, k_textOther, {}, OtherKey, Cmenu::PaintTabKey};
const TSoftKey k_sendKey{UserRowLabel, k_textSend, {}, SendKey, nullptr};
const TSoftKey k_debugKey{UserRowLabel, k_textDebug, {}, DebugKey, nullptr};
const TSoftKey k_runKey{UserRowLabel, k_textRun, {}, RunKey, nullptr};
const TSoftKey k_saveKey{UserRowLabel, k_textSave, {}, SaveKey, nullptr};
const TSoftKey k_renameKey{UserRowLabel, k_textRename, {}, RenameKey, nullptr};
const TSoftKey k_sortKey{nullptr, k_textSort, {}, SortKey, nullptr};
const TSoftKey k_deleteKey{UserRowLabel, k_textDelete, {}, DeleteKey, nullptr};
const TSoftKey k_clearKey{nullptr, k_textClear, {}, ClearKey, nullptr};

const TMenuBar k_catalogBar{
    {&k_editKey, &k_newKey, &k_otherKey, &k_sendKey, &k_debugKey, &k_runKey}, 0, nullptr};
const TMenuBar k_otherBar{
    {&k_saveKey, &k_renameKey, &k_sortKey, &k_deleteKey, &k_clearKey, nullptr},
    TMenuBar::k_modeBar,
    nullptr};

const TMenuBar& OtherBar() { return k_otherBar; }

// The row is kept before the refresh, which moves the selection to row 0. The program that moves
// up into the gap is then selected, or the last one: deleting row 5 of 5 leaves 4 programs and
// selects row 4.
void DeleteAnswered(Cwindow*, int answer, uintptr_t) {
    int row = SelectedRow();
    int index = ProgramCatalogRowIndex(row);
    if (answer != 1 || index < 0) return;
    SysDeleteProgram(index, false);
    int rows = SysProgramCount();
    ProgramCatalogRefresh(-1);
    if (CChoose* box = ProgramCatalogBox()) box->Select(std::min(row, rows), false);
}

void ClearAnswered(Cwindow*, int answer, uintptr_t) {
    if (answer != 1) return;
    SysDeleteProgram(0, true);
    ProgramCatalogRefresh(-1);
}

}  // namespace

// The tests run from mildest to most costly: an empty name or a leading space just keeps the form
// open, then come characters that a file name cannot hold, then the search for duplicates. Case is
// ignored there, so "abc" is taken if another program is called "ABC", but the program at `self`
// is skipped.
TNameVerdict ProgramJudgeName(const std::u16string& name, int self) {
    if (name.empty() || name[0] == u' ') return TNameVerdict::k_keepOpen;
    if (EditNameHasControlChar(name) || !SysIsValidFileName(name.c_str()))
        return TNameVerdict::k_invalid;
    for (int i = 0; i < SysProgramCount(); ++i) {
        if (i != self && EditNamesEqualIgnoringCase(SysProgramAt(i)->GetName(), name))
            return TNameVerdict::k_taken;
    }
    return TNameVerdict::k_ok;
}

// Builds a second program under the new name and swaps it in. Failures are answered before the
// list is touched, so the caller can just signal an error.
bool ProgramRename(int index, const std::u16string& name) {
    TProgram* old = SysProgramAt(index);
    if (!old) return false;
    if (name == old->GetName()) return true;
    // The source first: a program whose source was never loaded would lose it with its file.
    if (!old->LoadSource() || !old->GetSource()) return false;
    std::u16string source = old->GetSource();
    auto* renamed = new TProgram(name.c_str(), true);
    renamed->SetSource(source.c_str(), true);
    // The old file goes only once the new one is written.
    if (HalGetFileSize(TDataFileType::Program, name.c_str()) == 0) {
        // The object has not been added to the list yet, so it must be deleted here together with
        // whatever file it left.
        renamed->DeleteFile();
        delete renamed;
        return false;
    }
    SysAddProgram(renamed);
    // Puts the new program in the old one's place, which pushes the old one down by one. Renaming
    // index 2 of 5: the new one is added at 5 and moved to 2, and the old one, now at 3, is
    // deleted.
    SysMoveProgram(SysProgramCount() - 1, index);
    SysDeleteProgram(index + 1, false);
    return true;
}

void ProgramCatalogShowBar() { Cmenu::SetBar(&k_catalogBar); }

void ProgramCatalogCloseOverlays() {
    EditCloseNameForm();
    CatalogSortClose();
    ProgramRunCloseOverlays();
}

// Resolves the selected row to a name and kind, since indexes shift when a program is moved to the
// front. Row 0 stays outside the list and is opened as the app's program.
void ProgramCatalogEdit() {
    int row = SelectedRow();
    TProgramPending pending;
    pending.kind = k_programKindUser;
    if (row == 0) {
        TProgram* app = ProgramCatalogRowProgram(0);
        if (!app) {
            SysBeep();
            return;
        }
        pending.kind = k_programKindApp;
        pending.name = app->GetName();
    } else {
        int index = ProgramCatalogRowIndex(row);
        if (index < 0) {
            SysBeep();
            return;
        }
        // The old index is stale after the move; the program is now at 0.
        index = ProgramCatalogMoveToFront(index);
        pending.name = SysProgramAt(index)->GetName();
    }
    TProgram* p = pending.kind == k_programKindApp
                      ? ProgramCatalogRowProgram(0)
                      : SysProgramAt(SysFindProgram(pending.name.c_str(), 2 * pending.name.size()));
    const char16_t* source = p ? p->GetSource() : nullptr;
    // The cursor starts after the last character, or at 0 when there is no source.
    pending.cursor = source ? int(std::char_traits<char16_t>::length(source)) : 0;
    EditorOpenProgram(pending);
}

// Answers true even when row 0 gave the error signal, so the key counts as handled. The deletion
// itself waits for DeleteAnswered.
bool ProgramCatalogAskDelete() {
    if (SelectedUserProgram() < 0) return true;
    SysShowMessage(k_textDeleteQuestion, nullptr, DeleteAnswered, true);
    return true;
}

bool ProgramCatalogAskClear() {
    SysShowMessage(k_textClearAllQuestion, nullptr, ClearAnswered, true);
    return true;
}
