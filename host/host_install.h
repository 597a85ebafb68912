// The start-up step of every layer above the system core: the home screen, the editors and
// the menus register their views, keys, hooks and routines. Run on the calculator thread
// right after the system object is installed, by the desktop program and by qvkeys.
#pragma once

void HostInstallLayers();
