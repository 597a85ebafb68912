// The list catalog (system view 7) and the list editor's view (system view 8), and
// EditOpenList, the modal list editor of EDITLIST.
#pragma once

struct TViewRecord;

void CatOpenListCatalog(const TViewRecord* view);
const TViewRecord* ListCatalogViewRecord();
const TViewRecord* ListEditorViewRecord();
// Opens the editor on Ln (L0 for 0) and runs the event pump until it closes. False when
// no host pump is registered (nothing is opened then).
bool EditOpenList(int n);
