// The matrix editing commands (ADDCOL, ADDROW, DELCOL, DELROW, RANDMAT, REDIM, SCALE,
// SCALEADD, SWAPCOL, SWAPROW), REPLACE and SUB, and the copy-on-write routines that keep a
// change to a shared matrix from being seen by its other holders.
#pragma once

#include <cstdint>

#include "language/cmd_table.h"

class EvalTeller;

#define QV_CMD_ROUTINE(name) TQVObj* name(const TCmdRecord* record, TQVObj** args, int count)

QV_CMD_ROUTINE(CmdADDCOL);
QV_CMD_ROUTINE(CmdADDROW);
QV_CMD_ROUTINE(CmdDELCOL);
QV_CMD_ROUTINE(CmdDELROW);
QV_CMD_ROUTINE(CmdRANDMAT);
QV_CMD_ROUTINE(CmdREDIM);
QV_CMD_ROUTINE(CmdSCALE);
QV_CMD_ROUTINE(CmdSCALEADD);
QV_CMD_ROUTINE(CmdSWAPCOL);
QV_CMD_ROUTINE(CmdSWAPROW);
QV_CMD_ROUTINE(CmdREPLACE);
QV_CMD_ROUTINE(CmdSUB);

#undef QV_CMD_ROUTINE

// The passes of a changing command's frame. Pass 0 hands the unevaluated first argument to
// the evaluator; pass 1 answers true with its value (a matrix, which the command now owns
// without a reference: a count of 1 means only the variable holds it); pass 2, after a
// store-back, answers false with the stored value in `out`. False with error 24 in `out`
// when the value is not a matrix, or with the carrier to return at pass 0.
bool CmdMatrixArgument(EvalTeller& teller, TQVObj** args, TQVObj** out);
// Finishes a new matrix and stores it into the command's variable: a store call of the
// variable (what `:=` does to a variable) goes to the evaluator, and pass 2 returns its
// value. When the first argument is a matrix value and not a variable, the finished matrix is
// the result.
TQVObj* CmdMatrixStoreBack(EvalTeller& teller, TQVObj** args, TQVObj* matrix);

// When the matrix in the slot has two holders or more, the slot gets a private clone.
// False when the clone cannot be made (the slot is unchanged).
bool ObjMakeMatrixWritable(TQVObj** slot);
// Replaces the matrix in the slot by a copy with complex cells (imaginary parts 0); the old
// one is released, the new one held by the slot. Error code 38 when it cannot be made, else 0.
int ObjMatrixToComplex(TQVObj** slot);

