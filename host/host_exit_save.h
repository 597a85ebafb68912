// Exit while the calculator computes: what the calculator held at its last consistent point
// (just before it took its latest input), kept so that another thread can write it when the
// calculator does not come back from a computation to save by itself; and the one claim that
// decides which of the two saves before the process ends.
#pragma once

// Calculator thread, global mutex held, between two inputs: records calc.settings' contents
// (A-Z and Z0-Z9 packed into the settings, history, Ans, the view's state, the edit text and
// lines, the clipboard, the orders) and every changed note. Nothing once the exit is claimed.
void HostTakeExitSnapshot();

// The save before the end is made once: the first caller gets true and saves; every later
// caller gets false and must neither save nor touch what the winner writes.
bool HostClaimExitSave();
// Back to unclaimed, with no snapshot (tests, between windows).
void HostResetExitSave();

// Any thread, without the global mutex: writes the last snapshot as one save set. False when
// there is none or a file could not be written.
bool HostWriteExitSnapshot();
