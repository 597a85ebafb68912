// The commands that evaluate an expression while a variable runs over values (MAKELIST, ∑,
// ITERATE, MAKEMAT), and the function forms string and expr (IFTE is IF's own routine). None
// loops inside one call: each hands a substituted copy of its expression to the evaluator
// through its frame and is called again with the value.
#pragma once

#include "language/cmd_table.h"

#define QV_CMD_ROUTINE(name) TQVObj* name(const TCmdRecord* record, TQVObj** args, int count)

QV_CMD_ROUTINE(CmdMAKELIST);
QV_CMD_ROUTINE(CmdSigma);
QV_CMD_ROUTINE(CmdITERATE);
QV_CMD_ROUTINE(CmdMAKEMAT);
QV_CMD_ROUTINE(Cmdstring);
QV_CMD_ROUTINE(Cmdexpr);

#undef QV_CMD_ROUTINE

// Limits of the loops.
inline constexpr int k_cmdSigmaMaxTerms = 1000;
inline constexpr int64_t k_cmdIterateMaxSteps = 200;
