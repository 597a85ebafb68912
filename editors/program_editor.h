// The program editor (system view 10): the text editor on one program's source, with STO,
// CHECK, the CMDS bars and the TMPLT menu; leaving stores a changed text, and cancelling a
// changed text asks whether to exit without saving.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TViewRecord;
class Ctext;
class TProgram;

enum : int { k_programKindUser = 1, k_programKindApp = 2 };

// What a catalog hands the editor: the program (by name: list indexes move), its kind, the
// first cursor position, and whether the program was made by NEW and never stored.
struct TProgramPending {
    std::u16string name;
    int kind = k_programKindUser;
    int cursor = 0;
    bool isNew = false;
};

// Stores the pending record and makes the editor view current.
void EditorOpenProgram(const TProgramPending& pending);

void EditOpenProgram(const TViewRecord* view);
void EditCloseProgram(const TViewRecord* next);
// {-1, 10, kind, then the editor's state record (its title is the program's name)}.
void EditSaveProgramState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool EditRestoreProgramState(const TViewRecord* view, std::size_t count, const std::uint8_t* data);
const TViewRecord* ProgramEditorView();

// The open program editor, or null; the program it edits (null when it is gone).
Ctext* ProgramEditor();
TProgram* ProgramEditorProgram();

// CHECK: parses the editor's text as a program file; on a syntax error the cursor goes to
// the error and "ER: Syntax Error" shows, else "No errors in the program". True when the
// text has no error.
bool ProgramEditorCheck();

// The soft-key bars of the editor (program_editor_bars.cpp).
void ProgramEditorShowBar();
// Closes the template menu (the editor is being left).
void ProgramEditorCloseOverlays();
