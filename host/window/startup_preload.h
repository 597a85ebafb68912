// Start-up work that needs no window, begun on helper threads at the top of main so that it
// overlaps Qt's own start-up (its libraries, the platform plugin, the display connection):
// fontconfig's configuration and font caches, which Qt's font database then finds loaded,
// and the skin the saved settings name, with its picture.
#pragma once

#include <string>

#include "host/window/skin.h"

void HostStartPreload();
// The preloaded skin, when it was loaded for `name`: moved into `skin`, true.
// Waits for the preload to end. False without a preload, for another name, after an error
// (the caller loads the skin itself and reports what it finds) and on every later call.
bool HostTakePreloadedSkin(const std::string& name, TSkin& skin);
