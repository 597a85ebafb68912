// The sketch's range changes: zoom arithmetic, applying a range (with the Undo Zoom range and the
// app data following), erasing and resuming a plot.
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/sketch.h"

namespace {

TDecimal Int(int v) {
    TDecimal d;
    return DecFromInt32(v, d);
}

// Rounded arithmetic: every visible value is a rounded twelve-digit decimal.
TDecimal Sub(const TDecimal& a, const TDecimal& b) {
    TDecimal r;
    DecSub(a, b, r);
    return r;
}
TDecimal Add(const TDecimal& a, const TDecimal& b) {
    TDecimal r;
    DecAdd(a, b, r);
    return r;
}
TDecimal Mul(const TDecimal& a, const TDecimal& b) {
    TDecimal r;
    DecMul(a, b, r);
    return r;
}
TDecimal Div(const TDecimal& a, const TDecimal& b) {
    TDecimal r;
    DecDiv(a, b, r);
    return r;
}
TDecimal Rounded(TDecimal v) {
    DecNormalize(k_decStatusOk, v);
    return v;
}

// One axis of a zoom: the span s (already scaled), the centre c at pixel k of n pixels.
void ZoomAxis(const TDecimal& c, const TDecimal& s, int k, int n, TDecimal& lo, TDecimal& hi) {
    // Keeps c on pixel k and the whole span at s: with n = 320, k = 159 and s = 319 the limits are
    // c - 159 and c + 160. n must be above 1, or the divisor is 0.
    TDecimal last = Int(n - 1);
    lo = Sub(c, Div(Mul(s, Int(k)), last));
    hi = Add(c, Div(Mul(s, Int(n - 1 - k)), last));
}

}  // namespace

TPlotRange Grapher::Sketch::ZoomRange(uint32_t code) const {
    // Bit 0x04 takes the cursor's point as the new centre instead of the middle pixel's; bits 0x01
    // and 0x02 choose the axes to scale.
    if (OptionWord() & 0x100) code |= 0x04;
    const int w = Width(), h = Height();
    const int kx = (w - 1) / 2, ky = (h - 1) / 2;
    TPlotRange r = window.GetRange();
    // Both axes take their spans from this copy, because r's x limits may already have changed
    // when the y axis is worked out.
    const TPlotRange old = r;
    TDecimal cx = Rounded(window.x.PixelToValue(code & 0x04 ? cursorX : kx));
    TDecimal cy = Rounded(window.y.PixelToValue(code & 0x04 ? cursorY : ky));
    if (code & 0x05) {
        // With 0x20 the span comes from the other axis, so that a pixel is worth the same both
        // ways: a y span of 20 over 201 rows gives 30 over 301 columns.
        TDecimal s = (code & 0x21) == 0x21
                         ? Div(Mul(Sub(old.ymax, old.ymin), Int(w - 1)), Int(h - 1))
                         : Sub(old.xmax, old.xmin);
        // Without 0x01 the axis is here only for 0x04: it keeps its span and is recentred. With a
        // factor of 4, a span of 20 becomes 5 under 0x08 and 80 under 0x10.
        if (code & 0x01) {
            if (code & 0x08) s = Div(s, AppCell(4));
            if (code & 0x10) s = Mul(s, AppCell(4));
        }
        ZoomAxis(cx, s, kx, w, r.xmin, r.xmax);
    }
    if (code & 0x06) {
        TDecimal s = (code & 0x22) == 0x22
                         ? Div(Mul(Sub(old.xmax, old.xmin), Int(h - 1)), Int(w - 1))
                         : Sub(old.ymax, old.ymin);
        if (code & 0x02) {
            if (code & 0x08) s = Div(s, AppCell(5));
            if (code & 0x10) s = Mul(s, AppCell(5));
        }
        ZoomAxis(cy, s, ky, h, r.ymin, r.ymax);
    }
    return r;
}

void Grapher::Sketch::ApplyRange(const TPlotRange& range, uint32_t flags) {
    if (IsMain()) {
        TPlotRange old = window.GetRange();
        // Flag 2 passes null instead of the old range, which has to be read before SetRange
        // replaces it.
        GraphSetUndoZoom(flags & 2 ? nullptr : &old);
        StoreAppRange(range);
    }
    SetRange(range);
    // A detail sketch leaves the undo range, the app's range and the trace alone.
    if (!IsMain()) {
        UpdateCursorPoint();
        SetFlags(Flags() | k_repaint);
        return;
    }
    OnRangeChanged(flags);
    if (grapher->IsTracing()) {
        ShowTrace();
    } else {
        int x, y;
        CursorHomePixel(flags, x, y);
        MoveCursorTo(x, y, true);
    }
    SetFlags(Flags() | k_repaint);
}

void Grapher::Sketch::Erase() {
    HideCursorOverlay();
    // The flag stays set until Replot clears it, so repeated calls draw the blank only once.
    if (Flags() & k_erased) return;
    SetFlags(Flags() | k_erased);
    DrawRect(0, 0, Width(), Height(), 0, 0);
}

void Grapher::Sketch::ResumeIfStopped() {
    if (!(Flags() & (k_erased | k_interrupted))) return;
    SetCursorPixel(cursorX, cursorY, false);
    // The plot is not continued from where it stopped: Replot begins a whole new pass.
    SetFlags(Flags() | k_repaint);
}

void Grapher::Sketch::PushDetailToMain() {
    if (grapher->mainSketch && grapher->detailSketch == this)
        grapher->mainSketch->ApplyRange(window.GetRange(), 2);
}
