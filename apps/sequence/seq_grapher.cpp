// The Sequence app's grapher, evaluators and sketch.
#include "apps/sequence/seq_grapher.h"

#include <algorithm>
#include <cmath>

#include "apps/sequence/seq_block.h"
#include "apps/sequence/seq_model.h"
#include "apps/sequence/seq_terms.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/autoscaler.h"
#include "graphing/graph_plot_state.h"
#include "graphing/grapher_table.h"
#include "graphing/plot_algorithms.h"
#include "graphing/plotter.h"
#include "graphing/sketch_plotter.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "system/key_handler.h"
#include "toolkit/bitmap.h"
#include "toolkit/text_builder.h"

namespace {

// A default-constructed decimal stands for an undefined value throughout this file.
TDecimal Nan() { return TDecimal{}; }

TDecimal Int(long long v) {
    TDecimal d;
    DecFromInt64(v, d);
    return d;
}

// The index of a plot parameter: a whole number in 1..65535, else 0.
long long IndexOf(const TDecimal& t) {
    // Zero can mean "no index" because indexes begin at 1, so callers test the result as a truth
    // value. For example 7 gives 7, while 0, -3, 2.5 and 70000 all give 0.
    if (t.m_kind != 1 || !DecIsInteger(t)) return 0;
    const long long n = DecToInt64(t);
    return n >= 1 && n <= 65535 ? n : 0;
}

// The dotted diagonal's two patterns: the denser dots run along the steeper screen direction.
constexpr std::uint16_t k_diagonalFlat = 0xFF77;
constexpr std::uint16_t k_diagonalSteep = 0xF7F7;
// The two greys the checked sequences alternate between, the first one darkest.
constexpr int k_greyOdd = 7, k_greyEven = 4;

}  // namespace

// ---- Evaluators ----

TDecimal StaircaseEvaluator::Term(const TDecimal& t) const {
    const long long n = IndexOf(t);
    if (!n) return Nan();
    TQVObj* value = SeqTerm(m_app, m_seq, n);
    TDecimal d{};
    // The number is copied into d before the term object is released on the next line; value must
    // not be used after that. A term that is not a real, such as an error, ends as the undefined
    // value.
    const bool real = ObjIsReal(value) && ObjGetReal(value, &d);
    ObjFreeIfUnused(value);
    return real ? d : Nan();
}

void StaircaseEvaluator::Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) {
    x = t;
    y = Term(t);
}

// Both coordinates are the same term, so an undefined term makes both undefined. The index itself
// does not appear in the point.
void CobwebEvaluator::Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) {
    y = Term(t);
    x = y;
}

// ---- Grapher ----

SequenceGrapher::SequenceGrapher(TAppInstance* app) : m_app(app) {}

// Without a valid block the plot counts as a staircase.
bool SequenceGrapher::Cobweb() const {
    const std::uint8_t* block = SeqBlock(m_app, false);
    return block && SeqBlockWord(block, k_seqPlotTypeAt) == k_seqCobweb;
}

void SequenceGrapher::Fill() {
    // The model is fetched before the mask is read, because SeqModelOf may run the analysis, which
    // unchecks sequences that cannot be computed.
    TSeqModel* model = SeqModelOf(m_app);
    const std::uint8_t* block = SeqBlock(m_app, false);
    const std::uint32_t mask = block ? SeqBlockChecked(block) : 0;
    // The set gets room for the ten possible check bits before anything is added. With sequences
    // 0, 2 and 5 checked the mask is 0x25, three equations are reserved, and m_seq becomes 0, 2, 5
    // when all three are added.
    ResetEquations(GraphCountBits(static_cast<std::uint16_t>(mask & 0x3FF)));
    m_count = SeqAddChecked(equations, model, mask, m_seq);
    if (block) {
        t_min = SeqBlockDecimal(block, k_seqNminAt);
        t_max = SeqBlockDecimal(block, k_seqNmaxAt);
    }
    DecFromInt32(1, t_step);
}

Grapher::Sketch* SequenceGrapher::CreateSketch(const TGraphRect& placement) {
    return new SequenceSketch(placement, this, AppRange());
}

// The split Plot Table: whole indexes from 1, each row a term, centred on the traced index.
Cwindow* SequenceGrapher::CreateTable(const TGraphRect& placement) {
    auto* table = new Table(
        this, placement,
        ABCNumView::k_noBottomLine | ABCNumView::k_integersOnly | ABCNumView::k_noNegative);
    DecFromInt32(1, table->settings.start);
    DecFromInt32(1, table->settings.step);
    DecFromInt32(1, table->view->lowerLimit);
    return table->view;
}

Grapher::BaseCaption* SequenceGrapher::CreateCaption(const TGraphRect& placement) {
    return new SequenceCaption(placement, this);
}

// The grid dots of both axes are drawn dotted.
uint32_t SequenceGrapher::GetPlotOptions() const { return Grapher::GetPlotOptions() | 0x200400; }

int SequenceGrapher::InitModeList() {
    static const uint32_t codes[] = {12};
    zoomItems = {1, codes};
    return 1;
}

void SequenceGrapher::GetEquationLabel(char16_t* text, int size, int n, bool full) const {
    TTextBuilder b;
    b.Init(text, size);
    if (n < 0 || n >= equations.Count()) return;
    b.Append(equations.Item(n).m_name);
    b.Append(u"(N)");
    if (full) b.Append(u"=\u2026");
}

// Item n is a position among the checked sequences, so it is first translated to a sequence
// number. The staircase evaluator also serves the cobweb plot here, as its y is the term in both.
void SequenceGrapher::AutoscaleEquation(int n, Autoscaler& autoscaler) {
    const int seq = SequenceOfItem(n);
    if (seq < 0) return;
    StaircaseEvaluator e(m_app, seq);
    // The sampler takes every fifth step: a fifth of 1 visits every index.
    TDecimal fifth, one, five;
    DecFromInt32(1, one);
    DecFromInt32(5, five);
    DecDiv(one, five, fifth);
    GraphAutoscaleSample(autoscaler, t_min, t_max, e, fifth);
}

// A value that is no index is refused and the current trace value stays.
bool SequenceGrapher::SetTraceValue(const TDecimal& value) {
    if (!IndexOf(value)) return false;
    return Grapher::SetTraceValue(value);
}

// The cursor can stand between two indexes, so its x is rounded to a whole number first. If that
// falls outside 1..65535, SetTraceValue refuses it and the trace stays where it was.
void SequenceGrapher::SaveCursorAsTrace() {
    TDecimal n;
    DecRoundTo(cursor_x, 0, n, 0);
    SetTraceValue(n);
}

TDecimal SequenceGrapher::EvaluateEquation(int n, const TDecimal& value) {
    const int seq = SequenceOfItem(n);
    if (seq < 0) return Nan();
    StaircaseEvaluator e(m_app, seq);
    TDecimal x, y;
    e.Evaluate(value, x, y);
    return y;
}

// ---- Sketch ----

// A trace value that is no index of the N range starts at the range's first index.
void SequenceSketch::ResetTrace() {
    Sketch::ResetTrace();
    TSysPlotState& plot = GraphPlotState();
    TDecimal lo, hi;
    DecCeiling(grapher->t_min, lo);
    DecFloor(grapher->t_max, hi);
    const long long n = IndexOf(plot.m_traceValue);
    // Nmin is rounded up and Nmax down to whole indexes. With Nmin 2.5 the first index is 3, so a
    // trace value of 1 moves to 3; with Nmin -4 the first index is 1. When Nmax gives no index, as
    // 70000 does, the upper test is skipped.
    const long long first = std::max<long long>(1, IndexOf(lo));
    if (!n || n < first || (IndexOf(hi) && n > IndexOf(hi))) plot.m_traceValue = Int(first);
}

// Puts the cursor where the plot draws the traced term: at (N, U(N)) on a staircase, at (U(N),
// U(N)) on a cobweb's diagonal.
void SequenceSketch::MoveCursorToColumn() {
    const int seq = Seq()->SequenceOfItem(grapher->GetCurrentEquation());
    if (seq < 0) return;
    TDecimal x, y;
    if (Seq()->Cobweb())
        CobwebEvaluator(Seq()->App(), seq).Evaluate(grapher->GetTraceValue(), x, y);
    else
        StaircaseEvaluator(Seq()->App(), seq).Evaluate(grapher->GetTraceValue(), x, y);
    MoveToPoint(x, y);
}

// The trace value is set first because MoveCursorToColumn reads it back from the grapher.
void SequenceSketch::TraceTo(long long n) {
    grapher->SetTraceValue(Int(n));
    MoveCursorToColumn();
}

bool SequenceSketch::StepTrace(int n) {
    const long long now = IndexOf(grapher->GetTraceValue());
    // A trace value that is no index counts as 1 before the step. Stepping by 1 from 65535, or by
    // -1 from 1, beeps and leaves the trace unchanged.
    const long long next = (now ? now : 1) + n;
    if (next < 1 || next > 65535) {
        SysBeep();
        return false;
    }
    TraceTo(next);
    return true;
}

void SequenceSketch::TraceToXmin() {
    TDecimal lo;
    DecCeiling(grapher->t_min, lo);
    // A fractional Nmin goes up to the next index, 2.3 to 3; one that yields no index goes to 1.
    TraceTo(std::max<long long>(1, IndexOf(lo) ? IndexOf(lo) : 1));
}

void SequenceSketch::TraceToXmax() {
    TDecimal hi;
    DecFloor(grapher->t_max, hi);
    // Unlike TraceToXmin there is no fallback: when Nmax yields no index, the trace does not move.
    const long long n = IndexOf(hi);
    if (n) TraceTo(n);
}

// The last checked sequence first, so that the first lies on top; the first, third ...
// checked sequence in the darker grey.
void SequenceSketch::PlotAll(Plotter& plotter) {
    ABCPlotter& p = AsABC(plotter);
    if (Seq()->Cobweb()) {
        const TPlotRange r = grapher->AppRange();
        // The diagonal y = x is visible only where the two axis ranges overlap, so it runs from
        // the larger minimum to the smaller maximum. With x in 0..10 and y in 2..8 it goes from
        // (2,2) to (8,8); without an overlap it is left out.
        const TDecimal lo = DecLess(r.xmin, r.ymin) ? r.ymin : r.xmin;
        const TDecimal hi = DecLess(r.xmax, r.ymax) ? r.xmax : r.ymax;
        if (DecLessEq(lo, hi)) {
            const std::uint16_t pattern =
                DecMagnitudeLess(window.x.scale, window.y.scale) ? k_diagonalFlat : k_diagonalSteep;
            p.m_target->DrawPatternLine(window.x.ValueToPixel(lo), window.y.ValueToPixel(lo),
                                        window.x.ValueToPixel(hi), window.y.ValueToPixel(hi),
                                        pattern);
        }
    }
    const int count = grapher->equations.Count();
    for (int i = count - 1; i >= 0 && !p.IsStopped(); --i) {
        PlotterColour(plotter) = i % 2 == 0 ? k_greyOdd : k_greyEven;
        PlotSequence(plotter, i);
    }
}

// Walks the whole indexes of the N range, marks each defined term with a small square and joins it
// to the term before it.
void SequenceSketch::PlotSequence(Plotter& plotter, int item) {
    ABCPlotter& p = AsABC(plotter);
    const int seq = Seq()->SequenceOfItem(item);
    if (seq < 0) return;
    TDecimal lo, hi;
    DecCeiling(grapher->t_min, lo);
    DecFloor(grapher->t_max, hi);
    if (DecLess(hi, lo)) return;
    const bool cobweb = Seq()->Cobweb();
    StaircaseEvaluator stairs(Seq()->App(), seq);
    CobwebEvaluator web(Seq()->App(), seq);
    Evaluator& e = cobweb ? static_cast<Evaluator&>(web) : stairs;
    const int grey = p.m_colour;
    TPlotPoint previous = 0;
    TDecimal n = lo, one;
    DecFromInt32(1, one);
    while (DecLessEq(n, hi)) {
        const TPlotPoint point = GraphEvalPoint(p, e, n);
        if (PlotPointDefined(point)) {
            const int x = PlotSubPixelToPixel(PlotPointX(point));
            const int y = PlotSubPixelToPixel(PlotPointY(point));
            if (PlotPointDefined(previous)) {
                const int px = PlotSubPixelToPixel(PlotPointX(previous));
                const int py = PlotSubPixelToPixel(PlotPointY(previous));
                // Cobweb: first vertically from the diagonal to the new term's height, then
                // horizontally back to the diagonal. For terms 2 and 5 the path is (2,2), (2,5),
                // (5,5).
                if (cobweb) {
                    p.m_target->DrawLine(px, py, px, y, grey);
                    p.m_target->DrawLine(px, y, x, y, grey);
                } else {
                    // Staircase: the old height is held up to the new column, then the line rises
                    // or falls. For U(1) = 2 and U(2) = 5 the path is (1,2), (2,2), (2,5).
                    p.m_target->DrawLine(px, py, x, py, grey);
                    p.m_target->DrawLine(x, py, x, y, grey);
                }
            }
            // Drawn after the lines so that it lies over their ends. It needs no predecessor, so a
            // single defined term between undefined ones still shows.
            p.m_target->DrawRect(x - 1, y - 1, 3, 3, grey, grey);
        }
        // Stored even when undefined, which leaves a gap: the next defined term is marked but not
        // joined across the missing one.
        previous = point;
        // ON or the stop key ends a long N range.
        if (GraphPollInterrupt(p.m_interrupt)) return;
        TDecimal next;
        DecAdd(n, one, next);
        // Decimals have limited precision, so at a very large n adding 1 can round back to n.
        // Without this test the loop would then never end.
        if (!DecLess(n, next)) return;
        n = next;
    }
}

// Each DrawText returns the x where the next piece starts. A part without text is drawn as nothing
// but keeps its separator, so the positions of the three parts stay readable.
void SequenceCaption::DrawEquationCaption(TTextBuilder* text) {
    auto* g = static_cast<SequenceGrapher*>(grapher);
    const int seq = g->SequenceOfItem(g->GetCurrentEquation());
    TSeqModel* model = SeqModelOf(g->App());
    if (seq < 0 || !model) return;
    const std::u16string label = std::u16string(u"U") + GraphEquationDigit(seq) + u"(1,2,N): ";
    int x = DrawText(text, 2, label.c_str());
    const int parts[3] = {k_seqPartFirst, k_seqPartSecond, k_seqPartGeneral};
    for (int k = 0; k < 3; ++k) {
        if (k > 0) x = DrawText(text, x, u", ");
        const char16_t* t = model->Slot(seq, parts[k]).Text();
        x = DrawText(text, x, t ? t : u"");
    }
}
