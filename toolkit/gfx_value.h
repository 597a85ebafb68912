// The mapping from a decimal value to a pixel offset that the drawing
// commands use: n x (v - lo) / (hi - lo), truncated toward zero.
#pragma once

#include "decimal/dec_types.h"

int GfxValueToPixel(const TDecimal& lo, const TDecimal& hi, const TDecimal& v, int n);
