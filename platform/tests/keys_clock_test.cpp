// Key state, events and the millisecond clock.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/hal_clock.h"
#include "platform/hal_event.h"
#include "platform/hal_keys.h"

namespace {

// Key bits, the key event and the key FIFO are shared by the whole process and reached through
// free functions, so each test starts by clearing all three with HalInitKeys.
class KeysTest : public ::testing::Test {
protected:
    void SetUp() override { HalInitKeys(); }
};

TEST_F(KeysTest, BitsFollowKeysDownAndUp) {
    HalSetKeyDown(20);
    HalSetKeyDown(0);
    HalSetKeyDown(63);
    EXPECT_TRUE(HalIsKeyDown(20));
    EXPECT_TRUE(HalIsKeyDown(63));
    EXPECT_FALSE(HalIsKeyDown(46));
    EXPECT_EQ(HalGetKeyBits(), (1ull << 63) | (1ull << 20) | 1ull);
    EXPECT_EQ(HalSetKeyUp(20), (1ull << 63) | 1ull);
    // Releasing a key that is already up changes nothing. The call returns the bits left after the
    // release, here keys 63 and 0.
    EXPECT_EQ(HalSetKeyUp(20), (1ull << 63) | 1ull);
    HalInitKeys();
    EXPECT_EQ(HalGetKeyBits(), 0u);
}

TEST_F(KeysTest, CodesOutside0To63SetNoBit) {
    // The codes just past the range would land on real keys if they were cut to six bits: 64 on
    // bit 0, 65 on bit 1, and 127 and -1 on bit 63.
    for (int code : {64, 65, 127, 207, 220, -1, -64}) {
        HalSetKeyDown(code);
        EXPECT_EQ(HalGetKeyBits(), 0u) << code;
        EXPECT_FALSE(HalIsKeyDown(code)) << code;
        EXPECT_EQ(HalSetKeyUp(code), 0u) << code;
    }
}

TEST_F(KeysTest, AKeyDownSignalsTheKeyEventOnce) {
    EXPECT_FALSE(HalKeyEvent().TryTake());
    HalSetKeyDown(5);
    EXPECT_TRUE(HalKeyEvent().TryTake());
    EXPECT_FALSE(HalKeyEvent().TryTake());  // auto-reset
    HalSetKeyDown(6);
    // Clearing the keys also takes back the signal left by the press of 6, so a new start does not
    // wake for an old key.
    HalInitKeys();
    EXPECT_FALSE(HalKeyEvent().TryTake());
}

// Two threads pressing different keys at once: no bit may be lost.
TEST_F(KeysTest, ConcurrentUpdatesKeepEveryBit) {
    auto press = [](int first) {
        for (int round = 0; round < 2000; ++round) {
            for (int code = first; code < 64; code += 2) HalSetKeyDown(code);
            for (int code = first; code < 64; code += 2) HalSetKeyUp(code);
        }
        // Each thread touches only codes of its own parity, so all 64 bits must be set at the end.
        // A plain read, change and write of the shared word could undo the other thread's bit.
        for (int code = first; code < 64; code += 2) HalSetKeyDown(code);
    };
    std::thread even(press, 0), odd(press, 1);
    even.join();
    odd.join();
    EXPECT_EQ(HalGetKeyBits(), ~0ull);
}

TEST_F(KeysTest, TheFifoGivesKeysOldestFirst) {
    EXPECT_EQ(HalPopKey(), -1);
    HalPushKey(46);
    HalPushKey(50);
    EXPECT_EQ(HalPopKey(), 46);
    EXPECT_EQ(HalPopKey(), 50);
    EXPECT_EQ(HalPopKey(), -1);
    // It holds 15 codes; further ones are dropped until there is room.
    for (int code = 0; code < 20; ++code) HalPushKey(code);
    // Codes 0 to 14 fill the FIFO and 15 to 19 are dropped, so a full FIFO keeps the oldest keys.
    for (int code = 0; code < 15; ++code) EXPECT_EQ(HalPopKey(), code);
    EXPECT_EQ(HalPopKey(), -1);
    HalPushKey(7);
    HalInitKeys();
    EXPECT_EQ(HalPopKey(), -1);
}

TEST(Events, WaitAnyTakesTheSignalledEvent) {
    CHalEvent a, b;
    CHalEvent* events[] = {&a, &b};
    // A timeout of 0 polls, and -1 as the result means that no event was signalled.
    EXPECT_EQ(HalWaitAny(events, 2, 0), -1);
    b.Set();
    EXPECT_EQ(HalWaitAny(events, 2, 0), 1);
    EXPECT_EQ(HalWaitAny(events, 2, 0), -1);
    a.Set();
    b.Set();
    // With both signalled the lower index wins, and only that event is taken, so the next call
    // still finds b.
    EXPECT_EQ(HalWaitAny(events, 2, 0), 0);
    EXPECT_EQ(HalWaitAny(events, 2, 0), 1);
    b.Set();
    b.Reset();
    EXPECT_EQ(HalWaitAny(events, 2, 0), -1);
}

TEST(Events, AWaiterWakesWhenAnotherThreadSignals) {
    CHalEvent a, b;
    CHalEvent* events[] = {&a, &b};
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        b.Set();
    });
    // The timeout of -1 has to outlast the 20 ms before the signal.
    EXPECT_EQ(HalWaitAny(events, 2, -1), 1);
    signaller.join();
}

TEST(Clock, CountsMillisecondsForward) {
    HalInitClock();
    const std::uint64_t before = HalGetTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::uint64_t after = HalGetTicks();
    // Cutting both readings to whole milliseconds cannot bring the difference under 30: 5.9 and
    // 35.9 read as 5 and 35.
    EXPECT_GE(after - before, 30u);
    // The same start serves every caller: ticks never go back.
    EXPECT_GE(HalGetTicks(), after);
}

}  // namespace
