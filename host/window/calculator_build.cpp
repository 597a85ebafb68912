// The program's calculator objects (the desktop's windows are placed as on the calculator).

#include "host/window/calculator_build.h"

#include "cas/entry/cas_entry.h"
#include "host/host_install.h"
#include "host/window/skin.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"
#include "toolkit/menu.h"
#include "toolkit/terminal.h"
#include "toolkit/timer_list.h"
#include "toolkit/toolkit_links.h"

namespace {

// Creates the calculator's objects, publishes some of them through the toolkit's globals and takes
// them down again. s_objects keeps the owning pointers between the two calls. Building goes from
// the timers and queue up to the system object, which is given the menu, command line and
// terminal; freeing runs the other way.
constexpr char k_casModuleFile[] = "libqvcas.so";
// With a screen 127 rows high this is row 107.
constexpr int k_commandLineTop = k_screenHeight - 20;
constexpr int k_commandLineRows = 4;

struct TCalculatorObjects {
    TTimerList* timers = nullptr;
    TEventQueue* queue = nullptr;
    CDesktop* desktop = nullptr;
    CTerminal* terminal = nullptr;
    CCommandLine* commandLine = nullptr;
    Cmenu* menu = nullptr;
    CSystem* system = nullptr;
};

TCalculatorObjects s_objects;

}  // namespace

void HostBuildCalculator(void*) {
    TCalculatorObjects& o = s_objects;
    o.timers = new TTimerList;
    g_timerList = o.timers;
    o.queue = new TEventQueue;
    g_eventQueue = o.queue;
    o.desktop = new CDesktop();
    g_desktop = o.desktop;
    o.terminal = new CTerminal(o.desktop, 0, 0, k_screenWidth, k_screenHeight);
    o.commandLine =
        new CCommandLine(o.desktop, 0, k_commandLineTop, k_screenWidth, k_commandLineRows);
    o.commandLine->Relayout();
    o.menu = new Cmenu(k_menuRect);
    o.system = new CSystem(o.menu, o.commandLine, o.terminal);
    SysInstall(o.system);
    // giac comes in with the first CAS command: the window starts without it.
    CasInstallOnDemand((SkinProgramFolder() + k_casModuleFile).c_str());
    HostInstallLayers();
}

void HostFreeCalculator() {
    TCalculatorObjects& o = s_objects;
    // The current view is left first, while the system object and the windows still exist.
    if (o.system) SysLeaveCurrentView();
    SysInstall(nullptr);
    delete o.system;
    // Assigning an empty value clears the toolkit's links before the menu, command line and
    // terminal are deleted.
    ToolkitLinks() = TToolkitLinks{};
    delete o.menu;
    delete o.commandLine;
    delete o.terminal;
    // Each global is cleared before its object is deleted, so it never points at freed memory.
    g_desktop = nullptr;
    delete o.desktop;
    g_eventQueue = nullptr;
    delete o.queue;
    g_timerList = nullptr;
    delete o.timers;
    // With the pointers back to null, a repeated call deletes nothing.
    o = TCalculatorObjects{};
}
