// The shared term cache: block sizes as sequences join, window moves, and the store range.
#include "apps/sequence/seq_cache.h"

#include <gtest/gtest.h>

#include "decimal/dec_intparts.h"

namespace {

TDecimal Int(int v) {
    TDecimal d;
    DecFromInt32(v, d);
    return d;
}

int Read(const SequenceValueCache& c, int seq, int n) {
    TDecimal d;
    return c.Lookup(seq, n, d) ? DecToInt32(d) : -1;
}

TEST(SeqCache, BlocksShrinkAsSequencesJoin) {
    // 200 div (blocks in use): worked by hand.
    const int sizes[10] = {200, 100, 66, 50, 40, 33, 28, 25, 22, 20};
    SequenceValueCache c;
    for (int s = 0; s < 10; ++s) {
        c.Store(s, 1, Int(100 * s + 1));
        EXPECT_EQ(c.BlockSize(), sizes[s]) << s;
    }
    // Every sequence keeps its first term through the repacking.
    for (int s = 0; s < 10; ++s) EXPECT_EQ(Read(c, s, 1), 100 * s + 1) << s;
}

TEST(SeqCache, TenSequencesKeepTwentyTermsEach) {
    SequenceValueCache c;
    for (int s = 0; s < 10; ++s) c.Store(s, 1, Int(1000 * s + 1));
    for (int s = 0; s < 10; ++s)
        for (int n = 2; n <= 30; ++n) c.Store(s, n, Int(1000 * s + n));
    for (int s = 0; s < 10; ++s) {
        EXPECT_EQ(c.FilledCount(s), 20) << s;
        EXPECT_EQ(c.Start(s), 11) << s;
        EXPECT_EQ(c.LastCached(s), 30) << s;
        EXPECT_EQ(Read(c, s, 11), 1000 * s + 11);
        EXPECT_EQ(Read(c, s, 10), -1);
    }
}

TEST(SeqCache, AJoiningSequenceKeepsTheFirstCellsOfTheOthers) {
    SequenceValueCache c;
    for (int n = 1; n <= 150; ++n) c.Store(0, n, Int(n));
    c.Store(1, 1, Int(77));
    EXPECT_EQ(c.BlockSize(), 100);
    EXPECT_EQ(c.Start(0), 1);
    EXPECT_EQ(c.LastCached(0), 100);
    EXPECT_EQ(Read(c, 0, 100), 100);
    EXPECT_EQ(Read(c, 0, 101), -1);
    EXPECT_EQ(Read(c, 1, 1), 77);
}

TEST(SeqCache, WindowMovesBothWays) {
    struct Case {
        int store;
        int start, last, filled;
    };
    // One sequence (200 cells) filled with 1..200 first, then the stores in order.
    const Case cases[] = {
        {250, 51, 250, 151},   // up by 50: 1..50 fall off, 201..249 empty
        {30, 30, 200, 151},    // down by 21: 250 falls off the top, 30..50 open
        {1000, 801, 1000, 1},  // far above: everything falls off
        {1, 1, 1, 1},          // far below
    };
    SequenceValueCache c;
    for (int n = 1; n <= 200; ++n) c.Store(0, n, Int(n));
    for (const Case& k : cases) {
        c.Store(0, k.store, Int(k.store));
        EXPECT_EQ(c.Start(0), k.start) << k.store;
        EXPECT_EQ(c.LastCached(0), k.last) << k.store;
        EXPECT_EQ(c.FilledCount(0), k.filled) << k.store;
        EXPECT_EQ(Read(c, 0, k.store), k.store);
    }
}

TEST(SeqCache, IndexesUpTo65535AreKept) {
    SequenceValueCache c;
    const struct {
        int n;
        bool kept;
    } cases[] = {{0, false},    {-3, false},   {1, true},     {32767, true},
                 {32800, true}, {65535, true}, {65536, false}};
    for (const auto& k : cases) {
        c.Reset();
        c.Store(0, k.n, Int(7));
        EXPECT_EQ(Read(c, 0, k.n) == 7, k.kept) << k.n;
    }
}

TEST(SeqCache, ResetForgetsEverything) {
    SequenceValueCache c;
    c.Store(3, 5, Int(5));
    c.Reset();
    EXPECT_EQ(c.BlockCount(), 0);
    EXPECT_EQ(Read(c, 3, 5), -1);
    EXPECT_EQ(c.LastCached(3), 0);
}

}  // namespace
