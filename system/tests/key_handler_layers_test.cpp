// Keys through the event queue on the headless screen: the layers, the global key handler
// and the home view's ENTER.

#include "system/key_handler.h"
#include "system/tests/sysobj_fixture.h"
#include "system/key_layers.h"
#include "platform/hal_keys.h"
#include "system/sys_apps.h"
#include "toolkit/font.h"
#include "toolkit/testing/headless_screen.h"

using namespace sysobj_test;

namespace {

// Drives key codes through the headless screen's event queue into a started system and checks what
// comes out: layered codes, text on the command line, requested views, the app order, waits and
// beeps. Keys pumps the queue after each code, so one key is handled before the next is posted.
// The layer cases call SysPreprocessKey directly instead. Layer state, settings, key poll and draw
// observer are global, so the tests set them before use and take their callbacks out again.
int s_closeRequests = 0;

class KeyHandler : public ::testing::Test {
protected:
    TTempFolder m_folder;
    THeadlessScreen m_screen;
    // Must stay below m_screen: it is built from the screen's menu, command line and terminal, and
    // members are destroyed in reverse order, so the system ends while these still exist.
    TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal()};

    KeyHandler() {
        s_closeRequests = 0;
        SysSetCloseRequest([] { ++s_closeRequests; });
    }
    ~KeyHandler() override { SysSetCloseRequest(nullptr); }

    // The event pump's round: the global key handler takes what no window took.
    void Pump() {
        // The limit of 100 rounds ends the loop instead of hanging the test when handling a key
        // keeps posting events.
        for (int guard = 0; guard < 100 && !m_screen.Queue().IsEmpty(); ++guard) {
            m_screen.Queue().Run(SysOnKey);
        }
        m_screen.RunUntilIdle();
    }
    void Keys(std::initializer_list<int> codes) {
        for (int code : codes) {
            m_screen.PostKey(code);
            Pump();
        }
    }
    std::u16string Line() { return m_screen.CommandLine().Text(); }
};

// The layered code each key sequence ends with, as the pre-handler hands it on.
int LastLayeredCode(std::initializer_list<int> codes) {
    SysKeyLayerState() = TKeyLayerState{};
    int last = -1;
    for (int code : codes) {
        TQueuedEvent e;
        e.kind = k_eventKey;
        e.data = uintptr_t(code);
        // True means that the key was consumed as a layer key; otherwise the call has put the
        // layered code into e.data.
        if (!SysPreprocessKey(e)) last = int(e.data);
    }
    return last;
}

// Shift adds 51 to a code and alpha 102, so key 16 gives 16 + 102 = 118 and, with both, 16 + 153 =
// 169. Up, 9, becomes 60 or 111, but a locked alpha by itself leaves it at 9.
TEST_F(KeyHandler, LayerSequences) {
    struct TCase {
        std::initializer_list<int> keys;
        int code;
    } cases[] = {
        {{36, 16}, 118},              // alpha A
        {{41, 36, 16}, 169},          // one lower-case letter
        {{36, 36, 41, 36, 16}, 169},  // lower case locked
        {{36, 36, 9}, 9},             // locked alpha leaves the arrows alone
        {{36, 36, 41, 9}, 60},        // shifted up
        {{36, 9}, 111},               // page up
        {{41, 46}, 97},               // shifted ON
        {{41, 48}, 99},               // shift applies before the decimal mark
        {{41, 50}, 101},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(LastLayeredCode(c.keys), c.code)
            << *c.keys.begin() << " ... " << *(c.keys.end() - 1);
    }
    // Shift held down while lower case is locked gives the upper-case letter.
    SysKeyLayerState() = TKeyLayerState{};
    LastLayeredCode({36, 36, 41, 36});
    m_screen.SetKeyDown(41, true);
    TQueuedEvent e;
    e.kind = k_eventKey;
    e.data = 16;
    SysPreprocessKey(e);
    m_screen.SetKeyDown(41, false);
    EXPECT_EQ(int(e.data), 118);
}

TEST_F(KeyHandler, ShiftedOnAsksTheHostToClose) {
    Keys({41, 46});
    EXPECT_EQ(s_closeRequests, 1);
    EXPECT_TRUE(SysCloseRequested());
}

TEST_F(KeyHandler, OnePlusTwoEnterOnTheHomeView) {
    EXPECT_EQ(m_screen.Desktop().Focus(), &m_screen.CommandLine());
    EXPECT_TRUE(m_screen.CommandLine().Flags() & CCommandLine::k_rule);
    Keys({42, 45, 43});
    EXPECT_EQ(Line(), u"1+2");
    Keys({50});
    EXPECT_EQ(Line(), u"");
    EXPECT_EQ(Text(m_system->m_ans), "3");
    ASSERT_EQ(SysHistoryCount(), 1);
    EXPECT_EQ(Text(m_system->m_history[0]), "3");
    ASSERT_TRUE(m_system->m_lastLines[0].has_value());
    EXPECT_EQ(*m_system->m_lastLines[0], u"1+2");
}

TEST_F(KeyHandler, TheLineLeftOnTheHomeViewComesBackAfterARestart) {
    Keys({42, 43, 44});
    // 1 is neither the start nor the end of "123", so a restored cursor can't be mistaken for a
    // default one.
    m_screen.CommandLine().SetCursor(1);
    ASSERT_TRUE(SysSaveAll());
    // Saving has emptied the line, so the text found below must come from the start of the second
    // system.
    EXPECT_EQ(Line(), u"");
    TStartedSystem again{&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal()};
    EXPECT_EQ(Line(), u"123");
    EXPECT_EQ(m_screen.CommandLine().Cursor(), 1);
}

TEST_F(KeyHandler, TheTerminalKeyShowsTheTerminal) {
    m_screen.Terminal().Hide();
    Keys({k_keyShowTerminal});
    EXPECT_FALSE(m_screen.Terminal().IsHidden());
}

// A power of ten needs a number in front. On an empty line or after "+" the key puts in a 1
// itself; after the digit in "12" or the ")" in "(2)" it adds only its own text.
TEST_F(KeyHandler, PowerOfTenKeysLookAtTheCharacterBeforeTheCursor) {
    Keys({70});
    EXPECT_EQ(Line(), u"1E");
    m_screen.CommandLine().SetText(u"12");
    m_screen.CommandLine().SetCursor(2);
    Keys({70});
    EXPECT_EQ(Line(), u"12E");
    m_screen.CommandLine().SetText(u"(2)");
    m_screen.CommandLine().SetCursor(3);
    Keys({76});
    EXPECT_EQ(Line(), u"(2)\u2081\u2080^");
    m_screen.CommandLine().SetText(u"+");
    m_screen.CommandLine().SetCursor(1);
    Keys({76});
    EXPECT_EQ(Line(), u"+1\u2081\u2080^");
}

TEST_F(KeyHandler, DecimalMarkAndCharacterKeys) {
    SysSettings().m_decimalComma = 1;
    Keys({48, 31});
    EXPECT_EQ(Line(), u",;");
    m_screen.CommandLine().SetText(nullptr);
    SysSettings().m_decimalComma = 0;
    // 36 is a one-shot alpha: it turns 16 into "A" and is then used up, so 21 types "SIN(" and not
    // the "E" of 21 + 102 = 123.
    Keys({48, 31, 36, 16, 21, 19});
    EXPECT_EQ(Line(), u".,ASIN(X");
}

// The keys only record a request: 62, the shifted 11, asks for system view 1, 7 for app view 1 and
// 11 for system view 0. The current view still has number 0 at the end.
TEST_F(KeyHandler, ViewKeysAreRememberedAndHomeStaysCurrent) {
    Keys({62});
    EXPECT_EQ(SysRequestedSystemView(), 1);
    Keys({7});
    EXPECT_EQ(SysRequestedAppView(), 1);
    Keys({11});
    EXPECT_EQ(SysRequestedSystemView(), 0);
    ASSERT_NE(m_system->m_currentView, nullptr);
    EXPECT_EQ(m_system->m_currentView->m_viewNumber, 0);
}

TEST_F(KeyHandler, LinkAppMovesToTheFront) {
    m_system->m_scratchWord = 2;
    Keys({k_keyStartLinkApp});
    ASSERT_EQ(m_system->m_apps.size(), 15u);
    EXPECT_EQ(Ascii(m_system->m_apps[0]->m_name), "&Statistics 1Var");
    EXPECT_EQ(Ascii(m_system->m_apps[1]->m_name), "&Function");
    EXPECT_EQ(Ascii(m_system->m_apps[2]->m_name), "&Solve");
    EXPECT_EQ(m_system->m_currentApp, m_system->m_apps[0]);
}

// The counts fit one poll per 25 units of timeout: 50 allows two polls, from 10 to 12, and 24
// allows none. -1 stands for no key, both from the poll and from the wait.
TEST_F(KeyHandler, WaitKeyTimeoutTakesAKeyOrGivesUp) {
    // Static because a lambda without captures can't use an ordinary local.
    static int polls;
    polls = 0;
    SysSetKeyPoll([] { return ++polls == 3 ? 42 : -1; });
    EXPECT_EQ(SysWaitKeyTimeout(500), 42);
    EXPECT_EQ(polls, 3);
    polls = 10;
    EXPECT_EQ(SysWaitKeyTimeout(50), -1);
    EXPECT_EQ(polls, 12);
    EXPECT_EQ(SysWaitKeyTimeout(24), -1);
    EXPECT_EQ(polls, 12);
    SysSetKeyPoll(nullptr);
}

TEST_F(KeyHandler, BeepRestoresTheScreen) {
    SysSetKeyPoll([] { return 1; });
    m_screen.RunUntilIdle();
    uint32_t before = m_screen.FrameHash();
    SysBeep();
    m_screen.RunUntilIdle();
    EXPECT_EQ(m_screen.FrameHash(), before);
    SysSetKeyPoll(nullptr);
}

// FNROOT's progress lines go over the top of the focused window, one small-font line each.
TEST_F(KeyHandler, FnRootProgressLinesGoOverTheTopOfTheCurrentWindow) {
    static std::vector<std::pair<int, std::string>> drawn;
    drawn.clear();
    Cwindow window(&m_screen.Desktop(), 0, 0, 256, 111);
    m_screen.Desktop().SetFocus(&window);
    GfxSetTextDrawObserver(
        [](const char16_t* t, int n, int, int y, Cbitmap*, void*) {
            drawn.emplace_back(y, Ascii(std::u16string(t, size_t(n)).c_str()));
        },
        nullptr);
    const char16_t* const lines[3] = {u"12", u"1.4:-0.04", u"1.5:0.25"};
    SysShowFnRootProgress(lines);
    // Removed before the checks, since a failing ASSERT leaves the test at once and the observer
    // would stay installed.
    GfxSetTextDrawObserver(nullptr, nullptr);
    const int lh = GfxGetFont(1).lineHeight;
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], std::make_pair(0, std::string("12")));
    EXPECT_EQ(drawn[1], std::make_pair(lh, std::string("1.4:-0.04")));
    EXPECT_EQ(drawn[2], std::make_pair(2 * lh, std::string("1.5:0.25")));
    // window ends with this scope, so the focus goes back to the command line first.
    m_screen.Desktop().SetFocus(&m_screen.CommandLine());
}

// A full-width window covers the screen's middle; the flash still shows over it.
TEST_F(KeyHandler, BeepShowsOverWindowsAndRestoresThem) {
    static THeadlessScreen* screen;
    static uint32_t during;
    screen = &m_screen;
    Cwindow cover(&m_screen.Desktop(), 0, 0, 256, 111);
    cover.DrawRect(0, 0, 256, 111, 4, 4);
    m_screen.RunUntilIdle();
    const uint32_t before = m_screen.FrameHash();
    // SysBeep polls while its flash is on the screen, so the hash taken here is that of the flash.
    SysSetKeyPoll([] {
        during = screen->FrameHash();
        return 1;
    });
    SysBeep();
    EXPECT_NE(during, before);
    EXPECT_EQ(m_screen.FrameHash(), before);
    // Drawing into the desktop is clipped by its windows again afterwards.
    m_screen.Desktop().DrawRect(0, 0, 256, 111, 7, 7);
    EXPECT_EQ(m_screen.FrameHash(), before);
    SysSetKeyPoll(nullptr);
}

}  // namespace
