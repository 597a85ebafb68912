// The matrix catalog (system view 5) and the matrix editor's view (system view 6), and
// EditOpenMatrix, the modal matrix editor of EDITMAT.
#pragma once

struct TViewRecord;

void CatOpenMatrixCatalog(const TViewRecord* view);
const TViewRecord* MatrixCatalogViewRecord();
const TViewRecord* MatrixEditorViewRecord();
// Opens the editor on Mn and runs the event pump until it closes. False when no host pump
// is registered (nothing is opened then).
bool EditOpenMatrix(int n);
