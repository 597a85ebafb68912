// SIGTERM and SIGINT (a session's logout, kill, Ctrl+C in a terminal) as the window's Exit:
// the handler only writes a byte into a pipe; the window thread reads it and does the work.
#pragma once

#include <functional>

class QObject;

// Installs the handlers for both signals once per process and routes them to `onSignal`,
// run on the thread of `context` (which also bounds its life). A later call replaces the
// receiver. False when the pipe or a handler could not be set up.
bool HostInstallExitSignals(QObject* context, std::function<void()> onSignal);
