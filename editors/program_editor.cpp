// The program editor view: opening on the pending program, storing, exit without saving,
// CHECK and the saved state.

#include "editors/program_editor.h"

#include <cstdlib>
#include <cstring>

#include "editors/program_catalog.h"
#include "editors/program_menu_stack.h"
#include "editors/program_state_bytes.h"
#include "home/text_editor.h"
#include "language/obj.h"
#include "language/parse.h"
#include "system/sys_app_program.h"
#include "system/sys_apps.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Runs the text editor on one program and writes the text back when the view is left. A caller
// stores a pending record and switches views; entering the view consumes that record, looks the
// program up by name and builds the editor on s_record, a private copy of the source. Leaving
// stores the copy if its changed flag is set, so exit without saving works by clearing that flag
// before the view changes. A restored session has no pending record and is opened by
// EditRestoreProgramState instead.
int s_menuDepth = 0;  // the bar stack's depth when the view opened

enum : std::uint32_t {
    k_textSyntaxError = 609,
    k_textNoErrors = 1289,
    k_textExitWithoutSaving = 1325,
};
constexpr int k_programHelpId = 554;
constexpr int k_menuHeight = 16;

TProgramPending s_pending;
bool s_hasPending = false;
// The open editor, the program it edits and its record.
Ctext* s_editor = nullptr;
TProgramPending s_editing;
TEditRecord s_record;

// The program is looked up again at each use instead of being kept as a pointer, because it may
// have been deleted while the editor was open.
TProgram* FindProgram(const TProgramPending& p) {
    if (p.kind == k_programKindApp) return SysAppProgram(SysCurrentApp());
    return SysGetProgram(p.name.c_str(), 2 * p.name.size());
}

void FreeRecord() {
    std::free(s_record.text);
    s_record = TEditRecord{};
}

// The text must come from malloc, since FreeRecord releases it with free. The size is in bytes
// without the terminator: a source of 5 characters allocates 12 bytes and sets size to 10.
void LoadRecord(TProgram* program) {
    FreeRecord();
    const char16_t* source = program ? program->GetSource() : nullptr;
    std::size_t n = source ? std::char_traits<char16_t>::length(source) : 0;
    s_record.text = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    if (n) std::memcpy(s_record.text, source, n * sizeof(char16_t));
    s_record.text[n] = 0;
    s_record.size = int32_t(n * 2);
    s_record.changed = 0;
}

// A NEW program that was never stored goes away with its empty file; any other program gets
// its stored source back.
void DropEdit() {
    // Must be cleared before the view changes, or EditCloseProgram would store the text the user
    // chose to drop.
    s_record.changed = 0;
    TProgram* program = FindProgram(s_editing);
    if (s_editing.isNew && s_editing.kind == k_programKindUser) {
        int index = SysFindProgram(s_editing.name.c_str(), 2 * s_editing.name.size());
        if (index >= 0) SysDeleteProgram(index, false);
    } else if (program) {
        program->ReloadSource();
    }
}

void ExitAnswered(Cwindow*, int answer, uintptr_t) {
    if (answer != 1 || !s_editor) return;
    DropEdit();
    SysSetView(ProgramCatalogView());
}

void AskExit(Ctext*, TEditRecord*, bool) {
    SysShowMessage(k_textExitWithoutSaving, nullptr, ExitAnswered, true);
}

void Open(TProgram* program, const TProgramPending& pending, const std::uint8_t* state,
          std::size_t stateBytes) {
    s_editing = pending;
    LoadRecord(program);
    s_menuDepth = EditMenuDepth();
    ProgramEditorShowBar();
    // Leaves the bottom 16 rows to the soft-key bar; a desktop 127 high gives an editor of 111.
    int height = (g_desktop ? g_desktop->Height() : 127) - k_menuHeight;
    int width = g_desktop ? g_desktop->Width() : 256;
    const char16_t* title = program->GetDisplayName();
    s_editor = new Ctext(g_desktop, 0, 0, width, height, false, false, &s_record, title,
                         uint32_t(pending.kind));
    if (g_desktop) g_desktop->SetFocus(s_editor);
    // A saved state brings its own cursor. Without one, or if it is rejected, the pending cursor
    // is used, limited to the text length.
    if (!state || !s_editor->RestoreState(state, stateBytes)) {
        s_editor->SetCursorIndex(std::min(pending.cursor, s_editor->Length()));
        // An app program's stored name carries the built-in marker; its functions go by the
        // name the user sees.
        EditNewProgramText(s_editor, pending.kind == k_programKindApp ? program->GetDisplayName()
                                                                      : program->GetName());
    }
    s_editor->SetHelpId(k_programHelpId);
    s_editor->closeCallback = AskExit;
}

const TViewRecord k_view = [] {
    TViewRecord v;
    v.m_enter = EditOpenProgram;
    v.m_leave = EditCloseProgram;
    v.m_saveState = EditSaveProgramState;
    v.m_appIndex = -1;
    v.m_viewNumber = k_viewProgramEditor;
    v.m_restoreState = EditRestoreProgramState;
    return v;
}();

}  // namespace

// If the editor is already the current view, the catalog is shown in between, so that the open
// program is stored and closed before the next one opens. The pending record waits through that
// detour because the catalog does not read it.
void EditorOpenProgram(const TProgramPending& pending) {
    s_pending = pending;
    s_hasPending = true;
    if (SysObject() && SysObject()->m_currentView == &k_view) {
        SysSetView(ProgramCatalogView());
    }
    SysSetView(&k_view);
}

void EditOpenProgram(const TViewRecord*) {
    if (!s_hasPending) return;  // a restore opens it with its state
    s_hasPending = false;
    TProgram* program = FindProgram(s_pending);
    if (!program) {
        SysSetView(ProgramCatalogView());
        return;
    }
    Open(program, s_pending, nullptr, 0);
}

// The changed text is stored while the record still exists; if the program is gone, the text is
// dropped.
void EditCloseProgram(const TViewRecord*) {
    ProgramEditorCloseOverlays();
    if (!s_editor) return;
    TProgram* program = FindProgram(s_editing);
    if (s_record.changed && program) {
        std::u16string text(s_record.text ? s_record.text : u"", std::size_t(s_record.size / 2));
        program->SetSource(text.c_str(), false);
    }
    Ctext* editor = s_editor;
    // Cleared before the delete, so ProgramEditor() answers null while the editor is being
    // destroyed. The record is freed after that because the editor works on it.
    s_editor = nullptr;
    delete editor;
    FreeRecord();
    EditPopMenusTo(s_menuDepth);
}

void EditSaveProgramState(const TViewRecord*, std::vector<std::uint8_t>& out) {
    out.clear();
    EditPutI32(out, -1);
    EditPutI32(out, k_viewProgramEditor);
    // A changed text is stored by the leave that follows every save: the program is then no
    // longer a never-stored NEW one.
    bool isNew = s_editing.isNew && !s_record.changed;
    // The flag shares the word with the kind: a new user program is saved as 0x101, and the
    // restore splits it with 0xFF and 0x100.
    EditPutI32(out, s_editing.kind | (isNew ? 0x100 : 0));
    EditPutText(out, s_editing.name.c_str());
    if (!s_editor) return;
    std::vector<std::uint8_t> state = s_editor->SaveState(0);
    out.insert(out.end(), state.begin(), state.end());
}

// Reads the kind at byte 8 and the name at 12; `at` then points past the name, where the editor's
// own state begins. An unknown kind or a program that no longer exists leads back to the catalog,
// and true is still answered.
bool EditRestoreProgramState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    std::int32_t kind = EditGetI32(data, count, 8);
    std::size_t at = 12;
    TProgramPending pending;
    pending.name = EditGetText(data, count, at, &at);
    pending.kind = kind & 0xFF;
    pending.isNew = (kind & 0x100) != 0;
    TProgram* program = pending.kind == k_programKindUser || pending.kind == k_programKindApp
                            ? FindProgram(pending)
                            : nullptr;
    if (!program) {
        SysSetView(ProgramCatalogView());
        return true;
    }
    Open(program, pending, data + at, count - at);
    return true;
}

const TViewRecord* ProgramEditorView() { return &k_view; }

Ctext* ProgramEditor() { return s_editor; }

TProgram* ProgramEditorProgram() { return s_editor ? FindProgram(s_editing) : nullptr; }

// Parses a copy of the text without storing it. errorAt points into that copy, so the copy has to
// outlive the parse, and the pointer is checked against its bounds before it becomes an index: an
// error 12 characters in puts the cursor at 12.
bool ProgramEditorCheck() {
    if (!s_editor) return false;
    std::u16string text(s_editor->Text(), std::size_t(s_editor->Length()));
    const char16_t* errorAt = nullptr;
    TQVObj* parsed = ParseText(text.c_str(), &errorAt, true, nullptr, nullptr);
    bool ok = !ObjIsError(parsed);
    ObjFreeIfUnused(parsed);
    if (ok) {
        SysShowMessage(k_textNoErrors, nullptr, nullptr, false);
        return true;
    }
    if (errorAt && errorAt >= text.c_str() && errorAt <= text.c_str() + text.size())
        s_editor->SetCursorIndex(int(errorAt - text.c_str()));
    SysShowMessage(k_textSyntaxError, nullptr, nullptr, false);
    return false;
}
