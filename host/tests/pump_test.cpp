// The event pump and the key wait against a headless screen, with the window thread played
// by a second thread that posts keys and text the way the desktop window does.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/host_pump.h"
#include "toolkit/event_queue.h"
#include "toolkit/pixel_format.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/timer_list.h"

namespace {

// The calculator thread's side: the test's thread holds the global mutex as the calculator
// thread does from its start.
class PumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostGlobalMutex().lock();
        HostClearWakeSignals();
        HostSetLinkHooks({});
        HostCasInterruptFlag().store(0);
    }
    void TearDown() override {
        HostSetLinkHooks({});
        HostClearWakeSignals();
        HostGlobalMutex().unlock();
    }
    THeadlessScreen m_screen;
};

TEvent KeyEvent(int code) {
    TEvent e;
    e.kind = k_eventKey;
    e.data = static_cast<uintptr_t>(code);
    return e;
}

// What the window thread does for a key press: queue it, then set its bit and wake.
void PressFromWindow(int code) {
    g_eventQueue->Post(nullptr, KeyEvent(code));
    HostNoteKeyDown(code);
}

// A window whose key handler runs the test's script for each key.
struct ScriptedWindow : Cwindow {
    using Cwindow::Cwindow;
    std::function<void(int)> onKey;
    bool OnKey(const TEvent& e) override {
        onKey(e.KeyCode());
        return true;
    }
};

TEST_F(PumpTest, KeyPollAnswersTheOldestEventAndDropsOtherKinds) {
    EXPECT_EQ(HostWaitForKey(false), -1);  // empty queue
    static const char16_t text[] = u"ab";
    m_screen.PostText(text);
    m_screen.PostKey(30);
    EXPECT_EQ(HostWaitForKey(false), -1);  // the text event is taken and gone
    EXPECT_EQ(HostWaitForKey(false), 30);
    EXPECT_TRUE(g_eventQueue->IsEmpty());
    m_screen.PostKey(0x1F2);  // the raw low byte, no layers
    EXPECT_EQ(HostWaitForKey(false), 0xF2);
}

TEST_F(PumpTest, BlockingKeyWaitIsWokenButNotEndedByTextAndLink) {
    std::atomic<bool> returned{false};
    std::atomic<bool> endedEarly{false};
    std::thread window([&] {
        HostSignalTextEvent();
        HostWaitIdle();  // the wait woke for the text and the link and waits again
        HostSignalLinkEvent(0);
        HostWaitIdle();
        endedEarly = returned.load();
        PressFromWindow(12);
    });
    int code = HostWaitForKey(true);
    returned = true;
    window.join();
    EXPECT_FALSE(endedEarly.load());
    EXPECT_EQ(code, 12);
}

TEST_F(PumpTest, EventsSignalledTogetherRunTheKeyFirstAndTheLinkOnTheNextPass) {
    std::vector<std::string> log;
    volatile uint8_t stop = 0;
    static std::vector<std::string>* s_log;
    static volatile uint8_t* s_stop;
    s_log = &log;
    s_stop = &stop;
    ScriptedWindow w(&m_screen.Desktop(), 0, 0, 10, 10);
    m_screen.Desktop().SetFocus(&w);
    w.onKey = [&](int code) { log.push_back("key " + std::to_string(code)); };
    HostSetLinkHooks({[](int) { return 0; },
                      [] {
                          s_log->push_back("packet");
                          *s_stop = 1;
                      }});
    PressFromWindow(30);
    HostSignalLinkEvent(1);
    HostSignalTextEvent();
    HostRunEventPump(&stop);
    EXPECT_EQ(log, (std::vector<std::string>{"key 30", "packet"}));
    m_screen.Desktop().SetFocus(nullptr);
}

TEST_F(PumpTest, LinkBytesFoundByThePollAreHandledWithoutWaiting) {
    static int s_polls, s_packets;
    static volatile uint8_t* s_stop;
    volatile uint8_t stop = 0;
    s_polls = s_packets = 0;
    s_stop = &stop;
    HostSetLinkHooks({[](int) { return ++s_polls == 1 ? 10 : 0; },
                      [] {
                          if (++s_packets == 1) *s_stop = 1;
                      }});
    HostRunEventPump(&stop);  // no event was signalled: the poll alone drives the pass
    EXPECT_EQ(s_packets, 1);
}

TEST_F(PumpTest, NestedPumpReturnsAfterTheDispatchThatSetsItsStopByte) {
    std::vector<std::string> log;
    volatile uint8_t outer = 0, inner = 0;
    bool heldAfterInner = false;
    ScriptedWindow w(&m_screen.Desktop(), 0, 0, 10, 10);
    m_screen.Desktop().SetFocus(&w);
    w.onKey = [&](int code) {
        log.push_back(std::to_string(code));
        if (code == 1) {
            HostRunEventPump(&inner);
            // Back with the mutex: the window thread cannot take it now.
            std::atomic<bool> taken{true};
            std::thread probe([&] {
                taken = HostGlobalMutex().try_lock();
                if (taken) HostGlobalMutex().unlock();
            });
            probe.join();
            heldAfterInner = !taken;
            log.push_back("1 done");
        }
        if (code == 2) inner = 1;
        if (code == 3) outer = 1;
    };
    std::thread window([] {
        PressFromWindow(1);
        HostWaitIdle();  // the nested pump waits
        PressFromWindow(2);
        HostWaitIdle();  // the outer pump waits again
        PressFromWindow(3);
    });
    HostRunEventPump(&outer);
    window.join();
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "1 done", "3"}));
    EXPECT_TRUE(heldAfterInner);
    m_screen.Desktop().SetFocus(nullptr);
}

TEST_F(PumpTest, OnKeySetsTheInterruptFlagAtOnceAndTheNextWakeClearsIt) {
    volatile uint8_t stop = 0;
    ScriptedWindow w(&m_screen.Desktop(), 0, 0, 10, 10);
    m_screen.Desktop().SetFocus(&w);
    uint8_t seenByHandler = 0;
    w.onKey = [&](int) {
        seenByHandler = HostCasInterruptFlag().load();
        stop = 1;
    };
    HostNoteKeyDown(45);
    EXPECT_EQ(HostCasInterruptFlag().load(), 0);
    g_eventQueue->Post(nullptr, KeyEvent(46));
    HostNoteKeyDown(46);
    EXPECT_EQ(HostCasInterruptFlag().load(), 1);  // before the calculator looks at anything
    HostRunEventPump(&stop);
    EXPECT_EQ(seenByHandler, 0);
    EXPECT_EQ(HostCasInterruptFlag().load(), 0);
    m_screen.Desktop().SetFocus(nullptr);
}

TEST_F(PumpTest, ATimerThatSetsTheStopByteEndsTheRunWithoutWaiting) {
    static volatile uint8_t* s_stop;
    volatile uint8_t stop = 0;
    s_stop = &stop;
    m_screen.SetNow(1000);
    int id = m_screen.Timers().Add(
        10,
        [](int, uintptr_t) -> uint32_t {
            *s_stop = 1;
            return 0;
        },
        0);
    ASSERT_NE(id, 0);
    m_screen.SetNow(1010);
    HostRunEventPump(&stop);
    EXPECT_EQ(m_screen.Timers().NextDue(), -1);  // fired once and freed
}

TEST_F(PumpTest, AQueuedKeyClearsDirectDrawingAndTheBusySignEndsWhenIdle) {
    volatile uint8_t stop = 0;
    ScriptedWindow w(&m_screen.Desktop(), 0, 0, 10, 10);
    m_screen.Desktop().SetFocus(&w);
    uint32_t annunciatorsInHandler = 0;
    w.onKey = [&](int) {
        annunciatorsInHandler = m_screen.Desktop().Annunciators();
        stop = 1;
    };
    m_screen.Desktop().SetFlags(m_screen.Desktop().Flags() | CDesktop::k_directDrawing);
    PressFromWindow(30);
    HostRunEventPump(&stop);
    EXPECT_TRUE(annunciatorsInHandler & k_annBusy);
    EXPECT_FALSE(m_screen.Desktop().Flags() & CDesktop::k_directDrawing);
    m_screen.Desktop().SetFocus(nullptr);
}

}  // namespace

// What the window shows: the level (0-3, grey / 2) of a pixel of the frame the desktop
// last published.
int PublishedLevel(int x, int y) {
    auto frame = std::make_unique<TFrameSnapshot>();
    g_desktop->ReadFrame(*frame);
    return TakeGrey(frame->pixels + y * k_frameBytesPerRow, x) / 2;
}

uint32_t PublishedAnnunciators() {
    auto frame = std::make_unique<TFrameSnapshot>();
    g_desktop->ReadFrame(*frame);
    return frame->annunciators;
}

// The pump runs one more pass after the key's dispatch (its repaint and timers), then ends:
// a timer due at once sets the stop byte.
void StopAfterTheNextRepaint(THeadlessScreen& screen, volatile uint8_t& stop) {
    static volatile uint8_t* s_stop;
    s_stop = &stop;
    screen.Timers().Add(
        1,
        [](int, uintptr_t) -> uint32_t {
            *s_stop = 1;
            return 0;
        },
        0);
    screen.SetNow(screen.Now() + 5);
}

// A key changes what the window draws (grey 0 to grey 4) and then touches the frame buffer
// directly: it moves the blinking cursor, or only takes it away (ON at the command line), or
// draws grey 7 at (8, 8) and holds the frame (FREEZE). The levels the published frame shows
// after the pump's next pass, at (5, 5) inside the window and at (2, 3) under the cursor
// (-1: not looked at).
struct TDirectDrawingCase {
    const char* name;
    bool moveCursor, eraseCursor, freeze;
    int windowLevel, cursorLevel;
};

void RunDirectDrawingCase(THeadlessScreen& screen, const TDirectDrawingCase& c) {
    SCOPED_TRACE(c.name);
    volatile uint8_t stop = 0;
    ScriptedWindow w(&screen.Desktop(), 0, 0, 20, 20);
    w.background = 0;
    screen.Desktop().SetFocus(&w);
    screen.Desktop().ShowCursor(2, 0, CDesktop::CursorBitmap(1), false);
    screen.Desktop().Repaint(true);
    w.onKey = [&](int) {
        w.background = 4;  // drawn by the next repaint of the tree
        if (c.moveCursor) screen.Desktop().ShowCursor(2, 0, CDesktop::CursorBitmap(1), false);
        if (c.eraseCursor) screen.Desktop().HideCursor();
        if (c.freeze) {
            PutGrey(screen.Desktop().Buffer() + 8 * k_frameBytesPerRow, 8, 7);
            screen.Desktop().HoldFrame();
        }
        StopAfterTheNextRepaint(screen, stop);
    };
    PressFromWindow(30);
    HostRunEventPump(&stop);
    EXPECT_EQ(PublishedLevel(5, 5), c.windowLevel);
    if (c.cursorLevel >= 0) {
        EXPECT_EQ(PublishedLevel(2, 3), c.cursorLevel);
    }
    if (c.freeze) {
        EXPECT_EQ(PublishedLevel(8, 8), 3);
    }
    screen.Desktop().HideCursor();
    screen.Desktop().SetFocus(nullptr);
}

TEST_F(PumpTest, AfterAKeyThatMovesTheCursorTheTreeIsPublishedWithTheCursorOnTop) {
    RunDirectDrawingCase(m_screen, {"cursor moved", true, false, false, 2, 3});
}

TEST_F(PumpTest, AfterAKeyThatErasesTheCursorTheTreeIsPublished) {
    RunDirectDrawingCase(m_screen, {"cursor erased", false, true, false, 2, 2});
}

TEST_F(PumpTest, AFrameHeldByTheKeyIsPublishedAsItWasDrawn) {
    RunDirectDrawingCase(m_screen, {"frame held", false, false, true, 0, -1});
}

TEST_F(PumpTest, TheBusySignIsPublishedWhileAKeyRunsAndNotOnceIdle) {
    volatile uint8_t stop = 0;
    ScriptedWindow w(&m_screen.Desktop(), 0, 0, 10, 10);
    m_screen.Desktop().SetFocus(&w);
    uint32_t shownWhileRunning = 0;
    w.onKey = [&](int) {
        shownWhileRunning = PublishedAnnunciators();
        StopAfterTheNextRepaint(m_screen, stop);
    };
    PressFromWindow(30);
    HostRunEventPump(&stop);
    EXPECT_TRUE(shownWhileRunning & k_annBusy);
    EXPECT_FALSE(PublishedAnnunciators() & k_annBusy);
    m_screen.Desktop().SetFocus(nullptr);
}
