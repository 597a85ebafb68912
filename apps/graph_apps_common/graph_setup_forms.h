// The graphing apps' Plot Setup form (page 1: the app's own range and step, then XRNG, YRNG,
// XTICK and YTICK; page 2 the option word's) and the Num Setup form they share (NUMSTART,
// NUMSTEP, NUMTYPE, NUMZOOM), bound to the current app's data block.
#pragma once

#include <cstdint>

struct TFormTemplate;

// The first page's independent range: none (functions), T or θ, with the byte offset of its
// minimum (the maximum and step follow), or N: the SEQPLOT choice over the plot type word,
// then NRNG (two positive whole numbers; no step) in narrower columns.
struct TGraphPlotSetupSpec {
    int kind = 0;  // 0 none, 1 T, 2 θ, 3 N
    std::uint32_t rangeOffset = 0;
    int helpId = 6;
    std::uint32_t plotTypeOffset = 0;  // N only
};
inline constexpr int k_graphSetupN = 3;
void GraphOpenPlotSetup(const TGraphPlotSetupSpec& spec);

#include "decimal/dec_types.h"

struct TGraphNumSetupSpec {
    std::uint32_t settingsOffset = 0;  // NumStart; NumStep and NumZoom follow
    std::uint32_t numTypeOffset = 0;
    int helpId = 8;
    // The start and step "PLOT→" offers: the Plot view's first value and step.
    TDecimal (*plotStart)() = nullptr;
    TDecimal (*plotStep)() = nullptr;
    // Tables over whole indexes: NUMSTART and NUMSTEP must be positive integers and NUMZOOM an
    // integer above 1.
    bool wholeNumbers = false;
};
// The current app's cell at a byte offset of its block (NaN without one).
TDecimal GraphAppCell(std::uint32_t offset);
void GraphOpenNumSetup(const TGraphNumSetupSpec& spec);
// Closes the open Plot Setup or Num Setup form (the views' leave routine).
struct TViewRecord;
void GraphLeaveSetupView(const TViewRecord* next);
