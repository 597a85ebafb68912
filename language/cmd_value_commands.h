// Evaluate routines of the unit commands, the real-number functions, the string commands and
// the probability commands.
#pragma once

#include "language/cmd_table.h"
#include "language/unit_routines.h"

// Declares evaluate routines that all share the TCmdEvaluate signature, so a command record can
// hold any of them in m_evaluate and a caller can run them through that one pointer type. The
// macro keeps the parameter list in one place: a change to TCmdEvaluate has to be repeated here,
// or the routines no longer fit the record's field. It expands without a semicolon, which each use
// supplies, and it is undefined at the end so that the name does not reach including files.
#define QV_CMD_ROUTINE(name) TQVObj* name(const TCmdRecord* record, TQVObj** args, int count)

// Real-number functions (cmd_real*.cpp).
QV_CMD_ROUTINE(CmdCeiling);
QV_CMD_ROUTINE(CmdFloor);
QV_CMD_ROUTINE(CmdFrac);
QV_CMD_ROUTINE(CmdInt);
QV_CMD_ROUTINE(CmdFromHms);
QV_CMD_ROUTINE(CmdToHms);
QV_CMD_ROUTINE(CmdMant);
QV_CMD_ROUTINE(CmdXpon);
QV_CMD_ROUTINE(CmdSign);
// Two commands share this routine, so it depends on the record it is passed: calling it with
// another row's record would select the wrong operation.
QV_CMD_ROUTINE(CmdMaxMin);  // the row's parameter: 0 MAX, 1 MIN
QV_CMD_ROUTINE(CmdPercent);
QV_CMD_ROUTINE(CmdPercentChange);
QV_CMD_ROUTINE(CmdPercentTotal);
QV_CMD_ROUTINE(CmdRound);
QV_CMD_ROUTINE(CmdTruncate);
QV_CMD_ROUTINE(CmdAsec);
QV_CMD_ROUTINE(CmdAcsc);
QV_CMD_ROUTINE(CmdSec);
QV_CMD_ROUTINE(CmdCsc);

// String commands (cmd_string.cpp).
QV_CMD_ROUTINE(CmdAsc);
QV_CMD_ROUTINE(CmdChar);
QV_CMD_ROUTINE(CmdInString);
QV_CMD_ROUTINE(CmdLeft);
QV_CMD_ROUTINE(CmdRight);
QV_CMD_ROUTINE(CmdMid);
QV_CMD_ROUTINE(CmdRotate);

// Probability commands (cmd_prob*.cpp).
QV_CMD_ROUTINE(CmdComb);
QV_CMD_ROUTINE(CmdPerm);
QV_CMD_ROUTINE(CmdRandom);
QV_CMD_ROUTINE(CmdRandSeed);
QV_CMD_ROUTINE(CmdUtpc);
QV_CMD_ROUTINE(CmdUtpf);
QV_CMD_ROUTINE(CmdUtpn);
QV_CMD_ROUTINE(CmdUtpt);
QV_CMD_ROUTINE(CmdNormald);
QV_CMD_ROUTINE(CmdNormaldCdf);
QV_CMD_ROUTINE(CmdNormaldIcdf);
QV_CMD_ROUTINE(CmdBinomial);
QV_CMD_ROUTINE(CmdBinomialCdf);
QV_CMD_ROUTINE(CmdChisquare);
QV_CMD_ROUTINE(CmdChisquareCdf);
QV_CMD_ROUTINE(CmdChisquareIcdf);
QV_CMD_ROUTINE(CmdFisher);
QV_CMD_ROUTINE(CmdFisherCdf);
QV_CMD_ROUTINE(CmdFisherIcdf);
QV_CMD_ROUTINE(CmdPoisson);
QV_CMD_ROUTINE(CmdPoissonCdf);
QV_CMD_ROUTINE(CmdStudent);
QV_CMD_ROUTINE(CmdStudentCdf);
QV_CMD_ROUTINE(CmdStudentIcdf);

#undef QV_CMD_ROUTINE
