// Whether the start-up names the session bus "disabled:": only with no bus known and no
// dbus-launch to start one.
#include "host/window/session_bus.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "host/window/tests/window_fixture.h"

using namespace window_test;
namespace fs = std::filesystem;

namespace {

// The unnamed stream closes at the end of its statement, so the text is on disk before the
// permissions change. They replace the old ones outright, which keeps the umask out of the result.
void WriteFile(const std::string& path, fs::perms perms) {
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, perms);
}

// Known and unlaunchable are separate answers: they are never both true here, and both are false
// when no bus is known but a launcher could start one.
TEST(SessionBus, DisabledOnlyWithoutABusAndWithoutALauncher) {
    TempRoot root;
    const std::string withBus = root.Path() + "run-with-bus";
    const std::string withoutBus = root.Path() + "run-without-bus";
    fs::create_directories(withBus);
    fs::create_directories(withoutBus);
    // A plain file plays the bus, so the rows with this folder expect its presence to be enough,
    // with nothing listening behind it.
    WriteFile(withBus + "/bus", fs::perms::owner_read | fs::perms::owner_write);

    const std::string empty = root.Path() + "empty";
    const std::string launcher = root.Path() + "launcher";
    const std::string notExecutable = root.Path() + "not-executable";
    const std::string folderNamed = root.Path() + "folder-named";
    for (const std::string& d : {empty, launcher, notExecutable, folderNamed})
        fs::create_directories(d);
    WriteFile(launcher + "/dbus-launch", fs::perms::owner_all);
    WriteFile(notExecutable + "/dbus-launch", fs::perms::owner_read | fs::perms::owner_write);
    // Folders normally carry execute permission too, so a check of that bit alone would take this
    // one for a launcher.
    fs::create_directories(folderNamed + "/dbus-launch");

    struct Case {
        const char* what;
        const char* address;
        std::string runtime;
        std::string path;
        bool known;
        bool unlaunchable;
    } cases[] = {
        {"an address", "unix:path=/nowhere", withoutBus, empty, true, false},
        {"the runtime folder's bus", nullptr, withBus, empty, true, false},
        {"the bus beside \"disabled:\"", "disabled:", withBus, empty, true, false},
        {"nothing", nullptr, withoutBus, empty, false, true},
        {"nothing, no runtime folder", "", "", empty, false, true},
        {"\"disabled:\" already", "disabled:", withoutBus, empty, false, true},
        {"a launcher", nullptr, withoutBus, launcher, false, false},
        {"a launcher in a later folder", nullptr, withoutBus, empty + ":" + launcher, false, false},
        {"a launcher that cannot run", nullptr, withoutBus, notExecutable, false, true},
        {"a folder named as the launcher", nullptr, withoutBus, folderNamed, false, true},
        {"a missing folder", nullptr, withoutBus, root.Path() + "missing", false, true},
    };
    for (const Case& c : cases) {
        // An empty runtime string becomes a null pointer, the form of an unset variable. The
        // address goes through as written, so the table covers both null and "" for it.
        const char* runtime = c.runtime.empty() ? nullptr : c.runtime.c_str();
        EXPECT_EQ(HostSessionBusUnlaunchable(c.address, runtime, c.path), c.unlaunchable) << c.what;
        EXPECT_EQ(HostSessionBusKnown(c.address, runtime), c.known) << c.what;
    }
}

}  // namespace
