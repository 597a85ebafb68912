// The Inference results table that CALC opens over the Numeric form: one row per shown result
// item, with its label, description and value; OK or cancel closes it.
#pragma once

void InferOpenResults();
void InferCloseResults();
// Whether the table is open.
bool InferResultsOpen();
class Cwindow;
// The open table (null when closed).
Cwindow* InferResultsWindow();
