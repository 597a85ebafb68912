// The refresh tick calls back repeatedly until stopped, and never after Stop returns.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "host/host_refresh.h"

namespace {

// Each callback counts under the mutex and then signals, so a test can sleep until real ticks have
// arrived instead of guessing a delay.
struct Counter {
    std::mutex lock;
    std::condition_variable changed;
    int ticks = 0;
};

void Tick(void* user) {
    auto* c = static_cast<Counter*>(user);
    {
        std::lock_guard hold(c->lock);
        ++c->ticks;
    }
    c->changed.notify_all();
}

TEST(RefreshTick, TicksUntilStoppedAndNotAfter) {
    // Declared before the tick, so it is destroyed after it: the callback holds a bare pointer to
    // this counter.
    Counter counter;
    CHostRefreshTick tick;
    ASSERT_TRUE(tick.Start(Tick, &counter));
    EXPECT_FALSE(tick.Start(Tick, &counter));  // one thread only
    {
        std::unique_lock hold(counter.lock);
        // The predicate also covers ticks that came before the wait began; there is no timeout, so
        // fewer than three ticks would hang the test.
        counter.changed.wait(hold, [&] { return counter.ticks >= 3; });
    }
    tick.Stop();
    EXPECT_FALSE(tick.Running());
    int afterStop;
    {
        std::lock_guard hold(counter.lock);
        afterStop = counter.ticks;
    }
    tick.Stop();  // stopping twice is harmless
    std::lock_guard hold(counter.lock);
    EXPECT_EQ(counter.ticks, afterStop);
}

TEST(RefreshTick, StartsAgainAfterAStop) {
    Counter counter;
    CHostRefreshTick tick;
    ASSERT_TRUE(tick.Start(Tick, &counter));
    // No tick is awaited here, so Stop may come before the first callback.
    tick.Stop();
    ASSERT_TRUE(tick.Start(Tick, &counter));  // can start again
    tick.Stop();
}

}  // namespace
