// StatGrapher: what the statistics plots share over the graphing framework: the independent
// name "X", no table and no trace-variable store, the plot options they add, the trace word in
// the system's plot state, the error curtain naming the failing analysis or fit, the soft-key
// bars, and the sketch and caption that hand every plot-type decision back to the grapher.
#pragma once

#include <cstdint>
#include <string>

#include "graphing/caption.h"
#include "graphing/grapher.h"
#include "graphing/sketch.h"

struct TMenuBar;

class StatGrapher : public Grapher {
public:
    const char16_t* GetIndepVarName() const override { return u"X"; }
    void StoreTraceValue() override {}
    uint32_t GetPlotOptions() const override;
    bool AutoscalesXRange() const override { return false; }
    void AutoscaleEquation(int, Autoscaler&) override {}
    TEquationNumbering GetEquationNumbering() const override { return {0, 0, 1}; }
    void SaveCursorAsTrace() override {}
    void AppendTraceText(std::u16string&) const override {}
    Sketch* CreateSketch(const TGraphRect& placement) override;
    BaseCaption* CreateCaption(const TGraphRect& placement) override;

    // ---- What the sketch and caption ask of the plot type ----
    virtual void PositionCursor(Sketch* sketch) = 0;
    virtual void PlotData(Sketch* sketch, ABCPlotter& plotter) = 0;
    virtual bool StepTrace(Sketch* sketch, int d) = 0;
    virtual void SwitchTrace(Sketch* sketch, int d) = 0;
    virtual void TraceToFirst(Sketch* sketch) { StepTrace(sketch, 0); }
    virtual void TraceToLast(Sketch* sketch) { StepTrace(sketch, 0); }
    virtual void DrawTrace(Caption* caption, TTextBuilder* text) = 0;
    virtual void DrawDefinition(Caption* caption, TTextBuilder* text) = 0;

    // The trace word (the system's traced-equation field) and the trace-active byte.
    static uint32_t TraceWord();
    static void SetTraceWord(uint32_t word);

    // The plot has data to trace (the open succeeded).
    bool dataReady = false;

protected:
    // Shows `code`'s error text in the start curtain, after the line letter + (failing + 1) +
    // " - " when the failing item is known, and leaves the reduced bar; the views open empty
    // once the message is closed.
    void ShowDataError(char16_t letter, int code, int failing, uint32_t flags);
    // The full bar while the data is ready, else the reduced one (ZOOM and MENU only): the
    // view's bar while the caption is hidden; a shown caption has the caption's own bar.
    void UseBar(const TMenuBar* bar);
    bool CaptionShown() const;
    static const TMenuBar* ReducedBar();
    // Sets the trace up after a successful open: active, word, saved cursor row and value
    // cleared.
    void StartTrace(uint32_t word);
};

// The sketch of every statistics plot: it asks the grapher for the drawing and the trace.
class StatSketch : public Grapher::Sketch {
public:
    using Sketch::Sketch;
    void ResetTrace() override {}
    void MoveCursorToColumn() override;
    void PlotAll(Plotter& plotter) override;
    bool StepTrace(int n) override;
    void SwitchTraceEquation(int delta) override;
    void TraceToXmin() override;
    void TraceToXmax() override;

    StatGrapher* Owner() const { return static_cast<StatGrapher*>(grapher); }
    // Puts the cursor at the values (x, y) (their pixels; off-window values show the edge
    // arrows).
    void PlaceAtValues(const TDecimal& x, const TDecimal& y);
    // Puts the cursor at the pixel, its values mapped back from the pixel.
    void PlaceAtPixel(int px, int py);
    // The pixel of a value, kept within a few pixels of the window so that drawing with it
    // stays in range.
    int Column(const TDecimal& x) const;
    int Row(const TDecimal& y) const;
};

class StatCaption : public Grapher::Caption {
public:
    using Caption::Caption;
    void DrawTraceCaption(TTextBuilder* text) override;
    void DrawEquationCaption(TTextBuilder* text) override;
};

// A 3 x 3 mark (0 .. 6) with its centre at the pixel, in grey 7.
void StatDrawMark(Cbitmap* target, int mark, int x, int y);
// The marks' patterns: bit 3 * row + column set where the mark has a pixel.
uint16_t StatMarkPattern(int mark);
