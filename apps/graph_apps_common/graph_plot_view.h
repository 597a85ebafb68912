// Opening a graphing app's Plot view (view 1) or its split views (6: Plot Detail, 7: Plot
// Table): the layout flags of each and the soft-key bar chosen by whether any equation plots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TViewRecord;

class Grapher;
struct TMenuBar;

// Bars by layout (0 Plot, 1 Plot Detail, 2 Plot Table), with and without equations.
struct TGraphPlotBars {
    const TMenuBar* with[3] = {};
    const TMenuBar* without[3] = {};
};

// The graphing apps' bars: Plot ZOOM, TRACE, GOTO, `fourth`, DEFN, MENU; Plot Detail with
// "←PLOT" third; Plot Table ZOOM, the table's BIG key, –, `fourth`, DEFN, –; without equations
// TRACE, `fourth` and DEFN are blank. `fourth` null: blank (the records live as long as the
// program, one set per fourth key).
struct TSoftKey;
const TGraphPlotBars& GraphStandardPlotBars(const TSoftKey* fourth = nullptr);

// The StartPlot layout flags of a view number.
std::uint32_t GraphLayoutOfView(int viewNumber);
// Sets the grapher's bar and starts the plot in the view's layout.
void GraphStartPlotView(Grapher* grapher, int viewNumber, const TGraphPlotBars& bars);

// The app's header and descriptor from its record spec, with its release routine (one pair
// per app index, kept for the program's life and renewed in place when the app is installed
// again).
struct TAppHeader;
struct TAppInstance;
struct TAppRecordSpec;
const TAppHeader* GraphAppHeader(const TAppRecordSpec& spec, void (*release)(TAppInstance*));

// A view record with its state routines.
TViewRecord GraphAppView(int appIndex, int n, void (*enter)(const TViewRecord*),
                         void (*leave)(const TViewRecord*), std::uint32_t title, std::uint32_t help,
                         void (*save)(const TViewRecord*, std::vector<std::uint8_t>&) = nullptr,
                         bool (*restore)(const TViewRecord*, std::size_t,
                                         const std::uint8_t*) = nullptr);
// The Views menu's entries as view enter routines.
void GraphEnterAutoscaleView(const TViewRecord* view);
void GraphEnterDecimalView(const TViewRecord* view);
void GraphEnterIntegerView(const TViewRecord* view);
void GraphEnterTrigView(const TViewRecord* view);
