// The matrix utility commands over the matrix numerics: norms, cross and dot products,
// determinant, identity, trace, transpose, and POLYCOEF (the monic polynomial of given roots).
#pragma once

#include "language/cmd_table.h"

#define QV_CMD_ROUTINE(name) TQVObj* name(const TCmdRecord* record, TQVObj** args, int count)

QV_CMD_ROUTINE(CmdCOLNORM);
QV_CMD_ROUTINE(CmdROWNORM);
QV_CMD_ROUTINE(CmdCROSS);
QV_CMD_ROUTINE(CmdDET);
QV_CMD_ROUTINE(CmdDOT);
QV_CMD_ROUTINE(CmdIDENMAT);
QV_CMD_ROUTINE(CmdTRACE);
QV_CMD_ROUTINE(CmdTRN);
QV_CMD_ROUTINE(CmdPOLYCOEF);

#undef QV_CMD_ROUTINE
