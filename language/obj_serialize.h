// The stored form of objects: the one byte form of the settings file, the data files, the
// apps' saved data and the link. Measuring, writing and reading agree byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "language/obj.h"

// The marker written for a missing object.
inline constexpr uint32_t k_objMissingMarker = 0xFFFFFFFFu;
// Nesting the reader accepts: an object at this depth (the top object at depth 0) is
// invalid (error 55). The writer and the measure take any depth; all three walk the tree
// with an explicit stack.
inline constexpr int k_objReadMaxDepth = 1024;

// The number of bytes ObjSerializeTo writes: 4 for a missing object and for types 5, 12 and
// 13, else the body plus the children (and a call record's name with its zero).
size_t ObjSerializedSize(const TQVObj* obj);
// Writes the form at out; returns the address after the last byte written.
uint8_t* ObjSerializeTo(const TQVObj* obj, uint8_t* out);
// Measures, allocates (malloc, freed by the caller with free) and writes. Null for size 0 or
// when memory runs out.
uint8_t* ObjSerializeToBuffer(const TQVObj* obj, size_t* size);
// Reads one object at the cursor. Returns the new object (heap, count 0), null for the
// missing-object marker when it is exactly the last 4 bytes, or the static error 55 for any
// inconsistency; then nothing is allocated and the cursor and count are left unchanged.
// On success both advance past the bytes consumed. Beyond the form itself the reader refuses
// what the printer and the arithmetic could not take: a decimal value or matrix cell that
// breaks the number invariants (DecIsValidValue, DecIsValidPacked), and a call that has
// neither a command record nor an identifier to be called by.
TQVObj* ObjReadFromStream(size_t* remaining, const uint8_t** cursor);
