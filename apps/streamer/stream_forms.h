// The data streamer's small number forms: the Experiment form (capture length and samples),
// Export Sampling (samples and the export range's ends), Jump to (a time for the cursor) and
// Event to statistics (a typed event entry), and the confirmation flashed after a store.
#pragma once

#include "decimal/dec_types.h"

// The Experiment view's form: OK arms a timed capture, Cancel disarms it; either opens the
// Plot view.
void StreamOpenExperimentForm();
// The forms over the plot; `done` runs after an accepted form has closed (the app redraws).
void StreamOpenSamplingForm(void (*done)());
void StreamOpenJumpForm(void (*done)());
// Asks for an event's entry; `store` gets it once the form has closed.
void StreamOpenEntryForm(const TDecimal& suggested, void (*store)(const TDecimal& entry));

// The confirmation picture flashed after an export or an event was stored.
void StreamFlashConfirmation();
