// The slope tool.
#include "graphing/slope_tool.h"

#include <algorithm>

#include "graphing/caption.h"
#include "graphing/sketch.h"
#include "graphing/solver_tool.h"
#include "platform/sys_texts.h"
#include "platform/view_state_stream.h"
#include "toolkit/toolkit_links.h"

namespace {

enum : uint32_t { k_textSlope = 1028 };

// The caption bar to put back when the tool ends.
const TMenuBar* s_viewBar = nullptr;

// False for an index out of range, for a derivative that is an error and for a result that is
// undefined at t (m_kind 0).
bool DerivativeSlope(Grapher* g, int n, const TDecimal& t, TDecimal& slope) {
    if (n < 0 || n >= g->equations.Count()) return false;
    TObjRef d = g->equations.DerivativeOf(g->equations.Item(n).m_expression);
    if (d.GetError()) return false;
    FunctionEvaluator e(g->equations.Placeholder(), d);
    TDecimal x{};
    e.Evaluate(t, x, slope);
    return slope.m_kind != 0;
}

TGraphSlopeComputer s_computer = DerivativeSlope;

// "Slope: " and the slope at the trace value, right-aligned.
class SlopeCaption : public Grapher::BaseCaption {
public:
    using BaseCaption::BaseCaption;
    void DrawContent(TTextBuilder* text) override {
        Clear(text);
        TDecimal slope{};
        const bool ok = GraphSlopeAt(grapher, grapher->GetTraceValue(), slope);
        int x = DrawText(text, 2, SysGetString(static_cast<TTextId>(k_textSlope)));
        // Where the slope is undefined the label stands alone.
        if (ok) DrawValue(text, x, slope, Width() - 5);
    }
};

bool SlopeKey(Grapher::Sketch* sketch, const Grapher::KeyEventRecord& key) {
    Grapher* g = sketch->grapher;
    // Returns before the repaint below, since GraphEndTool has already recreated and hidden the
    // caption.
    if (key.code == 46 || key.code == 50) {
        GraphEndTool(g);
        return true;
    }
    // The tool's mode stands in for the default one, so trace keys are passed on to the default
    // routine by hand.
    const int i = g->table ? Grapher::k_modeTracingTable : Grapher::k_modeTracing;
    const bool handled = Grapher::k_modes[i].onKey(sketch, key);
    if (g->caption) {
        g->caption->MarkRepaint();
        g->caption->Repaint(true);
    }
    return handled;
}

// The tool has nothing of its own to keep: a restored view starts it again at the trace.
void SlopeState(Grapher::Sketch* sketch, TSerialStream& stream) {
    // Writing adds nothing to the stream, and reading without a sketch starts nothing.
    if (stream.IsReading() && sketch) GraphSlopeStart(sketch->grapher);
}

// The address of this object also tells whether the tool is running: modeOverride is compared with
// it.
const Grapher::KeyMode k_mode{Grapher::UndefinedTraceImage, SlopeKey, nullptr, nullptr, SlopeState};

}  // namespace

void GraphSetSlopeComputer(TGraphSlopeComputer computer) {
    // Null brings the default back, so s_computer is never null and GraphSlopeAt can call it
    // unchecked.
    s_computer = computer ? computer : DerivativeSlope;
}

bool GraphSlopeAt(Grapher* g, const TDecimal& t, TDecimal& slope) {
    // Cleared first, so that a null grapher does not leave the caller's old value in place.
    slope = TDecimal{};
    return g && s_computer(g, g->GetCurrentEquation(), t, slope);
}

void GraphSlopeStart(Grapher* g) {
    if (!g || g->equations.Count() == 0) return;
    if (!g->IsTracing()) g->SetTracing(true, false);
    auto* c = new SlopeCaption(Grapher::k_captionRect, g);
    delete g->caption;
    g->caption = c;
    // Saved only when the tool is not already running; a second start would otherwise save the
    // slope bar itself, and ending the tool would put that back.
    if (g->modeOverride != &k_mode) s_viewBar = g->caption_bar;
    g->modeOverride = &k_mode;
    g->caption_bar = &k_graphSlopeBar;
    g->ShowCaption();
}

const Grapher::KeyMode& GraphSlopeMode() { return k_mode; }
const TMenuBar* GraphSlopeViewBar() { return s_viewBar; }
