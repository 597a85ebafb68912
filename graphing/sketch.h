// Grapher::Sketch: the window a plot is drawn in, straight into the desktop's frame buffer,
// with a movable cursor overlay over it; it turns keys into cursor moves, trace steps and
// zooms and re-plots when asked to repaint. FunctionSketch, PolarSketch and ParametricSketch
// add the trace of each kind of equation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphing/grapher.h"
#include "graphing/plot_window.h"
#include "toolkit/overlay.h"
#include "toolkit/window.h"

class Grapher::Sketch : public Cwindow {
public:
    // The sketch's plotter for one plotting pass (built by the plotting code).
    class Plotter;

    // Window flags of the sketch.
    static constexpr uint32_t k_repaint = 0x80;
    static constexpr uint32_t k_erased = 0x200;
    static constexpr uint32_t k_interrupted = 0x400;
    static constexpr uint32_t k_columnDefined = 0x800;
    static constexpr uint32_t k_rowDefined = 0x1000;
    static constexpr uint32_t k_autoscaled = 0x2000;
    static constexpr uint32_t k_fillFromMain = 0x4000;
    static constexpr uint32_t k_settingUp = 0x8000;
    static constexpr uint32_t k_wideSpan = 0x10000;

    using RepeatRoutine = bool (*)(Sketch* sketch, int step);

    Sketch(const TGraphRect& placement, Grapher* grapher, const TPlotRange& range);
    ~Sketch() override;

    // ---- Cwindow ----
    bool CopyText(char16_t* buffer, int size) override;
    int GetHelpId() override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    // ---- The sketch's own virtual operations ----
    virtual void BlitCanvas(TSerialStream& stream, int x0, int y0, int x1, int y1);
    virtual void OnRangeChanged(uint32_t flags);
    virtual void ResetTrace();
    virtual void ShowTrace();
    virtual void MoveCursorToColumn() = 0;
    virtual void PlotAll(Plotter& plotter) = 0;
    virtual uint32_t RepeatStep(int step);
    virtual bool StepTrace(int n) = 0;
    virtual void SwitchTraceEquation(int delta);
    virtual void TraceToXmin();
    virtual void TraceToXmax();
    virtual void SwitchTableEquation(int delta);
    virtual void SaveState(TSerialStream& stream);
    virtual void AppendWindowText(std::u16string& text) const;

    // ---- Mapping ----
    void SetRange(const TPlotRange& range);
    // The columns Xmin and Xmax map to: 0..W - 1, or -2..W for a detail sketch (wide span).
    void PixelSpan(int32_t& p0, int32_t& p1) const;
    TPlotRange PixelRectToRange(int x0, int y0, int x1, int y1) const;
    bool IsWideSpan() const { return (Flags() & k_wideSpan) != 0; }
    bool IsMain() const;

    // ---- Cursor ----
    void SetCursorPixel(int x, int y, bool update);
    bool MoveCursorTo(int x, int y, bool copyToTrace);
    void UpdateCursorPoint();
    void PlaceTraceCursor(int column);
    bool TraceTo(const TDecimal& value, bool beep);
    void CursorHomePixel(uint32_t flags, int& x, int& y) const;
    void ClampPoint(int& x, int& y) const;
    void ShowCursorOverlay();
    void HideCursorOverlay();
    bool CursorShown() const { return m_overlay && m_overlay->IsShown(); }
    uint32_t CrosshairMask(int phase) const;
    // Recolours the crosshair lines with the mask (drawing twice restores the pixels).
    void DrawCrosshair(uint32_t mask);
    // The lines drawn with this mask at the cursor (erasing those drawn before), or erased.
    void DrawLines(uint32_t mask);
    void EraseLines();
    uint32_t LinesMask() const { return m_linesMask; }

    // ---- Range and plot ----
    void ApplyRange(const TPlotRange& range, uint32_t flags);
    TPlotRange ZoomRange(uint32_t code) const;
    void Erase();
    void ResumeIfStopped();
    void Replot();
    void PushDetailToMain();

    // ---- Fields ----
    Grapher* grapher;
    std::unique_ptr<TOverlay> m_overlay;
    TPlotWindow window{};
    int cursorX = 0, cursorY = 0;
    RepeatRoutine repeatRoutine = nullptr;
    uint32_t repeatCount = 0;

    // The nine edge/inside cursor images (index 3 x row class + column class) and the
    // undefined-point image (9), built once.
    static Cbitmap* CursorImage(int index);
    static void CursorHotspot(int index, int& hx, int& hy);

    // The plotter's colour and its abstract base (the plotter is complete only where plotted).
    static int32_t& PlotterColour(Plotter& plotter);
    static ABCPlotter& AsABC(Plotter& plotter);

protected:
    // The default key routines of the three trace states.
    static bool FreeCursorKey(Sketch* sketch, const KeyEventRecord& key);
    static bool TraceKey(Sketch* sketch, const KeyEventRecord& key);
    static bool TableTraceKey(Sketch* sketch, const KeyEventRecord& key);

private:
    friend class Grapher;
    static bool FocusRoutine(Cwindow* window, bool gaining);
    static uint32_t RepeatCallback(Cwindow* window, uintptr_t a, uintptr_t b);
    void CopyMainToDetail();
    void HatchLines(uint32_t mask, int x, int y, uint32_t flags);

    // The crosshair lines on the pixels: their mask (0: none) and where they were drawn.
    uint32_t m_linesMask = 0;
    int m_linesX = 0, m_linesY = 0;
    uint32_t m_linesFlags = 0;
};

// The trace of a function: whole columns.
class Grapher::FunctionSketch : public Grapher::Sketch {
public:
    using Sketch::Sketch;
    void OnRangeChanged(uint32_t flags) override;
    void ResetTrace() override;
    void ShowTrace() override;
    void MoveCursorToColumn() override;
    void PlotAll(Plotter& plotter) override;
    bool StepTrace(int n) override;
};

// The trace of polar and parametric curves: steps of t_step.
class Grapher::PopaSketch : public Grapher::Sketch {
public:
    using Sketch::Sketch;
    bool StepTrace(int n) override;
    // Moves the cursor to the point (x, y) of the curve at the trace value.
    void MoveToPoint(const TDecimal& x, const TDecimal& y);
};

class Grapher::PolarSketch : public Grapher::PopaSketch {
public:
    using PopaSketch::PopaSketch;
    void MoveCursorToColumn() override;
    void PlotAll(Plotter& plotter) override;
};

class Grapher::ParametricSketch : public Grapher::PopaSketch {
public:
    using PopaSketch::PopaSketch;
    void ResetTrace() override;
    void MoveCursorToColumn() override;
    void PlotAll(Plotter& plotter) override;
    void SwitchTraceEquation(int delta) override;
    void SwitchTableEquation(int delta) override;
};
