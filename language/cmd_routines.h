// Evaluate, store and to-text routines of the command table's rows. A row whose routine is
// not written in the language points at the registration dispatchers (language/cmd_registry.h),
// which answer error 48 until a layer above registers the routine; writing one here means
// declaring it and naming it in tools/gen_command_table.py.
#pragma once

#include "language/cmd_table.h"

// The answer of every row whose command is not implemented: error 48, "Undefined native call".
TQVObj* CmdUndefinedNative(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdStoreUndefinedNative(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);

// `(` and `QUOTE`: the first argument (evaluated for `(`, as written for `QUOTE`).
TQVObj* CmdQuote(const TCmdRecord* record, TQVObj** args, int count);
// `+` by the kinds of its two arguments (the operators of language/ops_arith.cpp).
TQVObj* CmdPlus(const TCmdRecord* record, TQVObj** args, int count);

// The printer's to-text forms of the operator rows.
#include "language/to_text.h"

// The operator and elementary-function routines.
#include "language/ops_routines.h"

// Units, real-number functions, strings and probability.
#include "language/cmd_value_commands.h"

// The program statements and their text forms.
#include "language/stmt_routines.h"

// The list, matrix, iteration and polynomial commands.
#include "language/cmd_list_matrix_routines.h"
