// The signed-area tool.
#include "graphing/area_tool.h"

#include <algorithm>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_validate.h"
#include "graphing/caption.h"
#include "graphing/grapher.h"
#include "graphing/plot_window.h"
#include "graphing/sketch.h"
#include "graphing/solver_tool.h"
#include "platform/sys_texts.h"
#include "platform/view_state_stream.h"
#include "toolkit/choose.h"
#include "toolkit/text_builder.h"

namespace {

// Runs the signed-area tool as a key mode laid over tracing: one key fixes From, then To, then
// ends the tool, while cursor moves shade the columns in between. One static state record holds
// both ends, the second curve, the shaded columns and the result, and the caption text is rebuilt
// from it. Shading is a recolouring applied a second time to remove it, so the stored columns must
// describe what is on screen. The area comes from a replaceable computer function, and saved state
// is restored by starting the tool again and refilling the record.
enum : uint32_t { k_textFrom = 1029, k_textTo = 1030, k_textArea = 1294 };

TGraphAreaState s_area;
std::u16string s_text;
const TMenuBar* s_viewBar = nullptr;

// Kind 0 is both NaN and "unset", so storing a NaN trace value as From still counts as having no
// From.
bool Set(const TDecimal& d) { return d.m_kind != 0; }

TDecimal Int(int v) {
    TDecimal d;
    return DecFromInt32(v, d);
}

// Composite Simpson's rule: h/3 times the samples weighted 1, 4, 2, ..., 4, 1. For a constant 1
// the weights add up to 2 + 128*4 + 127*2 = 768, and 768*h/3 = 256h = b - a. When b lies left of
// a, h is negative and the area changes sign. On a bad sample area is left untouched.
bool Simpson(Grapher* g, int traced, int second, const TDecimal& a, const TDecimal& b,
             TDecimal& area) {
    // Must stay even, because the rule takes the steps in pairs.
    constexpr int n = 256;
    TDecimal h;
    DecSub(b, a, h);
    DecDiv(h, Int(n), h);
    TDecimal sum = Int(0);
    for (int i = 0; i <= n; ++i) {
        TDecimal x, t;
        // Each x is a + i*h rather than a running sum, so rounding does not build up across the
        // steps.
        DecMul(h, Int(i), t);
        DecAdd(a, t, x);
        TDecimal y = g->EvaluateEquation(traced, x);
        // An index at or past the equation count means the X axis, where there is nothing to
        // subtract.
        if (second < g->equations.Count()) DecSub(y, g->EvaluateEquation(second, x), y);
        if (y.m_kind != 1 && y.m_kind != -1) return false;
        const int w = i == 0 || i == n ? 1 : i % 2 ? 4 : 2;
        DecMul(y, Int(w), t);
        DecAdd(sum, t, sum);
    }
    DecMul(sum, h, sum);
    DecDiv(sum, Int(3), area);
    return area.m_kind == 1 || area.m_kind == -1 || area.m_kind == 3;
}

TGraphAreaComputer s_computer = Simpson;

// The row of value v on the sketch, or false when it is undefined.
bool RowOf(Grapher::Sketch* s, int n, const TDecimal& x, int& row) {
    Grapher* g = s->grapher;
    TDecimal y;
    if (n < g->equations.Count()) {
        y = g->EvaluateEquation(n, x);
        if (y.m_kind != 1 && y.m_kind != -1) return false;
        row = s->window.y.ValueToPixel(y);
    } else {
        row = s->window.y.ZeroPixel();
    }
    return true;
}

// Recolours the span of one column (self-undoing: shading twice erases it).
void ShadeColumn(Grapher::Sketch* s, int column, int fromColumn) {
    Grapher* g = s->grapher;
    const int traced = g->GetCurrentEquation();
    const TDecimal x = s->window.x.PixelToValue(column);
    int y1, y2;
    if (!RowOf(s, traced, x, y1) || !RowOf(s, s_area.second, x, y2) || y1 == y2) return;
    // Pixel rows grow downwards, so the smaller row is the higher curve.
    const bool above = y1 < y2;  // the traced curve above the other
    const bool rightwards = column >= fromColumn;
    // Going left from the From column flips the class, just as a To left of From flips the sign of
    // the integral.
    const bool positive = above == rightwards;
    // The rows of both curves are left out and the rest is clipped to the sketch: curves at rows
    // 20 and 30 shade rows 21 to 29.
    const int top = std::max(std::min(y1, y2) + 1, 0);
    const int bottom = std::min(std::max(y1, y2) - 1, s->Height() - 1);
    // Only the phase of the pattern moves here; the recoloured pixel stays in its own column.
    const int xp = column + (s->IsWideSpan() ? 2 : 0);
    for (int y = top; y <= bottom; ++y)
        s->RemapRect(column, y, 1, 1, GraphAreaRecolour(positive, xp, y));
}

void ShadeRange(Grapher::Sketch* s, int from, int to) {
    if (from < 0 || to < 0) return;
    // The cursor overlay is taken off first so that the recolouring works on the graph's pixels,
    // and it returns only if it was shown.
    const bool shown = s->CursorShown();
    if (shown) s->HideCursorOverlay();
    // The From column is passed on, not the smaller one, since each column's class depends on its
    // side of From.
    for (int c = std::min(from, to); c <= std::max(from, to); ++c) ShadeColumn(s, c, from);
    if (shown) s->ShowCursorOverlay();
}

// Applies the stored range once more, so it has to run before the first column, the second curve
// or the traced equation changes. Setting lastColumn to -1 turns a repeated call into a no-op,
// while firstColumn stays for the next shading.
void Erase(Grapher* g) {
    if (g->mainSketch) ShadeRange(g->mainSketch, s_area.firstColumn, s_area.lastColumn);
    s_area.lastColumn = -1;
}

void AppendValue(const TDecimal& v) {
    char16_t buffer[31];
    GfxFormatReal(buffer, 31, v, 150u | 1u << 8);
    s_text += buffer;
}

void UpdateCaption(Grapher* g) {
    s_text.clear();
    if (s_area.computed) {
        s_text = SysGetString(static_cast<TTextId>(k_textArea));
        // A failed computation shows the label with no number after it.
        if (s_area.ok) AppendValue(s_area.area);
    } else {
        s_text = SysGetString(static_cast<TTextId>(Set(s_area.from) ? k_textTo : k_textFrom));
        AppendValue(g->GetTraceValue());
    }
    if (g->caption) {
        g->caption->SetText(s_text.c_str());
        g->ShowCaption();
    }
}

void OnCursorMoved(Grapher::Sketch* s, int, int) {
    Grapher* g = s->grapher;
    if (s != g->mainSketch) return;
    if (Set(s_area.from) && !Set(s_area.to)) {
        Erase(g);
        s_area.lastColumn = s->cursorX;
        ShadeRange(s, s_area.firstColumn, s_area.lastColumn);
    }
    // Once computed, the caption keeps the area instead of following the cursor.
    if (!s_area.computed) UpdateCaption(g);
}

void AfterPlot(Grapher::Sketch* s) {
    if (s == s->grapher->mainSketch) ShadeRange(s, s_area.firstColumn, s_area.lastColumn);
}

bool OnKey(Grapher::Sketch* s, const Grapher::KeyEventRecord& key) {
    Grapher* g = s->grapher;
    switch (key.code) {
        case 10:
        case 13:
        case 14:
        case 61:
        case 64:
        case 65:
        case 112:
        case 116: {
            // These codes go to the ordinary tracing handler, but are swallowed once the area is
            // computed.
            if (s_area.computed) return true;
            const int i = g->table ? Grapher::k_modeTracingTable : Grapher::k_modeTracing;
            return Grapher::k_modes[i].onKey(s, key);
        }
        case 46:
            GraphAreaCancel(g);
            return true;
        case 50:
            if (s_area.computed) {
                GraphAreaCancel(g);
            } else if (!Set(s_area.from)) {
                GraphAreaSetFrom(g);
            } else {
                GraphAreaSetTo(g);
            }
            return true;
        default:
            return false;
    }
}

// Declared ahead because k_mode points to State, and State in turn compares against k_mode.
void State(Grapher::Sketch* sketch, TSerialStream& stream);
const Grapher::KeyMode k_mode{nullptr, OnKey, OnCursorMoved, AfterPlot, State};

// The tool area: From, To, the second curve and the shaded columns of the main sketch (the
// detail sketch's two words left unset). A restore starts the tool again, puts the values
// back, computes the area when To was set and shades the columns again.
void State(Grapher::Sketch* sketch, TSerialStream& stream) {
    // Reading fills a copy, so a broken or rejected stream leaves the running tool's state alone.
    TGraphAreaState a = s_area;
    ArchBytes(stream, sizeof(TDecimal), &a.from);
    ArchBytes(stream, sizeof(TDecimal), &a.to);
    int32_t second = a.second, first = a.firstColumn, last = a.lastColumn, detail = -1;
    ArchI32(stream, second);
    ArchI32(stream, first);
    ArchI32(stream, last);
    ArchI32(stream, detail);
    if (!stream.IsReading() || stream.IsBroken()) return;
    // From and To are trace values: unset or finite. The second curve is one of the others or
    // the X axis; a shaded column lies on the main sketch or is none (-1).
    Grapher* g = sketch ? sketch->grapher : GraphCurrent();
    // With no main sketch the width is 0, so that only -1 passes as a column below.
    const int width = g && g->mainSketch ? g->mainSketch->Width() : 0;
    if (!g || !GraphTraceValueOk(a.from) || !GraphTraceValueOk(a.to) || second < 0 ||
        second > g->equations.Count() || first < -1 || first >= width || last < -1 ||
        last >= width) {
        stream.Break();
        return;
    }
    if (!sketch) return;  // only checked
    // Starting resets s_area, so the restored fields must be assigned after it. It can also return
    // without installing the mode, which the next line checks.
    GraphAreaStart(g);
    if (g->modeOverride != &k_mode || !g->mainSketch) return;
    const int w = g->mainSketch->Width();
    s_area.from = a.from;
    s_area.to = Set(a.from) ? a.to : TDecimal{};
    s_area.second = std::clamp(second, 0, g->equations.Count());
    s_area.firstColumn = first >= 0 && first < w ? first : -1;
    s_area.lastColumn = last >= 0 && last < w && s_area.firstColumn >= 0 ? last : -1;
    // The area is not in the stream; it is computed again from the restored ends.
    if (Set(s_area.to)) {
        s_area.computed = true;
        s_area.ok = s_computer(g, g->GetCurrentEquation(), s_area.second, s_area.from, s_area.to,
                               s_area.area);
    }
    ShadeRange(g->mainSketch, s_area.firstColumn, s_area.lastColumn);
    UpdateCaption(g);
}

// ---- Choose source 6: the second curve (the other equations, then the X axis) ----

const TLabelSource* OtherItem(CChoose*, int index, int, int) {
    // One static item serves every call, so a returned pointer shows the new contents after the
    // next call.
    static TChooseItem item;
    item = TChooseItem{};
    if (Grapher* g = GraphCurrent()) g->LabelOfOther(index, item.text, k_labelUnits);
    return &item;
}

int OtherCount(CChoose*, int, int) {
    Grapher* g = GraphCurrent();
    // With three equations there are two others plus the axis, which is again three.
    return g ? g->equations.Count() : 0;  // the others and the X axis
}

uint32_t OtherNotify(CChoose* box, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    // The box is gone after this and must not be touched; it closes before the answer is handled,
    // which may end the tool.
    box->DestroyAndDelete();
    if (Grapher* g = GraphCurrent())
        GraphAreaChosen(g, event == k_chooseAccept ? 0 : 1, static_cast<int>(data));
    return 1;
}

}  // namespace

// Tiles of 8 by 8 pixels, each tile column shifted 4 rows from the one before. The negative class
// draws a dash in each tile, the positive class adds an upright to make a plus. Column 10, row 6
// gives p = 2 and q = (6 + 4) % 8 = 2, the centre of a plus.
uint32_t GraphAreaRecolour(bool positive, int column, int row) {
    const int p = column % 8, q = (row + 4 * (column / 8)) % 8;
    const bool dash = q == 2 && p <= 4;
    if (!positive) return dash ? 0xFF004992u : 0xFF920049u;
    return dash || (p == 2 && q <= 4) ? 0xFF920049u : 0x004992FFu;
}

void GraphSetAreaComputer(TGraphAreaComputer computer) {
    s_computer = computer ? computer : Simpson;
}

const TGraphAreaState& GraphAreaState() { return s_area; }
const Grapher::KeyMode& GraphAreaMode() { return k_mode; }
const std::u16string& GraphAreaCaptionText() { return s_text; }

void GraphAreaStart(Grapher* g) {
    if (!g || !g->mainSketch || g->equations.Count() == 0) return;
    s_area = TGraphAreaState{};
    s_area.second = g->equations.Count();
    delete g->caption;
    g->caption = new Grapher::BillboardCaption(Grapher::k_captionRect, g);
    // Saved only when the tool is not already active; a restart would otherwise record the tool's
    // own bar as the one to bring back.
    if (g->modeOverride != &k_mode) s_viewBar = g->caption_bar;
    g->modeOverride = &k_mode;
    g->caption_bar = &k_graphAreaBar;
    g->SetTracing(true, false);
    UpdateCaption(g);
}

void GraphAreaSetFrom(Grapher* g) {
    if (!g || !g->mainSketch) return;
    s_area.from = g->GetTraceValue();
    s_area.firstColumn = s_area.lastColumn = g->mainSketch->cursorX;
    // With a single equation the X axis set at the start remains the second curve. Otherwise the
    // caption waits for GraphAreaChosen.
    if (g->equations.Count() > 1) {
        g->HideCaption();
        g->OpenChoose(6);
        return;
    }
    UpdateCaption(g);
}

void GraphRegisterAreaChoice() {
    // Static because the registered entry keeps only a pointer to it.
    static const TChooseSource source = [] {
        TChooseSource s;
        s.getItem = OtherItem;
        s.countFn = OtherCount;
        s.notify = OtherNotify;
        return s;
    }();
    TGraphChooseEntry entry;
    entry.source = &source;
    GraphRegisterChooseSource(6, entry);
}

void GraphAreaChosen(Grapher* g, int answer, int item) {
    if (!g) return;
    if (answer != 0) {
        GraphAreaCancel(g);
        return;
    }
    const int traced = g->GetCurrentEquation();
    // The list leaves out the traced equation, so later items move up by one. With three equations
    // and number 1 traced, items 0, 1, 2 become 0, 2 and 3, the last being the axis.
    s_area.second = std::min(item >= traced ? item + 1 : item, g->equations.Count());
    UpdateCaption(g);
}

void GraphAreaSetTo(Grapher* g) {
    if (!g || !Set(s_area.from)) return;
    s_area.to = g->GetTraceValue();
    // Set even when the computation fails, so the next press of the same key ends the tool.
    s_area.computed = true;
    s_area.ok =
        s_computer(g, g->GetCurrentEquation(), s_area.second, s_area.from, s_area.to, s_area.area);
    UpdateCaption(g);
}

void GraphAreaCancel(Grapher* g) {
    if (!g) return;
    // Needs the columns and second curve, so it comes before the state is cleared.
    Erase(g);
    if (g->modeOverride == &k_mode) g->caption_bar = s_viewBar;
    s_area = TGraphAreaState{};
    GraphEndTool(g);
}
