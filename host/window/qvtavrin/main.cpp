// qvtavrin: the desktop program.

#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/host_crash.h"
#include "host/window/app.h"
#include "host/window/session_bus.h"
#include "host/window/startup_preload.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << k_hostUsage;
            return 0;
        }
    }
    // Before the first thread: it may change the environment.
    HostSkipUnlaunchableSessionBus();
    HostStartPreload();
    CVornel_cApp app(argc, argv);
    // A fault restarts the program from its own file, without arguments; only from here on,
    // so that a program that cannot open its display ends with Qt's message rather than
    // restarting itself for ever.
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string program = n > 0 ? std::string(path, size_t(n)) : std::string(argv[0]);
    HostInstallCrashHandlers(program, {program});
    return app.InitInstance();
}
