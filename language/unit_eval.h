// What the unit operations share: the operator rows their value expressions are built from,
// the two passes through the evaluator and the result units.
#pragma once

#include "language/cmd_table.h"
#include "language/obj.h"

// The rows of the value expressions.
enum class TUnitOp { Add, Sub, Mul, Div, Pow, Inverse, Sqrt, Square, Convert };
const TCmdRecord* UnitOpRecord(TUnitOp op);

// A call of the row on one or two new or held objects; on failure the error object, and the
// operands that nobody holds are freed.
TQVObj* UnitCall(TUnitOp op, TQVObj* a, TQVObj* b = nullptr);
// A new real holding d as it is (guard digits kept for the next operation).
TQVObj* UnitReal(const TDecimal& d);

// First pass: hands expr (an error is returned as it is) to the evaluator through the
// routine's frame; the routine is called again with the same arguments once it has a value.
TQVObj* CmdUnitEvalValues(TQVObj* expr, TQVObj** args, int count);
// Whether this is that second call.
bool CmdUnitIsResume(TQVObj** args, int count);
// Second pass: the evaluated value, now the routine's (no holder).
TQVObj* CmdUnitResume(TQVObj** args, int count);

// A unit of the value and factors (value returned alone when no factor is left); the value is
// freed when the unit cannot be built. An error value is returned as it is.
TQVObj* UnitNew(const char16_t* name, int nameLength, const uint8_t* factors, int bytes,
                TQVObj* value);
