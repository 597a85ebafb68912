// The Function app's Plot-view analysis tools.
#include "apps/function/function_fcn.h"

#include <cstring>
#include <string>

#include "apps/function/function_layout.h"
#include "apps/graph_apps_common/graph_app_commands.h"
#include "decimal/dec_intparts.h"
#include "graphing/area_tool.h"
#include "graphing/evaluator.h"
#include "graphing/sketch.h"
#include "graphing/solver_tool.h"
#include "platform/sys_texts.h"
#include "system/sys_apps.h"
#include "toolkit/choose.h"
#include "toolkit/menu.h"

namespace {

// Runs the FCN menu of the Plot view and the tools behind it. The soft key opens the menu,
// FcnNotify passes the accepted row to FunctionFcnRun, and that starts a solver, the
// second-equation box, the slope tool or the area tool. Solver and area results come back through
// the hooks set in FunctionRegisterFcn, while the slope caption stores its own value as it draws.
// Menu and soft-key callbacks get no grapher, so they ask GraphCurrent() and allow for null. The
// slope tool swaps the grapher's key mode, bar and caption, and FunctionSlopeEnd must undo that.
enum : std::uint32_t {
    k_textFcn = 197,
    k_textFcnTitle = 1023,
    k_textRoot = 1024,
    k_textIntersection = 1025,
    k_textSlope = 1026,
    k_textSignedArea = 1027,
    k_textSlopeLabel = 1028,
    k_textExtremum = 1031,
    k_textIntersectionOf = 1321,
};

// The values index k_texts in FunctionFcnItemText and are what ActionOf returns, so a new order
// here needs the same order there.
enum TFcnAction : int { k_fcnRoot, k_fcnIntersection, k_fcnSlope, k_fcnArea, k_fcnExtremum };

// Turns a menu row into an action. With fewer than two equations the Intersection row is missing,
// so rows from 1 on move up by one: row 1 becomes 2, Slope, and row 3 becomes 4, Extremum. The
// test must match the one in FunctionFcnCount.
int ActionOf(const Grapher* g, int item) {
    const bool intersection = g && g->equations.Count() >= 2;
    if (!intersection && item >= 1) ++item;
    return item;
}

// A closed box leaves its picture on the sketches: they paint again from their canvas.
void RepaintSketches(Grapher* g) {
    g->InvalidateViews();
    for (Grapher::Sketch* s : {g->mainSketch, g->detailSketch})
        if (s) s->Repaint(true);
}

// ---- The FCN menu ----

const TLabelSource* FcnItem(CChoose*, int index, int, int) {
    // One shared item serves all rows: the returned pointer is good only until the next call, and
    // the reset keeps one row's fields out of the next.
    static TChooseItem item;
    item = TChooseItem{};
    item.messageId = FunctionFcnItemText(GraphCurrent(), index);
    return &item;
}

int FcnCount(CChoose*, int, int) { return FunctionFcnCount(GraphCurrent()); }

uint32_t FcnNotify(CChoose* box, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    // The box goes first, since the action may open another one. It must not be touched after
    // this; the row survives because it came by value in data.
    box->DestroyAndDelete();
    Grapher* g = GraphCurrent();
    if (!g) return 1;
    RepaintSketches(g);
    if (event == k_chooseAccept) FunctionFcnRun(g, static_cast<int>(data));
    return 1;
}

TChooseSource MakeFcnSource() {
    TChooseSource s;
    s.messageId = k_textFcnTitle;
    s.getItem = FcnItem;
    s.countFn = FcnCount;
    s.notify = FcnNotify;
    return s;
}

bool FcnEnabled(Grapher* g) { return g && g->equations.Count() > 0; }

// ---- The intersection's second box ----

const char16_t* IntersectionTitle(CChoose*, int, int, int) {
    // Static because the caller receives a pointer into it; the text holds until the next call.
    static std::u16string title;
    title = SysGetString(static_cast<TTextId>(k_textIntersectionOf));
    Grapher* g = GraphCurrent();
    const int n = g ? g->GetCurrentEquation() : -1;
    // Without a valid current equation the name is empty, and the mark in the title just
    // disappears.
    std::u16string name =
        g && n >= 0 && n < g->equations.Count() ? g->equations.Item(n).m_name : u"";
    const std::size_t mark = title.find(u'\u25C7');
    if (mark != std::u16string::npos) title.replace(mark, 1, name);
    return title.c_str();
}

const TLabelSource* OtherItem(CChoose*, int index, int, int) {
    static TChooseItem item;
    item = TChooseItem{};
    if (Grapher* g = GraphCurrent()) g->LabelOfOther(index, item.text, k_labelUnits);
    return &item;
}

int OtherCount(CChoose*, int, int) {
    Grapher* g = GraphCurrent();
    // The traced equation is not offered against itself, so three equations give two rows.
    return g ? g->equations.Count() - 1 : 0;
}

// Closes, repaints and acts in the same order as FcnNotify; data is a row among the other
// equations, not an equation index.
uint32_t OtherNotify(CChoose* box, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    box->DestroyAndDelete();
    Grapher* g = GraphCurrent();
    if (!g) return 1;
    RepaintSketches(g);
    if (event == k_chooseAccept) FunctionIntersectWithOther(g, static_cast<int>(data));
    return 1;
}

const TChooseSource& OtherSource() {
    static const TChooseSource source = [] {
        TChooseSource s;
        s.textFn = IntersectionTitle;
        s.getItem = OtherItem;
        s.countFn = OtherCount;
        s.notify = OtherNotify;
        return s;
    }();
    return source;
}

// ---- The slope tool ----

const TMenuBar* s_viewBar = nullptr;

// Keys 50 and 46 end the tool and are used up here. Other keys go to the ordinary tracing handler,
// so the trace still moves while the slope is shown.
bool SlopeKey(Grapher::Sketch* sketch, const Grapher::KeyEventRecord& key) {
    if (key.code == 50 || key.code == 46) {
        FunctionSlopeEnd(sketch->grapher);
        return true;
    }
    return Grapher::k_modes[Grapher::k_modeTracing].onKey(sketch, key);
}

// Its address also marks the tool as active: start and end compare modeOverride with it.
const Grapher::KeyMode k_slopeMode{Grapher::UndefinedTraceImage, SlopeKey, nullptr, nullptr,
                                   nullptr};

bool SlopeOk(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    if (!g) return false;
    FunctionSlopeEnd(g);
    return true;
}
const TSoftKey k_slopeOkKey{nullptr, 6, {}, SlopeOk, nullptr};
const TMenuBar k_slopeBar{
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_slopeOkKey}};

// ---- Results into the app's variables ----

void SolverSink(int operation, const TDecimal& value) {
    // Follows the operation numbers given to GraphSolveTool: 0 is root, 1 is extremum, and
    // anything else is an intersection, whose number carries the equation as 2 + index.
    FunctionStoreResult(operation == 0   ? k_fnRoot
                        : operation == 1 ? k_fnExtremum
                                         : k_fnIsect,
                        value);
}

bool AreaComputer(Grapher* g, int traced, int second, const TDecimal& a, const TDecimal& b,
                  TDecimal& area) {
    const int count = g->equations.Count();
    if (traced < 0 || traced >= count) return false;
    TObjRef integrand = g->equations.Item(traced).m_expression;
    // A second index outside the list, such as -1, means no second curve, and the traced
    // expression is integrated alone.
    if (second >= 0 && second < count)
        integrand = integrand.Minus(g->equations.Item(second).m_expression);
    if (ObjIsError(integrand.Get())) return false;
    area = GraphSignedArea(g->equations, integrand, a, b);
    // An undefined area reports failure and leaves the stored SignedArea as it was.
    if (!DecIsFinite(area)) return false;
    FunctionStoreResult(k_fnSignedArea, area);
    return true;
}

bool FcnAction(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    // Must be the number under which FunctionRegisterFcn registers the menu.
    return g && g->OpenChoose(2);
}

}  // namespace

const TSoftKey k_functionFcnKey{nullptr, k_textFcn, {}, FcnAction, nullptr};

int FunctionFcnCount(const Grapher* g) { return g && g->equations.Count() >= 2 ? 5 : 4; }

std::uint32_t FunctionFcnItemText(const Grapher* g, int item) {
    static constexpr std::uint32_t k_texts[5] = {k_textRoot, k_textIntersection, k_textSlope,
                                                 k_textSignedArea, k_textExtremum};
    if (item < 0 || item >= FunctionFcnCount(g)) return 0;
    return k_texts[ActionOf(g, item)];
}

bool FunctionFcnRun(Grapher* g, int item) {
    if (!g || item < 0 || item >= FunctionFcnCount(g)) return false;
    switch (ActionOf(g, item)) {
        case k_fcnRoot:
            return GraphSolveTool(g, 0);
        case k_fcnExtremum:
            return GraphSolveTool(g, 1);
        case k_fcnIntersection:
            // True means only that the box opened; the solving waits for OtherNotify.
            return CChoose::Create(&OtherSource()) != nullptr;
        case k_fcnSlope:
            FunctionSlopeStart(g);
            return true;
        case k_fcnArea:
            GraphAreaStart(g);
            return true;
        default:
            return false;
    }
}

bool FunctionIntersectWithOther(Grapher* g, int b) {
    const int current = g->GetCurrentEquation();
    // Rows skip the traced equation. With index 1 traced, row 0 is equation 0 and row 1 is
    // equation 2, which goes to the solver as 2 + 2 = 4.
    const int chosen = b < current ? b : b + 1;
    return GraphSolveTool(g, 2 + chosen);
}

SlopeCaption::SlopeCaption(const TGraphRect& placement, Grapher* g) : BaseCaption(placement, g) {}

void SlopeCaption::DrawContent(TTextBuilder* text) {
    Grapher* g = grapher;
    const int n = g->GetCurrentEquation();
    // Differentiates only when the traced equation changes, not on each redraw along the curve.
    if (n != m_equation) {
        m_equation = n;
        m_derivative = n >= 0 && n < g->equations.Count()
                           ? g->equations.DerivativeOf(g->equations.Item(n).m_expression)
                           : TObjRef();
    }
    TPlotEvalContext context;
    // The derivative takes X from the placeholder, so the trace value has to be set before
    // EvalReal.
    GraphSetPlaceholder(*g->equations.Placeholder(), g->GetTraceValue());
    const TDecimal slope = m_derivative.EvalReal(context);
    // The Slope variable follows the trace with each draw; where the slope is not finite it keeps
    // the last finite one, though the caption still draws the new value.
    if (DecIsFinite(slope)) FunctionStoreResult(k_fnSlope, slope);
    const int x = Clear(text);
    DrawLabelValue(text, x, SysGetString(static_cast<TTextId>(k_textSlopeLabel)), slope);
}

void FunctionSlopeStart(Grapher* g) {
    // Starting again while the tool is active must not save the slope bar as the view's bar, or
    // ending would bring back the wrong one.
    if (g->modeOverride != &k_slopeMode) s_viewBar = g->caption_bar;
    g->modeOverride = &k_slopeMode;
    delete g->caption;
    g->caption = new SlopeCaption(Grapher::k_captionRect, g);
    g->SetTracing(true, false);
    g->caption_bar = &k_slopeBar;
    g->ShowCaption();
}

void FunctionSlopeEnd(Grapher* g) {
    // If the tool is not active, the saved bar may be stale and is not used; the caption is still
    // recreated and hidden.
    if (g->modeOverride == &k_slopeMode) {
        g->caption_bar = s_viewBar;
        g->modeOverride = nullptr;
    }
    g->RecreateCaption();
    g->HideCaption();
    if (g->caption_bar) Cmenu::SetBar(g->caption_bar);
}

void FunctionRegisterFcn() {
    // Static because the entry keeps only its address, which must outlive this call.
    static const TChooseSource source = MakeFcnSource();
    TGraphChooseEntry entry;
    entry.source = &source;
    entry.enabled = FcnEnabled;
    GraphRegisterChooseSource(2, entry);
    GraphSetSolverResultSink(SolverSink);
    GraphSetAreaComputer(AreaComputer);
}
