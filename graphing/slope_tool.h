// The slope tool of the Plot view: the trace moves as usual while the caption shows the slope
// of the traced curve at the trace value; ON or the bar's OK ends it. The app may give its own
// slope computation (the default differentiates the traced equation through the CAS and
// evaluates the derivative).
#pragma once

#include "decimal/dec_types.h"
#include "graphing/grapher.h"

// The slope of equation n at t; false when it is undefined there.
using TGraphSlopeComputer = bool (*)(Grapher* grapher, int n, const TDecimal& t, TDecimal& slope);
void GraphSetSlopeComputer(TGraphSlopeComputer computer);
bool GraphSlopeAt(Grapher* grapher, const TDecimal& t, TDecimal& slope);

// Starts the tool: tracing on, the slope caption raised, the slope bar (OK on the sixth key).
void GraphSlopeStart(Grapher* grapher);
const Grapher::KeyMode& GraphSlopeMode();
// The bar the tool replaced (put back when it ends).
const TMenuBar* GraphSlopeViewBar();
