// The common head of every graphing app's data block: the eight range, zoom and tick cells, the
// plot option word, the checked-equations mask and a reserved word; the equation slots follow
// at byte 140. The head is read and written field by field in little-endian byte order, so
// the block's image does not depend on how the compiler lays out the record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decimal/dec_types.h"

inline constexpr std::size_t k_graphHeadSize = 140;
inline constexpr std::size_t k_graphOptionOffset = 128;
inline constexpr std::size_t k_graphMaskOffset = 132;
inline constexpr std::size_t k_graphReservedOffset = 136;

// Cells: 0 Xmin, 1 Xmax, 2 Ymin, 3 Ymax, 4 Xzoom, 5 Yzoom, 6 Xtick, 7 Ytick.
enum : int {
    k_cellXmin = 0,
    k_cellXmax,
    k_cellYmin,
    k_cellYmax,
    k_cellXzoom,
    k_cellYzoom,
    k_cellXtick,
    k_cellYtick,
    k_graphCells
};

// Bits of the plot option word.
enum : uint32_t {
    k_optAxes = 0x1,
    k_optLabels = 0x2,
    k_optGridDots = 0x4,
    k_optGridLines = 0x8,
    k_optCursorShift = 4,  // 2 bits: 0 Standard, 1 Inverting, 2 Blinking
    k_optMethodShift = 6,  // 2 bits: 0 Adaptive, 1 Fixed-Step Segments, 2 Fixed-Step Dots
    k_optRecenter = 0x100
};

struct TGraphAppHead {
    TDecimal cells[k_graphCells]{};
    uint32_t option = 0;
    uint32_t checkedMask = 0;
    uint32_t reserved = 0;
};

// The defaults: the decimal window, zoom factors 2, ticks 1, options 0x14D; the sequence app's
// window is X -1.4..24, Y -1..10 with options 0x149.
TGraphAppHead GraphDefaultHead(bool sequence);

// Writes the head into the first k_graphHeadSize bytes of `out`.
void GraphEncodeHead(const TGraphAppHead& head, uint8_t* out);
// Reads a head from `size` bytes; false (head untouched) when the block is too short. The
// reserved word is cleared: it never survives a load.
bool GraphDecodeHead(const uint8_t* in, std::size_t size, TGraphAppHead& head);

// The boolean plot variables (Axes, GridDots, GridLines, Recenter and Labels): 1 while the
// feature is on; storing nonzero turns it on, 0 turns it off.
int GraphOptionFlag(uint32_t option, uint32_t bit);
uint32_t GraphWithOptionFlag(uint32_t option, uint32_t bit, bool on);

// False when the cursor or the plotting method holds a choice the Plot Setup form never makes
// (3): only a damaged file can bring one.
bool GraphOptionChoicesOk(uint32_t option);
