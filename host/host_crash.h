// Crash handling: a fault on any thread restarts the program at once (the handler only
// re-executes it, which is safe in a signal handler) with a marker in its environment; the
// new process reads the marker and tells the user. A fault before the event pump started
// may come from a damaged data file, so the new process first moves the data folder's files
// aside into a dated subfolder (nothing is deleted) and starts with defaults; a fault after
// that keeps the files.
#pragma once

#include <string>
#include <vector>

// The environment variable that carries the crash marker to the restarted process.
inline constexpr const char* k_crashMarkerName = "QV_CRASHED";

// Installs (in the start-up phase) the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT (and a terminate
// handler that aborts), restarting `program` with `args` (args[0] the program's name).
// The current thread gets an alternate signal stack; other threads call
// HostCrashStackForThisThread when they start.
void HostInstallCrashHandlers(const std::string& program, const std::vector<std::string>& args);
void HostCrashStackForThisThread();
// From now on a fault keeps the data files (the pump has started).
void HostSetCrashPhaseRunning();

// What the restarted process must tell the user.
struct THostCrashNote {
    bool crashed = false;
    bool movedAside = false;
    std::string movedTo;  // the subfolder that holds the moved files
    std::string message;  // empty when there was no crash
};
// Reads and removes the marker; after a fault before the pump started, moves the regular
// files of `dataFolder` into a new subfolder "crash-YYYYMMDD-HHMMSS" (a number appended
// when it exists).
THostCrashNote HostTakeCrashNote(const std::string& dataFolder);
