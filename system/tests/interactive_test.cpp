// Program I/O commands entered on Home over a headless screen, with a scripted host: the
// key wait takes the next scripted key, and the event pump presses the next scripted key
// into whatever has the focus (or, past the script, takes the focused window away as a
// view switch would).
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "system/cmd_interactive.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

using namespace sysobj_test;

namespace {

// Enters program I/O commands as Home lines and compares the text shown, with the key wait, event
// pump and sleep replaced by scripted functions. A test fills the key queue; a command that waits
// for a key takes from it directly, while a message box gets its keys through the pump, posted to
// the screen. Sleeps are recorded and advance the screen's clock instead of taking real time. The
// fixture resets this shared state and registers the functions before each test, since the state
// outlives a single test.
std::deque<int> s_keys;
std::vector<uint32_t> s_sleeps;
std::u16string s_boxText;
THeadlessScreen* s_screen = nullptr;

int ScriptedWaitForKey(bool blocking) {
    // A poll that finds no key gives -1, which GETKEY shows as its answer; the blocking wait gets
    // -2 to tell the two apart.
    if (s_keys.empty()) return blocking ? -2 : -1;  // a blocking wait with no key would hang
    int key = s_keys.front();
    s_keys.pop_front();
    return key;
}

void ScriptedPump(volatile uint8_t* stop) {
    *stop = 0;
    // The pump itself only clears the flag, so the loop ends when handling a key or destroying the
    // box sets it.
    while (!*stop) {
        // Copied on each pass before a key is posted, because the box may be gone once the key has
        // been handled.
        if (auto* box = dynamic_cast<CMessageBox*>(g_desktop->Focus())) s_boxText = box->Text();
        if (s_keys.empty()) {
            g_desktop->Focus()->DestroyAndDelete();  // the box is taken away unanswered
            // Goes back to the stop test rather than on to the queue, which is empty here.
            continue;
        }
        s_screen->PostKey(s_keys.front());
        s_keys.pop_front();
        // Handles the posted key fully before the flag is tested again; otherwise the next
        // scripted key could be used up by a box that was already answered.
        s_screen->RunUntilIdle();
    }
}

// Sleeping moves the screen's clock on, so Ticks and Time see the sleep.
void RecordingSleep(uint32_t ms) {
    s_sleeps.push_back(ms);
    s_screen->SetNow(THeadlessScreen::Now() + ms);
}

class Interactive : public ::testing::Test {
protected:
    Interactive() {
        s_screen = &m_screen;
        s_keys.clear();
        s_sleeps.clear();
        s_boxText.clear();
        CmdRegisterInteractiveCommands({ScriptedWaitForKey, ScriptedPump, RecordingSleep});
    }
    // This body runs before the members are destroyed, so the pointer is cleared while the screen
    // still exists.
    ~Interactive() override { s_screen = nullptr; }

    TTempFolder m_folder;
    THeadlessScreen m_screen;
    // Must follow the screen, whose menu, command line and terminal it is given.
    TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal()};
};

// Home shows a negative number with its own minus sign.
std::string Shown(const char* result) {
    return std::string(result) == "-1" ? Enter(u"-1") : std::string(result);
}

struct Case {
    const char16_t* line;
    std::vector<int> keys;
    const char* result;
};

TEST_F(Interactive, KeyCommands) {
    const Case cases[] = {
        {u"GETKEY", {30}, "30"},
        {u"GETKEY", {}, "-1"},
        {u"WAIT", {12}, "12"},
        {u"WAIT(0)", {12}, "12"},  // zero waits for a key as no argument does
        {u"WAIT(-1)", {}, "ER: Invalid input"},
        {u"WAIT(100000)", {}, "ER: Invalid input"},
        {u"WAIT(\"a\")", {}, "ER: Invalid input"},
        {u"ISKEYDOWN(51)", {}, "ER: Invalid input"},
        {u"ISKEYDOWN(-1)", {}, "ER: Invalid input"},
        {u"ISKEYDOWN(2.5)", {}, "ER: Invalid input"},
        {u"ISKEYDOWN(3)", {}, "1"},
        {u"ISKEYDOWN(4)", {}, "0"},
    };
    // The held state is separate from the key queue: ISKEYDOWN(3) answers 1 with no key queued,
    // and key 4 stays up.
    m_screen.SetKeyDown(3, true);
    for (const Case& c : cases) {
        // Replaces the whole queue, so a key left unused by one case cannot reach the next.
        s_keys.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(Enter(c.line), Shown(c.result)) << WStrToUtf8(c.line);
    }
}

TEST_F(Interactive, TimedWaitSleepsWholeMillisecondsAndAnswersItsArgument) {
    EXPECT_EQ(Enter(u"WAIT(0.0015)"), ".0015");
    EXPECT_EQ(Enter(u"WAIT(2)"), "2");
    EXPECT_EQ(Enter(u"WAIT(99999.9)"), "99999.9");
    // Seconds become milliseconds with the fraction cut off: 0.0015 s is 1.5 ms and sleeps 1. The
    // answer is still the argument as given, not the time slept.
    EXPECT_EQ(s_sleeps, (std::vector<uint32_t>{1, 2000, 99999900}));
}

TEST_F(Interactive, MessageBoxAnswers) {
    const Case cases[] = {
        {u"MSGBOX(\"hi\")", {50}, "1"},
        {u"MSGBOX(\"hi\",1)", {50}, "1"},
        {u"MSGBOX(\"hi\",1)", {46}, "0"},   // ON cancels
        {u"MSGBOX(\"hi\",0)", {46}, "1"},   // OK only: any key answers OK
        {u"MSGBOX(\"hi\",1.5)", {}, "ER: Bad argument type"},
    };
    for (const Case& c : cases) {
        s_keys.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(Enter(c.line), Shown(c.result)) << WStrToUtf8(c.line);
    }
}

TEST_F(Interactive, MessageBoxShowsTheTextOfANumber) {
    s_keys = {50};
    // The argument is evaluated first, so the box shows 5; the 1 is the answer to OK.
    EXPECT_EQ(Enter(u"MSGBOX(2+3)"), "1");
    EXPECT_EQ(WStrToUtf8(s_boxText), "5");
}

TEST_F(Interactive, MessageBoxTakenAwayEndsTheProgramInsteadOfHanging) {
    // No key is queued, so the pump destroys the box on its first pass.
    EXPECT_EQ(Enter(u"MSGBOX(\"hi\")"), "Program Interrupted");
    EXPECT_EQ(dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus()), nullptr);
    s_keys = {50};
    EXPECT_EQ(Enter(u"MSGBOX(\"again\")"), "1");  // the next box works as before
}

TEST_F(Interactive, PrintAppendsLinesAndClearsWithoutArgument) {
    EXPECT_EQ(Enter(u"PRINT(\"ab\")"), "\"ab\"");
    EXPECT_EQ(Enter(u"PRINT(1+1)"), "2");
    // The terminal gets the bare text ab, while the answer on Home keeps its quotes. Each PRINT
    // ends its line.
    EXPECT_EQ(WStrToUtf8(m_screen.Terminal().Text()), "ab\n2\n");
    EXPECT_EQ(Enter(u"PRINT()"), "1");
    EXPECT_EQ(WStrToUtf8(m_screen.Terminal().Text()), "");
    EXPECT_TRUE(m_screen.Terminal().AtEnd());
}

TEST_F(Interactive, FreezeKeepsTheScreen) {
    EXPECT_EQ(Enter(u"FREEZE"), "1");
    EXPECT_TRUE(m_screen.Desktop().Flags() & CDesktop::k_directDrawing);
}

TEST_F(Interactive, StartAppByName) {
    EXPECT_EQ(Enter(u"STARTAPP(5)"), "ER: Bad argument type");
    EXPECT_EQ(Enter(u"STARTAPP(\"No such app\")"), "0");
}

TEST_F(Interactive, TicksFollowTheClock) {
    m_screen.SetNow(1234);
    EXPECT_EQ(Enter(u"Ticks"), "1234");
    m_screen.SetNow(2234);
    EXPECT_EQ(Enter(u"Ticks"), "2234");
}

TEST_F(Interactive, TimeGivesTheEvaluationTimeInSeconds) {
    // The clock moves only by SetNow and by sleeping. WAIT(1.5) takes it from 500 to 2000, giving
    // 1.5_s; 2+3 takes no time, giving 0_s; and Time alone then reads 2000.
    m_screen.SetNow(500);
    EXPECT_EQ(Enter(u"Time(WAIT(1.5))"), "1.5_s");
    EXPECT_EQ(Enter(u"Time(2+3)"), "0_s");
    EXPECT_EQ(Enter(u"Time"), "2000");  // without argument: the ticks
    // Compared with what 1/0 itself shows, so the test does not depend on the wording of the
    // error.
    EXPECT_EQ(Enter(u"Time(1/0)"), Enter(u"1/0"));  // the expression's error goes on
}

TEST_F(Interactive, DebugAnswersItsArgumentsValue) {
    EXPECT_EQ(Enter(u"debug"), "1");
    EXPECT_EQ(Enter(u"debug(2+3)"), "5");
}

TEST_F(Interactive, StartView) {
    const Case cases[] = {
        {u"STARTVIEW(-9)", {}, "ER: Invalid input"},
        {u"STARTVIEW(1.5)", {}, "ER: Bad argument type"},
        {u"STARTVIEW(-1,0.5)", {}, "ER: Bad argument type"},
        {u"STARTVIEW(-1)", {}, "1"},
        {u"STARTVIEW(-1,0)", {}, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Enter(c.line), Shown(c.result)) << WStrToUtf8(c.line);
    // Redrawing ends a FREEZE; STARTVIEW(n,0) keeps it.
    Enter(u"FREEZE");
    // The FREEZE just before has set the direct drawing flag; the second argument 0 leaves it set,
    // and the call without it clears it.
    Enter(u"STARTVIEW(-1,0)");
    EXPECT_TRUE(m_screen.Desktop().Flags() & CDesktop::k_directDrawing);
    Enter(u"STARTVIEW(-1)");
    EXPECT_FALSE(m_screen.Desktop().Flags() & CDesktop::k_directDrawing);
}

TEST_F(Interactive, NoInteractionModeLeavesTheUserInterfaceAlone) {
    CmdNoInteractionScope scope;
    const Case cases[] = {
        {u"MSGBOX(\"hi\")", {50}, "ER: No input"},
        {u"STARTAPP(\"Function\")", {}, "ER: No input"},
        {u"STARTVIEW(-1)", {}, "ER: No input"},
        {u"GETKEY", {30}, "-1"},
        {u"FREEZE", {}, "1"},
        {u"WAIT(3)", {}, "3"},
        {u"WAIT", {12}, "1"},
        {u"PRINT(\"x\")", {}, "\"x\""},
    };
    // Keys are queued on purpose for some cases: GETKEY still answers -1 with 30 waiting, and WAIT
    // answers 1 rather than 12, so neither takes from the queue. Commands that need the screen
    // answer with an error, while FREEZE, WAIT and PRINT give a normal answer without their
    // effect.
    for (const Case& c : cases) {
        s_keys.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(Enter(c.line), Shown(c.result)) << WStrToUtf8(c.line);
    }
    // WAIT(3) answered 3 without calling the sleep function.
    EXPECT_TRUE(s_sleeps.empty());
    EXPECT_EQ(WStrToUtf8(m_screen.Terminal().Text()), "");
    EXPECT_FALSE(m_screen.Desktop().Flags() & CDesktop::k_directDrawing);
}

}  // namespace
