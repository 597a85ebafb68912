// POLYEVAL (a polynomial's value from its coefficient vector) and FNROOT (a numeric root of
// an expression in one variable), with the solver routine the Solve app shares.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"
#include "language/cmd_table.h"

TQVObj* CmdPOLYEVAL(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdFNROOT(const TCmdRecord* record, TQVObj** args, int count);

// Solves expr = 0 (an equation: left - right = 0) for the variable (a call without
// arguments) from the guesses (null: guess 1 is 0, guess 2 is guess 1; a NaN guess counts as
// missing). Returns the root finder's status with root and other.
TDecStatus CmdFnRootSolve(TQVObj* expr, TQVObj* variable, const TDecimal* guess1,
                          const TDecimal* guess2, TDecimal& root, TDecimal& other);

// The key codes the search watches: the cancel key stops it (status 30); the accept key
// switches the progress lines on.
inline constexpr int k_fnRootCancelKey = 46;
inline constexpr int k_fnRootAcceptKey = 50;

// What the search needs from the system above the language: the key-down bits (read and
// cleared) and the three progress lines drawn at the top of the current window. Until the
// system registers its routines, only the break key is watched and nothing is drawn.
struct TFnRootHost {
    bool (*m_keyDown)(int code);
    void (*m_clearKey)(int code);
    void (*m_showProgress)(const char16_t* const lines[3]);
};
void CmdSetFnRootHost(const TFnRootHost& host);
