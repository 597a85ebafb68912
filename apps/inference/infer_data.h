// The Inference app's data block (376 bytes): 23 decimal cells (inputs, then results), the
// flags byte (results valid, Pooled, Method, Type), the alternative-hypothesis byte, two
// spare bytes and four bytes of padding. Cells are read and written as their 16-byte stored
// form, byte by byte, so the block is the app file's chunk 0 as it stands.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

inline constexpr std::uint32_t k_inferBlockBytes = 376;
inline constexpr int k_inferCells = 23;
inline constexpr std::uint32_t k_inferFlagsAt = 368;
inline constexpr std::uint32_t k_inferAltAt = 369;

enum : int {
    k_infMean1 = 0,
    k_infMean2,
    k_infN1,
    k_infN2,
    k_infSigma1,
    k_infSigma2,
    k_infS1,
    k_infS2,
    k_infX1,
    k_infX2,
    k_infPi0,
    k_infMu0,
    k_infConf,
    k_infAlpha,
    k_infTestScore,
    k_infTestValue,
    k_infProb,
    k_infCritScore,
    k_infCritVal1,
    k_infCritVal2,
    k_infScale,
    k_infDF,
    k_infResult,
};

// Flag bits.
enum : std::uint8_t {
    k_infValid = 0x1,
    k_infPooled = 0x2,
    k_infInterval = 0x4,
};
inline constexpr int k_inferTypes = 6;
inline constexpr int k_inferAltCount = 3;

// The defaults (Hypothesis Test, Z-Test: 1 µ, "<", results not valid).
const std::uint8_t* InferDefaults();
void InferResetBlock(std::uint8_t* block);
// The input cells 0-13 back to the defaults; the results and the flags are kept.
void InferResetInputs(std::uint8_t* block);

void InferCell(const std::uint8_t* block, int k, TDecimal& out);
TDecimal InferCellValue(const std::uint8_t* block, int k);
void InferSetCell(std::uint8_t* block, int k, const TDecimal& value);

bool InferIsInterval(const std::uint8_t* block);
int InferType(const std::uint8_t* block);
int InferAltHyp(const std::uint8_t* block);
bool InferPooled(const std::uint8_t* block);
bool InferValid(const std::uint8_t* block);
void InferSetMethod(std::uint8_t* block, bool interval);
void InferSetType(std::uint8_t* block, int type);
void InferSetAltHyp(std::uint8_t* block, int alt);
void InferSetPooled(std::uint8_t* block, bool on);
void InferSetValid(std::uint8_t* block, bool on);

// The 16-byte stored form of a decimal: type, flags, count (always 0), kind, exponent,
// mantissa, little-endian.
void InferDecimalFromBytes(const std::uint8_t* bytes, TDecimal& out);
void InferDecimalToBytes(const TDecimal& value, std::uint8_t* bytes);
