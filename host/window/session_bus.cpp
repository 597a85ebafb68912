/*
 * Checks whether a session bus is known or could be launched, and turns the bus off in the
 * environment when neither holds. Only the last function touches the environment; it hands the
 * values down as arguments, so both tests depend on their parameters and the file system alone.
 */
#include "host/window/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* k_disabledBus = "disabled:";
// libdbus tries its own installation folder before PATH.
constexpr const char* k_launcherFolder = "/usr/bin";

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool HostSessionBusKnown(const char* address, const char* runtimeDir) {
    if (address && *address && std::strcmp(address, k_disabledBus) != 0) return true;
    if (!runtimeDir || !*runtimeDir) return false;
    struct stat st {};
    return ::stat((std::string(runtimeDir) + "/bus").c_str(), &st) == 0;
}

bool HostSessionBusUnlaunchable(const char* address, const char* runtimeDir,
                                const std::string& searchPath) {
    if (HostSessionBusKnown(address, runtimeDir)) return false;
    std::size_t start = 0;
    // With `<=` a trailing colon still yields its empty entry: "/usr/bin:" has length 9, the
    // second round starts at 9, and "." is tried.
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        // An empty entry is the current folder, as the shell reads PATH.
        const std::string folder = end > start ? searchPath.substr(start, end - start) : ".";
        if (IsExecutableFile(folder + "/dbus-launch")) return false;
        start = end + 1;
    }
    return true;
}

void HostSkipUnlaunchableSessionBus() {
    const char* path = std::getenv("PATH");
    std::string folders = k_launcherFolder;
    // An unset or empty PATH adds no colon, which would otherwise bring in the current folder.
    if (path && *path) folders += std::string(":") + path;
    if (HostSessionBusUnlaunchable(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                                   std::getenv("XDG_RUNTIME_DIR"), folders))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", k_disabledBus, 1);
}
