// Key repeat, the cursor, annunciators, the mode indicator and the frame.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

namespace {

// Moves a simulated clock and reads single pixels or whole frames back to see what the desktop
// did. Each test builds its own screen, but g_steps outlives them, so the repeat test clears it
// before Step starts adding times. Flag, layer and cursor changes are followed by an explicit
// Repaint where the test needs the picture to show them.
std::vector<uint32_t> g_steps;

uint32_t Step(Cwindow*, uintptr_t, uintptr_t) {
    g_steps.push_back(THeadlessScreen::Now());
    // A result of 1 lets the repeat go on.
    return 1;
}

TEST(Desktop, KeyRepeatRunsNowAfter500ThenEvery200UntilRelease) {
    THeadlessScreen s;
    Cwindow w(&s.Desktop(), 0, 0, 10, 10);
    g_steps.clear();
    uint32_t t0 = s.Now();
    s.SetKeyDown(10, true);
    TKeyEvent k;
    k.kind = k_eventKey;
    // Code 61 folds to key 10 (61 - 51), and that is the key whose state the repeat watches. It is
    // therefore set down before StartRepeat.
    k.data = 61;  // shifted right: physical key 10
    ASSERT_TRUE(k.StartRepeat(&w, Step, 0));
    // 1150 lies between the step at 1100 and the one due at 1300, so the release below comes
    // before a sixth step.
    s.Advance(1150);
    EXPECT_EQ(g_steps, (std::vector<uint32_t>{t0, t0 + 500, t0 + 700, t0 + 900, t0 + 1100}));
    s.SetKeyDown(10, false);
    s.Advance(200);
    EXPECT_EQ(g_steps.size(), 5u);
    EXPECT_TRUE(s.Desktop().Flags() & CDesktop::k_directDrawing);
    EXPECT_EQ(s.Desktop().RepeatTimer(), 0);
}

TEST(Desktop, CursorBlinksAndStopsWithCancelBlink) {
    THeadlessScreen s;
    Cwindow w(&s.Desktop(), 0, 0, 40, 20);
    s.Desktop().SetFocus(&w);
    s.Desktop().ShowCursor(4, 2, CDesktop::CursorBitmap(1), false);
    EXPECT_EQ(s.Desktop().ReadPixel(4, 2), 7);
    EXPECT_EQ(s.Desktop().ReadPixel(4, 13), 7);
    s.Advance(500);
    EXPECT_EQ(s.Desktop().ReadPixel(4, 2), 0);
    s.Advance(500);
    EXPECT_EQ(s.Desktop().ReadPixel(4, 2), 7);
    s.Desktop().CancelBlink();
    s.Desktop().SetCursorVisible(false);
    EXPECT_EQ(s.Desktop().ReadPixel(4, 2), 7);  // stays until the tree is redrawn
    s.Desktop().Repaint(true);
    EXPECT_EQ(s.Desktop().ReadPixel(4, 2), 0);
    EXPECT_EQ(CDesktop::CursorBitmap(2)->Height(), 16);
    EXPECT_EQ(CDesktop::CursorBitmap(3), nullptr);
}

TEST(Desktop, AnnunciatorsFollowTheKeyLayers) {
    THeadlessScreen s;
    // Static, so the lambda can read it without a capture; each case changes it before the repaint
    // that picks it up.
    static TKeyStateView state;
    ToolkitLinks().keyState = [] { return state; };
    // Lower case shows only without shift: with shift, alpha and lower all on, the word is plain
    // shift and alpha.
    struct Case {
        bool shift, alpha, lower;
        uint32_t word;
    } cases[] = {{false, false, false, 0}, {true, false, false, k_annShift}, {false, true, false, k_annAlpha},
                 {false, true, true, k_annAlphaLower}, {true, true, true, k_annShift | k_annAlpha}};
    for (const Case& c : cases) {
        state = TKeyStateView{c.shift, c.alpha, c.lower};
        s.Desktop().Repaint(false);
        TFrameSnapshot* f = new TFrameSnapshot;
        s.Desktop().ReadFrame(*f);
        EXPECT_EQ(f->annunciators & 0xFF, c.word);
        delete f;
    }
}

TEST(Desktop, ModeIndicatorLiesOverEveryWindow) {
    THeadlessScreen s;
    Cwindow top(&s.Desktop(), 0, 0, 40, 40);
    // The window is filled with level 7, so a 0 at (2, 2) can only come from the indicator drawn
    // over it.
    top.background = 7;
    s.Desktop().SetFlags(s.Desktop().Flags() | CDesktop::k_modeIndicator);
    s.Desktop().Repaint(true);
    EXPECT_EQ(s.Desktop().ReadPixel(1, 1), 7);  // frame corner
    EXPECT_EQ(s.Desktop().ReadPixel(2, 2), 0);  // inside, over the black window
    EXPECT_EQ(s.Desktop().ReadPixel(20, 20), 6);
}

TEST(Desktop, SpareBytesAreNeverPartOfThePicture) {
    THeadlessScreen s;
    s.RunUntilIdle();
    uint32_t before = s.FrameHash();
    // The same hash shows these bytes are left out of the picture, and the last check shows that a
    // repaint does not write over them.
    for (int i = 0; i < k_frameFrontSpare; ++i) s.Desktop().FrontSpare()[i] = 0xFF;
    s.Desktop().Repaint(true);
    EXPECT_EQ(s.FrameHash(), before);
    EXPECT_EQ(s.Desktop().FrontSpare()[0], 0xFF);
}

}  // namespace
