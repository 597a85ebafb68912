// The Plot views' soft keys: each acts on the current grapher (nothing without one).
#include "graphing/plot_soft_keys.h"

#include "graphing/area_tool.h"
#include "graphing/graph_forms.h"
#include "graphing/grapher.h"
#include "graphing/sketch.h"
#include "graphing/zoom_menu.h"
#include "platform/sys_texts.h"
#include "toolkit/menu.h"

namespace {

// Text ids of the labels. Each key below carries one in its second field; TraceLabel picks between
// two of them and fetches the string itself.
enum : uint32_t {
    k_textMenu = 191,
    k_textZoom = 192,
    k_textTrace = 194,
    k_textTracing = 195,
    k_textGoTo = 196,
    k_textDefn = 198,
    k_textPushPlot = 664,
};

// Returns what OpenChoose returns, or false without a grapher. Choose source 1 is the Zoom menu
// that GraphRegisterPlotGlue registers.
bool ZoomAction(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    return g && g->OpenChoose(1);
}

bool TraceAction(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    if (!g) return false;
    g->ToggleTracing();
    return true;
}

// Asks the grapher at each call, so the label follows ToggleTracing with no copy of the state kept
// here. Without a grapher it falls back to the plain TRACE text.
const char16_t* TraceLabel(const TSoftKey*) {
    Grapher* g = GraphCurrent();
    return SysGetString(static_cast<TTextId>(g && g->IsTracing() ? k_textTracing : k_textTrace));
}

bool GoToAction(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    // Form 8 is one of the two forms GraphRegisterPlotGlue registers.
    return g && g->OpenForm(8);
}

bool DefnAction(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    if (!g) return false;
    g->ShowDefinition();
    return true;
}

bool PushPlotAction(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    // A grapher alone is not enough: the range comes from the detail sketch, and without one the
    // key does nothing and reports false.
    if (!g || !g->detailSketch) return false;
    g->detailSketch->PushDetailToMain();
    return true;
}

bool MenuAction(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    if (!g) return false;
    g->ShowCaption();
    return true;
}

// The caption's "MENU": the caption goes and the view's bar comes back.
bool HideCaptionAction(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    if (!g) return false;
    g->HideCaption();
    return true;
}

}  // namespace

const TSoftKey k_graphZoomKey{nullptr, k_textZoom, {}, ZoomAction, nullptr};
const TSoftKey k_graphTraceKey{TraceLabel, k_textTrace, {}, TraceAction, nullptr};
const TSoftKey k_graphGoToKey{nullptr, k_textGoTo, {}, GoToAction, nullptr};
const TSoftKey k_graphDefnKey{nullptr, k_textDefn, {}, DefnAction, nullptr};
const TSoftKey k_graphPushPlotKey{nullptr, k_textPushPlot, {}, PushPlotAction, nullptr};
const TSoftKey k_graphMenuKey{nullptr, k_textMenu, {}, MenuAction, nullptr};

const TSoftKey k_graphHideCaptionKey{nullptr, k_textMenu, {}, HideCaptionAction, nullptr};

// The hiding key takes the sixth place, where the plot bars hold k_graphMenuKey, so pressing the
// same key twice shows the caption and hides it again.
const TMenuBar k_graphCaptionBar{
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_graphHideCaptionKey}};

const TMenuBar k_graphPlotBar{{&k_graphZoomKey, &k_graphTraceKey, &k_graphGoToKey, &k_blankKey,
                               &k_graphDefnKey, &k_graphMenuKey}};
const TMenuBar k_graphDetailBar{{&k_graphZoomKey, &k_graphTraceKey, &k_graphGoToKey,
                                 &k_graphPushPlotKey, &k_graphDefnKey, &k_graphMenuKey}};

// Has to run before the Zoom and Go To keys are used, since they refer to the menu and the form by
// number only.
void GraphRegisterPlotGlue() {
    GraphRegisterZoomMenu();
    GraphRegisterForms();
    GraphRegisterAreaChoice();
}
