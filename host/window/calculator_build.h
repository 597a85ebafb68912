// The calculator's objects for the desktop program, made on the calculator thread with the
// global mutex held: event queue, timers, the desktop with its terminal, command line and
// soft-key bar, the system object and the home screen.
#pragma once

// THostStartup::build for the program. The objects live as long as the process.
void HostBuildCalculator(void* user);
// Takes them down again once a calculator thread given a stop byte has ended (tests).
void HostFreeCalculator();
