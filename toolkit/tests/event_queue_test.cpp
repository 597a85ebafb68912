// The event ring, its dispatch rules, the timers and the key classification.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "toolkit/event_queue.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/timer_list.h"

namespace {

// Posts key events into the ring and checks which window gets them and with what code, then steps
// a simulated clock to see when timers fire. Tests of the ring alone use a bare TEventQueue; the
// others use a headless screen with Recorder windows, whose OnKey stores each code. Posting only
// stores an event and delivery waits for Run or RunUntilIdle, so a test can move the focus or
// delete a window in between. TimerLog is static and shared, so the test that counts its calls
// clears it first.
TEvent Key(int code) {
    TEvent e;
    e.kind = k_eventKey;
    e.data = static_cast<uintptr_t>(code);
    return e;
}

// A window that records the keys it is given.
struct Recorder : Cwindow {
    using Cwindow::Cwindow;
    std::vector<int> keys;
    bool OnKey(const TEvent& e) override {
        keys.push_back(e.KeyCode());
        return true;
    }
};

TEST(EventQueue, HoldsSevenEvents) {
    TEventQueue q;
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(q.Post(nullptr, Key(i))) << i;
    // The eighth post is refused rather than overwriting the oldest event, which Peek still finds
    // as key 0.
    EXPECT_FALSE(q.Post(nullptr, Key(7)));
    TQueuedEvent e;
    ASSERT_TRUE(q.Peek(e));
    EXPECT_EQ(e.data, 0u);
    ASSERT_TRUE(q.Pop(e));
    // One Pop frees one place: key 8 fits and key 9 is refused again.
    EXPECT_TRUE(q.Post(nullptr, Key(8)));
    EXPECT_FALSE(q.Post(nullptr, Key(9)));
}

TEST(EventQueue, NullTargetMeansTheFocusWhenTheEventRuns) {
    THeadlessScreen s;
    Recorder a(&s.Desktop(), 0, 0, 10, 10), b(&s.Desktop(), 0, 0, 10, 10);
    s.Desktop().SetFocus(&a);
    // Posted with a null target while a has the focus; the target is looked up when the event
    // runs, so b gets the key.
    s.PostKey(30);
    s.Desktop().SetFocus(&b);
    s.RunUntilIdle();
    EXPECT_TRUE(a.keys.empty());
    EXPECT_EQ(b.keys, std::vector<int>{30});
}

TEST(EventQueue, WithoutFocusTheDesktopGetsTheEvent) {
    THeadlessScreen s;
    s.Desktop().SetFocus(nullptr);
    static int seen;
    // A static keeps its value if the test is repeated in one process, so it is reset here.
    seen = -1;
    s.Desktop().keyHook = [](Cwindow*, const TEvent& e) {
        seen = e.KeyCode();
        return true;
    };
    s.PostKey(33);
    s.RunUntilIdle();
    EXPECT_EQ(seen, 33);
}

TEST(EventQueue, PreHandlerIsSkippedForRawWindows) {
    THeadlessScreen s;
    s.Queue().SetPreHandler([](TQueuedEvent& e) {
        // The handler changes the event in place and returns false to let it go on: cooked sees 30
        // + 51 = 81, while raw gets the plain 30.
        e.data += 51;  // the shift layer
        return false;
    });
    Recorder cooked(&s.Desktop(), 0, 0, 5, 5), raw(&s.Desktop(), 0, 0, 5, 5);
    raw.SetFlags(raw.Flags() | Cwindow::k_noPreHandler);
    s.PostKey(30, &cooked);
    s.PostKey(30, &raw);
    s.RunUntilIdle();
    EXPECT_EQ(cooked.keys, std::vector<int>{81});
    EXPECT_EQ(raw.keys, std::vector<int>{30});
}

TEST(EventQueue, DestroyedWindowLeavesNoQueuedTarget) {
    THeadlessScreen s;
    Recorder survivor(&s.Desktop(), 0, 0, 5, 5);
    auto* doomed = new Recorder(&s.Desktop(), 0, 0, 5, 5);
    s.PostKey(30, doomed);
    s.PostKey(31, &survivor);
    // Deleting the window cancels its queued event and clears the target, so no dangling pointer
    // is left. The entry keeps its place in the ring, and the later event for survivor still
    // arrives.
    delete doomed;
    TQueuedEvent e;
    ASSERT_TRUE(s.Queue().Peek(e));
    EXPECT_EQ(e.kind, k_eventCancelled);
    EXPECT_EQ(e.target, nullptr);
    s.RunUntilIdle();
    EXPECT_EQ(survivor.keys, std::vector<int>{31});
}

TEST(EventQueue, FallbackCanSendTheEventOnAgain) {
    THeadlessScreen s;
    static Recorder* second;
    Cwindow first(&s.Desktop(), 0, 0, 5, 5);
    Recorder other(&s.Desktop(), 0, 0, 5, 5);
    second = &other;
    s.PostKey(40, &first);
    s.Queue().Run([](TQueuedEvent& e) {
        // A true result sends the event round again with the new target, false ends it. Without
        // this check an event that second left unhandled would be sent to it forever.
        if (e.target == second) return false;
        e.target = second;
        return true;
    });
    EXPECT_EQ(other.keys, std::vector<int>{40});
}

TEST(EventQueue, CancelKeyTurnsMatchingKeysIntoNothing) {
    TEventQueue q;
    q.Post(nullptr, Key(5));
    q.Post(nullptr, Key(6));
    q.CancelKey(5);
    TQueuedEvent e;
    // A cancelled key still takes up its entry, so it needs a Pop of its own before key 6 comes
    // out.
    q.Pop(e);
    EXPECT_EQ(e.kind, k_eventCancelled);
    q.Pop(e);
    EXPECT_EQ(e.kind, k_eventKey);
}

// Run it under ThreadSanitizer too (see the report): posts from a second
// thread race the calculator thread's run.
TEST(EventQueue, PostsFromAnotherThreadArriveInOrder) {
    THeadlessScreen s;
    Recorder w(&s.Desktop(), 0, 0, 5, 5);
    s.Desktop().SetFocus(&w);
    // Far more posts than the ring has places, so the poster often finds it full and has to try
    // again.
    constexpr int k_posts = 3000;
    std::atomic<bool> done{false};
    std::thread poster([&] {
        for (int i = 0; i < k_posts; ++i) {
            while (!s.Queue().Post(nullptr, Key(i % 200))) std::this_thread::yield();
        }
        // Set after the last post: once this reads true, an empty queue means nothing more can
        // arrive, and the run loop can stop without losing keys.
        done = true;
    });
    TFrameSnapshot* frame = new TFrameSnapshot;
    // Frames are copied at the same time as events run, so reading the picture from another thread
    // is exercised as well.
    std::thread reader([&] {
        while (!done) s.Desktop().ReadFrame(*frame);
    });
    while (!done || !s.Queue().IsEmpty()) s.Queue().Run(nullptr);
    poster.join();
    reader.join();
    delete frame;
    ASSERT_EQ(w.keys.size(), static_cast<size_t>(k_posts));
    for (int i = 0; i < k_posts; ++i) ASSERT_EQ(w.keys[i], i % 200) << i;
}

TEST(KeyEvent, Classification) {
    auto ev = [](int code) {
        TKeyEvent k;
        k.kind = k_eventKey;
        k.data = static_cast<uintptr_t>(code);
        return k;
    };
    for (int c : {6, 7, 8, 11, 12, 13, 57, 58, 59, 62, 63, 82, 83, 88, 93, 98}) EXPECT_TRUE(ev(c).IsViewKey()) << c;
    for (int c : {9, 14, 50, 60}) EXPECT_FALSE(ev(c).IsViewKey()) << c;
    for (int c : {16, 17, 67, 68, 80}) EXPECT_TRUE(ev(c).IsFormPassKey()) << c;
    EXPECT_FALSE(ev(18).IsFormPassKey());
    EXPECT_TRUE(ev(19).IsTypingKey());   // outside the list
    EXPECT_TRUE(ev(120).IsTypingKey());
    EXPECT_FALSE(ev(50).IsTypingKey());  // listed, no key text without the system
}

// The layers are 51 codes apart, so the physical key is the remainder: 160 - 3 * 51 = 7 and 203 -
// 3 * 51 = 50.
TEST(KeyEvent, RepeatFoldsEveryLayerToItsPhysicalKey) {
    struct Case {
        int code, key;
    } cases[] = {{5, 5}, {50, 50}, {60, 9}, {120, 18}, {160, 7}, {203, 50}};
    for (const Case& c : cases) EXPECT_EQ(PhysicalKey(c.code), c.key) << c.code;
}

struct TimerLog {
    static inline std::vector<std::pair<int, uint32_t>> calls;
    // What Fn returns steers the timer: 0 frees the entry, 1 keeps its period, and a larger number
    // such as 200 becomes the new period in ms.
    static inline uint32_t answer = 1;
    static uint32_t Fn(int id, uintptr_t) {
        calls.push_back({id, THeadlessScreen::Now()});
        return answer;
    }
};

TEST(Timers, CallbackResultKeepsFreesOrChangesThePeriod) {
    THeadlessScreen s;
    TimerLog::calls.clear();
    uint32_t t0 = s.Now();
    TimerLog::answer = 1;
    int id = s.Timers().Add(100, TimerLog::Fn, 0);
    // Calls fall at 100 and 200; the next is due at 300.
    s.Advance(250);
    ASSERT_EQ(TimerLog::calls.size(), 2u);
    EXPECT_EQ(TimerLog::calls[1].second, t0 + 200);
    TimerLog::answer = 200;
    s.Advance(100);  // fires at 300, next at 500
    // The clock now stands at 490, just short of the call due at 500, so the count stays at 3.
    s.Advance(140);
    EXPECT_EQ(TimerLog::calls.size(), 3u);
    s.Advance(10);
    ASSERT_EQ(TimerLog::calls.size(), 4u);
    EXPECT_EQ(TimerLog::calls[3].second, t0 + 500);
    TimerLog::answer = 0;
    // The call at 500 still answered 200, so the next one comes at 700, answers 0 and frees the
    // entry.
    s.Advance(200);
    EXPECT_EQ(s.Timers().NextDue(), -1);
    EXPECT_EQ(s.Timers().Add(10, TimerLog::Fn, 0), id);  // the entry is free again
}

TEST(Timers, FiveEntriesAndIgnoredIds) {
    THeadlessScreen s;
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(s.Timers().Add(10, TimerLog::Fn, 0), i);
    // 0 means no entry was free, so valid ids start at 1.
    EXPECT_EQ(s.Timers().Add(10, TimerLog::Fn, 0), 0);
    // Ids 0 and 6 lie outside 1 to 5 and must change nothing; only removing 3 makes room.
    s.Timers().Remove(0);
    s.Timers().Remove(6);
    s.Timers().Fire(0);
    s.Timers().Remove(3);
    EXPECT_EQ(s.Timers().Add(10, TimerLog::Fn, 0), 3);
}

TEST(Timers, NextDueTieRules) {
    THeadlessScreen s;
    s.Timers().Add(100, TimerLog::Fn, 0);
    s.Timers().Add(100, TimerLog::Fn, 0);
    EXPECT_EQ(s.Timers().NextDue(), 100);
    EXPECT_EQ(s.Timers().NextDueWord(), 2);  // not due yet: the later entry of a tie
    // SetNow moves the clock without firing anything, so both entries are due and still waiting.
    s.SetNow(s.Now() + 100);
    EXPECT_EQ(s.Timers().NextDue(), 0);
    EXPECT_EQ(s.Timers().NextDueWord(), -1);  // due: the first in index order
    s.Timers().Remove(1);
    EXPECT_EQ(s.Timers().NextDueWord(), 0);
}

TEST(Timers, ClockWrapIsNoBusyLoop) {
    THeadlessScreen s;
    s.SetNow(0xFFFFFF00u);
    // Due at 0x100 after the clock wraps. At 0x80 the time left must come out as 0x80, which needs
    // the unsigned difference and not a plain comparison of times.
    s.Timers().Add(0x200, TimerLog::Fn, 0);
    EXPECT_EQ(s.Timers().NextDue(), 0x200);
    s.SetNow(0x80u);
    EXPECT_EQ(s.Timers().NextDue(), 0x80);
    s.SetNow(0x100u);
    EXPECT_EQ(s.Timers().NextDue(), 0);
}

}  // namespace
