// The evaluate routines of the command rows that giac computes; CasInstall registers them.
#pragma once

#include "cas/entry/cas_entry.h"
#include "language/cmd_table.h"

// Integer arithmetic: iquo, irem, powmod, igcd, iegcd, ichinrem, numer, denom.
TQVObj* CmdCasInteger(const TCmdRecord* record, TQVObj** args, int count);
// Number theory on one integer: idivis, ifactors, ifactor, isprime, ithprime, euler,
// nextprime, prevprime.
TQVObj* CmdCasNumberTheory(const TCmdRecord* record, TQVObj** args, int count);
// binomial_icdf, poisson_icdf.
TQVObj* CmdCasInverseDistribution(const TCmdRecord* record, TQVObj** args, int count);
// COND, RANK, SPECNORM, SPECRAD, EIGENVAL, RREF, SVL, POLYROOT, EIGENVV, SCHUR, LQ, LU, QR,
// SVD, LSQ.
TQVObj* CmdCasMatrix(const TCmdRecord* record, TQVObj** args, int count);
// The derivative and integral rows.
TQVObj* CmdCasDerivative(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdCasIntegral(const TCmdRecord* record, TQVObj** args, int count);

// The routine of each family of giac-computed rows (the rows: cas/entry/cas_entry.h).
TCmdEvaluate CasRoutine(TCasRoutine routine);

// The grapher's exact derivative and antiderivative, reached through CasDerivativeText and
// CasIntegralText (cas_bridge.h) once the bridge is installed.
TQVObj* CasGiacDerivativeText(const TQVObj* expression, const TQVObj* variable);
TQVObj* CasGiacIntegralText(const TQVObj* expression, const TQVObj* variable);
