// The Finance app's data block (328 bytes, chunk 0 of its app file): the eight TVM values,
// the last amortization row, the amortization digits and group size as 16-byte decimals, and
// the amortization table's numeric-view settings record. Every field is read and written byte by
// byte, little-endian; the table's record goes through its own encoder (its own-values pointer is
// never stored: the file keeps zeros there).
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"
#include "graphing/num_view.h"

struct TAppInstance;

inline constexpr std::uint32_t k_finBlockBytes = 328;
inline constexpr int k_finAppIndex = 8;

// Byte offsets of the decimals.
enum : std::uint32_t {
    k_finN = 0,
    k_finIYR = 16,
    k_finPV = 32,
    k_finPMT = 48,
    k_finFV = 64,
    k_finPYR = 80,
    k_finCYR = 96,
    k_finBEG = 112,
    k_finSpareA = 128,
    k_finLastPrincipal = 144,
    k_finLastInterest = 160,
    k_finDigits = 176,
    k_finSpareB = 192,
    k_finGroup = 208,
    k_finTableState = 224,
};
inline constexpr std::uint32_t k_finTableStateBytes = k_finBlockBytes - k_finTableState;

// Bytes 96-103 of the table's record (the own-values pointer slot and the spare) stay 0.
enum : std::uint32_t { k_finStateOwnValues = 96 };

// The defaults of the form's reset, the table's record included (first row 1, step 1).
const std::uint8_t* FinDefaults();
void FinResetBlock(std::uint8_t* block);

void FinGet(const std::uint8_t* block, std::uint32_t offset, TDecimal& out);
TDecimal FinGet(const std::uint8_t* block, std::uint32_t offset);
void FinSet(std::uint8_t* block, std::uint32_t offset, const TDecimal& value);
// BEG as the solvers' timing flag: 1 (payments at the beginning) exactly when BEG is 0.
int FinTiming(const std::uint8_t* block);

// The table's settings record (a table without own values) from and into the block.
TNumSettings FinTableSettings(const std::uint8_t* block);
void FinSetTableSettings(std::uint8_t* block, const TNumSettings& settings);

// The stored chunk from a block: the same bytes with the pointer slot of the table's record
// zeroed. A chunk of another size is refused on loading.
void FinEncodeChunk(const std::uint8_t* block, std::uint8_t* chunk);
bool FinAcceptChunk(std::uint32_t bytes);

// The app instance a command or variable record acts on (the owner of a pooled record, else
// the current app) and its block when it is the Finance app's (null otherwise).
std::uint8_t* FinBlock(TAppInstance* app, bool write);
TAppInstance* FinCurrentApp();
