// The application object.

#include "host/window/app.h"

#include <QDBusConnection>
#include <cstdlib>
#include <thread>

#include "host/window/host_style.h"
#include "host/window/main_window.h"
#include "host/window/session_bus.h"

const char* const k_hostUsage =
    "usage: qvtavrin [--help]\n"
    "Opens the QV Tavrin calculator in a desktop window. Skins (*.skin and their pictures)\n"
    "are read from the program's folder; the calculator's data is kept in\n"
    "$XDG_DATA_HOME/QVTavrin (QVTavrin_N for a further instance) and the window's position,\n"
    "title-bar choice, skin and language in $XDG_CONFIG_HOME/Quorvane/QV Tavrin.ini.\n"
    "Without a display run it under xvfb-run, or set QT_QPA_PLATFORM=offscreen.\n";

CVornel_cApp::CVornel_cApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("QV Tavrin");
    setOrganizationName("Quorvane");
    // The menu bar asks the session bus for a global menu and waits for the answer; without
    // a known bus that wait is for a bus to be launched (or fail to be), and the answer is
    // always the menu bar in the window: it is taken at once.
    if (!HostSessionBusKnown(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                             std::getenv("XDG_RUNTIME_DIR")))
        setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Qt's accessibility connects to the session bus when the window is first shown and waits
    // for the connection (or its failure); begun here, it is made while the window is built.
    std::thread([] { QDBusConnection::sessionBus(); }).detach();
    // Before any widget: the menu bar's constructor already asks the style for an icon.
    setStyle(new CHostStyle);
}

int CVornel_cApp::InitInstance() {
    // Never deleted: every way out ends the process at once.
    auto* window = new CVornel_cDlg();
    window->OnInitDialog();
    return exec();
}
