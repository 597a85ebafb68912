// What the program catalog's keys do: EDIT, NEW, SEND, the OTHER bar (SAVE, RENAME, SORT,
// DELETE, CLEAR) and their forms and questions.
#pragma once

#include <string>

void ProgramCatalogShowBar();
// Closes the name form and the sort box over the catalog (the view is being left).
void ProgramCatalogCloseOverlays();
void ProgramCatalogEdit();
bool ProgramCatalogAskDelete();
bool ProgramCatalogAskClear();

// The name checks of the New, Save As and Rename forms: `self` is the list index of the
// program being renamed (its own name in another case is allowed), -1 for the others.
enum class TNameVerdict;
TNameVerdict ProgramJudgeName(const std::u16string& name, int self);
// Renames program `index`: its source is loaded and written under the new name before the
// old file is deleted; false (nothing changed) when the source cannot be read.
bool ProgramRename(int index, const std::u16string& name);
