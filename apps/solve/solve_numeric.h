// The Solve app's Numeric view: a form built when the view opens, one value field per
// variable of the active equation (ten to a page, one column for four or fewer), with the
// SOLVE, INFO and DEFN soft keys. A variable whose value is no real is shown read-only and
// never stored into.
#pragma once

#include <cstdint>
#include <string>

#include "decimal/dec_types.h"
#include "system/sys_views.h"

class Cdialog;

void SolveEnterNumeric(const TViewRecord* view);
void SolveLeaveNumeric(const TViewRecord* next);

// The open form (null when the view shows no variables) and what the view knows, for tests.
Cdialog* SolveNumericForm();
int SolveNumericVariableCount();
const std::u16string& SolveNumericName(int k);
bool SolveNumericReadOnly(int k);
// The status of the last SOLVE (-1: none yet), its value and second value.
int SolveLastStatus();
// The soft keys' actions.
bool SolveSoftSolve();
bool SolveSoftInfo();
bool SolveSoftDefn();
// The INFO text of the last SOLVE (empty when there is none).
std::u16string SolveInfoText();
