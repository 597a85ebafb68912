// The session bus, as the window's start-up finds it.
//
// Without a known session bus (no address in the environment, no bus socket in the runtime
// folder) a D-Bus connection falls back to launching a bus through dbus-launch, which forks
// the whole program. Where no dbus-launch is installed that fork can only fail, and it still
// costs: every page the program writes afterwards faults once more. The window's start-up then
// names the bus "disabled:", so that each connection (Qt's accessibility, the window's own)
// fails at once, as it would have after the fork.
#pragma once

#include <string>

// True when a session bus is known: its address (other than "disabled:") or the socket
// `runtimeDir`/bus. Either pointer may be null.
bool HostSessionBusKnown(const char* address, const char* runtimeDir);
// True when no session bus is known and dbus-launch is no executable file in any folder of
// `searchPath` (colon-separated, as PATH is; an empty entry is the current folder).
bool HostSessionBusUnlaunchable(const char* address, const char* runtimeDir,
                                const std::string& searchPath);
// Sets DBUS_SESSION_BUS_ADDRESS to "disabled:" when no session bus is known and none can be
// launched. It changes the environment: call it first in main, before any thread starts.
void HostSkipUnlaunchableSessionBus();
