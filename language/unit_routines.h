// Unit arithmetic that the operators hand unit operands to, the unit commands (mksa, ufactor,
// usimplify, convert) and the angle units of the trigonometric functions. The operator
// routines run in two passes of their evaluator frame (see unit_eval.h).
#pragma once

#include "language/cmd_table.h"

// x⁻¹.
TQVObj* CmdUnitInverse(TQVObj** args, int count);
// Powers of a unit: `^` (the exponent in args[1]: an integer or 0.5), `²` and `√`.
enum class TUnitPowerMode { Caret, Square, Root };
TQVObj* CmdUnitPower(TQVObj** args, int count, TUnitPowerMode mode);
// Sum or difference of two units; the result keeps the first unit's name and factors.
TQVObj* CmdUnitAddSub(TQVObj** args, int count, bool subtract);
// Product or quotient of two units.
TQVObj* CmdUnitMulDiv(TQVObj** args, int count, bool divide);
// Unit × value, value × unit or unit / value.
TQVObj* CmdUnitScale(TQVObj** args, int count, bool divide);
// Value / unit.
TQVObj* CmdUnitDivideNumber(TQVObj** args, int count);
// -2 when a < b, -1 when equal, 0 when a > b, or the error code 3, 24, 47 or 64.
int CmdUnitCompare(const TQVObj* a, const TQVObj* b);
// The trigonometric functions of an angle unit: the value in radians, or an error object
// (24 when the unit is not an angle, 47 when its value is not a number). `out` receives the
// angle as a complex number (imaginary part +0 for real values); `complex` tells which.
TQVObj* UnitAngleInRadians(const TQVObj* unit, TDecComplex& out, bool& complex);

#define QV_UNIT_ROUTINE(name) TQVObj* name(const TCmdRecord* record, TQVObj** args, int count)
QV_UNIT_ROUTINE(CmdMksa);
QV_UNIT_ROUTINE(CmdUfactor);
QV_UNIT_ROUTINE(CmdUsimplify);
QV_UNIT_ROUTINE(CmdConvert);
#undef QV_UNIT_ROUTINE
