// The plot background: grey-0 fill, grid lines, grid dots, tick marks, the axes at the zero
// pixels, and the range labels drawn twice (under and over the curves) in recoloured boxes.

#include <algorithm>
#include <climits>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/plot_labels.h"
#include "graphing/plotter.h"
#include "toolkit/bitmap.h"
#include "toolkit/font.h"
#include "toolkit/text_builder.h"

namespace {

// Paints what lies behind the curves and, in a second pass, the range labels on top of them.
// DrawBackground clears the whole target, so it has to run before the curves, and DrawLabelsOver
// after them. Tick values become pixel positions once per axis, and grid lines, dots and tick
// marks share that list. Both label passes go through DrawLabels, which recomputes text and places
// from the plotter's window and flags; these must stay the same between the passes for the labels
// to land on the same spots.
constexpr int k_labelFont = 1;
constexpr int k_nameChars = 20;
// Recolouring of the label boxes: under the curves black turns grey 2 and all else white;
// over them white stays white and all else turns grey 2.
constexpr uint32_t k_labelRemapUnder = 0x49000000;
constexpr uint32_t k_labelRemapOver = 0x49494900;
// The dotted line fill words of the greys 0, 2, 4 and 7, and the hatch of every second pixel.
constexpr uint32_t k_dottedFill[4] = {0x00000000, 0x49494949, 0x92929292, 0xFFFFFFFF};
constexpr uint32_t k_dottedHatch = 21;

// A line of the background in a style: bits 0-2 a grey, bit 3 dotted (grey from bits 1-2).
void StyledVLine(Cbitmap* b, int x, int y0, int y1, int style) {
    // Style 10 is 8 + 2: dotted, with (10 >> 1) & 3 = 1 picking the grey 2 fill word. Style 2 is
    // the same grey drawn solid. Both ends are inclusive, hence the + 1 in the length.
    if (style & 8) {
        b->FillHatch(x, y0, 1, y1 - y0 + 1, k_dottedHatch, k_dottedFill[(style >> 1) & 3]);
    } else {
        b->DrawVLine(x, y0, y1, style & 7);
    }
}
void StyledHLine(Cbitmap* b, int x0, int x1, int y, int style) {
    if (style & 8) {
        b->FillHatch(x0, y, x1 - x0 + 1, 1, k_dottedHatch, k_dottedFill[(style >> 1) & 3]);
    } else {
        b->DrawHLine(x0, x1, y, style & 7);
    }
}

// scale * tick: the sub-pixels one tick spans (signed like the axis).
TDecimal TickSpan(const TPlotAxis& axis, const TDecimal& tick) {
    TDecimal span;
    DecMul(axis.scale, tick, span);
    return span;
}

// Compares the size of a span with a limit when the axis may run downwards. For a descending axis
// the limit is negated: with 4 sub-pixels, a span of -3 is below because -4 < -3, while -5 is not.
bool SpanBelow(const TDecimal& span, int32_t subPixels, bool descending) {
    TDecimal limit;
    DecFromInt32(descending ? -subPixels : subPixels, limit);
    return descending ? DecLess(limit, span) : DecLess(span, limit);
}

// The zero pixel of an axis kept to a range where arithmetic around it cannot overflow.
int32_t ClampedZero(const TPlotAxis& axis) {
    // The largest value kept is 536870911, so even the doubling in GraphLabelPlaces gives
    // 1073741822 and fits. A clamped zero is still far off the bitmap, so the range tests reject
    // it as before.
    return std::clamp(axis.ZeroPixel(), INT32_MIN / 4, INT32_MAX / 4);
}

struct TLabel {
    char16_t text[256];
    int width;
};

void FormatValue(TLabel& label, const TDecimal& value) {
    GfxFormatReal(label.text, 256, value, 0xFF | (k_labelFont << 8));
    GfxMeasureText(label.text, &label.width, nullptr, k_labelFont, 1 << 30, 127);
}

// A null name gives an empty label, and a longer one is cut after k_nameChars characters, well
// inside the text buffer.
void FormatName(TLabel& label, const char16_t* name) {
    int n = 0;
    for (; name && name[n] && n < k_nameChars; ++n) label.text[n] = name[n];
    label.text[n] = 0;
    GfxMeasureText(label.text, &label.width, nullptr, k_labelFont, 1 << 30, 127);
}

void DrawLabel(Cbitmap* b, const TLabel& label, TPlotLabelPlace at, uint32_t remap) {
    // The box is recoloured before the text is drawn, so the remap does not touch the letters. It
    // reaches one pixel past the text on both sides.
    b->RemapRect(at.left - 1, at.top, label.width + 2, 11, remap);
    TDrawText t;
    t.text = label.text;
    t.x = at.left;
    t.y = at.top;
    // The width left up to the right edge goes into the low bits of the format word, so it must
    // not be negative or spill into the flags above. With a width of 320 and left at 300 it is 20;
    // a label starting past the edge gets 0 and no text.
    int room = std::clamp(b->Width() - at.left, 0, 0x1FE);
    t.format = FmtFont(k_labelFont) | FmtTextLevel(3) | FmtMost(127) | k_fmtEllipsis |
               static_cast<uint32_t>(room);
    if (room > 0) b->DrawText(t);
}

void DrawLabels(const ABCPlotter& plotter, uint32_t remap) {
    const uint32_t flags = plotter.m_plotFlags;
    if (!(flags & (k_plotXLabels | k_plotYLabels))) return;
    Cbitmap* b = plotter.m_target;
    const TPlotWindow& w = *plotter.m_window;
    TLabel labels[k_plotLabelCount];
    // The order must match the indices in GraphLabelPlaces; the Y maximum comes before the minimum
    // because it sits at the top.
    FormatValue(labels[0], w.x.min);
    FormatValue(labels[1], w.x.max);
    FormatName(labels[2], plotter.XAxisName());
    FormatValue(labels[3], w.y.max);
    FormatValue(labels[4], w.y.min);
    FormatName(labels[5], plotter.YAxisName());
    int32_t widths[k_plotLabelCount];
    for (int i = 0; i < k_plotLabelCount; ++i) widths[i] = labels[i].width;
    TPlotLabelPlace places[k_plotLabelCount];
    uint32_t drawn = GraphLabelPlaces(w, flags, b->Width(), b->Height(), widths, places);
    // Places are filled in only for labels whose bit is set, so the mask is tested before a place
    // is read.
    for (int i = 0; i < k_plotLabelCount; ++i) {
        if (drawn & (1u << i)) DrawLabel(b, labels[i], places[i], remap);
    }
}

}  // namespace

// Starts at the multiple of tick at or below the minimum and ends at the one at or above the
// maximum. For -2.5 to 3 with tick 2 the quotients round to -2 and 2, giving -4, -2, 0, 2 and 4.
// Positions more than 3 pixels outside the extent are then dropped.
int GraphTickPixels(const TPlotAxis& axis, const TDecimal& tick, int most, int extent, int* out) {
    TDecimal q, first, last;
    DecDiv(axis.min, tick, q);
    DecFloor(q, q);
    DecMul(tick, q, first);
    DecDiv(axis.max, tick, q);
    DecCeiling(q, q);
    DecMul(tick, q, last);
    int count = 0;
    TDecimal v = first;
    // The limit counts values tried, not just those stored, so out never needs more than most
    // entries and the loop ends even if adding tick no longer changes v.
    for (int i = 0; i < most && DecLessEq(v, last); ++i) {
        int32_t p = axis.ValueToPixel(v);
        if (p >= -3 && p <= extent + 3) out[count++] = p;
        DecAdd(v, tick, v);
    }
    return count;
}

// The X labels own bits 0 to 2 (7) and the Y labels bits 3 to 5 (0x38). A group is placed or left
// out as a whole; it is left out when its axis is drawn too far outside the bitmap.
uint32_t GraphLabelPlaces(const TPlotWindow& w, uint32_t flags, int32_t W, int32_t H,
                          const int32_t widths[k_plotLabelCount],
                          TPlotLabelPlace places[k_plotLabelCount]) {
    uint32_t drawn = 0;
    if (flags & k_plotXLabels) {
        if (flags & k_plotXAxis) {
            int32_t r = ClampedZero(w.y);
            if (r >= -40 && r <= H + 40) {
                // With the axis at row 120, the values start at 117 + 7 - 1 = 123 and the name's
                // box covers rows 107 to 117. Both clear the tick marks on rows 118 to 122.
                places[0] = GraphPlaceLabel(0, r - 3, 0, 7, 1, 1, widths[0]);
                places[1] = GraphPlaceLabel(W, r - 3, 0, 7, -1, 1, widths[1]);
                places[2] = GraphPlaceLabel(W, r - 3, 0, 7, -1, -1, widths[2]);
                drawn |= 7;
            }
        } else {
            // Without an axis the labels sit near mid-height. For H = 240 the values start at row
            // 118 and the name at 130, so the 11-row boxes do not overlap.
            places[0] = GraphPlaceLabel(0, H / 2, 0, 7, 1, 0, widths[0]);
            places[1] = GraphPlaceLabel(W, H / 2, 0, 7, -1, 0, widths[1]);
            places[2] = GraphPlaceLabel(W, H / 2 + 12, 0, 7, -1, 0, widths[2]);
            drawn |= 7;
        }
    }
    if (flags & k_plotYLabels) {
        if (flags & k_plotYAxis) {
            int32_t c = ClampedZero(w.x);
            if (c >= -400 && c <= W + 400) {
                // Values go on the side of the axis with more room and the name on the other. For
                // W = 320, an axis at column 100 puts values to its right; at exactly 160 they go
                // to the left.
                int s = 2 * c < W ? 1 : -1;
                places[3] = GraphPlaceLabel(c - 3, 0, 7, 0, s, 1, widths[3]);
                places[4] = GraphPlaceLabel(c - 3, H, 7, 0, s, -1, widths[4]);
                places[5] = GraphPlaceLabel(c - 3, 0, 7, 0, -s, 1, widths[5]);
                drawn |= 0x38;
            }
        } else {
            places[3] = GraphPlaceLabel(W / 2, 0, 7, 0, 0, 1, widths[3]);
            places[4] = GraphPlaceLabel(W / 2, H, 7, 0, 0, -1, widths[4]);
            // The anchor 12 rows down puts the name at row 11, below the maximum, whose box covers
            // rows -1 to 9.
            places[5] = GraphPlaceLabel(W / 2, 12, 7, 0, 0, 1, widths[5]);
            drawn |= 0x38;
        }
    }
    return drawn;
}

void ABCPlotter::DrawBackground(const TDecimal& xtick, const TDecimal& ytick) {
    Cbitmap* b = m_target;
    const TPlotWindow& w = *m_window;
    const uint32_t flags = m_plotFlags;
    const int W = b->Width(), H = b->Height();
    if (W <= 0 || H <= 0) return;
    b->DrawRect(0, 0, W, H, 0, 0);

    const TDecimal xSpan = TickSpan(w.x, xtick);
    const TDecimal ySpan = TickSpan(w.y, ytick);
    // Grids are left out when ticks are less than four pixels apart, as they would fill the plot;
    // the dots need both directions to pass. The Y test is the descending one because larger
    // values lie higher up.
    const bool xGrid = !SpanBelow(xSpan, 4 * k_plotSubPixels, false);
    const bool yGrid = !SpanBelow(ySpan, 4 * k_plotSubPixels, true);
    // These sizes equal the limits passed to GraphTickPixels below and must change together with
    // them.
    std::vector<int> xTicks(static_cast<size_t>(W) + 4), yTicks(static_cast<size_t>(H) + 4);
    // -1 means not computed yet. Zero is a valid count, so an axis without visible ticks is not
    // worked out again.
    int xCount = -1, yCount = -1;
    auto xs = [&] {
        if (xCount < 0) xCount = GraphTickPixels(w.x, xtick, W + 4, W, xTicks.data());
        return xCount;
    };
    auto ys = [&] {
        if (yCount < 0) yCount = GraphTickPixels(w.y, ytick, H + 4, H, yTicks.data());
        return yCount;
    };

    if ((flags & k_plotXGridLines) && xGrid) {
        int style = flags & k_plotXGridDotted ? 10 : 2;
        for (int i = 0, n = xs(); i < n; ++i) StyledVLine(b, xTicks[i], 0, H - 1, style);
    }
    if ((flags & k_plotYGridLines) && yGrid) {
        int style = flags & k_plotYGridDotted ? 10 : 2;
        for (int i = 0, n = ys(); i < n; ++i) StyledHLine(b, 0, W - 1, yTicks[i], style);
    }
    if ((flags & k_plotGridDots) && xGrid && yGrid) {
        for (int i = 0, n = xs(); i < n; ++i) {
            for (int j = 0, m = ys(); j < m; ++j) b->SetPixel(xTicks[i], yTicks[j], 4);
        }
    }
    const int32_t row = ClampedZero(w.y);
    const int32_t column = ClampedZero(w.x);
    if (flags & k_plotXTicks) {
        // Ticks less than a pixel apart would touch, so one solid band of the same five rows
        // replaces them.
        if (SpanBelow(xSpan, k_plotSubPixels, false)) {
            b->DrawRect(0, row - 2, W, 5, 7, 7);
        } else {
            for (int i = 0, n = xs(); i < n; ++i) StyledVLine(b, xTicks[i], row - 2, row + 2, 7);
        }
    }
    if (flags & k_plotYTicks) {
        if (SpanBelow(ySpan, k_plotSubPixels, true)) {
            b->DrawRect(column - 2, 0, 5, H, 7, 7);
        } else {
            for (int i = 0, n = ys(); i < n; ++i)
                StyledHLine(b, column - 2, column + 2, yTicks[i], 7);
        }
    }
    // The zero line is drawn only when it falls on the bitmap; a clamped far-off zero fails this
    // test.
    if ((flags & k_plotXAxis) && row >= 0 && row <= H - 1) b->DrawHLine(0, W - 1, row, 7);
    if ((flags & k_plotYAxis) && column >= 0 && column <= W - 1) b->DrawVLine(column, 0, H - 1, 7);
    // Labels come last so that their boxes also recolour the grid, ticks and axes beneath them.
    DrawLabels(*this, k_labelRemapUnder);
}

void ABCPlotter::DrawLabelsOver() { DrawLabels(*this, k_labelRemapOver); }
