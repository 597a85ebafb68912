// The CAS program debugger: giac's per-instruction hook reaches the bridge, shows the
// program's state in the terminal and obeys the debugger keys, which the scripted host sleep
// presses and releases one at a time on the headless screen.

#include <deque>
#include <vector>

#include "cas/cas_debugger.h"
#include "cas/tests/cas_fixture.h"
#include "system/cmd_interactive.h"
#include "toolkit/testing/headless_screen.h"

namespace {

THeadlessScreen* s_screen = nullptr;
std::deque<int> s_keys;
int s_held = -1;
int s_sleeps = 0;
std::vector<std::string> s_terminalAtPress;  // the terminal's text each time a key goes down
std::vector<int> s_scrollAtPress;            // and its scroll position
bool s_queueHadDebuggerKey = false;

std::string TerminalText() { return WStrToUtf8(s_screen->Terminal().Text()); }

// Each sleep of the debugger's key wait moves the script on: a key goes down (also queued as
// an event, as the window thread would), then up at the next sleep. Past the script, ON.
void ScriptedSleep(uint32_t) {
    ++s_sleeps;
    if (s_held >= 0) {
        s_screen->SetKeyDown(s_held, false);
        s_held = -1;
        return;
    }
    if (s_keys.empty() || s_sleeps > 1000) {
        CasRequestInterrupt();
        return;
    }
    s_held = s_keys.front();
    s_keys.pop_front();
    s_terminalAtPress.push_back(TerminalText());
    s_scrollAtPress.push_back(s_screen->Terminal().Scroll());
    s_screen->PostKey(s_held);
    s_screen->SetKeyDown(s_held, true);
}

class CasDebugger : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "casdbg-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        HalSetUserDataRoot(m_root);
        s_screen = &m_screen;
        s_keys.clear();
        s_held = -1;
        s_sleeps = 0;
        s_terminalAtPress.clear();
        s_scrollAtPress.clear();
        m_system = new CSystem(&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
        SysInstall(m_system);
        CmdRegisterInteractiveCommands({[](bool b) { return b ? -2 : -1; },
                                        [](volatile uint8_t* stop) { *stop = 1; }, ScriptedSleep});
        CasInstall();
        SysStartUp();
        CasEvaluateText("dbgf(x):=BEGIN LOCAL y; y:=x+1; y:=y*2; RETURN y; END;");
    }
    void TearDown() override {
        CasClearInterrupt();
        delete m_system;
        s_screen = nullptr;
        HalSetUserDataRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    std::string Debug(std::vector<int> keys) {
        s_keys.assign(keys.begin(), keys.end());
        std::string result = CasEvaluateText("debug(dbgf(3))");
        // The debugger's keys never stay queued for the program or the home screen.
        TQueuedEvent event;
        while (m_screen.Queue().Pop(event))
            if (event.kind == k_eventKey) s_queueHadDebuggerKey = true;
        return result;
    }

    THeadlessScreen m_screen;
    std::string m_root;
    CSystem* m_system = nullptr;
};

constexpr int k_f1 = 0, k_f2 = 1, k_f3 = 2, k_f4 = 3, k_f5 = 4, k_f6 = 5, k_up = 9, k_down = 15,
              k_other = 20;

TEST_F(CasDebugger, TheHookIsInPlace) { EXPECT_TRUE(CasDebuggerInterposed()); }

TEST_F(CasDebugger, KeysDecideHowTheRunGoesOn) {
    struct Case {
        std::vector<int> keys;
        const char* result;
        std::size_t stops;  // keys taken by the debugger
    };
    const Case cases[] = {
        {{k_f4}, "8", 1},                           // continue at the first stop
        {{k_f2, k_f2, k_f4}, "8", 3},               // step over twice, then continue
        {{k_f1, k_f4}, "8", 2},                     // F1 leaves, stepping stays on
        {{k_up, k_other, k_f4}, "8", 3},            // ignored keys keep it waiting
        {{k_f6, k_f4}, "8", 2},                     // help keeps it waiting
    };
    for (const Case& c : cases) {
        s_queueHadDebuggerKey = false;
        s_terminalAtPress.clear();
        EXPECT_EQ(Debug(c.keys), c.result);
        EXPECT_EQ(s_terminalAtPress.size(), c.stops);
        EXPECT_FALSE(s_queueHadDebuggerKey);
    }
}

TEST_F(CasDebugger, TheTerminalShowsTheCallTheSourceAndTheLocals) {
    Debug({k_f2, k_f6, k_f4});
    ASSERT_EQ(s_terminalAtPress.size(), 3u);
    const std::string& first = s_terminalAtPress[0];
    EXPECT_EQ(first.rfind("=== line 1 in dbgf(3)\n", 0), 0u) << first;
    EXPECT_NE(first.find("*** F2: next, F6: help | local vars:"), std::string::npos) << first;
    EXPECT_NE(s_terminalAtPress[1].find(" := "), std::string::npos) << s_terminalAtPress[1];
    EXPECT_NE(s_terminalAtPress[2].find("F4: cont, F5: kill"), std::string::npos) << s_terminalAtPress[2];
}

// Up and Down move the terminal a line while the debugger waits; the help scrolls it down by
// up to two lines.
TEST_F(CasDebugger, UpDownAndHelpScrollTheTerminal) {
    EXPECT_EQ(Debug({k_up, k_f6, k_f6, k_f6, k_up, k_up, k_down, k_f4}), "8");
    const std::vector<int>& at = s_scrollAtPress;
    ASSERT_EQ(at.size(), 8u);
    EXPECT_EQ(at[0], 0);
    EXPECT_EQ(at[1], 0);  // Up at the top does nothing
    for (int i = 2; i <= 4; ++i) {
        EXPECT_GE(at[i] - at[i - 1], 0) << i;
        EXPECT_LE(at[i] - at[i - 1], 2) << i;
    }
    // Three help texts on top of the display overflow the screen.
    ASSERT_GE(at[4], 2);
    EXPECT_EQ(at[5], at[4] - 1);
    EXPECT_EQ(at[6], at[5] - 1);
    EXPECT_EQ(at[7], at[6] + 1);
}

TEST_F(CasDebugger, F5KillsTheRun) {
    const std::string result = Debug({k_f5});
    EXPECT_NE(result, "8");
    EXPECT_NE(result.find("killed"), std::string::npos) << result;
    // Nothing is left stepping: the next run goes through without the debugger.
    s_terminalAtPress.clear();
    EXPECT_EQ(CasEvaluateText("dbgf(3)"), "8");
    EXPECT_TRUE(s_terminalAtPress.empty());
}

TEST_F(CasDebugger, OnStopsTheWait) {
    const std::string result = Debug({});
    EXPECT_NE(result, "8");
    EXPECT_FALSE(CasInterruptPending());
}

}  // namespace
