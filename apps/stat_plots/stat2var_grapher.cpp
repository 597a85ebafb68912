// The two-variable plot: opening, the scatter and curves, the trace on points and on curves,
// and its captions.
#include "apps/stat_plots/stat2var_grapher.h"

#include <algorithm>

#include "apps/stat_plots/stat_plot_geometry.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/equation_slot.h"
#include "graphing/graph_plot_state.h"
#include "graphing/plot_soft_keys.h"
#include "graphing/plotter.h"
#include "toolkit/bitmap.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// The codes are offsets from the error text base in ShowDataError: 61 becomes text 587 + 61 = 648.
constexpr int k_errNoneChecked = 61;
constexpr int k_errSizes = 62;
constexpr int k_errTooFew = 32;

StatSketch* AsStat(Grapher::Sketch* s) { return static_cast<StatSketch*>(s); }

const TMenuBar* FullBar() {
    // Static because UseBar keeps the pointer; refilled on each call because the source's fit key
    // can differ from one opening to the next. Without a fit key its place stays blank.
    static TMenuBar bar;
    const TSoftKey* fit = StatPlots2VarSource().fitKey;
    bar = TMenuBar{{&k_graphZoomKey, &k_graphTraceKey, &k_graphGoToKey, fit ? fit : &k_blankKey,
                    &k_graphDefnKey, &k_graphMenuKey}};
    return &bar;
}

std::u16string Number(int n) {
    // Twelve units hold the longest 32-bit number, "-2147483648" with 11 characters, and the
    // terminator.
    char16_t buffer[12];
    TTextBuilder b;
    b.Init(buffer, 12);
    b.AppendInt(n);
    return buffer;
}

}  // namespace

// Packs the word that TracedFit, TracingCurve and TracedPoint unpack: fit 2, curve, point 3 gives
// 1 + 4 + 48 = 53. The point must not be negative, or its sign bits would fill the upper part.
void Stat2VarGrapher::SetTrace(int fit, bool curve, int point) {
    SetTraceWord((curve ? 1u : 0u) | static_cast<uint32_t>(fit & 7) << 1 |
                 static_cast<uint32_t>(point) << 4);
}

// Returns true when the error curtain has been put up, false when the plot is ready to draw. The
// fits are fetched and checked first; the bar, trace and equations are set up once no error is
// left.
bool Stat2VarGrapher::OpenPlot(uint32_t flags) {
    GraphPlotState().m_traceActive = 0;
    // The sketch and caption ignore requests while this is false, so they do not touch the fits
    // while these are refilled. StartTrace sets it again.
    dataReady = false;
    const TStat2VarPlotSource& source = StatPlots2VarSource();
    int failing = -1, code = 0;
    if (!source.prepare || !source.fit) {
        code = k_errNoneChecked;
    } else if (!(code = source.prepare(failing))) {
        bool anyChecked = false, anyPoints = false;
        for (int n = 0; n < 5; ++n) {
            // Reset first, so that a field the source leaves alone does not keep its value from
            // the last opening.
            m_fits[n] = TStat2VarPlotFit{};
            source.fit(n, m_fits[n]);
            anyChecked |= m_fits[n].checked;
            anyPoints |= m_fits[n].checked && HasPoints(n);
        }
        // Stops at the first checked fit that has neither points nor dependentSingle, so the
        // message names that one: n = 2 gives "S3 - ".
        for (int n = 0; n < 5 && !code; ++n) {
            if (m_fits[n].checked && !HasPoints(n) && !m_fits[n].dependentSingle) {
                code = k_errSizes;
                failing = n;
            }
        }
        // A size error needs a checked fit, so this cannot replace one. Too few is left for the
        // case where the checked fits all have dependentSingle and no points.
        if (!anyChecked)
            code = k_errNoneChecked;
        else if (!code && !anyPoints)
            code = k_errTooFew;
    }
    if (code) {
        ShowDataError(u'S', code, failing, flags);
        return true;
    }
    UseBar(FullBar());
    // At least one fit is checked here, so the search ends below 5. The fit found may still have
    // no points, which is why the trace methods test for that.
    int first = 0;
    while (first < 5 && !m_fits[first].checked) ++first;
    // StartTrace clears the trace word and value, so the selection is written after it.
    StartTrace(0);
    SetTrace(first, false, 0);
    ResetEquations(5);
    for (int n = 0; n < 5; ++n) {
        // Fits without a valid formula take no place in the equation set, so the two numberings
        // differ. With formulas for fits 1 and 3 alone the table is 0, -1, 1, -1, -1.
        m_equationOfFit[n] = -1;
        TStat2VarPlotFit& f = m_fits[n];
        if (!f.formulaValid || !f.formula) continue;
        const char16_t digit = static_cast<char16_t>(u'1' + n);
        if (equations.AddFromSlot(*f.formula, u'S', digit))
            m_equationOfFit[n] = equations.Count() - 1;
    }
    return false;
}

// A fit without a curve evaluates to undefined.
TDecimal Stat2VarGrapher::EvaluateEquation(int n, const TDecimal& value) {
    if (n < 0 || n >= 5 || m_equationOfFit[n] < 0) return TDecimal{};
    // Here n is a fit and is translated to its equation's index. The qualified call reaches the
    // base version; an unqualified one would come back to this override.
    return Grapher::EvaluateEquation(m_equationOfFit[n], value);
}

// Fits 5 down to 1, each fit's points last first.
void Stat2VarGrapher::AutoscaleBounds(TPlotRange& range) {
    // Unchecked fits count too if they have points, as PlotData draws those as well.
    for (int n = 4; n >= 0; --n)
        for (size_t i = m_fits[n].xs.size(); i-- > 0;)
            range.Extend(m_fits[n].xs[i], m_fits[n].ys[i]);
}

void Stat2VarGrapher::PlotData(Sketch* sketch, ABCPlotter& plotter) {
    StatSketch* s = AsStat(sketch);
    const uint32_t options = OptionWord();
    // The curves are drawn before the points, so that the marks lie on top; with the fits taken
    // from 5 down to 1, fit 1 ends up uppermost.
    if (options & k_stat2VarOptFit) {
        plotter.m_colour = 4;
        for (int n = 4; n >= 0; --n)
            if (m_fits[n].checked && m_equationOfFit[n] >= 0)
                PlotFunctionEquation(plotter, m_equationOfFit[n]);
    }
    Cbitmap* t = plotter.m_target;
    for (int n = 4; n >= 0; --n) {
        const TStat2VarPlotFit& f = m_fits[n];
        int px = 0, py = 0;
        for (size_t i = 0; i < f.xs.size(); ++i) {
            const int x = s->Column(f.xs[i]), y = s->Row(f.ys[i]);
            StatDrawMark(t, f.mark, x, y);
            // Joins the points in list order, not by x. The previous pixel is valid from the
            // second point on, hence i > 0.
            if ((options & k_stat2VarOptConnect) && i > 0) t->DrawLine(px, py, x, y, 7);
            px = x;
            py = y;
        }
    }
}

void Stat2VarGrapher::PositionOnPoints(StatSketch* s) {
    const TStat2VarPlotFit& f = m_fits[TracedFit()];
    if (f.xs.empty()) return;
    const size_t i = static_cast<size_t>(std::min<int>(TracedPoint(), f.xs.size() - 1));
    // PlaceAtPixel takes the cursor's coordinates back from the pixel, so they can differ slightly
    // from the data; DrawTrace shows the point's own values.
    s->PlaceAtPixel(s->window.x.ValueToPixel(f.xs[i]), s->window.y.ValueToPixel(f.ys[i]));
}

void Stat2VarGrapher::PositionOnCurve(StatSketch* s) {
    const TDecimal t = GetTraceValue();
    const TDecimal y = EvaluateEquation(TracedFit(), t);
    SetCursorRounded(t, y);
    // Kind 0 is an undefined result: the cursor then keeps its row and moves just sideways.
    const int row = y.m_kind != 0 ? s->window.y.ValueToPixel(y) : s->cursorY;
    s->SetCursorPixel(s->window.x.ValueToPixel(t), row, true);
}

void Stat2VarGrapher::PositionCursor(Sketch* sketch) {
    if (TracingCurve())
        PositionOnCurve(AsStat(sketch));
    else
        PositionOnPoints(AsStat(sketch));
}

bool Stat2VarGrapher::StepTrace(Sketch* sketch, int d) {
    StatSketch* s = AsStat(sketch);
    if (TracingCurve()) {
        // On a curve a step is d pixel columns from the cursor, and the column's x becomes the
        // trace value. With d = 0 the curve is taken up at the cursor's present column, which is
        // how SwitchTrace gets from a point to the curve above or below it.
        const int column = s->cursorX + d;
        if (column < 0 || column >= s->Width()) return false;
        TDecimal x = s->window.x.PixelToValue(column);
        DecNormalize(k_decStatusOk, x);
        SetTraceValue(x);
        PositionOnCurve(s);
        return true;
    }
    const TStat2VarPlotFit& f = m_fits[TracedFit()];
    if (f.xs.empty()) return false;
    const int last = static_cast<int>(f.xs.size()) - 1;
    const int index = std::clamp(TracedPoint() + d, 0, last);
    // A step held at either end beeps and returns false: at the last of 5 points, d = 1 gives
    // index 4 again. A step of 0 is a refresh and counts as moved.
    const bool moved = index != TracedPoint() || d == 0;
    if (!moved) TkBeep();
    SetTrace(TracedFit(), false, index);
    SetTraceValue(f.xs[static_cast<size_t>(index)]);
    PositionOnPoints(s);
    return moved;
}

// Every switch toggles between points and curve; the fit changes when leaving the points
// upwards (d <= 0) or the curve downwards (d >= 0), to the next fit with points.
void Stat2VarGrapher::SwitchTrace(Sketch* sketch, int d) {
    const bool curve = TracingCurve();
    int fit = TracedFit();
    if ((!curve && d <= 0) || (curve && d >= 0)) {
        for (int tries = 0; tries < 5; ++tries) {
            // Adding 5 before the second remainder wraps negative numbers: fit 0 with d = 1 gives
            // -1, then 4. With d = 0 the fit stays as it is, and if no fit has points, five single
            // steps lead back to the start.
            fit = ((fit - d) % 5 + 5) % 5;
            if (HasPoints(fit)) break;
        }
    }
    int point = TracedPoint();
    const int count = static_cast<int>(m_fits[fit].xs.size());
    // The new fit may have fewer points than the old one. The inner maximum keeps the upper limit
    // at 0 for an empty fit, since clamp needs ordered limits.
    point = std::clamp(point, 0, std::max(count - 1, 0));
    if (curve) {
        // Coming from the curve, the trace lands on the point nearest in x to where the curve was
        // traced. The trace value must be read here, before StepTrace replaces it; a negative
        // result keeps the clamped point.
        const int nearest = StatNearestIndex(m_fits[fit].xs, GetTraceValue());
        if (nearest >= 0) point = nearest;
    }
    SetTrace(fit, !curve, point);
    // A step of 0 applies the new selection: it sets the trace value and places the cursor.
    StepTrace(sketch, 0);
}

void Stat2VarGrapher::TraceToFirst(Sketch* sketch) {
    // First means first in the list, not the smallest x. On a curve the trace value stays and the
    // cursor is just placed again.
    if (!TracingCurve()) {
        SetTrace(TracedFit(), false, 0);
        if (!m_fits[TracedFit()].xs.empty()) SetTraceValue(m_fits[TracedFit()].xs.front());
    }
    PositionCursor(sketch);
}

void Stat2VarGrapher::TraceToLast(Sketch* sketch) {
    if (!TracingCurve()) {
        const TStat2VarPlotFit& f = m_fits[TracedFit()];
        // An empty fit would give -1, which must not go into the packed word, so the point is kept
        // at 0 or more.
        SetTrace(TracedFit(), false, std::max(static_cast<int>(f.xs.size()) - 1, 0));
        if (!f.xs.empty()) SetTraceValue(f.xs.back());
    }
    PositionCursor(sketch);
}

// Points: "S1:3  X:" x and "Y:" y; the curve: "X: " and "PREDY: " the fit's value there.
void Stat2VarGrapher::DrawTrace(Caption* caption, TTextBuilder* text) {
    const int fit = TracedFit();
    if (TracingCurve()) {
        const TDecimal t = GetTraceValue();
        // The curve is evaluated again at the trace value, so the caption does not depend on the
        // cursor's pixel row.
        caption->DrawSplitPair(text, u"X: ", t, u"PREDY: ", EvaluateEquation(fit, t));
        return;
    }
    const TStat2VarPlotFit& f = m_fits[fit];
    if (f.xs.empty()) return;
    // Held to the last point as in PositionOnPoints; the label counts the points from 1.
    const int i = std::min<int>(TracedPoint(), f.xs.size() - 1);
    std::u16string label = u"S";
    label += static_cast<char16_t>(u'1' + fit);
    label += u":" + Number(i + 1) + u"  X:";
    caption->DrawSplitPair(text, label.c_str(), f.xs[static_cast<size_t>(i)], u"Y:",
                           f.ys[static_cast<size_t>(i)]);
}

void Stat2VarGrapher::DrawDefinition(Caption* caption, TTextBuilder* text) {
    const int fit = TracedFit();
    const TStat2VarPlotFit& f = m_fits[fit];
    std::u16string s = u"S";
    s += static_cast<char16_t>(u'1' + fit);
    s += u": ";
    if (TracingCurve()) {
        // The text comes from the equation set, so the fit's number is translated first. A fit
        // without a curve there shows its "S" label alone.
        if (f.formula && m_equationOfFit[fit] >= 0)
            s += equations.Item(m_equationOfFit[fit]).m_text;
    } else {
        s += f.indepText + u"," + f.depText;
    }
    caption->DrawText(text, 2, s.c_str());
}
