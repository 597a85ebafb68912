// The Linear Solver's arithmetic: an augmented n x (n + 1) system reduced to row echelon
// form and read as one solution, none or infinitely many; and the app's commands (Solve2x2,
// Solve3x3, LinSolve) and variables (LSystem, LSolution) in the command table's shapes.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

struct TCmdRecord;
struct TQVObj;
struct TAppInstance;

inline constexpr int k_linMaxEquations = 16;
inline constexpr std::uint8_t k_errNoSolution = 26;
inline constexpr std::uint8_t k_errManySolutions = 28;

enum TLinOutcome : int { k_linOneSolution = 0, k_linManySolutions = 1, k_linNoSolution = 2 };

// One solution (written to out[0..n-1]), infinitely many, or none. A matrix the reduction
// refuses (not n x (n + 1), not real) counts as having many solutions.
int LinSolveCore(const TQVObj* system, TDecimal* out);

// The app's data block of the instance; null when it is not the Linear Solver's.
std::uint8_t* LinSolverBlock(TAppInstance* app, bool write);

TQVObj* LinSolveCommand(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* LinGetSystem(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* LinSetSystem(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
TQVObj* LinGetSolution(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* LinSetSolution(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
