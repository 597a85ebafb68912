// The note catalog (system view 11): the notes in chronological or alphabetical order with
// their sizes; NEW, EDIT, SEND and the OTHER bar (SAVE, RENAME, SORT, DELETE, CLEAR) with the
// name forms and questions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TViewRecord;
class CChoose;

void CatOpenNoteCatalog(const TViewRecord* view);
// Shows the catalog bar for whether notes exist (only NEW without notes).
void CatRefreshNoteCatalog();
// Sorts the catalog's order again after the note list changed under it (the box is not
// touched).
void NoteCatalogSort();
void CatCloseNoteCatalog(const TViewRecord* next);
void CatSaveNoteCatalog(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool CatRestoreNoteCatalog(const TViewRecord* view, std::size_t count, const std::uint8_t* data);
const TViewRecord* NoteCatalogView();

CChoose* NoteCatalogBox();
// The list index of the note on a row, or -1.
int NoteCatalogRowIndex(int row);
// A row's name as the catalog shows it: a name over 24 characters as its first 20 and "...".
std::u16string NoteCatalogRowText(const std::u16string& name);
// The note to select when the catalog opens next (the note just edited).
void NoteCatalogSelectNext(const std::u16string& name);
