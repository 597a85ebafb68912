// The histogram and the box-and-whisker plots.
#include <algorithm>

#include "apps/stat_plots/stat1var_graphers.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_value.h"
#include "graphing/graph_plot_state.h"
#include "graphing/plotter.h"
#include "toolkit/bitmap.h"
#include "toolkit/toolkit_links.h"

namespace {

// Turns the prepared analyses into histogram bins or five-number boxes, then draws and traces
// them. The histogram bins a single analysis, the traced one, using width, minimum and maximum
// cells that it reads from the app and writes back after an autoscale. The box plot keeps one box
// for each plotted analysis and places it by its rank among them. In both, the rebuild must
// succeed before autoscaling, drawing or tracing has data to work on, and the trace index selects
// a bin or one of the five statistics.
constexpr uint32_t k_msgHistRange = 1085;  // "HRNG minimum must be less than HRNG maximum."
constexpr uint32_t k_textMin = 830;        // "Min", then Q1, Med, Q3, Max

StatSketch* AsStat(Grapher::Sketch* s) { return static_cast<StatSketch*>(s); }

// Order of the cells: width, minimum, maximum. The flag false reads them, true stores them;
// without a callback the range is 0 to 1 with width 1.
void ReadCells(TDecimal cells[3]) {
    const TStat1VarPlotSource& source = StatPlots1VarSource();
    if (source.histogramCells) {
        source.histogramCells(cells, false);
        return;
    }
    cells[0] = num::k_one;
    cells[1] = num::k_zero;
    cells[2] = num::k_one;
}

std::u16string NumberText(const TDecimal& v) {
    char16_t buffer[40];
    TTextBuilder b;
    b.Init(buffer, 40);
    b.AppendReal(v);
    return buffer;
}

}  // namespace

// ---- Histogram ----

int Stat1VarHistGrapher::CheckPlotSettings(uint32_t flags) {
    TDecimal cells[3];
    ReadCells(cells);
    // A pending autoscale makes the histogram range anew.
    const bool autoscale = GraphPlotState().m_autoscaleRequested != 0;
    // The comparison is strict, so equal limits are refused as well.
    if (!autoscale && !DecLess(cells[1], cells[2])) return static_cast<int>(k_msgHistRange);
    return Grapher::CheckPlotSettings(flags);
}

int Stat1VarHistGrapher::RebuildPlotData(int& failing) {
    m_bins.clear();
    // The base rebuild has to come first: it loads m_analyses and sets the trace that picks the
    // analysis to bin. With m_bins already cleared, an error leaves no old bins behind.
    if (int code = Stat1VarGrapher::RebuildPlotData(failing)) return code;
    const TStat1VarPlotAnalysis& a = m_analyses[TracedAnalysis()];
    // Frequencies are checked by running the app's own computation; plain values skip it.
    if (!a.freqs.empty()) {
        if (int code = ComputeTraced(failing)) return code;
    }
    ReadCells(m_cells);
    // Must follow ReadCells, since it replaces the cells just read. The bins are then built once
    // more below from the same cells; the build inside the autoscale serves the call from
    // AutoscaleBounds.
    if (GraphPlotState().m_autoscaleRequested) AutoscaleHistogramRange();
    m_bins = StatHistogramBins(a.values, a.freqs, m_cells[1], m_cells[2], m_cells[0]);
    return 0;
}

// Hmin, Hmax and Hwidth from the values that are there (a frequency of 0 leaves its value
// out), stored in the app, and the bins again.
void Stat1VarHistGrapher::AutoscaleHistogramRange() {
    const TStat1VarPlotAnalysis& a = m_analyses[TracedAnalysis()];
    bool any = false;
    TDecimal lo{}, hi{};
    for (size_t i = 0; i < a.values.size(); ++i) {
        if (!a.freqs.empty() && DecIsZero(a.freqs[i])) continue;
        const TDecimal& v = a.values[i];
        // The first counted value seeds both limits. Values 4, 9, 2 with frequencies 1, 0, 3 give
        // lo = 2 and hi = 4.
        if (!any || DecLess(v, lo)) lo = v;
        if (!any || DecLess(hi, v)) hi = v;
        any = true;
    }
    // When every value is left out, the cells and the bins stay as they were.
    if (!any) return;
    StatHistogramAutoscale(lo, hi, m_cells[0], m_cells[1], m_cells[2]);
    // Stored in the app so that the next ReadCells, in the settings check or a rebuild, gets the
    // new range.
    if (StatPlots1VarSource().histogramCells) StatPlots1VarSource().histogramCells(m_cells, true);
    m_bins = StatHistogramBins(a.values, a.freqs, m_cells[1], m_cells[2], m_cells[0]);
}

int Stat1VarHistGrapher::LastBin() const {
    // Held at 0 or above, so stepping never gets -1 as its last index.
    return std::max(StatHistogramBinCount(m_cells[1], m_cells[2], m_cells[0]) - 1, 0);
}

// The histogram's own range first (an autoscale from the open Plot view too); then, last bin
// first: (upper edge, height) and (lower edge, 0); then (first upper edge, 0).
void Stat1VarHistGrapher::AutoscaleBounds(TPlotRange& range) {
    // A rebuild clears dataReady and autoscales the cells itself when asked, so the range is
    // remade here only once the data is marked ready.
    if (dataReady) AutoscaleHistogramRange();
    for (auto it = m_bins.rbegin(); it != m_bins.rend(); ++it) {
        TDecimal lower;
        DecSub(it->upper, m_cells[0], lower);
        range.Extend(it->upper, it->height);
        range.Extend(lower, num::k_zero);
    }
    if (!m_bins.empty()) range.Extend(m_bins.front().upper, num::k_zero);
}

void Stat1VarHistGrapher::PositionCursor(Sketch* sketch) {
    const int k = TracedIndex();
    TDecimal half, x;
    DecMul(m_cells[0], num::k_half, half);
    // The cursor stands in the middle of the bin: a lower edge of 2 and a width of 2 give x = 3.
    DecAdd(StatHistogramEdge(m_cells[1], m_cells[0], k), half, x);
    const TDecimal upper = StatHistogramEdge(m_cells[1], m_cells[0], k + 1);
    TDecimal y = num::k_zero;
    for (const TStatBin& b : m_bins)
        if (DecEqual(b.upper, upper)) y = b.height;
    AsStat(sketch)->PlaceAtValues(x, y);
}

void Stat1VarHistGrapher::PlotData(Sketch* sketch, ABCPlotter& plotter) {
    StatSketch* s = AsStat(sketch);
    const int bottom = s->Height() - 1;
    for (const TStatBin& b : m_bins) {
        TDecimal lower;
        DecSub(b.upper, m_cells[0], lower);
        const int x0 = s->Column(lower), x1 = s->Column(b.upper);
        // Rows grow downwards, so a bar whose top lies below the view is held to the bottom row
        // and still drawn one pixel high.
        const int top = std::min(s->Row(b.height), bottom);
        plotter.m_target->DrawRect(x0, top, x1 - x0 + 1, bottom - top + 1, 7, 4);
    }
}

bool Stat1VarHistGrapher::StepTrace(Sketch* sketch, int d) {
    TStatStep s = StatStepIndex(TracedIndex(), d, LastBin());
    if (s.beep) TkBeep();
    SetTrace(TracedAnalysis(), s.index);
    PositionCursor(sketch);
    // Comes after PositionCursor because the trace value is taken from the cursor's x.
    SetTraceValue(cursor_x);
    return !s.beep;
}

// Only one analysis is binned, so there is no other to switch to.
void Stat1VarHistGrapher::SwitchTrace(Sketch*, int) { TkBeep(); }

// "H1[1…2)" and "F:" with the bin's height; the last bin closes with "]".
void Stat1VarHistGrapher::DrawTrace(Caption* caption, TTextBuilder* text) {
    const int k = TracedIndex();
    std::u16string label = Label(TracedAnalysis(), u"[");
    label += NumberText(StatHistogramEdge(m_cells[1], m_cells[0], k));
    label += u'\u2026';
    label += NumberText(StatHistogramEdge(m_cells[1], m_cells[0], k + 1));
    label += k >= LastBin() ? u']' : u')';
    // The height shown is the cursor's y, so the cursor must already be placed on the traced bin.
    caption->DrawLeftPair(text, label.c_str(), u"F:", cursor_y);
}

// ---- Box and whisker ----

uint32_t Stat1VarBoxWhiskGrapher::GetPlotOptions() const {
    // Clears bits 0x105804 of the base options and sets 0x200400; all other bits pass through.
    return (Grapher::GetPlotOptions() & 0xFFEFA7FBu) | 0x400 | 0x200000;
}

int Stat1VarBoxWhiskGrapher::RebuildPlotData(int& failing) {
    m_boxes.clear();
    if (int code = Stat1VarGrapher::RebuildPlotData(failing)) return code;
    const TStat1VarPlotSource& source = StatPlots1VarSource();
    for (int n : Plotted()) {
        TStat1VarPlotSummary summary;
        int code = source.compute ? source.compute(n, summary) : 32;
        if (code) {
            failing = n;
            // One failing analysis drops the boxes already built, so the plot is never partial.
            m_boxes.clear();
            return code;
        }
        Box box{n, {}};
        std::copy(summary.five, summary.five + 5, box.five);
        m_boxes.push_back(box);
    }
    return 0;
}

// A rank counts plotted boxes, not analyses: with H2 and H5 plotted, H5 (analysis 4) has rank 1.
// An unknown analysis also gives 0, so callers check that m_boxes is not empty before indexing
// with it.
int Stat1VarBoxWhiskGrapher::RankOf(int analysis) const {
    for (size_t k = 0; k < m_boxes.size(); ++k)
        if (m_boxes[k].analysis == analysis) return static_cast<int>(k);
    return 0;
}

void Stat1VarBoxWhiskGrapher::AutoscaleBounds(TPlotRange& range) {
    // Boxes are placed by pixel row, so the y bounds -1 and 10 are fixed and carry no data; only
    // the minimum and maximum shape the x range.
    TDecimal minusOne, ten;
    DecFromInt32(-1, minusOne);
    DecFromInt32(10, ten);
    for (const Box& b : m_boxes) {
        range.Extend(b.five[0], minusOne);
        range.Extend(b.five[4], ten);
    }
}

void Stat1VarBoxWhiskGrapher::PositionCursor(Sketch* sketch) {
    if (m_boxes.empty()) return;
    StatSketch* s = AsStat(sketch);
    const int n = static_cast<int>(m_boxes.size());
    const int k = RankOf(TracedAnalysis());
    // Two pixels above the top edge PlotData gives the box: centre 40 and height 20 put the edge
    // at 30 and the cursor at 28.
    const int row = StatBoxCentreRow(s->Height(), n, k) - StatBoxHeight(n) / 2 - 2;
    const TDecimal& v = m_boxes[static_cast<size_t>(k)].five[std::clamp(TracedIndex(), 0, 4)];
    s->PlaceAtPixel(s->window.x.ValueToPixel(v), row);
}

void Stat1VarBoxWhiskGrapher::PlotData(Sketch* sketch, ABCPlotter& plotter) {
    StatSketch* s = AsStat(sketch);
    Cbitmap* t = plotter.m_target;
    const int n = static_cast<int>(m_boxes.size());
    const int h = StatBoxHeight(n);
    for (int k = 0; k < n; ++k) {
        const Box& b = m_boxes[static_cast<size_t>(k)];
        const int y = StatBoxCentreRow(s->Height(), n, k);
        int x[5];
        for (int i = 0; i < 5; ++i) x[i] = s->Column(b.five[i]);
        // The end caps stop 2 pixels short of the box's half height at both ends: for centre 40
        // and height 20 they run from 32 to 48.
        t->DrawVLine(x[0], y - h / 2 + 2, y + h / 2 - 2, 7);
        t->DrawHLine(x[0], x[1], y, 7);
        // Both halves include column x[2], so they meet at the median without a gap; the last
        // argument, 2 or 4, tells them apart.
        t->DrawRect(x[1], y - h / 2, x[2] - x[1] + 1, h, 7, 2);
        t->DrawRect(x[2], y - h / 2, x[3] - x[2] + 1, h, 7, 4);
        t->DrawHLine(x[3], x[4], y, 7);
        t->DrawVLine(x[4], y - h / 2 + 2, y + h / 2 - 2, 7);
    }
}

bool Stat1VarBoxWhiskGrapher::StepTrace(Sketch* sketch, int d) {
    TStatStep s = StatStepIndex(TracedIndex(), d, 4);
    if (s.beep) TkBeep();
    SetTrace(TracedAnalysis(), s.index);
    if (!m_boxes.empty())
        SetTraceValue(m_boxes[static_cast<size_t>(RankOf(TracedAnalysis()))].five[s.index]);
    PositionCursor(sketch);
    return !s.beep;
}

void Stat1VarBoxWhiskGrapher::SwitchTrace(Sketch* sketch, int d) {
    // The index carries over unchanged, as every box has the same five statistics: from H1's
    // median the trace goes to the next box's median. The step of 0 then refreshes value and
    // cursor.
    SetTrace(NextPlotted(TracedAnalysis(), d), TracedIndex());
    StepTrace(sketch, 0);
}

// "H1[Q1]: " and the statistic.
void Stat1VarBoxWhiskGrapher::DrawTrace(Caption* caption, TTextBuilder* text) {
    if (m_boxes.empty()) return;
    const int i = std::clamp(TracedIndex(), 0, 4);
    std::u16string label = Label(TracedAnalysis(), u"[");
    // The five labels have consecutive text ids, so index 3 gives 833, "Q3".
    label += TkString(k_textMin + static_cast<uint32_t>(i));
    label += u"]: ";
    caption->DrawLabelValue(text, 0, label.c_str(),
                            m_boxes[static_cast<size_t>(RankOf(TracedAnalysis()))].five[i]);
}
