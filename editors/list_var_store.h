// Changing one list or matrix variable in place for the editors: the variable is made the
// sole owner of its object first (a value shared with Ans or the history is copied), and a
// failed growth leaves the variable as it was.
#pragma once

struct TQVObj;

// Ln or Mn, cloned into its slot when anything else holds it; null when the copy failed.
TQVObj* EditOwnedListVar(int n);
TQVObj* EditOwnedMatrixVar(int n);
// Stores `value` as element i of Ln, appending one element when i is the length; 0 or the
// error code (38 at 999 elements), with the list unchanged on failure.
int EditStoreListElement(int n, int i, TQVObj* value);
// Shows the message of an error code (texts 587 + code) in an OK box.
void EditShowError(int code);
