// A program context over one program file parsed on its own: its user functions, no
// variables. What tests, benchmarks and tools use to call functions without the system.
#pragma once

#include "language/eval_program.h"

class TEvalFileProgram : public TEvalProgram {
public:
    // Parses the source in program-file mode; Code() holds the result (an error on failure).
    explicit TEvalFileProgram(const char16_t* source);
    ~TEvalFileProgram() override;
    TEvalFileProgram(const TEvalFileProgram&) = delete;
    TEvalFileProgram& operator=(const TEvalFileProgram&) = delete;

    TQVObj* Code() const { return m_code; }
    // The user function of that name, or null.
    TQVObj* Function(const char16_t* name);

    TQVObj* FindUserFunction(const char16_t* name, int n) override;
    TQVObj** VariableSlot(const char16_t*, int, bool) override { return nullptr; }
    const char16_t* FunctionNameOfBody(const TQVObj*) override { return nullptr; }

private:
    TQVObj* m_code;
};
