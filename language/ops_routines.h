// The evaluate routines of the operator rows and the elementary function commands, and the
// entry points other commands use without an evaluator frame.
#pragma once

#include "language/cmd_table.h"

#define QV_OPS_ROUTINE(name) TQVObj* name(const TCmdRecord* record, TQVObj** args, int count)

// Arithmetic.
QV_OPS_ROUTINE(CmdOpMinus);
QV_OPS_ROUTINE(CmdOpTimes);
QV_OPS_ROUTINE(CmdOpDivide);
QV_OPS_ROUTINE(CmdOpPower);
QV_OPS_ROUTINE(CmdOpPowerOfTen);
QV_OPS_ROUTINE(CmdOpNthRoot);
QV_OPS_ROUTINE(CmdOpSqrt);
QV_OPS_ROUTINE(CmdOpSquare);
QV_OPS_ROUTINE(CmdOpInverse);
QV_OPS_ROUTINE(CmdOpFactorial);
QV_OPS_ROUTINE(CmdOpNeg);
QV_OPS_ROUTINE(CmdOpAbs);
// Relations and logic.
QV_OPS_ROUTINE(CmdOpLess);
QV_OPS_ROUTINE(CmdOpLessEq);
QV_OPS_ROUTINE(CmdOpGreater);
QV_OPS_ROUTINE(CmdOpGreaterEq);
QV_OPS_ROUTINE(CmdOpEqual);
QV_OPS_ROUTINE(CmdOpNotEqual);
QV_OPS_ROUTINE(CmdOpNot);
QV_OPS_ROUTINE(CmdOpAnd);
QV_OPS_ROUTINE(CmdOpOr);
QV_OPS_ROUTINE(CmdOpXor);
QV_OPS_ROUTINE(CmdOpMod);
// Complex parts.
QV_OPS_ROUTINE(CmdOpArg);
QV_OPS_ROUTINE(CmdOpConj);
QV_OPS_ROUTINE(CmdOpIm);
QV_OPS_ROUTINE(CmdOpRe);
// Circular, hyperbolic, logarithmic and exponential functions.
QV_OPS_ROUTINE(CmdOpSin);
QV_OPS_ROUTINE(CmdOpCos);
QV_OPS_ROUTINE(CmdOpTan);
QV_OPS_ROUTINE(CmdOpCot);
QV_OPS_ROUTINE(CmdOpAsin);
QV_OPS_ROUTINE(CmdOpAcos);
QV_OPS_ROUTINE(CmdOpAtan);
QV_OPS_ROUTINE(CmdOpAcot);
QV_OPS_ROUTINE(CmdOpSinh);
QV_OPS_ROUTINE(CmdOpCosh);
QV_OPS_ROUTINE(CmdOpTanh);
QV_OPS_ROUTINE(CmdOpAsinh);
QV_OPS_ROUTINE(CmdOpAcosh);
QV_OPS_ROUTINE(CmdOpAtanh);
QV_OPS_ROUTINE(CmdOpLn);
QV_OPS_ROUTINE(CmdOpLog);
QV_OPS_ROUTINE(CmdOpExp);
QV_OPS_ROUTINE(CmdOpAlog);
QV_OPS_ROUTINE(CmdOpExpm1);
QV_OPS_ROUTINE(CmdOpLnp1);
// Bits.
QV_OPS_ROUTINE(CmdOpBitAnd);
QV_OPS_ROUTINE(CmdOpBitOr);
QV_OPS_ROUTINE(CmdOpBitXor);
QV_OPS_ROUTINE(CmdOpBitNot);
QV_OPS_ROUTINE(CmdOpBitShiftRight);
QV_OPS_ROUTINE(CmdOpBitShiftLeft);
// Evaluation support of the language (list literals and constant rows), used until their own
// commands are written with their Parts.
QV_OPS_ROUTINE(CmdEvalList);
QV_OPS_ROUTINE(CmdConstant);

#undef QV_OPS_ROUTINE

// The routines of `+` and `*` on two objects, without an evaluator frame.
TQVObj* CmdAdd(TQVObj* a, TQVObj* b);
TQVObj* CmdMultiply(TQVObj* a, TQVObj* b);
// `a op b` for two reals by the routine of `+`, `-`, `*` or `/`, its value written into
// `place` (a real that only its holder holds) exactly as the routine would fill a new real:
// place, the error the routine would give, or null when the routine is none of the four or
// an operand is no real.
TQVObj* OpsRealArithInto(TCmdEvaluate routine, const TQVObj* a, const TQVObj* b, TQVObj* place);

// General equality: 1 equal, 0 not equal, or a negative error code.
int ObjEqual(const TQVObj* a, const TQVObj* b);
