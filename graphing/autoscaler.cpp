// The autoscaler: its window, the grid of equation names with the sampled one highlighted, and
// the sampling of one equation.
#include "graphing/autoscaler.h"

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/evaluator.h"
#include "graphing/plotter.h"
#include "graphing/sketch.h"
#include "language/eval.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

namespace {

// Samples the chosen equations to find the range of their values, showing a window of equation
// names meanwhile. The constructor does the whole job: it takes over caption and focus, paints,
// then has the grapher sample one equation after another while that equation's names are
// highlighted. The sampling function extends the shared range and polls for a stop, which ends
// both its own loop and the constructor's. The destructor gives focus and caption back.
constexpr uint32_t k_msgAutoscaling = 1258;
// Highlighted: white becomes light grey, everything else black; back: black stays, all else white.
constexpr uint32_t k_highlight = 0xFFFFFF49;
constexpr uint32_t k_unhighlight = 0xFF000000;

int TextWidth(const char16_t* text, int font) {
    int advance = 0;
    GfxMeasureText(text, &advance, nullptr, font, 1 << 30, 127);
    return advance;
}

}  // namespace

Grapher::Autoscaler::Autoscaler(Grapher* g, uint32_t mask, TPlotRange* range)
    : Cwindow(DesktopParent(), 0, 0, 256, 111), grapher(g), m_mask(mask), m_range(range) {
    m_swap =
        std::make_unique<CaptionSwap>(g, new PlottingCaption(k_captionRect, g), GraphCancelBar());
    m_numbering = g->GetEquationNumbering();
    m_interruptState = GraphInitInterrupt();
    if (Cbitmap* p = Parent()) p->RestackChild(this, 0);
    if (g_desktop) {
        m_previousFocus = g_desktop->Focus();
        g_desktop->FocusWindow(this);
    }
    // The pixels underneath must be saved before Paint covers them.
    SaveUnder();
    Paint();

    m_range->SetEmpty();
    g->AutoscaleBounds(*m_range);
    const int count = g->equations.Count();
    // At least 1, or the loop below would never advance.
    const int per = std::max(m_numbering.itemsPerEquation, 1);
    // ON and CANCL end the autoscale inside one long sample too.
    EvalStopScope stop(GraphStopTest, &m_interruptState);
    for (int b = 0; b < count && !m_interrupted; b += per) {
        // Only the bit of an equation's first item is tested: with two items each, bits 0, 2, 4
        // and so on. Items from 32 up have no bit, and shifting that far would be undefined.
        if (b >= 32 || !(m_mask & (1u << b))) continue;
        m_item = b;
        HighlightNames(b, k_highlight);
        g->AutoscaleEquation(b, *this);
        HighlightNames(b, k_unhighlight);
    }
    GraphAckInterrupt(m_interruptState);
    DecNormalizeArray(k_decStatusOk, m_range->Cells(), 4);
}

Grapher::Autoscaler::~Autoscaler() {
    // A raw pointer, so the window that had focus must outlive this one.
    if (g_desktop && m_previousFocus) g_desktop->FocusWindow(m_previousFocus);
    m_swap.reset();
}

// The stop is latched: once seen, it stays true and the keys are not polled again.
bool Grapher::Autoscaler::PollInterrupt() {
    if (!m_interrupted && GraphPollInterrupt(m_interruptState)) m_interrupted = true;
    return m_interrupted;
}

// Gives the horizontal centre and the top of a name. Part 1, number 2 lands at x = 29 + 44 = 73, y
// = 66 + 17 = 83; a single row sits at 74.
void Grapher::Autoscaler::NamePosition(int item, int& x, int& y) const {
    int part = 0, number = 0;
    grapher->EquationIndexFromName(item, part, number);
    x = 29 + 22 * number;
    y = m_numbering.nameRows == 1 ? 74 : 66 + 17 * part;
}

void Grapher::Autoscaler::HighlightNames(int b, uint32_t recolour) {
    if (m_numbering.nameRows <= 0) return;
    // Names are 22 pixels apart, so an 18-pixel box keeps clear of its neighbours; the 26-pixel
    // one is used only with one name per row.
    const int boxW = m_numbering.namesPerRow == 1 ? 26 : 18;
    for (int i = b; i < b + m_numbering.itemsPerEquation && i < grapher->equations.Count(); ++i) {
        int x, y;
        NamePosition(i, x, y);
        RemapRect(x - boxW / 2, y - 2, boxW, 15, recolour);
    }
}

void Grapher::Autoscaler::Paint() {
    DrawRect(0, 0, Width(), Height(), 0, 0);
    const int rows = m_numbering.nameRows;
    const char16_t* title = TkString(k_msgAutoscaling);
    int titleY = rows <= 0 ? 38 : rows == 1 ? 29 : 27;
    DrawText(TDrawText{title, 0, titleY,
                       FmtFont(2) | FmtTextLevel(3) | FmtMost(127) | k_fmtCentre | 256u, nullptr});
    if (rows <= 0) return;
    bool placed[4][16] = {};
    for (int i = 0; i < grapher->equations.Count(); ++i) {
        int part = 0, number = 0;
        grapher->EquationIndexFromName(i, part, number);
        // Keeps the indices inside the placed table.
        if (part >= 4 || number >= 16) continue;
        placed[part][number] = true;
        int x, y;
        NamePosition(i, x, y);
        const char16_t* name = grapher->equations.Item(i).m_name;
        bool bold = i < 32 && (m_mask & (1u << i));
        int font = bold ? 2 : 1;
        int w = TextWidth(name, font);
        DrawText(TDrawText{name, x - w / 2, y, FmtFont(font) | FmtTextLevel(3) | FmtMost(127) | 40u,
                           nullptr});
    }
    // Cells of the grid that received no name get a dot.
    for (int part = 0; part < rows && part < 4; ++part) {
        for (int number = 0; number < m_numbering.namesPerRow && number < 16; ++number) {
            if (placed[part][number]) continue;
            int x = 29 + 22 * number, y = rows == 1 ? 74 : 66 + 17 * part;
            DrawText(TDrawText{u"\u00B7", x - 1, y,
                               FmtFont(1) | FmtTextLevel(3) | FmtMost(127) | 10u, nullptr});
        }
    }
}

// Takes both ends first, then points 5 steps apart strictly before t1. From 0 to 12 with step 1 it
// samples 0, 12, 5 and 10. A stride that is not positive samples nothing, not even the ends.
void GraphAutoscaleSample(Grapher::Autoscaler& a, const TDecimal& t0, const TDecimal& t1,
                          Evaluator& e, const TDecimal& step) {
    TDecimal stride, five;
    DecFromInt32(5, five);
    DecMul(step, five, stride);
    if (stride.m_kind != k_decKindPositive && stride.m_kind != k_decKindPositiveAlt) return;
    if (a.Interrupted()) return;
    auto add = [&](const TDecimal& t) {
        TDecimal x, y;
        e.Evaluate(t, x, y);
        // An infinite value would make the range infinite and unusable.
        if (DecIsFinite(x) && DecIsFinite(y)) a.Range().Extend(x, y);
    };
    add(t0);
    add(t1);
    TDecimal t;
    DecAddSubRaw(t0, stride, t, false);
    // Counting starts at 2 for the ends already taken, leaving at most 298 points between them; on
    // a longer interval the stretch after those is represented by t1 alone.
    for (int points = 2; points < Grapher::Autoscaler::k_maxSamples && DecLess(t, t1); ++points) {
        // A copy is normalised for the evaluator, while t itself goes on accumulating
        // unnormalised.
        TDecimal rt = t;
        DecNormalize(k_decStatusOk, rt);
        add(rt);
        if (a.PollInterrupt()) return;
        DecAddSubRaw(t, stride, t, false);
    }
}
