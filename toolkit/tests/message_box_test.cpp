// Message boxes: the text, the keys that answer and the order of closing.
#include "toolkit/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

namespace {

// Keeps the last answer in statics, because the callback is a plain function pointer with no state
// of its own. Box::SetUp resets only value, so the other three mean something only after a call in
// the same test.
struct Answer {
    static inline int value = -1;
    static inline Cwindow* prev = nullptr;
    static inline Cwindow* focusAtCall = nullptr;
    static inline const TSoftKey* key1AtCall = nullptr;
    static void Fn(Cwindow* p, int a, uintptr_t) {
        value = a;
        prev = p;
        // Focus and key 1 are read inside the call, since a look after the key press could not
        // tell whether they were restored before or after the callback ran.
        focusAtCall = g_desktop->Focus();
        key1AtCall = ToolkitLinks().menu->Current().keys[1];
    }
};

const TSoftKey k_marker{nullptr, 0, u"M", nullptr, nullptr};
const TMenuBar k_viewBar = {{nullptr, &k_marker}, 0, nullptr};

struct Box : ::testing::Test {
    THeadlessScreen s;
    Cwindow view{&s.Desktop(), 0, 0, 256, 111};
    void SetUp() override {
        s.Menu().SetMenu(&k_viewBar, false);
        s.Desktop().SetFocus(&view);
        Answer::value = -1;
    }
};

TEST_F(Box, JoinsTwoTextsWithinTheBuffer) {
    std::u16string a(100, u'a'), b(100, u'b');
    CMessageBox box(&s.Desktop(), a.c_str(), b.c_str(), nullptr, nullptr, false, true);
    // 100 a's, the joining space and 26 b's make 127 characters; the rest of the second text is
    // dropped.
    EXPECT_EQ(std::u16string(box.Text()), a + u" " + b.substr(0, 26));
}

TEST_F(Box, ShowsAtMostFiveLines) {
    std::u16string words;
    for (int i = 0; i < 7; ++i) words += u"WWWWWWWWWWWWWWWWWW ";  // one line each
    CMessageBox box(&s.Desktop(), words.c_str(), nullptr, nullptr, nullptr, false, true);
    EXPECT_EQ(box.LineCount(), 5);
    EXPECT_EQ(box.Height(), 5 * 12 + 8);
    EXPECT_EQ(box.X(), (256 - box.Width()) / 2);
}

TEST_F(Box, TheLastLineKeepsABlankRowAboveTheFrame) {
    // Descenders on the last line must not run into the box's bottom frame, in either font.
    for (int font : {1, 2}) {
        s.SetSettingsFont(font);
        CMessageBox box(&s.Desktop(), u"gjpqy gjpqy", nullptr, nullptr, nullptr, false, true);
        s.RunUntilIdle();
        const std::vector<uint8_t> levels = s.Levels();
        // The row above the frame is compared with row Y + 2 of the same column, which serves as
        // the bare background. Counting level 3 on the frame row shows that the frame is where the
        // test assumes, so that finding no ink above it means something.
        const int frameRow = box.Y() + box.Height() - 4, inside = frameRow - 1;
        int inkAbove = 0, inkOnFrame = 0;
        for (int x = box.X() + 4; x < box.X() + box.Width() - 6; ++x) {
            inkAbove += levels[size_t(inside * 256 + x)] != levels[size_t((box.Y() + 2) * 256 + x)];
            inkOnFrame += levels[size_t(frameRow * 256 + x)] == 3;
        }
        EXPECT_EQ(inkAbove, 0) << "font " << font;
        EXPECT_GT(inkOnFrame, box.Width() / 2) << "font " << font;
    }
}

TEST_F(Box, OkOnlyClosesOnAnyKeyButSoftKeys) {
    for (int key : {50, 46, 30}) {
        SysShowMessageText(u"Done", nullptr, Answer::Fn, false);
        s.Press(key);
        EXPECT_EQ(Answer::value, 1) << key;
        // Reset so that the next key cannot pass on the answer of the previous one.
        Answer::value = -1;
    }
    SysShowMessageText(u"Done", nullptr, Answer::Fn, false);
    s.Press(2);  // a blank soft key: beep, stays open
    EXPECT_EQ(s.BeepCount(), 1);
    EXPECT_NE(dynamic_cast<CMessageBox*>(s.Desktop().Focus()), nullptr);
    s.Press(5);  // OK
    EXPECT_EQ(Answer::value, 1);
}

TEST_F(Box, OkCancelAnswers) {
    SysShowMessageText(u"Sure?", nullptr, Answer::Fn, true);
    EXPECT_EQ(s.Menu().KeyLabel(4), std::u16string(u"CANCL"));
    // Key 30 closes an OK-only box, but with a Cancel choice it and 79 only beep and leave the
    // question unanswered; 46 answers 0 and 50 answers 1.
    s.Press(30);
    s.Press(79);
    EXPECT_EQ(s.BeepCount(), 2);
    EXPECT_EQ(Answer::value, -1);
    s.Press(46);
    EXPECT_EQ(Answer::value, 0);
    SysShowMessageText(u"Sure?", nullptr, Answer::Fn, true);
    s.Press(4);  // CANCL
    EXPECT_EQ(Answer::value, 0);
    SysShowMessageText(u"Sure?", nullptr, Answer::Fn, true);
    s.Press(50);
    EXPECT_EQ(Answer::value, 1);
}

TEST_F(Box, CallbackRunsAfterFocusAndBarAreBack) {
    // Pending painting has to finish before the hash is taken, or the last comparison could be
    // against a half-drawn screen.
    s.RunUntilIdle();
    uint32_t before = s.FrameHash();
    SysShowMessage(6, nullptr, Answer::Fn, false);
    s.RunUntilIdle();
    EXPECT_NE(s.FrameHash(), before);
    s.Press(50);
    EXPECT_EQ(Answer::prev, &view);
    EXPECT_EQ(Answer::focusAtCall, &view);
    EXPECT_EQ(Answer::key1AtCall, &k_marker);
    EXPECT_EQ(s.FrameHash(), before);
}

TEST_F(Box, OkActionNeedsAFocusedBox) {
    // No box has the focus here, so the call must leave the focus alone; further down the same
    // call answers 1 because a box is open.
    SysMessageBoxOk();
    EXPECT_EQ(s.Desktop().Focus(), &view);
    CMessageBox* box = SysShowMessageBox(5, 6, nullptr, Answer::Fn, false);
    EXPECT_EQ(std::u16string(box->Text()), u"CANCL OK");
    char16_t buf[4];
    // The size counts the terminator, so 4 leaves room for three characters.
    box->CopyText(buf, 4);
    EXPECT_EQ(std::u16string(buf), u"CAN");
    SysMessageBoxOk();
    EXPECT_EQ(Answer::value, 1);
}

TEST_F(Box, DismissesTheTerminal) {
    s.Terminal().Print(u"out", true, true);
    EXPECT_FALSE(s.Terminal().IsHidden());
    SysShowMessageText(u"x", nullptr, nullptr, false);
    EXPECT_TRUE(s.Terminal().IsHidden());
    s.Press(50);
}

}  // namespace
