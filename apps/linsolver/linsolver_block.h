// The Linear Solver's data block: 112 bytes holding one real matrix in the stored matrix
// layout (type 4, flags, count, extra; dimension kind, rows and columns as 32-bit words; then
// up to twelve packed cells row by row), the augmented system 2 x 3 or 3 x 4. Every field is
// read and written byte by byte, little-endian.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

struct TQVObj;

inline constexpr std::uint32_t k_linBlockBytes = 112;
inline constexpr int k_linBlockCells = 12;

// The default block: the 3 x 4 zero system.
const std::uint8_t* LinBlockDefaults();
// Writes an empty system of the shape (2 x 3 or 3 x 4) with every cell zero.
void LinBlockInit(std::uint8_t* block, int equations);

// Shape: the number of equations (2 or 3); anything else in the block reads as 0.
int LinBlockEquations(const std::uint8_t* block);
// Cell k (0-11, row by row in the present shape) unpacked / packed.
void LinBlockCell(const std::uint8_t* block, int k, TDecimal& out);
void LinBlockSetCell(std::uint8_t* block, int k, const TDecimal& value);

// The 2 x 2 form's conversion of a 3 x 4 system: a11 a12 b1 a21 a22 b2 kept, shape 2 x 3
// (the last six cells keep what they held). Nothing happens to a 2 x 3 system.
void LinBlockToTwo(std::uint8_t* block);
// The 3 x 3 form's conversion of a 2 x 3 system: a11 a12 0 b1 / a21 a22 0 b2, the third row
// as it was stored, shape 3 x 4. Nothing happens to a 3 x 4 system.
void LinBlockToThree(std::uint8_t* block);

// A new heap matrix (count 0) with the stored system; null for a block of no valid shape.
TQVObj* LinBlockMatrix(const std::uint8_t* block);
// Stores a real 2 x 3 or 3 x 4 matrix; false (the block unchanged) for anything else.
bool LinBlockStoreMatrix(std::uint8_t* block, const TQVObj* matrix);
