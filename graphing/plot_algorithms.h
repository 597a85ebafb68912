// The plotting algorithms: points evaluated into 16-bit sub-pixel pairs, adaptive sampling
// (coarse to fine, at most n samples) and fixed steps drawn as segments or dots.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

class ABCPlotter;
class Evaluator;

// A plot point: the X sub-pixel in the low 16 bits, the Y sub-pixel in the high 16 bits;
// X = 0 means no point.
using TPlotPoint = uint32_t;
inline uint16_t PlotPointX(TPlotPoint p) { return static_cast<uint16_t>(p & 0xFFFF); }
inline uint16_t PlotPointY(TPlotPoint p) { return static_cast<uint16_t>(p >> 16); }
inline bool PlotPointDefined(TPlotPoint p) { return PlotPointX(p) != 0; }
// The pixel of a sub-pixel coordinate: s div 128 - 10.
inline int32_t PlotSubPixelToPixel(uint16_t s) { return static_cast<int32_t>(s >> 7) - 10; }

// The samples of the adaptive method used by every plot.
inline constexpr int k_plotAdaptiveSamples = 1024;

// The evaluator at t, mapped through the plotter's window.
TPlotPoint GraphEvalPoint(ABCPlotter& plotter, Evaluator& evaluator, const TDecimal& t);
// Sets the point's pixel in the plotter's colour (nothing for no point).
void GraphDrawPoint(ABCPlotter& plotter, TPlotPoint p);
// A line between the two points' pixels in the plotter's colour.
void GraphDrawSegment(ABCPlotter& plotter, TPlotPoint a, TPlotPoint b);

// Adaptive bisection over t0..t1 with n samples: the ends, then every even index coarse to
// fine, then the odd ones next to a defined sample, then the segments between defined
// neighbours.
void GraphPlotAdaptive(ABCPlotter& plotter, const TDecimal& t0, const TDecimal& t1,
                       Evaluator& evaluator, int n);
// Fixed steps from t0 while t <= t1: segments between defined neighbours with connect, else
// dots. Nothing for a step of 0 or below. True when the plot was (or already is) stopped.
bool GraphPlotFixedStep(ABCPlotter& plotter, const TDecimal& t0, const TDecimal& t1,
                        Evaluator& evaluator, const TDecimal& step, bool connect);
