// What the evaluator asks of the program that owns running code (a program frame's
// context): its user functions and the value slots of its variables. The system's
// programs implement it; the language never sees more of them than this.
#pragma once

#include "language/obj.h"

class TEvalProgram {
public:
    virtual ~TEvalProgram() = default;
    // The user function (type 11) of that name, or null; loads the program when needed.
    virtual TQVObj* FindUserFunction(const char16_t* name, int n) = 0;
    // The value slot of a variable of the program: an exported one always, one of the
    // program's own ones only when `own` (code of the program itself is running); null
    // when the program has no such variable.
    virtual TQVObj** VariableSlot(const char16_t* name, int n, bool own) = 0;
    // The name of the program's user function whose body is `body`, or null (the debugger).
    virtual const char16_t* FunctionNameOfBody(const TQVObj* body) = 0;
    // A variable's value was replaced (the program's size is no longer known).
    virtual void VariableChanged() {}
};
