// The value-to-pixel mapping of the plot axes, in decimals: unrounded scale and offset so that
// a point costs one multiplication and one addition.

#include "graphing/plot_window.h"

#include <climits>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"

namespace {

// v * scale + offset, unrounded; the status of the raw steps (1: digits were lost).
TDecStatus SubPixelRaw(const TPlotAxis& axis, const TDecimal& v, TDecimal& out) {
    TDecimal product;
    // If the product lost digits but the sum is exact, the result must still count as inexact, or
    // the later rounding would take the kept digits for the whole value. Otherwise the status of
    // the sum stands.
    TDecStatus s = DecMulRaw(v, axis.scale, product);
    TDecStatus t = DecAddSubRaw(product, axis.offset, out, false);
    return DecStatusOk(t) && s == k_decStatusInexact ? k_decStatusInexact : t;
}

TDecimal FromInt(int32_t n) {
    TDecimal d;
    DecFromInt32(n, d);
    return d;
}

}  // namespace

// Solves the line through (lo, sLo) and (hi, sHi). For -1..1 on pixels 0..100 the sub-pixels are
// 1344 and 14144, so scale is 12800 / 2 = 6400 and offset is 1344 + 6400 = 7744, the centre of
// pixel 50. The ends must differ, because their difference is the divisor.
void TPlotAxis::Fit(const TDecimal& lo, const TDecimal& hi, const TDecimal& sLo,
                    const TDecimal& sHi) {
    TDecimal span, subSpan, product;
    DecSub(hi, lo, span);
    DecAddSubRaw(sHi, sLo, subSpan, true);
    DecDivRaw(subSpan, span, scale);
    DecMulRaw(scale, lo, product);
    DecAddSubRaw(sLo, product, offset, true);
}

void TPlotAxis::SetupX(const TDecimal& lo, const TDecimal& hi, int32_t p0, int32_t p1) {
    Fit(lo, hi, FromInt(PlotPixelCentreSubPixel(p0)), FromInt(PlotPixelCentreSubPixel(p1)));
    min = lo;
    max = hi;
    // With p1 = 100 the limit is 12800 + 2558 = 15358, which still falls in pixel 109.
    limit = static_cast<uint32_t>(p1 * k_plotSubPixels + static_cast<int32_t>(k_plotLimitBeyond));
}

void TPlotAxis::SetupY(const TDecimal& lo, const TDecimal& hi, int32_t p0, int32_t p1) {
    // The pixels are passed in reverse, lo with the bottom row p1, which makes scale negative. The
    // limit still comes from p1, because sub-pixels grow downwards too.
    Fit(lo, hi, FromInt(PlotPixelCentreSubPixel(p1)), FromInt(PlotPixelCentreSubPixel(p0)));
    min = lo;
    max = hi;
    limit = static_cast<uint32_t>(p1 * k_plotSubPixels + static_cast<int32_t>(k_plotLimitBeyond));
}

int32_t TPlotAxis::ValueToPixel(const TDecimal& v) const {
    TDecimal s;
    TDecStatus status = SubPixelRaw(*this, v, s);
    DecNormalize(status, s);
    return NumSubPixelToPixel(s);
}

uint16_t TPlotAxis::ValueToSubPixel(const TDecimal& v) const {
    TDecimal s;
    TDecStatus status = SubPixelRaw(*this, v, s);
    // Tests the mapped result and not v: with the negative scale of the Y axis an infinite value
    // changes its sign on the way.
    switch (s.m_kind) {
        case k_decKindNaN:
        case k_decKindNegInf:
            return 0;
        case k_decKindPosInf:
            return limit >= 0xFFFF ? 0xFFFF : 0;
        default:
            break;
    }
    // The raw sum may carry a digit above its leading one: aligned (truncating) first.
    DecAlignLeading(status, s);
    uint16_t u = DecToUInt16(s);
    return u > limit ? 0 : u;
}

// The inverse of the mapping, (centre - offset) / scale.
TDecimal TPlotAxis::PixelToValue(int32_t n) const {
    TDecimal centre = FromInt(PlotPixelCentreSubPixel(n));
    TDecimal difference, value;
    DecAddSubRaw(centre, offset, difference, true);
    DecDivRaw(difference, scale, value);
    return value;
}

// At the value 0 the product drops out and the offset alone is the sub-pixel, so a rounded copy is
// enough.
int32_t TPlotAxis::ZeroPixel() const {
    TDecimal s = offset;
    DecNormalize(k_decStatusOk, s);
    return NumSubPixelToPixel(s);
}

TDecimal TPlotAxis::Span() const {
    TDecimal d;
    DecSub(max, min, d);
    return d;
}

TDecimal TPlotAxis::PixelWidth(int32_t n) const {
    TDecimal d, q;
    // The subtraction stays raw, so that the quotient is rounded once at the end and not twice.
    TDecStatus s = DecAddSubRaw(max, min, d, true);
    TDecStatus t = DecDivRaw(d, FromInt(n), q);
    DecNormalize(DecStatusOk(t) && s == k_decStatusInexact ? k_decStatusInexact : t, q);
    return q;
}

void TPlotWindow::PixelToPoint(int32_t px, int32_t py, TDecimal& outX, TDecimal& outY) const {
    outX = x.PixelToValue(px);
    outY = y.PixelToValue(py);
    DecNormalize(k_decStatusOk, outX);
    DecNormalize(k_decStatusOk, outY);
}

TPlotRange TPlotWindow::GetRange() const { return TPlotRange{x.min, x.max, y.min, y.max}; }

// Compares the four bounds only. Two windows of different pixel sizes, and so of different scales,
// count as equal when they show the same values.
bool TPlotWindow::SameRange(const TPlotWindow& other) const {
    return DecEqual(x.min, other.x.min) && DecEqual(x.max, other.x.max) &&
           DecEqual(y.min, other.y.min) && DecEqual(y.max, other.y.max);
}
