// The mapping between plot values and sketch pixels: one TPlotAxis per axis, in 1/128-pixel
// sub-pixels biased by 10 pixels, computed in the calculator's decimals; TPlotWindow pairs them.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"
#include "graphing/plot_range.h"

// Sub-pixel s stands for pixel floor(s / 128 - 10): sub-pixel 0 is pixel -10 and the centre of
// pixel n is n * 128 + 1344.
inline constexpr int32_t k_plotSubPixels = 128;
inline constexpr int32_t k_plotPixelCentreBias = 1344;
// The limit of an axis lies this many sub-pixels beyond the start of its last pixel (9 pixels
// beyond the far edge count as near the window).
inline constexpr uint32_t k_plotLimitBeyond = 2558;

struct TPlotAxis {
    TDecimal scale;   // sub-pixels per unit (negative for the Y axis), unrounded
    TDecimal offset;  // sub-pixel of the value 0, unrounded
    TDecimal min;     // value at the low end
    TDecimal max;     // value at the high end
    uint32_t limit;   // the largest sub-pixel still on or near the window

    // scale = (sHi - sLo) / (hi - lo), offset = sLo - scale * lo, both raw (hi - lo rounded).
    void Fit(const TDecimal& lo, const TDecimal& hi, const TDecimal& sLo, const TDecimal& sHi);
    // lo at pixel p0 and hi at pixel p1 (columns grow to the right).
    void SetupX(const TDecimal& lo, const TDecimal& hi, int32_t p0, int32_t p1);
    // lo at the bottom row p1 and hi at the top row p0 (rows grow downwards).
    void SetupY(const TDecimal& lo, const TDecimal& hi, int32_t p0, int32_t p1);

    // The pixel of v: NaN and -Inf give INT32_MIN, +Inf INT32_MAX.
    int32_t ValueToPixel(const TDecimal& v) const;
    // The sub-pixel of v, or 0 when v cannot be plotted (undefined, infinite, or beyond the
    // limit on the far side or 10 pixels before the low edge).
    uint16_t ValueToSubPixel(const TDecimal& v) const;
    // The value at the centre of pixel n, unrounded (callers round it before use).
    TDecimal PixelToValue(int32_t n) const;
    // The pixel of the value 0 (where the other axis is drawn).
    int32_t ZeroPixel() const;
    // max - min, rounded.
    TDecimal Span() const;
    // (max - min) / n, rounded.
    TDecimal PixelWidth(int32_t n) const;
};

struct TPlotWindow {
    TPlotAxis x;
    TPlotAxis y;

    // The values at the centre of pixel (px, py), each rounded.
    void PixelToPoint(int32_t px, int32_t py, TDecimal& outX, TDecimal& outY) const;
    TPlotRange GetRange() const;
    bool SameRange(const TPlotWindow& other) const;
};
static_assert(sizeof(TPlotWindow) == 144, "the saved view state holds the window as 144 bytes");

// The sub-pixel of the centre of pixel p: (p + 10.5) * 128.
inline int32_t PlotPixelCentreSubPixel(int32_t p) {
    return p * k_plotSubPixels + k_plotPixelCentreBias;
}
