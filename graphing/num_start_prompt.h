// The "PLOT→" prompt of a Num Setup view: the start and step that match the Plot view, offered
// in a box; accepted, they go into the app's NumStart and NumStep cells and the form's fields.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"
#include "toolkit/message_box.h"

using TGraphValueFn = TDecimal (*)();

// Shows "NUMSTART:" start, a line break, "NUMSTEP:" step, with OK and CANCL; `accept` gets the
// answer (the app's routine marks its data changed and calls GraphSetNumStartFromPlot).
CMessageBox* GraphAskNumStartFromPlot(TGraphValueFn start, TGraphValueFn step,
                                      TMessageBoxFn accept);
// When accepted and the focused window is a form: the start value into the data block's cell
// at byte offset `startOffset` and form field 0, the step into `stepOffset` and field 1.
// Returns whether it stored them.
bool GraphSetNumStartFromPlot(Cwindow* previousFocus, int answer, uint32_t startOffset,
                              uint32_t stepOffset, TGraphValueFn start, TGraphValueFn step);
