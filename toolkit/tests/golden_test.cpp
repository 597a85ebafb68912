// Whole screens compared with golden PNGs (QV_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include "toolkit/font.h"
#include "toolkit/label_string.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

namespace {

// Builds whole screens, lets them settle and compares each with a stored image. A test sets up its
// menu and windows, runs the queue until idle or advances the clock to a fixed blink phase, and
// then calls ExpectGolden with the image name. The order matters, because a comparison made
// earlier could catch a half-painted screen. Several tests share k_sampleBar.
const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

void ExpectGolden(THeadlessScreen& s, const char* name) {
    // The failure message is built after the comparison has run, so it prints the count stored
    // here.
    int diff = 0;
    EXPECT_TRUE(s.MatchesGolden(k_goldenDir, name, &diff))
        << name << ": " << diff << " pixels differ";
}

const TSoftKey k_editKey{nullptr, 0, u"EDIT", nullptr, nullptr};
const TSoftKey k_newKey{nullptr, 0, u"NEW", nullptr, nullptr};
const TSoftKey k_tabKey{nullptr, 0, u"Tab", nullptr, Cmenu::PaintTabKey};
// The bar mixes kinds of slot: text labels, a null entry, a key with its own paint function, and
// the shared blank and store keys.
const TMenuBar k_sampleBar = {
    {&k_editKey, &k_newKey, nullptr, &k_tabKey, &k_blankKey, &k_storeKey}, 0, nullptr};

TEST(Golden, WindowTreeWithTextInBothFonts) {
    THeadlessScreen s;
    s.Menu().SetMenu(&k_sampleBar, false);
    Cwindow panel(&s.Desktop(), 0, 0, 256, 111);
    panel.paintHook = [](Cwindow* w) {
        // The background goes first, since everything after it is painted on top.
        w->DrawRect(0, 0, w->Width(), w->Height(), 0, 0);
        GfxDrawTitleBar(w, 0, nullptr);
        GfxDrawCaptionBox(w, 0, 0, w->Width(), u"Window tree", nullptr);
        uint32_t small = FmtFont(1) | FmtTextLevel(3) | FmtMost(127) | 0x1FF;
        uint32_t large = FmtFont(2) | FmtTextLevel(3) | FmtMost(127) | 0x1FF;
        w->DrawText(TDrawText{u"The quick brown fox jumps 0123456789", 2, 18, small, nullptr});
        w->DrawText(TDrawText{u"THE LAZY DOG! {[(<=>)]} @#$%&*+-/", 2, 30, small, nullptr});
        w->DrawText(
            TDrawText{u"Large: Agile 1+2=3 \u03C0\u221A\u2264\u2192", 2, 44, large, nullptr});
        w->DrawText(TDrawText{u"Clipped text that runs on and on past the box", 2, 62,
                              large | k_fmtEllipsis, nullptr});
        w->DrawRect(150, 80, 100, 28, 7, 2);
        return true;
    };
    // The label lies within the box the hook draws at (150, 80), so it shows only if children are
    // painted after their parent.
    CLabelString label(&panel, 152, 84, 96, u"Label", 0x200 | 0x1000);
    Cwindow inner(&panel, 10, 80, 60, 28);
    inner.background = 4;
    s.RunUntilIdle();
    ExpectGolden(s, "window_tree");
}

TEST(Golden, MessageBox) {
    THeadlessScreen s;
    s.Menu().SetMenu(&k_sampleBar, false);
    Cwindow home(&s.Desktop(), 0, 0, 256, 111);
    s.Desktop().SetFocus(&home);
    CMessageBox* box =
        SysShowMessageText(u"Are you sure you want to delete all items? This cannot be undone.",
                           nullptr, nullptr, true);
    // Stops the test here if no box was made, since the image and the focus check would mean
    // nothing.
    ASSERT_NE(box, nullptr);
    s.RunUntilIdle();
    ExpectGolden(s, "message_box");
    s.Press(46);
    // Key 46 closes the box, and the focus must return to the window that had it before.
    EXPECT_EQ(s.Desktop().Focus(), &home);
}

TEST(Golden, CommandLineWithSelection) {
    THeadlessScreen s;
    s.CommandLine().SetFlags(s.CommandLine().Flags() | CCommandLine::k_rule);
    s.Desktop().SetFocus(&s.CommandLine());
    s.Type(u"2*SIN(45)+LOG(100)");
    s.Press(65);  // to the start
    s.Press(10);
    s.Press(10);
    s.Press(79);  // copy mode, marking from 2
    // Seven steps from 2 end at 9, which selects "SIN(45)".
    for (int i = 0; i < 7; ++i) s.Press(10);
    s.Press(1);      // END
    s.Advance(500);  // cursor blinks off
    ExpectGolden(s, "command_line_selection");
}

TEST(Golden, SoftKeyBar) {
    THeadlessScreen s;
    // A copy, because the shared bar is const and other tests draw it without the flag.
    TMenuBar bar = k_sampleBar;
    bar.flags = 1u << 4;  // key 4 unpainted
    s.Menu().SetMenu(&bar, false);
    s.RunUntilIdle();
    ExpectGolden(s, "soft_keys");
}

// Labels wider than the 40-pixel box, whole: the separators give way under the widest.
TEST(Golden, SoftKeyBarWideLabels) {
    static const TSoftKey keys[] = {
        {nullptr, 0, u"WIDTH2", nullptr, nullptr}, {nullptr, 0, u"VALUE\u2022", nullptr, nullptr},
        {nullptr, 0, u"DELETE", nullptr, nullptr}, {nullptr, 0, u"RENAME", nullptr, nullptr},
        {nullptr, 0, u"CHOOSE", nullptr, nullptr}, {nullptr, 0, u"OK", nullptr, nullptr},
    };
    const TMenuBar bar = {{&keys[0], &keys[1], &keys[2], &keys[3], &keys[4], &keys[5]}, 0, nullptr};
    THeadlessScreen s;
    s.Menu().SetMenu(&bar, false);
    s.RunUntilIdle();
    ExpectGolden(s, "soft_keys_wide");
}

}  // namespace
