// The note editor (system view 12) on one note of the note list, and the app note (system
// view 4) on the current app's own note, read-only until EDIT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TViewRecord;
class Ctext;

// Makes the note editor current on the note of that name.
void EditorOpenNote(const std::u16string& name);

void EditOpenNote(const TViewRecord* view);
void EditCloseNote(const TViewRecord* next);
// {-1, 12, the note's name, the editor's state}.
void EditSaveNoteState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool EditRestoreNoteState(const TViewRecord* view, std::size_t count, const std::uint8_t* data);
const TViewRecord* NoteEditorView();

void EditOpenAppNote(const TViewRecord* view);
void EditCloseAppNote(const TViewRecord* next);
void EditSaveAppNoteState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool EditRestoreAppNoteState(const TViewRecord* view, std::size_t count, const std::uint8_t* data);
const TViewRecord* AppNoteView();

// The open note or app-note editor, or null.
Ctext* NoteEditor();
// The list-level key: the level it applies next (1, 2, 3) and its press.
int NoteListLevel();
bool NoteListLevelKey();
// The app note's EDIT key: the note becomes editable.
bool AppNoteEdit();
