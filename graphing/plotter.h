// The plotter a sketch hands to its drawing routines: the window mapping, the bitmap drawn into,
// the plot-flags word, the curve colour and the stop-key state, with the background drawing.
// The concrete sketch plotter derives from ABCPlotter; tests derive their own.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"
#include "graphing/plot_window.h"

class Cbitmap;

// Bits of the plot-flags word that steer the background.
inline constexpr uint32_t k_plotXAxis = 0x1;
inline constexpr uint32_t k_plotXLabels = 0x2;
inline constexpr uint32_t k_plotGridDots = 0x4;
inline constexpr uint32_t k_plotXGridLines = 0x8;
inline constexpr uint32_t k_plotXTicks = 0x200;
inline constexpr uint32_t k_plotXGridDotted = 0x400;
inline constexpr uint32_t k_plotYAxis = 0x800;
inline constexpr uint32_t k_plotYLabels = 0x1000;
inline constexpr uint32_t k_plotYGridLines = 0x4000;
inline constexpr uint32_t k_plotYTicks = 0x100000;
inline constexpr uint32_t k_plotYGridDotted = 0x200000;

// The plot-flags word of an app's plot option word o: o | o<<11 | ((o | o<<11) & 0x801) << 9,
// without the labels (0x1002) in a split screen.
uint32_t GraphPlotFlagsFromOptions(uint32_t options, bool split);

// The two stop keys: the sixth soft key (STOP or CANCL while plotting) and ON.
inline constexpr int k_plotStopKey = 5;
inline constexpr int k_plotCancelKey = 46;

class ABCPlotter {
public:
    ABCPlotter(const TPlotWindow* window, Cbitmap* target, uint32_t plotFlags);
    virtual ~ABCPlotter() = default;
    ABCPlotter(const ABCPlotter&) = delete;
    ABCPlotter& operator=(const ABCPlotter&) = delete;

    // The names the labels give the axes (the grapher's axis names).
    virtual const char16_t* XAxisName() const = 0;
    virtual const char16_t* YAxisName() const = 0;
    // The pixel columns Xmin and Xmax map to: (0, W - 1), or (-2, W + 2) for a wide span.
    virtual void PixelSpan(int32_t& p0, int32_t& p1) const = 0;

    // The background: fill, grid lines and dots, tick marks, axes, then the first label pass.
    void DrawBackground(const TDecimal& xtick, const TDecimal& ytick);
    // The second label pass, after the curves.
    void DrawLabelsOver();

    // A stop key went down during this plot (every later plotting call returns at once).
    bool IsStopped() const { return (m_interrupt & 3) != 0; }

    const TPlotWindow* m_window;
    Cbitmap* m_target;
    uint32_t m_plotFlags;
    uint32_t m_reserved = 0;
    int32_t m_colour = 7;
    uint8_t m_interrupt;
};

// The pixels of the ticks of an axis, tick * floor(min / tick) up to tick * ceil(max / tick),
// at most `most` of them; pixels more than 3 outside 0..extent are left out.
int GraphTickPixels(const TPlotAxis& axis, const TDecimal& tick, int most, int extent, int* out);

// ---- Stop keys ---------------------------------------------------------------------------

// The state at the start of a plot: keys already down are not yet seen up, so holding one
// from before does not stop the plot.
uint8_t GraphInitInterrupt();
// Reads the two stop keys after a sample; true when one went down after having been up (then
// true on every later poll).
bool GraphPollInterrupt(uint8_t& state);
// GraphPollInterrupt on the state byte `state` points at: the evaluator's stop test during a
// plot (EvalStopScope), so that a stop key ends one long sample too.
bool GraphStopTest(void* state);
// After a plot that stopped: waits (with a time limit, without the global mutex) until the
// stop key is up again, drops its queued presses, and leaves the state 12.
void GraphAckInterrupt(uint8_t& state);
