// The list commands (CONCAT, ∆LIST, ∏LIST, ∑LIST, POS, REVERSE, SIZE and dim, SORT) and the
// native integer command iquorem.
#pragma once

#include "language/cmd_table.h"

#define QV_CMD_ROUTINE(name) TQVObj* name(const TCmdRecord* record, TQVObj** args, int count)

QV_CMD_ROUTINE(CmdCONCAT);
QV_CMD_ROUTINE(CmdDeltaLIST);
QV_CMD_ROUTINE(CmdProductLIST);
QV_CMD_ROUTINE(CmdSumLIST);
QV_CMD_ROUTINE(CmdPOS);
QV_CMD_ROUTINE(CmdREVERSE);
QV_CMD_ROUTINE(CmdSIZE);
QV_CMD_ROUTINE(CmdSORT);
QV_CMD_ROUTINE(Cmdiquorem);

#undef QV_CMD_ROUTINE
