// The Solve app's activation of an equation and its commands CHECK and UNCHECK (SOLVE is the
// calculator's FNROOT itself).
#pragma once

#include <string>
#include <vector>

struct TAppInstance;
struct TCmdRecord;
struct TQVObj;

// The variables of an expression, in the order the variable listing gives them.
std::vector<std::u16string> SolveVariablesOf(TQVObj* expression);

// Makes equation n the only active one: the solve-for variable becomes its first variable
// (the first whose name fits the room), the Numeric view's page and field go back to 0.
// False for an empty slot.
bool SolveActivate(TAppInstance* app, int n);
// Nothing stays active; page and field go back to 0.
void SolveDeactivate(TAppInstance* app);

TQVObj* SolveCmdCheck(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* SolveCmdUncheck(const TCmdRecord* record, TQVObj** args, int count);
