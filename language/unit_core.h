// The unit object's factor lists: their size in base units and dimension, the ratio of two
// units, the SI factorisation of a dimension and the text of a factor list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decimal/dec_types.h"
#include "language/obj.h"
#include "language/unit_table.h"

struct TObjTextBuilder;

// A factor list holds at most this many bytes (85 triples {prefix, unit, power}).
inline constexpr int k_unitMaxFactorBytes = 255;
inline constexpr uint8_t k_errOverflow = 3;
inline constexpr uint8_t k_errInconsistentUnits = 64;

// The dimension of a factor list and, when `factor` is given, its size in base units
// (unrounded). k_unitDimOverflow when a power leaves -127..127 or an index is outside the
// table; *status then holds 3. The factor's status otherwise (0 or 1, or the power's error).
TUnitDim UnitFactorsToBase(const uint8_t* factors, int bytes, TDecimal* factor, TDecStatus* status);
// The same for a unit object.
TUnitDim ObjUnitToBase(const TQVObj* unit, TDecimal* factor);
// factor(b) / factor(a), unrounded: 3 when either dimension overflows, 64 when they differ,
// otherwise the division's status. A non-unit counts as a dimensionless factor 1.
TDecStatus ObjUnitRatio(const TQVObj* a, const TQVObj* b, TDecimal& out);
// Whether obj is a unit with a °C or °F factor (the units with an offset).
bool ObjUnitHasTemperature(const TQVObj* obj);
// The SI factors whose dimension is d, appended to `factors` (bytes in/out, capacity
// k_unitMaxFactorBytes). False when the list does not fit or no SI unit brings d nearer 0.
bool ObjUnitFactorize(uint8_t* factors, int* bytes, TUnitDim d);

// The text of a factor list, such as (m/s²) or (1/s^3), with a terminating zero, written into
// out (capacity units including the zero); the end of the text, or null when it does not fit.
char16_t* ObjFormatUnit(const uint8_t* factors, int bytes, char16_t* out, size_t capacity);
// The number of characters ObjFormatUnit writes, without the zero.
size_t ObjUnitTextLength(const uint8_t* factors, int bytes);
// The printer's form of a unit without a stored name: its factor text appended.
bool ObjAppendUnitText(const TQVObj* unit, TObjTextBuilder* builder);
