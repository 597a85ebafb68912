// The Pareto chart: unit-width bars of the values, largest first, and the running sums as marks
// at the bars' middles; the caption gives the shown value as a percentage of the total.
#include <algorithm>

#include "apps/stat_plots/stat1var_graphers.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_value.h"
#include "graphing/plotter.h"
#include "toolkit/bitmap.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr uint32_t k_textPercent = 835;            // "% of Total:"
constexpr uint32_t k_textCumulativePercent = 836;  // "Cumulative % of Total:"
constexpr uint32_t k_textUndefined = 643;          // "ER: Undefined result"

StatSketch* AsStat(Grapher::Sketch* s) { return static_cast<StatSketch*>(s); }

TDecimal FromInt(int64_t n) {
    TDecimal d;
    DecFromInt64(n, d);
    return d;
}

// The middle of bar i: i + 0.5.
TDecimal Middle(size_t i) {
    TDecimal x;
    DecAdd(FromInt(static_cast<int64_t>(i)), num::k_half, x);
    return x;
}

}  // namespace

int Stat1VarParetoGrapher::RebuildPlotData(int& failing) {
    m_items.clear();
    cumulative = false;
    if (int code = Stat1VarGrapher::RebuildPlotData(failing)) return code;
    if (int code = ComputeTraced(failing)) return code;
    m_items = StatParetoItems(m_analyses[TracedAnalysis()].values);
    m_total = m_items.empty() ? num::k_zero : m_items.back().cumulative;
    return 0;
}

// The corners (0, 0) and (count, total), and every bar top and mark, so that negative values
// stay in view as well.
void Stat1VarParetoGrapher::AutoscaleBounds(TPlotRange& range) {
    range.Extend(num::k_zero, num::k_zero);
    range.Extend(FromInt(static_cast<int64_t>(m_items.size())), m_total);
    for (size_t i = 0; i < m_items.size(); ++i) {
        range.Extend(FromInt(static_cast<int64_t>(i)), m_items[i].value);
        range.Extend(Middle(i), m_items[i].cumulative);
    }
}

TDecimal Stat1VarParetoGrapher::ShownY() const {
    const size_t i = static_cast<size_t>(std::min<int>(TracedIndex(), m_items.size() - 1));
    return cumulative ? m_items[i].cumulative : m_items[i].value;
}

void Stat1VarParetoGrapher::PositionCursor(Sketch* sketch) {
    if (m_items.empty()) return;
    AsStat(sketch)->PlaceAtValues(Middle(static_cast<size_t>(TracedIndex())), ShownY());
}

void Stat1VarParetoGrapher::PlotData(Sketch* sketch, ABCPlotter& plotter) {
    StatSketch* s = AsStat(sketch);
    Cbitmap* t = plotter.m_target;
    const int bottom = s->Height() - 1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int x0 = s->Column(FromInt(static_cast<int64_t>(i)));
        const int x1 = s->Column(FromInt(static_cast<int64_t>(i) + 1));
        const int top = std::min(s->Row(m_items[i].value), bottom);
        t->DrawRect(x0, top, x1 - x0 + 1, bottom - top + 1, 7, 2);
    }
    for (size_t i = 1; i < m_items.size(); ++i)
        t->DrawLine(s->Column(Middle(i - 1)), s->Row(m_items[i - 1].cumulative),
                    s->Column(Middle(i)), s->Row(m_items[i].cumulative), 4);
    for (size_t i = 0; i < m_items.size(); ++i)
        StatDrawMark(t, 0, s->Column(Middle(i)), s->Row(m_items[i].cumulative));
}

bool Stat1VarParetoGrapher::StepTrace(Sketch* sketch, int d) {
    TStatStep s = StatStepIndex(TracedIndex(), d, static_cast<int32_t>(m_items.size()) - 1);
    if (s.beep) TkBeep();
    SetTrace(TracedAnalysis(), s.index);
    if (!m_items.empty()) SetTraceValue(ShownY());
    PositionCursor(sketch);
    return !s.beep;
}

void Stat1VarParetoGrapher::SwitchTrace(Sketch* sketch, int) {
    cumulative = !cumulative;
    StepTrace(sketch, 0);
}

// "H1: " with the shown value, and its share of the total; a total of 0 has no share.
void Stat1VarParetoGrapher::DrawTrace(Caption* caption, TTextBuilder* text) {
    if (m_items.empty()) return;
    const TDecimal y = ShownY();
    const std::u16string label = Label(TracedAnalysis(), u": ");
    const char16_t* share = TkString(cumulative ? k_textCumulativePercent : k_textPercent);
    TDecimal percent;
    if (StatPercentOfTotal(y, m_total, percent)) {
        caption->DrawSplitPair(text, label.c_str(), y, share, percent);
        return;
    }
    // The error takes the share's place: both do not fit beside the value.
    const int split = caption->Width() / 3;
    caption->DrawLabelValue(text, 0, label.c_str(), y, split - 5);
    if (text) text->AppendChar(u' ');
    caption->DrawText(text, split + 5, TkString(k_textUndefined));
}
