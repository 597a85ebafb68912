// The registration seam for command routines that live above the language (graphics,
// interactive and giac-computed commands): a layer registers the routine of a row at
// start-up by the row's name. The table stays constant data whose unwritten rows point at
// the two dispatchers here; a row whose routine was never registered answers error 48.
#pragma once

#include "language/cmd_table.h"

// Registers the routines of the row of that name (a null routine keeps error 48). False
// when no row has the name or the row's own routine is written in the language.
bool CmdRegisterRoutine(const char16_t* rowName, TCmdEvaluate evaluate, TCmdStore store);
// Forgets every registration (tests, and the system object's teardown).
void CmdClearRegisteredRoutines();

// The evaluate and store routines of the rows that wait for a registration.
TQVObj* CmdRegisteredEvaluate(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdRegisteredStore(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
