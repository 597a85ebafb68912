// EDITLIST and EDITMAT: the list and matrix editors run modally from programs.
#pragma once

#include "language/cmd_table.h"

TQVObj* CmdEditList(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdEditMat(const TCmdRecord* record, TQVObj** args, int count);
// Registers the two rows' routines (CmdRegisterRoutine).
void EditRegisterCommands();
