// The evaluator's run-time name resolution through the apps and the programs: every step but
// the running program's locals and functions, which the evaluator takes itself.
#pragma once

#include "language/cmd_table.h"
#include "language/obj.h"

struct TEvalProgram;

// In order, stopping at the first match: a prefixed name through the app of that name, then
// the program of that name; the current app; every program's exported names; the built-in
// apps' shared records. A record standing for the name (pooled ones the caller releases), or
// null.
const TCmdRecord* SysResolveName(const TQVObj* identifier, bool variablesOnly,
                                 TEvalProgram* programContext);
