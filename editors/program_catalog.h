// The program catalog (system view 9): row 0 the current app's program, then the user's
// programs in chronological (most recently used first) or alphabetical order; its soft
// keys, the OTHER bar, the name forms, sorting and deleting. RUN and DEBUG are in
// program_run.h, the editor it opens in program_editor.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TViewRecord;
class CChoose;
class TProgram;

void CatOpenProgramCatalog(const TViewRecord* view);
void CatCloseProgramCatalog(const TViewRecord* next);
// {-1, 9, the selected row's program name with its terminator}.
void CatSaveProgramCatalog(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool CatRestoreProgramCatalog(const TViewRecord* view, std::size_t count, const std::uint8_t* data);
const TViewRecord* ProgramCatalogView();

// The open catalog box, or null.
CChoose* ProgramCatalogBox();
// The program of a catalog row: row 0 the current app's (null without an app), row r the
// user program shown there; null outside the rows.
TProgram* ProgramCatalogRowProgram(int row);
// The list index of the program on row r (r >= 1), or -1.
int ProgramCatalogRowIndex(int row);
// Moves program `index` to the front of the list (opening, running, debugging) and shows the
// catalog again with it selected; answers its new index (0).
int ProgramCatalogMoveToFront(int index);
// Rebuilds the order and the rows and selects the row of program `index` (-1: row 0).
void ProgramCatalogRefresh(int index);
