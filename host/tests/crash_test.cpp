// Crash handling in forked children: a fault restarts the program (here a shell that writes
// down the marker it was given), marked by whether the pump had started; the restarted side
// moves the data files aside after a start-up fault and keeps them otherwise.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host/host_crash.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "qvcrash-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

enum class Fault { Segv, Fpe, Terminate };

// Runs a child that installs the handlers and faults; the marker the restarted program saw.
std::string MarkerAfterFault(Fault fault, bool running) {
    TempDir dir;
    const fs::path out = dir.Path() / "marker";
    setenv(k_crashMarkerName, "left-over", 1);  // a marker of an earlier crash is not passed on
    pid_t child = fork();
    if (child == 0) {
        HostInstallCrashHandlers("/bin/sh",
                                 {"sh", "-c", "printf %s \"$QV_CRASHED\" > '" + out.string() + "'"});
        if (running) HostSetCrashPhaseRunning();
        switch (fault) {
        case Fault::Segv: raise(SIGSEGV); break;
        case Fault::Fpe: raise(SIGFPE); break;
        case Fault::Terminate: std::terminate();
        }
        _exit(1);  // not reached when the handler ran
    }
    unsetenv(k_crashMarkerName);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return ReadFile(out);
}

TEST(Crash, AFaultRestartsWithThePhaseInTheMarker) {
    struct Case {
        Fault fault;
        bool running;
        const char* marker;
    } cases[] = {
        {Fault::Segv, false, "startup"},
        {Fault::Segv, true, "running"},
        {Fault::Fpe, true, "running"},
        {Fault::Terminate, false, "startup"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkerAfterFault(c.fault, c.running), c.marker) << int(c.fault) << c.running;
    }
}

std::map<std::string, std::string> Files() {
    return {{"calc.settings", std::string("\x01\x02\0\x03", 4)},
            {"Function.hpapp", "app data"},
            {"prog.hpprgm", "EXPORT P()\nBEGIN\nEND;"}};
}

void WriteFiles(const fs::path& folder) {
    for (const auto& [name, bytes] : Files()) std::ofstream(folder / name, std::ios::binary) << bytes;
}

TEST(Crash, AStartupFaultMovesEveryDataFileAsideAndDeletesNothing) {
    TempDir dir;
    WriteFiles(dir.Path());
    setenv(k_crashMarkerName, "startup", 1);
    THostCrashNote note = HostTakeCrashNote(dir.Path().string());
    EXPECT_EQ(std::getenv(k_crashMarkerName), nullptr);
    ASSERT_TRUE(note.crashed);
    ASSERT_TRUE(note.movedAside);
    EXPECT_NE(note.message.find(note.movedTo), std::string::npos);
    int entries = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir.Path())) {
        ++entries;
        EXPECT_TRUE(e.is_directory()) << e.path();
        EXPECT_EQ(e.path().filename().string().rfind("crash-", 0), 0u);
    }
    EXPECT_EQ(entries, 1);
    for (const auto& [name, bytes] : Files()) EXPECT_EQ(ReadFile(fs::path(note.movedTo) / name), bytes);

    // A second start-up crash gets a folder of its own; the first stays as it was.
    WriteFiles(dir.Path());
    setenv(k_crashMarkerName, "startup", 1);
    THostCrashNote second = HostTakeCrashNote(dir.Path().string());
    ASSERT_TRUE(second.movedAside);
    EXPECT_NE(second.movedTo, note.movedTo);
    for (const auto& [name, bytes] : Files()) EXPECT_EQ(ReadFile(fs::path(note.movedTo) / name), bytes);
}

TEST(Crash, ARunningFaultKeepsTheFilesAndNoMarkerMeansNoCrash) {
    TempDir dir;
    WriteFiles(dir.Path());
    setenv(k_crashMarkerName, "running", 1);
    THostCrashNote note = HostTakeCrashNote(dir.Path().string());
    EXPECT_TRUE(note.crashed);
    EXPECT_FALSE(note.movedAside);
    EXPECT_EQ(note.message, "The application has crashed and will be restarted");
    for (const auto& [name, bytes] : Files()) EXPECT_EQ(ReadFile(dir.Path() / name), bytes);
    EXPECT_FALSE(HostTakeCrashNote(dir.Path().string()).crashed);
}

}  // namespace
