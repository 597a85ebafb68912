// Save-all as a whole: a process killed at a random moment while it saves
// again and again restarts with one save-all's state in every file.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

// The child: saves generation after generation, A in calc.settings, L1 and M1
// in their own files, until it is killed.
[[noreturn]] void SaveForever() {
    TStartedSystem sys;
    SysRunDeferredAction();
    for (int generation = 1;; ++generation) {
        std::u16string n;
        for (char c : std::to_string(generation)) n += char16_t(c);
        Store(u"A", n.c_str());
        Store(u"L1", (u"{" + n + u"}").c_str());
        Store(u"M1", (u"[[" + n + u"]]").c_str());
        SysSaveAll();
    }
}

TEST(SaveAllKillTest, EveryRestartShowsOneWholeSaveAll) {
    TTempFolder folder;
    std::mt19937 random(20261217);
    // A save-all with its flushes takes a few hundred milliseconds here.
    std::uniform_int_distribution<int> delayMicros(50000, 900000);
    int saved = 0;
    for (int trial = 0; trial < 16; ++trial) {
        SCOPED_TRACE(trial);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever();
        usleep(useconds_t(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        TStartedSystem sys;
        const std::string a = Enter(u"A");
        if (a != "0") ++saved;
        EXPECT_EQ(Enter(u"L1"), a == "0" ? "{}" : "{" + a + "}");
        EXPECT_EQ(Enter(u"M1"), "[[" + a + "]]");
        // Start-up removed what the kill left behind.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Folder())) {
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        }
    }
    // The delays were long enough for most children to finish some save-all.
    EXPECT_GT(saved, 0);
}

}  // namespace
