// The graphing apps' program commands: CHECK and UNCHECK (every graphing app), and the Function
// app's analysis commands ROOT, EXTREMUM, ISECT, AREA and SLOPE with the searches, the signed
// area and the slope they share with the Plot view's tools (the Solve app reuses them too).
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"
#include "graphing/equation_set.h"

struct TCmdRecord;
struct TQVObj;

// CHECK (n) and UNCHECK (n): n = 1..9 names equation 1..9 and 0 the tenth. The record's
// parameter word is the number of parts of an equation (1, or 2 for X/Y pairs): CHECK refuses
// an equation whose parts are not all defined.
TQVObj* GraphCmdCheck(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* GraphCmdUncheck(const TCmdRecord* record, TQVObj** args, int count);

TQVObj* GraphCmdRoot(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* GraphCmdExtremum(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* GraphCmdIsect(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* GraphCmdArea(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* GraphCmdSlope(const TCmdRecord* record, TQVObj** args, int count);

// An argument as the analysis commands read it: a bare call of an equation variable (F1)
// gives the equation's stored expression, anything else is itself (borrowed).
TQVObj* GraphResolveEquationArg(TQVObj* arg);

// Search `expression` (in X) from the guess: mode 0 root, 1 extremum; the class and value.
TGraphRootResult GraphSolveExpression(TQVObj* expression, const TDecimal& guess, bool extremum);

// The signed area of a compiled expression of the set from a to b: the antiderivative's
// F(b) - F(a) when the integrand is defined all along [a, b], else the numeric integral
// (NaN when that fails). Used by AREA and by the Plot view's area tool.
TDecimal GraphSignedArea(TEquationSet& set, const TObjRef& compiled, const TDecimal& a,
                         const TDecimal& b);
// The tolerance exponent of the numeric integral: the app's digits when its number format is
// not Standard, else 12.
int GraphAreaDigits();
