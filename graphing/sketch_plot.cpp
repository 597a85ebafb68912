// The sketch's paint and its plotting pass: "Plotting" in the caption's place with STOP, the
// background, the curves and the labels over them, and the detail sketch's copy of the main one.
#include "graphing/caption.h"
#include "graphing/sketch.h"
#include "graphing/sketch_plotter.h"
#include "system/dialog.h"
#include "toolkit/desktop.h"

namespace {

// The detail divider's pattern covers a detail sketch until it receives the main's picture.
constexpr const char* k_waitRows[6] = {"oo#+#o", "oooo#o", "oo#+#o", "oooo#o", "oo#+#o", "oooo#o"};

int GreyOf(char c) { return c == 'o' ? 0 : c == '.' ? 2 : c == '+' ? 4 : 7; }

Cbitmap* WaitPattern() {
    static std::unique_ptr<Cbitmap> pattern;
    if (!pattern) {
        pattern = Cbitmap::CbitmapRoot(6, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) pattern->SetPixel(x, y, GreyOf(k_waitRows[y][x]));
    }
    return pattern.get();
}

}  // namespace

int32_t& Grapher::Sketch::PlotterColour(Plotter& plotter) { return plotter.m_colour; }
ABCPlotter& Grapher::Sketch::AsABC(Plotter& plotter) { return plotter; }

void Grapher::Sketch::Paint() {
    Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
    if (focus == this && IsMain() && !CursorShown()) {
        ShowCursorOverlay();
        grapher->RestartCursorTimer();
    }
    if (!IsMain() && grapher->mainSketch && grapher->mainSketch->CursorShown() && !CursorShown())
        ShowCursorOverlay();
    if (focus && dynamic_cast<Cdialog*>(focus)) return;
    Replot();
}

void Grapher::Sketch::Replot() {
    Sketch* main = grapher->mainSketch;
    Sketch* detail = grapher->detailSketch;
    bool copy = false;
    if (IsMain() && detail && (detail->Flags() & k_fillFromMain)) {
        detail->SetFlags(detail->Flags() & ~k_fillFromMain);
        copy = true;
    }
    bool plot = false;
    if (Flags() & k_repaint) {
        SetFlags(Flags() & ~(k_repaint | k_erased));
        if (!IsMain() && main && window.SameRange(main->window)) {
            // The same range as the main sketch: its picture is copied rather than plotted
            // again, at once when the main one is already drawn.
            if (main->Flags() & k_repaint) {
                bool shown = CursorShown();
                HideCursorOverlay();
                FillPattern6(0, 0, Width(), Height(), WaitPattern());
                SetFlags(Flags() | k_fillFromMain);
                if (shown) ShowCursorOverlay();
            } else {
                main->CopyMainToDetail();
            }
        } else {
            plot = true;
        }
    }
    if (!plot && !copy) return;
    bool shown = CursorShown();
    HideCursorOverlay();
    {
        CaptionSwap swap(grapher, new PlottingCaption(k_captionRect, grapher), GraphStopBar());
        if (plot) {
            Plotter plotter(this);
            plotter.DrawBackground(AppCell(6), AppCell(7));
            PlotAll(plotter);
            plotter.DrawLabelsOver();
            if (const KeyMode* mode = grapher->CurrentMode(); mode && mode->afterPlot)
                mode->afterPlot(this);
            if (plotter.IsStopped())
                SetFlags(Flags() | k_interrupted);
            else
                SetFlags(Flags() & ~k_interrupted);
            GraphAckInterrupt(plotter.m_interrupt);
        }
        if (copy) CopyMainToDetail();
    }
    if (shown) ShowCursorOverlay();
}

// The main sketch's columns 2.. land on the detail's columns 0..: both map the same values
// there (the detail's wide span).
void Grapher::Sketch::CopyMainToDetail() {
    Sketch* main = grapher->mainSketch;
    Sketch* detail = grapher->detailSketch;
    if (!main || !detail) return;
    bool mainShown = main->CursorShown(), detailShown = detail->CursorShown();
    main->HideCursorOverlay();
    detail->HideCursorOverlay();
    detail->Blit(0, 0, detail->Width(), detail->Height(), main, 2, 0, detail->Width(),
                 detail->Height(), -1);
    if (mainShown) main->ShowCursorOverlay();
    if (detailShown) detail->ShowCursorOverlay();
}
