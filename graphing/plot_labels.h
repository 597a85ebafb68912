// Placement of one range label of the plot background: its left column and top row from an
// anchor, a gap and a direction per axis, for a text w pixels wide in the small font.
#pragma once

#include <cstdint>

struct TPlotWindow;

struct TPlotLabelPlace {
    int32_t left;
    int32_t top;
};

// h: +1 right of the anchor (after the gap), -1 ending at it, 0 centred on it with the gap;
// v: +1 below, -1 above, 0 centred. Divisions truncate towards zero.
inline TPlotLabelPlace GraphPlaceLabel(int32_t x, int32_t y, int32_t gx, int32_t gy, int h, int v,
                                       int32_t w) {
    TPlotLabelPlace p{};
    p.left = h > 0 ? x + gx : h < 0 ? x - w : x + (gx - w) / 2;
    p.top = v > 0 ? y + gy - 1 : v < 0 ? y - 10 : y + (gy - 9) / 2 - 1;
    return p;
}

// The six range labels in drawing order: Xmin, Xmax, X axis name, Ymax, Ymin, Y axis name.
inline constexpr int k_plotLabelCount = 6;
// Where the labels of a W x H sketch go under the plot flags, for texts of the given widths;
// returns the mask of the labels drawn (bit i for label i).
uint32_t GraphLabelPlaces(const TPlotWindow& window, uint32_t flags, int32_t W, int32_t H,
                          const int32_t widths[k_plotLabelCount],
                          TPlotLabelPlace places[k_plotLabelCount]);
