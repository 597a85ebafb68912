// The debugger's variables browser: a three-level choose box over SYSTEM (Complex, Lists,
// Matrices, Modes, Real), APP (each app instance's variables and its program's exported
// variables), Programs (each program's exported variables) and the local variables of each
// call frame of the running program, with the highlighted variable's value below. Values
// are read by name or from their slots directly: nothing is parsed or evaluated to show them.
#pragma once

#include <string>
#include <vector>

struct TEvalStack;
struct TQVObj;
class CChoose;

CChoose* DebOpenVariables(TEvalStack* stack);
void DebCloseVariables();
CChoose* DebVariablesBox();

// The browser's texts, for the tests: the left column, one group's entries, and the value
// text of an entry (empty when it has none).
std::vector<std::u16string> DebVariableColumns();
std::vector<std::u16string> DebVariableGroups(int column);
std::vector<std::u16string> DebVariableNames(int column, int group);
std::u16string DebVariableValue(int column, int group, int index);
