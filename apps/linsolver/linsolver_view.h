// The Linear Solver's Numeric view: the 2 x 2 or 3 x 3 input form of the stored system with
// the solution shown live under it.
#pragma once

struct TViewRecord;
class Cdialog;
class CLabelString;

void LinSolverEnterNumeric(const TViewRecord* view);
void LinSolverLeaveNumeric(const TViewRecord* next);

// The open form (null when the view is closed), for the tests.
Cdialog* LinSolverForm();
// Its value labels X, Y, Z (k 0-2) and the status label (k 3); null when missing.
CLabelString* LinSolverLabel(int k);
