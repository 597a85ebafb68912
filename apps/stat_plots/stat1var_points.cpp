// The normal probability, line and bar plots.
#include <algorithm>
#include <numeric>

#include "apps/stat_plots/stat1var_graphers.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_value.h"
#include "graphing/plotter.h"
#include "toolkit/bitmap.h"
#include "toolkit/toolkit_links.h"

namespace {

// The cast is unchecked; it holds because StatGrapher::CreateSketch builds a StatSketch.
StatSketch* AsStat(Grapher::Sketch* s) { return static_cast<StatSketch*>(s); }

TDecimal FromInt(int64_t n) {
    TDecimal d;
    DecFromInt64(n, d);
    return d;
}

}  // namespace

// ---- Normal probability ----

int Stat1VarNPPGrapher::RebuildPlotData(int& failing) {
    // Cleared before the calls that can fail, so a failed rebuild leaves no points of the previous
    // data; the trace methods take an empty list as nothing to show.
    m_points.clear();
    if (int code = Stat1VarGrapher::RebuildPlotData(failing)) return code;
    if (int code = ComputeTraced(failing)) return code;
    // Sorts a copy, so that the analysis keeps its values in their own order.
    std::vector<TDecimal> sorted = m_analyses[TracedAnalysis()].values;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TDecimal& a, const TDecimal& b) { return DecLess(a, b); });
    const int32_t n = static_cast<int32_t>(sorted.size());
    // The point's rank after sorting, counted from 0, picks its quantile: the values 5, 2, 9 give
    // (2, quantile 0 of 3), (5, quantile 1 of 3) and (9, quantile 2 of 3). Equal values still get
    // a rank each.
    for (int32_t i = 0; i < n; ++i)
        m_points.push_back({sorted[static_cast<size_t>(i)], StatNormalQuantile(i, n)});
    return 0;
}

void Stat1VarNPPGrapher::AutoscaleBounds(TPlotRange& range) {
    for (const Point& p : m_points) range.Extend(p.value, p.z);
}

void Stat1VarNPPGrapher::PositionCursor(Sketch* sketch) {
    if (m_points.empty()) return;
    // The traced index may lie beyond a list that has become shorter, so it is held to the last
    // point. The empty check above must come first: with no points the limit would be -1, which
    // turns into a huge index.
    const Point& p =
        m_points[static_cast<size_t>(std::min<int>(TracedIndex(), m_points.size() - 1))];
    AsStat(sketch)->PlaceAtValues(p.value, p.z);
}

void Stat1VarNPPGrapher::PlotData(Sketch* sketch, ABCPlotter& plotter) {
    StatSketch* s = AsStat(sketch);
    for (const Point& p : m_points)
        StatDrawMark(plotter.m_target, 0, s->Column(p.value), s->Row(p.z));
}

bool Stat1VarNPPGrapher::StepTrace(Sketch* sketch, int d) {
    // With no points the last index passed is -1, hence the empty check before the list is read
    // below.
    TStatStep s = StatStepIndex(TracedIndex(), d, static_cast<int32_t>(m_points.size()) - 1);
    if (s.beep) TkBeep();
    // Stored before PositionCursor, which reads the index back from the trace state.
    SetTrace(TracedAnalysis(), s.index);
    if (!m_points.empty()) SetTraceValue(m_points[static_cast<size_t>(s.index)].value);
    PositionCursor(sketch);
    return !s.beep;
}

// There is a single set of points here, so there is nothing to switch to.
void Stat1VarNPPGrapher::SwitchTrace(Sketch*, int) { TkBeep(); }

void Stat1VarNPPGrapher::DrawTrace(Caption* caption, TTextBuilder* text) {
    if (m_points.empty()) return;
    // Held to the last point as in PositionCursor, so that the caption and the cursor agree on the
    // point.
    const Point& p =
        m_points[static_cast<size_t>(std::min<int>(TracedIndex(), m_points.size() - 1))];
    std::u16string label = Label(TracedAnalysis(), u":  X:");
    caption->DrawSplitPair(text, label.c_str(), p.value, u"Y:", p.z);
}

// ---- Line ----

void Stat1VarLineGrapher::PositionCursor(Sketch* sketch) {
    const TStat1VarPlotAnalysis& a = m_analyses[TracedAnalysis()];
    const int i = TracedIndex();
    // An index past the values, or an empty analysis, leaves the cursor where it is. Index 0
    // stands at x = 1, as in PlotData.
    if (i >= static_cast<int>(a.values.size())) return;
    AsStat(sketch)->PlaceAtValues(FromInt(i + 1), a.values[static_cast<size_t>(i)]);
}

// Point j at (j + 1, value j) in data order; the lines first, so that the marks lie on top.
void Stat1VarLineGrapher::PlotData(Sketch* sketch, ABCPlotter& plotter) {
    StatSketch* s = AsStat(sketch);
    Cbitmap* t = plotter.m_target;
    for (int n : Plotted()) {
        const std::vector<TDecimal>& v = m_analyses[n].values;
        // Segment j runs from point j - 1 to point j: the values 4, 7 give one line from (1, 4) to
        // (2, 7). A single value gets a mark and no line. Column and Row keep off-window ends
        // within 16 pixels of the window.
        for (size_t j = 1; j < v.size(); ++j)
            t->DrawLine(s->Column(FromInt(static_cast<int64_t>(j))), s->Row(v[j - 1]),
                        s->Column(FromInt(static_cast<int64_t>(j) + 1)), s->Row(v[j]), 4);
        for (size_t j = 0; j < v.size(); ++j)
            StatDrawMark(t, 0, s->Column(FromInt(static_cast<int64_t>(j) + 1)), s->Row(v[j]));
    }
}

bool Stat1VarLineGrapher::StepTrace(Sketch* sketch, int d) {
    return StepAlongValues(AsStat(sketch), d);
}

void Stat1VarLineGrapher::SwitchTrace(Sketch* sketch, int d) {
    SwitchAlongValues(AsStat(sketch), d);
}

// ---- Bar ----

// Width 1 / (n + 1) for the n checked Bar analyses, each at its rank's offset.
int Stat1VarBarGrapher::RebuildPlotData(int& failing) {
    if (int code = Stat1VarGrapher::RebuildPlotData(failing)) return code;
    int n = 0;
    // The count must be complete before the layout is made, since the bar width depends on it.
    for (const TStat1VarPlotAnalysis& a : m_analyses) n += a.checked && a.type == m_type;
    m_layout = StatBarLayout(n);
    int k = 0;
    // The rank k advances just for the checked analyses of this type, so their bars stand side by
    // side without holes. With analyses 1 and 3 checked, entry 0 gets Offset(0) and entry 2 gets
    // Offset(1); the others keep the plain gap.
    for (int i = 0; i < 5; ++i) {
        m_offsets[i] = m_layout.gap;
        if (m_analyses[i].checked && m_analyses[i].type == m_type)
            m_offsets[i] = m_layout.Offset(k++);
    }
    return 0;
}

void Stat1VarBarGrapher::PositionCursor(Sketch* sketch) {
    const int a = TracedAnalysis();
    const std::vector<TDecimal>& v = m_analyses[a].values;
    const int i = TracedIndex();
    if (i >= static_cast<int>(v.size())) return;
    // The cursor goes to the middle of the bar's top: x = index + offset + half the width. With
    // two analyses the width is 1/3, so 1/6 is added to the bar's left edge.
    TDecimal x, half;
    DecAdd(FromInt(i), m_offsets[a], x);
    DecMul(m_layout.width, num::k_half, half);
    DecAdd(x, half, x);
    AsStat(sketch)->PlaceAtValues(x, v[static_cast<size_t>(i)]);
}

void Stat1VarBarGrapher::PlotData(Sketch* sketch, ABCPlotter& plotter) {
    StatSketch* s = AsStat(sketch);
    const int bottom = s->Height() - 1;
    for (int n : Plotted()) {
        const std::vector<TDecimal>& v = m_analyses[n].values;
        for (size_t j = 0; j < v.size(); ++j) {
            TDecimal left, right;
            DecAdd(m_offsets[n], FromInt(static_cast<int64_t>(j)), left);
            DecAdd(left, m_layout.width, right);
            const int x0 = s->Column(left), x1 = s->Column(right);
            // Bars are filled down to the window's last row, not to y = 0. Row may return up to 16
            // rows below the window; the minimum keeps the height at 1 or more, so a value below
            // the window shows as a one-row bar.
            const int top = std::min(s->Row(v[j]), bottom);
            plotter.m_target->DrawRect(x0, top, x1 - x0 + 1, bottom - top + 1, 7, 2);
        }
    }
}

bool Stat1VarBarGrapher::StepTrace(Sketch* sketch, int d) {
    return StepAlongValues(AsStat(sketch), d);
}

void Stat1VarBarGrapher::SwitchTrace(Sketch* sketch, int d) {
    SwitchAlongValues(AsStat(sketch), d);
}
