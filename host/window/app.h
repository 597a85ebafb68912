// CVornel_cApp: the application: its name and settings key, the crash handling and the main
// window, run until one of the window's ways out ends the process.
#pragma once

#include <QApplication>

class CVornel_cApp : public QApplication {
public:
    CVornel_cApp(int& argc, char** argv);
    // Shows the main window and runs the event loop; the exit code.
    int InitInstance();
};

// The text of --help.
extern const char* const k_hostUsage;
