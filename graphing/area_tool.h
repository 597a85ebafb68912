// The signed-area tool of the Plot view: From and To on the traced curve, against a second
// curve or the X axis, with the area between them shaded column by column by recolour tables
// that undo themselves, and the signed area shown in the caption.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"
#include "graphing/grapher.h"

struct TGraphAreaState {
    TDecimal from{};  // kind 0 (NaN) while unset
    TDecimal to{};
    int second = 0;                         // the equation count or more: the X axis
    int firstColumn = -1, lastColumn = -1;  // the shaded columns of the main sketch
    bool computed = false;
    bool ok = false;
    TDecimal area{};
};

// The area of (traced - second) from a to b; false when it cannot be computed. The app sets its
// own; the default integrates by Simpson's rule over 256 steps of the grapher's evaluations.
using TGraphAreaComputer = bool (*)(Grapher* grapher, int traced, int second, const TDecimal& a,
                                    const TDecimal& b, TDecimal& area);
void GraphSetAreaComputer(TGraphAreaComputer computer);

// Starts the tool (tracing on, "From:" caption). The second curve is the X axis until
// GraphAreaChosen picks an equation.
void GraphAreaStart(Grapher* grapher);
// With more than one equation, From opens the grapher's choose source 6 for the second curve.
void GraphAreaSetFrom(Grapher* grapher);
// Registers choose source 6: the other equations, then "X-Axis".
void GraphRegisterAreaChoice();
// Cancel (answer 1) ends the tool; a choice of item k (the k-th equation other than the traced
// one, or past them the X axis) sets the second curve.
void GraphAreaChosen(Grapher* grapher, int answer, int item);
void GraphAreaSetTo(Grapher* grapher);
void GraphAreaCancel(Grapher* grapher);
const TGraphAreaState& GraphAreaState();
const Grapher::KeyMode& GraphAreaMode();
// The caption's text now ("From: x", "To: x", "Area: a" or the failure).
const std::u16string& GraphAreaCaptionText();

// The recolour word of shaded pixel (x', y) in the positive or negative class.
uint32_t GraphAreaRecolour(bool positive, int column, int row);
