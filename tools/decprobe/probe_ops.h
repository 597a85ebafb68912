// The operations of the decprobe line tool: each names itself and turns its
// operand texts into one answer line. Tables of operations live in their own
// files (ops_core.cpp, ...) and main.cpp searches every table it lists.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "decimal/dec_types.h"

struct ProbeOp {
    const char* name;
    // Writes the answer ("<value> <status>") and returns true; returns false
    // when the operands cannot be read (wrong count, not a number), and the
    // tool then prints "error".
    bool (*run)(std::span<const std::string_view> operands, std::string& answer);
};

// Reads a number text as the calculator reads a literal ('.' as the point, no
// grouping, exponent 'E'; also NaN, Inf, +Inf, -Inf) and rounds it to 12
// digits. False when the whole text is not a number.
bool ProbeReadDecimal(std::string_view text, TDecimal& value);

// "d.dddddddddddE<exp>" (a leading '-' when negative, always 11 digits after
// the point, the exponent without '+'), "0" for zero, "NaN", "+Inf", "-Inf".
std::string ProbeFormatDecimal(const TDecimal& value);

// The answer line of a result: its text, a space, the status number.
std::string ProbeAnswer(const TDecimal& value, TDecStatus status);

// Runs a one- or two-operand decimal routine on read operands.
bool ProbeUnary(std::span<const std::string_view> operands, std::string& answer,
                TDecStatus (*op)(const TDecimal&, TDecimal&));
bool ProbeBinary(std::span<const std::string_view> operands, std::string& answer,
                 TDecStatus (*op)(const TDecimal&, const TDecimal&, TDecimal&));

// add sub mul div sqrt parse.
std::span<const ProbeOp> ProbeCoreOps();

// Tables that other operation files define (functions, probability); main.cpp
// lists each once its file exists.
std::span<const ProbeOp> ProbeFunctionOps();
std::span<const ProbeOp> ProbeProbabilityOps();
std::span<const ProbeOp> ProbeNumericsOps();
