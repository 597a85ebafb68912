// The Inference results table that CALC opens over the Numeric form: one row per shown result
// item, with its label and value; the bottom line shows the cursor row's result in full, or
// its description while DEFN (soft key 1) is on. OK or cancel closes it.
#pragma once

void InferOpenResults();
void InferCloseResults();
// Whether the table is open.
bool InferResultsOpen();
class Cwindow;
// The open table (null when closed).
Cwindow* InferResultsWindow();
// The bottom line's mode: the cursor row's description (true) or its result in full.
bool InferResultsDescribing();
void InferResultsSetDescribing(bool on);
