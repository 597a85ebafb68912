// The soft keys the graphing apps' Plot views share, the two bars built from them, and the one
// call that registers the Plot view's Zoom menu and forms with the grapher.
#pragma once

struct TSoftKey;
struct TMenuBar;

extern const TSoftKey k_graphZoomKey;         // "ZOOM": the Zoom menu
extern const TSoftKey k_graphTraceKey;        // "TRACE", "TRACE•" while tracing: toggles tracing
extern const TSoftKey k_graphGoToKey;         // "GOTO": the Go To form
extern const TSoftKey k_graphDefnKey;         // "DEFN": the traced equation's definition
extern const TSoftKey k_graphPushPlotKey;     // "←PLOT": the detail's range to the main plot
extern const TSoftKey k_graphMenuKey;         // "MENU": the caption with its own bar
extern const TSoftKey k_graphHideCaptionKey;  // the caption's "MENU": the view's bar back

// The bar under a shown caption: only its sixth key, "MENU", which hides the caption.
extern const TMenuBar k_graphCaptionBar;

// ZOOM TRACE GOTO · DEFN MENU, and the split Plot Detail's ZOOM TRACE GOTO ←PLOT DEFN MENU.
extern const TMenuBar k_graphPlotBar;
extern const TMenuBar k_graphDetailBar;

// Registers the Zoom menu (choose source 1), the area's second-curve choice (source 6) and
// forms 7 and 8.
void GraphRegisterPlotGlue();
