// Creating and copying matrix objects: the cell storage under every matrix routine.
// Sizes are computed in 64 bits and refused above k_numMatrixMaxCells.
#pragma once

#include <cstdint>

#include "language/obj.h"

// No matrix may hold more cells than this (a REDIM of 65536 x 65536 must fail cleanly, not
// overflow): 2^24 cells is 256 MB of complex cells.
inline constexpr int64_t k_numMatrixMaxCells = int64_t(1) << 24;

// Fill modes of NumNewMatrix.
inline constexpr int k_matFillNone = 0;
inline constexpr int k_matFillZero = 1;
inline constexpr int k_matFillIdentity = 2;

// A new matrix object (count 0) or null when memory runs out or the size is refused. A
// vector always has one row. Columns 0, or rows 0 for a matrix, give a 1 x 1 object and
// raise a fill below 1 to 1.
TQVObj* NumNewMatrix(int32_t kind, int32_t rows, int32_t columns, int fill, bool complex);
// A copy with the same header and cells, or null.
TQVObj* NumMatrixClone(const TQVObj* m);
// Copies header and cells over a target of the same byte size.
void NumMatrixCopy(TQVObj* target, const TQVObj* source);
// Every cell zero, the diagonal one (complex cells: one and zero).
void NumMatrixSetIdentity(TQVObj* m);
// The size of a matrix object in bytes; the caller has checked the header.
size_t ObjMatrixByteSize(const TQVObj* m);
