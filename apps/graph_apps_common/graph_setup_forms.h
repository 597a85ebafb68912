// The graphing apps' Plot Setup form (page 1: the app's own range and step, then XRNG, YRNG,
// XTICK and YTICK; page 2 the option word's) and the Num Setup form they share (NUMSTART,
// NUMSTEP, NUMTYPE, NUMZOOM), bound to the current app's data block.
#pragma once

#include <cstdint>

struct TFormTemplate;

// The first page's independent range: none (functions), T or θ, with the byte offset of its
// minimum (the maximum and step follow).
struct TGraphPlotSetupSpec {
    int kind = 0;  // 0 none, 1 T, 2 θ
    std::uint32_t rangeOffset = 0;
    int helpId = 6;
};
void GraphOpenPlotSetup(const TGraphPlotSetupSpec& spec);

struct TGraphNumSetupSpec {
    std::uint32_t settingsOffset = 0;  // NumStart; NumStep and NumZoom follow
    std::uint32_t numTypeOffset = 0;
    int helpId = 8;
};
void GraphOpenNumSetup(const TGraphNumSetupSpec& spec);
// Closes the open Plot Setup or Num Setup form (the views' leave routine).
struct TViewRecord;
void GraphLeaveSetupView(const TViewRecord* next);
