// The value rectangle of a plot window (Xmin, Xmax, Ymin, Ymax), with the checks a range passes
// before it is drawn or stored, and the step of a range divided into n parts.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// Messages of the range checks.
inline constexpr uint32_t k_msgXRangeOrder = 1079;   // "XRNG minimum must be less than ..."
inline constexpr uint32_t k_msgXRangeNarrow = 1080;  // "XRNG is too narrow."
inline constexpr uint32_t k_msgYRangeOrder = 1081;
inline constexpr uint32_t k_msgYRangeNarrow = 1082;

// Four decimals in this order (64 bytes): the layout of the first four cells of a graphing
// app's data block and of the Undo Zoom range.
struct TPlotRange {
    TDecimal xmin;
    TDecimal xmax;
    TDecimal ymin;
    TDecimal ymax;

    // Minimums +Inf and maximums -Inf: the start of Extend.
    void SetEmpty();
    // Widens the range to hold (x, y); nothing when either is NaN. Infinities take part.
    void Extend(const TDecimal& x, const TDecimal& y);
    // The trigonometric window: X = -/+127*pi/48 (radians) or -/+476.25 (degrees), Y = -/+5.5.
    void SetTrig(bool degrees);
    // SetTrig in the current app's angle mode.
    void SetTrigForAngleMode();
    // All four bounds finite.
    bool IsFinite() const;
    // 0 when the checked axes are in order and wide enough, else the message id of the first
    // failure. Infinite bounds are not refused here: IsValid refuses them.
    uint32_t Check(bool checkX, bool checkY) const;
    // Finite, and both axes pass Check: the test before a range is stored or drawn.
    bool IsValid() const;

    TDecimal* Cells() { return &xmin; }
    const TDecimal* Cells() const { return &xmin; }
};
static_assert(sizeof(TPlotRange) == 64);

// (hi - lo) / n rounded.
TDecimal GraphRangeStep(const TDecimal& lo, const TDecimal& hi, int32_t n);
