// The link's start-up and end for the host: the local socket in its mode, the USB
// calculator link and the data-streamer device, and the watch that notices a calculator
// plugged in or pulled out (once a second, in place of device notifications).
#pragma once

#include "link/link_pipe.h"

class THidLink;
class TStreamerDevice;

// Opens the socket in server mode and makes the streamer device and the watch thread; the
// USB link and both first looks for a USB device come one watch period later, so that the
// program's start does not wait for the USB libraries. `callback` is the pump's link event
// (reason 2: bytes wait); it may be called on any of the link's threads and must only signal.
void LinkStartUp(TLinkCallback callback);
// Stops every thread and closes everything (the end of the program, tests).
void LinkShutDown();
// The window's mode commands: sets the mode and opens again (server keeps its instance).
void LinkChooseMode(int mode);
// Device arrival and removal, when the host has notifications of its own.
void LinkOnDeviceChange(bool arrival);
TStreamerDevice* LinkStreamer();
