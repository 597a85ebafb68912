// The routines of the interactive command rows that live in files of their own, for the
// registration in cmd_interactive.cpp.
#pragma once

#include "language/cmd_table.h"

TQVObj* CmdTicks(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdStartView(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdTime(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdDebug(const TCmdRecord* record, TQVObj** args, int count);
