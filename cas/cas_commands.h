// The evaluate routines of the command rows that giac computes; CasInstall registers them.
#pragma once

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

// The rows each routine serves, for registration.
struct TCasRow {
    const char16_t* m_row;
    TCmdEvaluate m_evaluate;
};
extern const TCasRow k_casRows[];
extern const int k_casRowCount;
