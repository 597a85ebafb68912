// CHOOSE and INPUT run from the Home line with the home views installed: a view key pressed
// while a program waits for its answer does not switch the view under the box.
#include <deque>

#include "home/tests/home_fixture.h"
#include "system/cmd_interactive.h"
#include "toolkit/choose.h"

using namespace home_test;

namespace {

class ProgramDialogs;
ProgramDialogs* s_test = nullptr;
std::deque<int> s_keys;

class ProgramDialogs : public HomeScreen {
public:
    ProgramDialogs() {
        s_test = this;
        CmdRegisterInteractiveCommands({[](bool) { return -1; }, ScriptedPump, [](uint32_t) {}});
    }
    ~ProgramDialogs() override { s_test = nullptr; }

    // Presses the next key through the global key handler, as the event pump does; past the
    // script the box is taken away.
    static void ScriptedPump(volatile uint8_t* stop) {
        *stop = 0;
        while (!*stop) {
            if (s_keys.empty()) {
                g_desktop->Focus()->DestroyAndDelete();
                continue;
            }
            int key = s_keys.front();
            s_keys.pop_front();
            s_test->Keys({key});
        }
    }
};

constexpr int k_shift = 41, k_home = 11, k_down = 15, k_enter = 50;

TEST_F(ProgramDialogs, ViewKeysDoNotSwitchTheViewUnderTheBoxes) {
    Enter(u"A:=1");
    s_keys = {k_shift, k_home, k_down, k_enter};
    Enter(u"CHOOSE(A,\"T\",\"a\",\"b\")");
    EXPECT_EQ(Item(0), "2");
    EXPECT_EQ(SysObject()->m_currentView, HomeViewRecord());
    s_keys = {k_shift, k_home, k_enter};
    Enter(u"INPUT(A)");
    EXPECT_EQ(Item(0), "1");
    EXPECT_EQ(SysObject()->m_currentView, HomeViewRecord());
}

}  // namespace
