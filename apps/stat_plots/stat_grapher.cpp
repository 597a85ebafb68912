// The statistics plots' shared grapher behaviour, sketch, caption and marks.
#include "apps/stat_plots/stat_grapher.h"

#include <algorithm>

#include "decimal/dec_intparts.h"
#include "graphing/curtain.h"
#include "graphing/graph_plot_state.h"
#include "graphing/plot_soft_keys.h"
#include "graphing/plotter.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr uint32_t k_errorTextBase = 587;

// The start curtain with a message of the plot's own (the failing item's line first).
class DataErrorCurtain : public Grapher::MsgCurtain_StartPlot {
public:
    DataErrorCurtain(Grapher* g, const std::u16string& first, uint32_t second, uint32_t flags)
        : MsgCurtain_StartPlot(g, second, 0, flags) {
        if (first.empty()) return;
        box->DestroyAndDelete();
        box = new CMessageBox(g_desktop, first.c_str(), TkString(second), nullptr, Closed, false,
                              true);
    }

private:
    // As the framework's own box: the curtain carries on once the box is gone.
    static void Closed(Cwindow*, int, uintptr_t) {
        Grapher* g = GraphCurrent();
        if (!g || !g->curtain) return;
        g->curtain->box = nullptr;
        g->curtain->OnContinue();
    }
};

int Clamp(int32_t p, int extent) { return std::clamp<int32_t>(p, -16, extent + 16); }

}  // namespace

// ---- StatGrapher ----

uint32_t StatGrapher::GetPlotOptions() const {
    return Grapher::GetPlotOptions() | 0x400 | 0x200000;
}

Grapher::Sketch* StatGrapher::CreateSketch(const TGraphRect& placement) {
    return new StatSketch(placement, this, AppRange());
}

Grapher::BaseCaption* StatGrapher::CreateCaption(const TGraphRect& placement) {
    return new StatCaption(placement, this);
}

uint32_t StatGrapher::TraceWord() { return static_cast<uint32_t>(GraphPlotState().m_tracedIndex); }

void StatGrapher::SetTraceWord(uint32_t word) {
    GraphPlotState().m_tracedIndex = static_cast<int32_t>(word);
}

void StatGrapher::ShowDataError(char16_t letter, int code, int failing, uint32_t flags) {
    dataReady = false;
    GraphPlotState().m_traceActive = 0;
    UseBar(ReducedBar());
    std::u16string first;
    if (failing >= 0) {
        first += letter;
        first += static_cast<char16_t>(u'1' + failing);
        first += u" - ";
    }
    delete curtain;
    curtain = new DataErrorCurtain(this, first, k_errorTextBase + static_cast<uint32_t>(code),
                                   flags | k_skipOpenPlot);
}

void StatGrapher::UseBar(const TMenuBar* bar) {
    // The view's bar lies under the caption; the caption's own bar has only its "MENU".
    caption_bar = &k_graphCaptionBar;
    no_caption_bar = bar;
    Cmenu::SetBar(CaptionShown() ? caption_bar : bar);
}

bool StatGrapher::CaptionShown() const {
    return caption && !(caption->Flags() & Cbitmap::k_hidden);
}

const TMenuBar* StatGrapher::ReducedBar() {
    static const TMenuBar bar{
        {&k_graphZoomKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_graphMenuKey}};
    return &bar;
}

void StatGrapher::StartTrace(uint32_t word) {
    TSysPlotState& plot = GraphPlotState();
    SetTraceWord(word);
    plot.m_traceActive = 1;
    plot.m_cursorRow = 255;
    DecFromInt32(0, plot.m_traceValue);
    dataReady = true;
}

// ---- StatSketch ----

void StatSketch::MoveCursorToColumn() {
    if (Owner()->dataReady) Owner()->PositionCursor(this);
}

void StatSketch::PlotAll(Plotter& plotter) {
    if (Owner()->dataReady) Owner()->PlotData(this, AsABC(plotter));
}

bool StatSketch::StepTrace(int n) { return Owner()->dataReady && Owner()->StepTrace(this, n); }

void StatSketch::SwitchTraceEquation(int delta) {
    if (Owner()->dataReady)
        Owner()->SwitchTrace(this, delta);
    else
        TkBeep();
}

void StatSketch::TraceToXmin() {
    if (Owner()->dataReady) Owner()->TraceToFirst(this);
}

void StatSketch::TraceToXmax() {
    if (Owner()->dataReady) Owner()->TraceToLast(this);
}

void StatSketch::PlaceAtValues(const TDecimal& x, const TDecimal& y) {
    grapher->SetCursorRounded(x, y);
    SetCursorPixel(window.x.ValueToPixel(x), window.y.ValueToPixel(y), true);
}

void StatSketch::PlaceAtPixel(int px, int py) {
    TDecimal x, y;
    window.PixelToPoint(px, py, x, y);
    grapher->SetCursorXY(x, y);
    SetCursorPixel(px, py, true);
}

int StatSketch::Column(const TDecimal& x) const { return Clamp(window.x.ValueToPixel(x), Width()); }
int StatSketch::Row(const TDecimal& y) const { return Clamp(window.y.ValueToPixel(y), Height()); }

// ---- StatCaption ----

void StatCaption::DrawTraceCaption(TTextBuilder* text) {
    auto* g = static_cast<StatGrapher*>(grapher);
    if (g->dataReady) g->DrawTrace(this, text);
}

void StatCaption::DrawEquationCaption(TTextBuilder* text) {
    auto* g = static_cast<StatGrapher*>(grapher);
    if (g->dataReady) g->DrawDefinition(this, text);
}

// ---- Marks ----

uint16_t StatMarkPattern(int mark) {
    // Rows top to bottom, bit 0 the left column of the top row.
    static const uint16_t patterns[7] = {
        0757,  // hollow square: the eight border pixels
        0252,  // diamond: top, left, right and bottom middle
        0272,  // plus: the middle row and column
        0505,  // the four corners
        0525,  // cross: the corners and the centre
        0020,  // the centre
        0777,  // filled square
    };
    return patterns[std::clamp(mark, 0, 6)];
}

void StatDrawMark(Cbitmap* target, int mark, int x, int y) {
    const uint16_t p = StatMarkPattern(mark);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (p & (1u << (3 * r + c))) target->SetPixel(x - 1 + c, y - 1 + r, 7);
}
