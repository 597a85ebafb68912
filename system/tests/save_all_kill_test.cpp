// Save-all as a whole: a process killed at a random moment while it saves
// again and again restarts with one save-all's state in every file, and never
// with less than the last save-all that had finished.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

// The child: saves generation after generation, A in calc.settings, L1 and M1
// in their own files, and reports each finished save-all on the pipe, until it
// is killed.
[[noreturn]] void SaveForever(int reportFd) {
    TStartedSystem sys;
    SysRunDeferredAction();
    for (int generation = 1;; ++generation) {
        std::u16string n;
        for (char c : std::to_string(generation)) n += char16_t(c);
        Store(u"A", n.c_str());
        Store(u"L1", (u"{" + n + u"}").c_str());
        Store(u"M1", (u"[[" + n + u"]]").c_str());
        if (SysSaveAll()) {
            ssize_t ignored = write(reportFd, &generation, sizeof generation);
            (void)ignored;
        }
    }
}

// The last generation reported on the pipe (0 for none), waiting up to `ms` for the first.
int LastReported(int fd, int ms) {
    int last = 0, value = 0;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, ms) > 0 && read(fd, &value, sizeof value) == sizeof value) {
        last = value;
        ms = 0;
    }
    return last;
}

TEST(SaveAllKillTest, EveryRestartShowsOneWholeSaveAll) {
    TTempFolder folder;
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayMicros(0, 400000);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            SaveForever(report[1]);
        }
        close(report[1]);
        // Once one save-all has finished, kill the child somewhere in a later one.
        int first = 0;
        pollfd p{report[0], POLLIN, 0};
        if (poll(&p, 1, 120000) > 0) {
            ASSERT_EQ(read(report[0], &first, sizeof first), ssize_t(sizeof first));
        }
        usleep(useconds_t(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const int done = std::max(first, LastReported(report[0], 0));
        close(report[0]);
        ASSERT_GT(done, 0) << "the child never finished a save-all";

        TStartedSystem sys;
        const std::string a = Enter(u"A");
        // The save-all under way when the kill came may have taken effect, or not.
        EXPECT_TRUE(a == std::to_string(done) || a == std::to_string(done + 1)) << a << " " << done;
        EXPECT_EQ(Enter(u"L1"), "{" + a + "}");
        EXPECT_EQ(Enter(u"M1"), "[[" + a + "]]");
        // Start-up removed what the kill left behind.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Folder())) {
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        }
    }
}

}  // namespace
