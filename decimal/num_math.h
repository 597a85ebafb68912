// The transcendental functions the numeric library's fits need, unrounded, in one place.
#pragma once

#include "decimal/dec_types.h"

TDecStatus NumLnRaw(const TDecimal& x, TDecimal& out);
TDecStatus NumExpRaw(const TDecimal& x, TDecimal& out);
TDecStatus NumPowRaw(const TDecimal& x, const TDecimal& y, TDecimal& out);
// Sine and cosine in an angle mode (0 radians, 1 degrees, 2 grads, 3 H.MMSS degrees).
TDecStatus NumSinRaw(const TDecimal& x, TDecimal& out, int angleMode);
TDecStatus NumCosRaw(const TDecimal& x, TDecimal& out, int angleMode);
