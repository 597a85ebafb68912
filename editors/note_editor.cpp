// The note editor and the app note.

#include "editors/note_editor.h"

#include <cstdlib>
#include <cstring>

#include "editors/note_catalog.h"
#include "editors/program_menu_stack.h"
#include "editors/program_state_bytes.h"
#include "home/text_editor.h"
#include "system/sys_apps.h"
#include "system/sys_notes.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Runs the text editor for a note from the list and for the current app's note, each as a view
// with enter, leave, save and restore callbacks. Both views share s_editor and s_record: the text
// is copied into the record, the editor works on it there, and on leaving, a changed record is
// copied back to the note before editor and record are freed. A listed note is remembered by name
// and looked up again on closing. An app note opens read-only and becomes editable by replacing
// the editor.
int s_menuDepth = 0;  // the bar stack's depth when the view opened

enum : std::uint32_t {
    k_textEdit = 11,
    k_textNoteTooLong = 1331,
};
constexpr int k_noteHelpId = 556;
constexpr int k_appNoteHelpId = 78;
constexpr std::uint32_t k_ownerNote = 0;
constexpr std::uint32_t k_ownerAppNote = 3;
constexpr int k_menuHeight = 16;

// One editor at a time: the note list's (view 12) or the app's (view 4).
Ctext* s_editor = nullptr;
// Working copy of the text, in a malloc buffer owned here. The size counts bytes without the
// ending zero: three units give size 6 in an 8-byte buffer.
TEditRecord s_record;
std::u16string s_noteName;
// Carries the note's name from EditorOpenNote to the enter callback; s_hasPending tells such an
// opening from a restore.
std::u16string s_pendingName;
bool s_hasPending = false;
// List level applied last, 1 to 3, or 0 before the first press in a newly opened editor.
int s_level = 0;

// Replaces the working copy and marks it unchanged. The old buffer is freed, so an editor still
// using the record must be deleted first, as AppNoteEdit does.
void SetRecord(const std::u16string& text) {
    std::free(s_record.text);
    s_record.text = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    if (!text.empty()) std::memcpy(s_record.text, text.data(), text.size() * sizeof(char16_t));
    s_record.text[text.size()] = 0;
    s_record.size = int32_t(text.size() * 2);
    s_record.changed = 0;
}

std::u16string RecordText() {
    return std::u16string(s_record.text ? s_record.text : u"", std::size_t(s_record.size / 2));
}

// s_editor is cleared before the delete so that NoteEditor() does not hand out an editor being
// destroyed. The buffer outlives the editor that works on it, and resetting the record keeps the
// next SetRecord from freeing it twice.
void FreeEditor() {
    Ctext* editor = s_editor;
    s_editor = nullptr;
    delete editor;
    std::free(s_record.text);
    s_record = TEditRecord{};
    EditPopMenusTo(s_menuDepth);
}

bool TooLong(Ctext*) {
    SysShowMessage(k_textNoteTooLong, nullptr, nullptr, false);
    return true;
}

// Expects s_record to be filled already, since the editor is given its address. The height leaves
// room for the menu: without a desktop it is 127 - 16 = 111.
Ctext* MakeEditor(bool readOnly, const char16_t* title, std::uint32_t owner) {
    int height = (g_desktop ? g_desktop->Height() : 127) - k_menuHeight;
    int width = g_desktop ? g_desktop->Width() : 256;
    auto* editor =
        new Ctext(g_desktop, 0, 0, width, height, false, readOnly, &s_record, title, owner);
    editor->noteKeys = true;
    editor->resetCallback = EditResetNoteText;
    editor->tooLongCallback = TooLong;
    if (g_desktop) g_desktop->SetFocus(editor);
    return editor;
}

// ---- The note editor's bar ----

bool LevelKey(const TSoftKey*, int) { return NoteListLevelKey(); }

// The list-level key's face: the key in grey 7 under a line along its top, and one, two or
// three bullets for the level the next press applies.
bool PaintLevelKey(const TSoftKey*, Cmenu* menu, int x, int y, int w, int h) {
    menu->DrawHLine(x, x + w - 1, y, 3);
    menu->DrawRect(x, y + 1, w, h - 1, 7, 7);
    // An s_level of 0 or 3 gives 1, and 2 gives 3. Rows lie size / 3 apart, so three bullets are
    // spaced 4 pixels and fewer are spaced 3.
    int next = s_level % 3 + 1;
    int size = next == 3 ? 12 : 9;
    // Centre the rows actually drawn (the last bullet's top plus its two pixels), not the
    // whole size-by-size square, or one bullet alone sits near the top of the key.
    int drawn = (next - 1) * size / 3 + 2;
    // For three bullets drawn is 2 * 12 / 3 + 2 = 10, so a key 16 high has (15 - 10) / 2 = 2 free
    // rows between the top line and the first bullet.
    int left = x + (w - size) / 2, top = y + 1 + (h - 1 - drawn) / 2;
    for (int i = 0; i < next; ++i) {
        int row = top + i * size / 3;
        // Each further bullet sits two pixels more to the right, while the lines beside them all
        // end at the same edge.
        menu->DrawRect(left + i * 2, row, 2, 2, 0, 0);
        menu->DrawHLine(left + i * 2 + 3, left + size - 1, row, 0);
    }
    return true;
}

const TSoftKey k_formatKey{nullptr, 493, {}, EditSoftFormat, nullptr};
const TSoftKey k_levelKey{nullptr, 0, {}, LevelKey, PaintLevelKey};

void ShowNoteBar() {
    // Static because SetBar is given its address, and filled on each call so that it takes the
    // page keys as they are then.
    static TMenuBar bar;
    bar = TMenuBar{
        {&k_formatKey, &k_levelKey, g_editPageKeys[0], g_editPageKeys[1], nullptr, nullptr},
        0,
        nullptr};
    Cmenu::SetBar(&bar);
}

// The index must exist. A null state means a fresh opening; then, or when RestoreState refuses the
// bytes, EditNewNoteText sets up the text. The menu depth is recorded before the bar is set so
// that FreeEditor can pop back to it.
void OpenOnNote(int index, const std::uint8_t* state, std::size_t bytes) {
    SysLoadNote(index);
    TNoteEntry* e = SysNoteAt(index);
    s_noteName = e->m_name;
    s_level = 0;
    SetRecord(e->m_text);
    s_menuDepth = EditMenuDepth();
    ShowNoteBar();
    s_editor = MakeEditor(false, e->m_name.c_str(), k_ownerNote);
    if (!state || !s_editor->RestoreState(state, bytes)) EditNewNoteText(s_editor);
    s_editor->SetHelpId(k_noteHelpId);
}

const TViewRecord k_noteView = [] {
    TViewRecord v;
    v.m_enter = EditOpenNote;
    v.m_leave = EditCloseNote;
    v.m_saveState = EditSaveNoteState;
    v.m_appIndex = -1;
    v.m_viewNumber = k_viewNoteEditor;
    v.m_restoreState = EditRestoreNoteState;
    return v;
}();

// ---- The app note ----

bool AppEditKey(const TSoftKey*, int) { return AppNoteEdit(); }
const TSoftKey k_appEditKey{nullptr, k_textEdit, {}, AppEditKey, nullptr};
const TMenuBar k_appNoteBar{
    {&k_appEditKey, nullptr, nullptr, nullptr, nullptr, nullptr}, 0, nullptr};

// Loads the note on first use. Null when no app is current or loading gave no note; the app keeps
// ownership of the result.
TAppNote* CurrentAppNote() {
    TAppInstance* app = SysCurrentApp();
    if (!app) return nullptr;
    if (!app->m_note) SysAppLoadNote(app);
    return app->m_note.get();
}

// Without a note no editor is made, which is why the close and save callbacks test s_editor.
void OpenAppNote(bool readOnly, const std::uint8_t* state, std::size_t bytes) {
    TAppNote* note = CurrentAppNote();
    if (!note) return;
    SetRecord(note->m_text);
    s_level = 0;
    s_menuDepth = EditMenuDepth();
    if (readOnly) {
        Cmenu::SetBar(&k_appNoteBar);
    } else {
        ShowNoteBar();
    }
    s_editor = MakeEditor(readOnly, SysAppDisplayName(SysCurrentApp()), k_ownerAppNote);
    if (!state || !s_editor->RestoreState(state, bytes)) EditEnsureLeadingToken(s_editor);
    s_editor->SetHelpId(k_appNoteHelpId);
}

const TViewRecord k_appNoteView = [] {
    TViewRecord v;
    v.m_enter = EditOpenAppNote;
    v.m_leave = EditCloseAppNote;
    v.m_saveState = EditSaveAppNoteState;
    v.m_appIndex = -1;
    v.m_viewNumber = k_viewAppNote;
    v.m_restoreState = EditRestoreAppNoteState;
    return v;
}();

}  // namespace

// The name must be stored before SysSetView, because the enter callback picks it up from there.
void EditorOpenNote(const std::u16string& name) {
    s_pendingName = name;
    s_hasPending = true;
    SysSetView(&k_noteView);
}

void EditOpenNote(const TViewRecord*) {
    if (!s_hasPending) return;  // a restore opens it with its state
    s_hasPending = false;
    int index = SysFindNote(s_pendingName.c_str(), 2 * s_pendingName.size());
    if (index < 0) {
        SysSetView(NoteCatalogView());
        return;
    }
    OpenOnNote(index, nullptr, 0);
}

// The text is copied out before FreeEditor releases the record, and only if it changed. If the
// name is no longer in the list, the edit is dropped. Without an editor there is nothing to store
// or free.
void EditCloseNote(const TViewRecord*) {
    if (!s_editor) return;
    if (s_record.changed) {
        int index = SysFindNote(s_noteName.c_str(), 2 * s_noteName.size());
        if (index >= 0) SysSetNoteText(index, RecordText());
    }
    NoteCatalogSelectNext(s_noteName);
    FreeEditor();
}

// After the two 32-bit values and the name come the editor's own state bytes; without an editor
// the data ends at the name.
void EditSaveNoteState(const TViewRecord*, std::vector<std::uint8_t>& out) {
    out.clear();
    EditPutI32(out, -1);
    EditPutI32(out, k_viewNoteEditor);
    EditPutText(out, s_noteName.c_str());
    if (!s_editor) return;
    std::vector<std::uint8_t> state = s_editor->SaveState(0);
    out.insert(out.end(), state.begin(), state.end());
}

bool EditRestoreNoteState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    // Skips the two 32-bit values. EditGetText then moves the offset past the name, so the rest is
    // the editor state that OpenOnNote takes.
    std::size_t at = 8;
    std::u16string name = EditGetText(data, count, at, &at);
    int index = name.empty() ? -1 : SysFindNote(name.c_str(), 2 * name.size());
    if (index < 0) {
        SysSetView(NoteCatalogView());
        return true;
    }
    OpenOnNote(index, data + at, count - at);
    return true;
}

const TViewRecord* NoteEditorView() { return &k_noteView; }

void EditOpenAppNote(const TViewRecord*) { OpenAppNote(true, nullptr, 0); }

void EditCloseAppNote(const TViewRecord*) {
    if (!s_editor) return;
    TAppInstance* app = SysCurrentApp();
    // Without a current app and its note the text has nowhere to go, and the edit is dropped with
    // the record.
    if (s_record.changed && app && app->m_note) {
        app->m_note->m_text = RecordText();
        app->m_flags |= k_appNoteChanged | k_appDataChanged;
    }
    FreeEditor();
}

void EditSaveAppNoteState(const TViewRecord*, std::vector<std::uint8_t>& out) {
    out.clear();
    EditPutI32(out, -1);
    EditPutI32(out, k_viewAppNote);
    // A third 32-bit value, 1 for an editable editor and 0 for a read-only one or none, so the
    // editor state starts at byte 12.
    EditPutI32(out, s_editor && !s_editor->ReadOnly() ? 1 : 0);
    if (!s_editor) return;
    std::vector<std::uint8_t> state = s_editor->SaveState(0);
    out.insert(out.end(), state.begin(), state.end());
}

bool EditRestoreAppNoteState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    // An editor made by EditOpenAppNote must go before OpenAppNote makes another. Freeing it also
    // returns the menu stack to the depth that OpenAppNote records anew.
    if (s_editor) FreeEditor();
    bool editable = EditGetI32(data, count, 8) == 1;
    // For data shorter than 12 bytes the minimum keeps the pointer within it and the length from
    // wrapping below zero: 8 bytes give offset 8 and length 0.
    OpenAppNote(!editable, data + std::min<std::size_t>(12, count),
                count - std::min<std::size_t>(12, count));
    return true;
}

const TViewRecord* AppNoteView() { return &k_appNoteView; }

Ctext* NoteEditor() { return s_editor; }

int NoteListLevel() { return s_level % 3 + 1; }

// Applies the level shown on the key, then repaints the menu so that the key shows the next one. A
// read-only editor ignores the press, which still counts as handled.
bool NoteListLevelKey() {
    if (!s_editor || s_editor->ReadOnly()) return true;
    s_level = s_level % 3 + 1;
    if (!s_editor->SelectionActive()) s_editor->SelectBegin();
    EditApplyLineCode(s_editor, u'L', s_level, false);
    if (Cmenu* menu = ToolkitLinks().menu) menu->Repaint(true);
    return true;
}

// The editor is made again without the read-only byte (the toolkit's editor keeps it fixed),
// keeping its text, cursor and scroll position.
bool AppNoteEdit() {
    if (!s_editor || !s_editor->ReadOnly()) return true;
    // State and text are taken before the old editor is deleted and SetRecord frees its buffer.
    // s_menuDepth stays as recorded at opening, so closing still pops to the same depth.
    std::vector<std::uint8_t> state = s_editor->SaveState(0);
    std::u16string text = RecordText();
    Ctext* old = s_editor;
    s_editor = nullptr;
    delete old;
    SetRecord(text);
    ShowNoteBar();
    s_editor = MakeEditor(false, SysAppDisplayName(SysCurrentApp()), k_ownerAppNote);
    s_editor->RestoreState(state.data(), state.size());
    s_editor->SetHelpId(k_appNoteHelpId);
    return true;
}
