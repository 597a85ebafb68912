// The Plot view's Zoom menu (the grapher's choose source 1), the fixed windows it and the
// Views menu apply, and the zoom factors' check.
#pragma once

#include <cstdint>
#include <string>

#include "decimal/dec_types.h"
#include "graphing/plot_range.h"

class Grapher;

// The actions of the Zoom menu; the grapher's extra items name 11..13 by these numbers.
enum TZoomAction : int {
    k_zoomCenter = 0,
    k_zoomBox,
    k_zoomIn,
    k_zoomOut,
    k_zoomXIn,
    k_zoomXOut,
    k_zoomYIn,
    k_zoomYOut,
    k_zoomSquare,
    k_zoomSetFactors,
    k_zoomAutoscale,
    k_zoomDecimal,
    k_zoomInteger,
    k_zoomTrig,
    k_zoomUndo,
    k_zoomFixedItems = 11
};

// The zoom code of an action (0 for the actions that are not a zoom code).
uint32_t GraphZoomCode(int action);
// The items the menu lists now, and the action and text id of item `index` (-1 / 0 past it).
int GraphZoomMenuCount(const Grapher* grapher);
int GraphZoomMenuAction(const Grapher* grapher, int index);
uint32_t GraphZoomMenuTextId(int action);
// The factors an item shows at its right ("2×2" for In and Out, the X or Y factor for the
// one-axis items; empty for the others), each formatted to fit its share of `width` pixels.
std::u16string GraphZoomMenuFactorsText(int action, int width);
// Runs an action on the grapher; false when it was refused or did nothing.
bool GraphZoomMenuRun(Grapher* grapher, int action);

// The fixed windows: Decimal X ±12.7, Y ±5.5; Integer X ±127 with the given Y range; Trig
// X ±476.25 in degrees or ±8.31213056262 (127π/48) in radians, Y ±5.5.
TPlotRange GraphDecimalWindow();
TPlotRange GraphIntegerWindow(const TDecimal& ymin, const TDecimal& ymax);
TPlotRange GraphTrigWindow(bool degrees);
// Whether the current app's angle mode is degrees.
bool GraphAngleIsDegrees();

// The Views-menu entries: write the window into the app data, mark it changed and open the
// Plot view (view 1). Integer keeps the stored Y range.
bool GraphOpenDecimalView();
bool GraphOpenIntegerView();
bool GraphOpenTrigView();
// Autoscale: asks the next Plot view to autoscale first, then opens it.
bool GraphOpenAutoscaleView();

// The Zoom Factors check: 0 when both factors are greater than 1, else the text of the refusal
// (683 for X, 685 for Y; X is checked first).
uint32_t GraphCheckZoomFactors(const TDecimal& xzoom, const TDecimal& yzoom);
// Writes accepted factors and the Recenter box into the current app's data (marked changed).
bool GraphStoreZoomFactors(const TDecimal& xzoom, const TDecimal& yzoom, bool recenter);

// Registers the Zoom menu as the grapher's choose source 1.
void GraphRegisterZoomMenu();
