// Internal to the complex routines: status merging and value-only stores into result pairs.
#pragma once

#include "decimal/dec_types.h"

namespace deccomplex {

// The larger of two statuses (an error number wins over 1, 1 over 0).
TDecStatus Worse(TDecStatus a, TDecStatus b);
// Writes the kind, exponent and mantissa of the real part and the value fields of the imaginary
// part: bytes 0-2 of the real part are the header (type, flags, reference count) of a complex
// object and stay as they are.
void Store(TDecComplex& out, const TDecimal& re, const TDecimal& im);
// re + 0i.
void StoreReal(TDecComplex& out, const TDecimal& re);
// Half a turn in the mode (pi to 15 digits, 180 or 200); returns the status of the constant.
TDecStatus HalfTurn(int mode, TDecimal& out);

}  // namespace deccomplex
