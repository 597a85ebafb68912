// The one-variable plots' shared part: opening (checks, trace set-up, bars), the analyses in
// plot order, the Line and Bar trace and captions, and the grapher of each plot type.
#include "apps/stat_plots/stat1var_graphers.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/plot_soft_keys.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Supplies what the six one-variable plot types share. A rebuild copies the five analyses from the
// plot source into m_analyses, rejects what cannot be plotted and puts the trace on the first
// plotted analysis; a type's own rebuild runs this one first and then derives its bins, boxes or
// points. The stepping, switching and caption helpers find their value through the packed trace
// word and m_analyses, so they need a successful rebuild before them.
constexpr int k_errNoneChecked = 61;
constexpr int k_errSizes = 62;
constexpr int k_errTooFew = 32;

// The bar is a function static, so the returned pointer stays valid after the call.
const TMenuBar* FullBar() {
    static const TMenuBar bar{{&k_graphZoomKey, &k_graphTraceKey, &k_blankKey, &k_blankKey,
                               &k_graphDefnKey, &k_graphMenuKey}};
    return &bar;
}

TDecimal FromInt(int32_t n) {
    TDecimal d;
    DecFromInt32(n, d);
    return d;
}

}  // namespace

// Returns true when an error was shown instead of the plot; the soft-key bar is then left alone.
bool Stat1VarGrapher::OpenPlot(uint32_t flags) {
    int failing = -1;
    if (int code = RebuildPlotData(failing)) {
        ShowDataError(u'H', code, failing, flags);
        return true;
    }
    UseBar(FullBar());
    return false;
}

// The trace and dataReady are cleared before the first check, so every error return leaves the
// plot marked as not ready.
int Stat1VarGrapher::RebuildPlotData(int& failing) {
    GraphPlotState().m_traceActive = 0;
    dataReady = false;
    failing = -1;
    const TStat1VarPlotSource& source = StatPlots1VarSource();
    if (!source.prepare || !source.analysis) return k_errNoneChecked;
    if (int code = source.prepare(failing)) return code;
    bool anyChecked = false;
    for (int n = 0; n < 5; ++n) {
        // Each slot is emptied before the source fills it, so values of an earlier rebuild cannot
        // survive in an analysis the source leaves untouched.
        m_analyses[n] = TStat1VarPlotAnalysis{};
        source.analysis(n, m_analyses[n]);
        anyChecked |= m_analyses[n].checked;
    }
    if (!anyChecked) return k_errNoneChecked;
    for (int n = 0; n < 5; ++n) {
        const TStat1VarPlotAnalysis& a = m_analyses[n];
        // A checked analysis without values stops the whole plot and is named in `failing`, unless
        // freqSingle is set: that one is merely passed over, and k_errTooFew follows if no other
        // can be plotted.
        if (a.checked && a.type == m_type && a.values.empty() && !a.freqSingle) {
            failing = n;
            return k_errSizes;
        }
    }
    const std::vector<int> plotted = Plotted();
    if (plotted.empty()) return k_errTooFew;
    StartTrace(0);
    // The first plotted analysis need not be number 0: with only H3 plotted the trace word becomes
    // 2.
    SetTrace(plotted.front(), 0);
    ResetEquations(1);
    return 0;
}

void Stat1VarGrapher::SetTrace(int analysis, int index) {
    // Analysis 2 with index 5 packs as 2 | 5 << 4 = 82; TracedAnalysis and TracedIndex unpack it
    // again.
    SetTraceWord(static_cast<uint32_t>(analysis & 15) | static_cast<uint32_t>(index) << 4);
}

std::vector<int> Stat1VarGrapher::Plotted() const {
    std::vector<int> out;
    for (int n = 0; n < 5; ++n)
        if (m_analyses[n].checked && m_analyses[n].type == m_type && !m_analyses[n].values.empty())
            out.push_back(n);
    return out;
}

int Stat1VarGrapher::NextPlotted(int from, int d) const {
    const int step = d < 0 ? -1 : 1;
    for (int i = 1; i <= 5; ++i) {
        // The second % 5 brings negative remainders back into range: from 0 with step -1, -1
        // becomes 4, which is H5. At i = 5 the search is back at `from` itself.
        int n = ((from + step * i) % 5 + 5) % 5;
        const TStat1VarPlotAnalysis& a = m_analyses[n];
        if (a.checked && a.type == m_type && !a.values.empty()) return n;
    }
    return from;
}

std::u16string Stat1VarGrapher::Label(int analysis, const char16_t* rest) {
    std::u16string s = u"H";
    s += static_cast<char16_t>(u'1' + analysis);
    s += rest;
    return s;
}

// A step of 0 moves nothing but refreshes the trace value and the cursor; SwitchAlongValues relies
// on that.
bool Stat1VarGrapher::StepAlongValues(StatSketch* sketch, int d) {
    const TStat1VarPlotAnalysis& a = m_analyses[TracedAnalysis()];
    const int last = static_cast<int>(a.values.size()) - 1;
    TStatStep s = StatStepIndex(TracedIndex(), d, last);
    if (s.beep) TkBeep();
    SetTrace(TracedAnalysis(), s.index);
    if (s.index <= last) SetTraceValue(a.values[static_cast<size_t>(s.index)]);
    PositionCursor(sketch);
    return !s.beep;
}

void Stat1VarGrapher::SwitchAlongValues(StatSketch* sketch, int d) {
    const int next = NextPlotted(TracedAnalysis(), d);
    const int last = static_cast<int>(m_analyses[next].values.size()) - 1;
    // The new analysis may be shorter: index 7 carried into one with 4 values becomes 3.
    SetTrace(next, std::min(TracedIndex(), last));
    StepTrace(sketch, 0);
}

void Stat1VarGrapher::DrawIndexedValue(Caption* caption, TTextBuilder* text) {
    const TStat1VarPlotAnalysis& a = m_analyses[TracedAnalysis()];
    const int i = TracedIndex();
    if (i >= static_cast<int>(a.values.size())) return;
    char16_t number[12];
    TTextBuilder b;
    b.Init(number, 12);
    // Indexes count from 0 but the caption from 1, so index 2 of the first analysis reads "H1[3]:
    // ".
    b.AppendInt(i + 1);
    std::u16string label = Label(TracedAnalysis(), u"[");
    label += number;
    label += u"]: ";
    caption->DrawLabelValue(text, 0, label.c_str(), a.values[static_cast<size_t>(i)]);
}

// Only the code matters here, the summary is dropped. `failing` is written on an error alone, and
// a source without compute passes.
int Stat1VarGrapher::ComputeTraced(int& failing) const {
    const TStat1VarPlotSource& source = StatPlots1VarSource();
    if (!source.compute) return 0;
    TStat1VarPlotSummary summary;
    const int code = source.compute(TracedAnalysis(), summary);
    if (code) failing = TracedAnalysis();
    return code;
}

void Stat1VarGrapher::ValueBounds(TPlotRange& range) const {
    for (int n : Plotted()) {
        const TStat1VarPlotAnalysis& a = m_analyses[n];
        range.Extend(FromInt(0), FromInt(0));
        for (const TDecimal& v : a.values) range.Extend(FromInt(0), v);
        // The right-hand bound is the count, not the last index: values 3, -2, 5 span x from 0 to
        // 3 and y from -2 to 5.
        range.Extend(FromInt(static_cast<int32_t>(a.values.size())), FromInt(0));
    }
}

void Stat1VarGrapher::DrawDefinition(Caption* caption, TTextBuilder* text) {
    const TStat1VarPlotAnalysis& a = m_analyses[TracedAnalysis()];
    std::u16string s = Label(TracedAnalysis(), u": ");
    s += a.dataText;
    const bool withFrequency = m_type != k_stat1VarBar && m_type != k_stat1VarPareto;
    if (withFrequency && !a.freqText.empty()) {
        s += u",";
        s += a.freqText;
    }
    caption->DrawText(text, 2, s.c_str());
}

// Nothing here keeps the new object, so its release falls to the caller.
Stat1VarGrapher* StatMake1VarGrapher(int type) {
    switch (type) {
        case k_stat1VarBoxWhisker:
            return new Stat1VarBoxWhiskGrapher;
        case k_stat1VarNormalProbability:
            return new Stat1VarNPPGrapher;
        case k_stat1VarLine:
            return new Stat1VarLineGrapher;
        case k_stat1VarBar:
            return new Stat1VarBarGrapher;
        case k_stat1VarPareto:
            return new Stat1VarParetoGrapher;
        default:
            return new Stat1VarHistGrapher;
    }
}
