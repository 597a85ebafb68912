// The one check of decimal values that arrive from outside (stored objects, matrix cells,
// variable files, the settings file): a value that passes keeps every invariant the
// arithmetic, the formatter and the conversion tables rely on.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// A working value as an object may hold it: a known kind; BCD digits with an empty carry
// nibble; and, for the finite kinds (1, -1, 3), either the canonical zero (kind 1, exponent 0)
// or a leading digit of 1-9 with an exponent of the user range -499..499. The guard digits
// and the flags byte are not judged. NaN and the infinities are known by their kind alone.
bool DecIsValidValue(const TDecimal& x);

// A stored cell: a known sign nibble (0, 9, 7 finite; 4 NaN; 6, 2 infinities); BCD digits;
// and, when finite, either the packed zero (all bits 0) or a leading digit of 1-9 with an
// exponent of the user range.
bool DecIsValidPacked(uint32_t low, uint32_t high);
inline bool DecIsValidPacked(const TPackedDecimal& p) {
    return DecIsValidPacked(p.m_low, p.m_high);
}
