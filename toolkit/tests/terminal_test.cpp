// The terminal's scroll call (the CAS debugger moves the terminal with it while it holds the
// keys itself): one line at a time, stopping at the top and at the end, as its own keys do.

#include <gtest/gtest.h>

#include "toolkit/terminal.h"
#include "toolkit/testing/headless_screen.h"

namespace {

TEST(TerminalScroll, StepsOneLineAndStopsAtTheTopAndTheEnd) {
    THeadlessScreen s;
    CTerminal& t = s.Terminal();
    t.Print(u"short", true, true);
    EXPECT_FALSE(t.ScrollLine(false));
    EXPECT_FALSE(t.ScrollLine(true));  // everything shown: nothing to move
    EXPECT_EQ(t.Scroll(), 0);

    for (int i = 0; i < 20; ++i) t.Print(u"line", true, true);
    EXPECT_FALSE(t.AtEnd());
    EXPECT_FALSE(t.ScrollLine(false));
    EXPECT_EQ(t.Scroll(), 0);
    int moves = 0;
    while (t.ScrollLine(true) && moves < 100) {
        ++moves;
        EXPECT_EQ(t.Scroll(), moves);
    }
    EXPECT_GE(moves, 1);
    EXPECT_TRUE(t.AtEnd());
    EXPECT_FALSE(t.ScrollLine(true));
    EXPECT_EQ(t.Scroll(), moves);

    // The end the calls reach is the one the terminal's own End key reaches.
    s.Desktop().SetFocus(&t);
    s.RunUntilIdle();
    s.Press(60);
    EXPECT_EQ(t.Scroll(), 0);
    s.Press(66);
    EXPECT_EQ(t.Scroll(), moves);

    for (int i = moves; i > 0; --i) EXPECT_TRUE(t.ScrollLine(false));
    EXPECT_EQ(t.Scroll(), 0);
    EXPECT_FALSE(t.AtEnd());
}

}  // namespace
