// RUN and DEBUG from the program catalog: the exported function to call (a choose box when
// the program exports several), a form for its parameters, and the call, with the debugger
// when asked.
#pragma once

#include <string>
#include <vector>

class TProgram;
struct TQVObj;

void ProgramRunSelected(bool debug);
// Closes the function choice and the parameter form (the catalog is being left).
void ProgramRunCloseOverlays();

// The exported functions of a program in the order RUN offers them: the one named like the
// program, else START, first; then the others in export order.
std::vector<std::u16string> ProgramRunChoices(TProgram* program);
// A user function's parameter names.
std::vector<std::u16string> ProgramParameterNames(const TQVObj* function);
