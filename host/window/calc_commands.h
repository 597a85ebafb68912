// Work the window hands to the calculator thread: typed and pasted text, Copy's question to
// the focused window, a chosen language, save-all. The window thread only queues and wakes
// the pump (never waiting for the global mutex); the pump runs the queue on the calculator
// thread, before the link's packet, through the link hooks.
#pragma once

#include <functional>
#include <string>

using THostCalcCommand = std::function<void()>;

// Thread-safe; wakes the pump. The command runs on the calculator thread with the global
// mutex held, at the pump's next pass.
void HostQueueCalcCommand(THostCalcCommand command);
// Runs what is queued (the calculator thread's side); the number run.
int HostRunCalcCommands();
bool HostCalcCommandsPending();

// Connects the queue to the pump, in front of the link when `withLink`.
void HostInstallCalcCommands(bool withLink);

// Typed or pasted text as one text event to the focused calculator window (dropped when the
// desktop does not exist yet), queued from the window thread.
void HostQueueText(std::u16string text);
