// qvtavrin: the desktop program.

#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/host_crash.h"
#include "host/window/app.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << k_hostUsage;
            return 0;
        }
    }
    // A fault restarts the program from its own file, without arguments.
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string program = n > 0 ? std::string(path, size_t(n)) : std::string(argv[0]);
    HostInstallCrashHandlers(program, {program});
    CVornel_cApp app(argc, argv);
    return app.InitInstance();
}
