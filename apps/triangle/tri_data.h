// The Triangle Solver's data block (104 bytes): six 16-byte decimals SideA, SideB, SideC,
// α, β, δ (a negative value: not given), the Rect word (bit 0: right-triangle mode) and a
// spare word. Fields are read and written byte by byte, little-endian.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

inline constexpr std::uint32_t k_triBlockBytes = 104;
inline constexpr int k_triCells = 6;
inline constexpr std::uint32_t k_triRectAt = 96;

enum : int { k_triA = 0, k_triB = 1, k_triC = 2, k_triAlpha = 3, k_triBeta = 4, k_triDelta = 5 };

// The defaults: every value -1 (not given), Rect off.
const std::uint8_t* TriDefaults();
void TriResetBlock(std::uint8_t* block);

void TriCell(const std::uint8_t* block, int k, TDecimal& out);
void TriSetCell(std::uint8_t* block, int k, const TDecimal& value);
bool TriRect(const std::uint8_t* block);
void TriSetRect(std::uint8_t* block, bool on);

// The 16-byte stored form of a decimal: type, flags, count, kind, exponent, mantissa.
void TriDecimalFromBytes(const std::uint8_t* bytes, TDecimal& out);
void TriDecimalToBytes(const TDecimal& value, std::uint8_t* bytes);
