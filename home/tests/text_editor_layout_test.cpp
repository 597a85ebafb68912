// The editor's line layout and cursor: wrapping, tokens, pictures, moving
// over tokens, new texts, pages and the saved state.
#include "home/tests/text_editor_fixture.h"
#include "toolkit/font.h"

using namespace editor_test;

namespace {

// A word of `n` copies of c.
std::u16string Word(char16_t c, int n) { return std::u16string(static_cast<std::size_t>(n), c); }

TEST_F(EditorTest, NewProgramGetsItsSkeleton) {
    Open(u"");
    EditNewProgramText(m_editor, u"P1");
    EXPECT_EQ(Text(), u"EXPORT P1()\nBEGIN\n\nEND;\n");
    EXPECT_EQ(m_record.changed, 1);
    EXPECT_EQ(m_record.size, 2 * m_editor->Length());
    EXPECT_EQ(m_editor->LineCount(), 5);  // the final line feed opens an empty line
    EXPECT_FALSE(m_editor->HasTokens());
}

TEST_F(EditorTest, NotesBeginWithAToken) {
    Open(u"");
    EditNewNoteText(m_editor);
    EXPECT_EQ(Text(), E + G);
    EXPECT_EQ(m_editor->Cursor(), 2);
    Open(u"plain");
    EditEnsureLeadingToken(m_editor);
    EXPECT_EQ(Text(), E + G + u"plain");
    Open(E + u"C1" + G + u"x");
    EditEnsureLeadingToken(m_editor);
    EXPECT_EQ(Text(), E + u"C1" + G + u"x");
}

TEST_F(EditorTest, LineOfOnlyATokenHasNoVisibleCharacters) {
    Open(E + G + u"\n" + E + G + u"abc");
    ASSERT_EQ(m_editor->LineCount(), 2);
    EXPECT_EQ(m_editor->Line(0).visible, 0);
    EXPECT_EQ(m_editor->Line(1).visible, 3);
    EXPECT_EQ(m_editor->Tokens().size(), 2u);
}

TEST_F(EditorTest, LongWordsSplitAndShortOnesMoveWhole) {
    int width = 246;
    // A word wider than the line is split where it overflows.
    int fit = width / Adv(u'W');
    Open(Word(u'W', fit + 5));
    ASSERT_EQ(m_editor->LineCount(), 2);
    EXPECT_EQ(m_editor->Line(0).visible, fit);
    EXPECT_EQ(m_editor->Line(1).start, fit);
    EXPECT_EQ(m_editor->Line(1).visible, 5);
    // A word that only misses the rest of a line moves whole to the next.
    int first = (width - 2 * Adv(u' ')) / Adv(u'a') - 4;
    std::u16string text = Word(u'a', first) + u" " + Word(u'b', 10) + u" c";
    Open(text);
    ASSERT_GE(m_editor->LineCount(), 2);
    EXPECT_EQ(m_editor->Line(1).start, first + 1);
    EXPECT_EQ(m_editor->Line(0).visible, first + 1);  // the space stays on the first line
}

// A line holding superscript is higher by the small font's line height (12), and one holding
// subscript by that again, wherever in the line the token stands: at its start, or inside
// a word (x² typed as x, a superscript token, 2).
TEST_F(EditorTest, SuperscriptAndSubscriptGrowTheirLine) {
    const int lh = GfxGetFont(0).lineHeight;
    const int small = GfxGetFont(1).lineHeight;  // a line that is all superscript
    struct TCase {
        std::u16string text;
        int height;
        bool super, sub;
    };
    const TCase cases[] = {
        {E + G + u"ab", lh, false, false},
        {E + u"Y" + G + u"2", small + 12, true, false},
        {E + G + u"x" + E + u"Y" + G + u"2", lh + 12, true, false},
        {E + G + u"H" + E + u"X" + G + u"2" + E + G + u"O", lh + 12, false, true},
        {E + G + u"a" + E + u"Y" + G + u"b" + E + u"X" + G + u"c", lh + 24, true, true},
        {E + G + u"one x" + E + u"Y" + G + u"2", lh + 12, true, false},
    };
    for (const TCase& c : cases) {
        Open(c.text + u"\n" + E + G + u"next");
        ASSERT_EQ(m_editor->LineCount(), 2) << Ascii(c.text);
        EXPECT_EQ(m_editor->Line(0).height, c.height) << Ascii(c.text);
        EXPECT_EQ(m_editor->Line(0).hasSuper, c.super) << Ascii(c.text);
        EXPECT_EQ(m_editor->Line(0).hasSub, c.sub) << Ascii(c.text);
        EXPECT_EQ(m_editor->Line(1).height, lh) << Ascii(c.text);
    }
}

TEST_F(EditorTest, ListLinesWrapNarrower) {
    int width = 246;
    int fit = width / Adv(u'W');
    Open(E + u"L2" + G + Word(u'W', fit));
    ASSERT_EQ(m_editor->LineCount(), 2);
    EXPECT_EQ(m_editor->Line(0).list, 2);
    EXPECT_EQ(m_editor->Line(0).visible, (width - 26) / Adv(u'W'));
    EXPECT_EQ(m_editor->Line(1).list, 2);  // a wrapped line keeps its paragraph's level
}

TEST_F(EditorTest, CursorStepsOverTokensInOneMove) {
    Open(u"ab" + E + u"C1" + G + u"cd");
    m_editor->SetCursorIndex(0);
    m_editor->MoveRight();
    m_editor->MoveRight();
    EXPECT_EQ(m_editor->CursorColumn(), 2);
    EXPECT_EQ(m_editor->Cursor(), 6);  // after the token, never inside it
    m_editor->MoveRight();
    EXPECT_EQ(m_editor->Cursor(), 7);  // one press for the character after the token
    m_editor->MoveLeft();
    m_editor->MoveLeft();
    EXPECT_EQ(m_editor->Cursor(), 1);
}

TEST_F(EditorTest, CursorCrossesLineEndsBothWays) {
    Open(u"ab\r\ncd");
    m_editor->SetCursorIndex(2);
    EXPECT_EQ(m_editor->CursorLine(), 0);
    m_editor->MoveRight();
    EXPECT_EQ(m_editor->CursorLine(), 1);
    EXPECT_EQ(m_editor->Cursor(), 4);
    m_editor->MoveLeft();
    EXPECT_EQ(m_editor->Cursor(), 2);
    Key(61);  // shifted right: the end of the line
    EXPECT_EQ(m_editor->Cursor(), 2);
    Key(66);  // shifted down: the end of the text
    EXPECT_EQ(m_editor->Cursor(), 6);
}

TEST_F(EditorTest, PictureStandsOnItsOwnLineAsOneCharacter) {
    // A 3 x 3 picture, all black: rows of one byte, three pixels of grey 7.
    std::u16string pixels = {char16_t(0xFFFF), char16_t(0x00FF), 0, 0};
    std::u16string picture = E + u"I 3,3" + G + pixels;
    Open(E + G + u"ab\n" + picture + u"\ncd");
    ASSERT_EQ(m_editor->LineCount(), 3);
    EXPECT_TRUE(m_editor->Line(1).picture);
    EXPECT_EQ(m_editor->Line(1).visible, 1);
    EXPECT_EQ(m_editor->Line(1).height, 3);
    EXPECT_EQ(m_editor->PictureUnits(), 4);
    // Its pixels are drawn at the line's left (the third of a byte keeps two bits).
    m_screen.Desktop().RepaintDesktop(true);
    int top = k_editTextTop + m_editor->Line(0).height;
    EXPECT_EQ(m_screen.Desktop().ReadPixel(0, top), 7);
    EXPECT_EQ(m_screen.Desktop().ReadPixel(2, top + 2), 6);
    EXPECT_EQ(m_screen.Desktop().ReadPixel(3, top), 0);
    // One move steps over the picture with its pixels.
    m_editor->SetCursorIndex(m_editor->Line(1).start);
    m_editor->MoveRight();
    EXPECT_EQ(m_editor->Cursor(), m_editor->Line(1).end - 1);
}

TEST_F(EditorTest, DeleteKeepsThePicturesLine) {
    std::u16string picture = E + u"I 3,3" + G + std::u16string(4, char16_t(0));
    Open(E + G + u"ab\n" + picture);
    m_editor->SetCursorIndex(m_editor->Line(1).start);
    std::u16string before = Text();
    m_editor->DeleteBack();
    EXPECT_EQ(Text(), before);  // the line end before a picture stays
    EXPECT_EQ(m_editor->CursorLine(), 0);
    m_editor->SetCursorIndex(m_editor->Length());
    m_editor->DeleteBack();  // the picture goes with all its pixels
    EXPECT_EQ(Text(), E + G + u"ab\n");
}

TEST_F(EditorTest, PagesMoveByScreensAndReadOnlyUpScrolls) {
    std::u16string text;
    for (int k = 0; k < 30; ++k) text += u"line\n";
    Open(text, true);
    EXPECT_EQ(m_editor->FirstLine(), 0);
    Key(15);  // down scrolls a read-only text by one line
    EXPECT_EQ(m_editor->FirstLine(), 1);
    Key(9);
    EXPECT_EQ(m_editor->FirstLine(), 0);
    Open(text);
    int last = m_editor->LastLine();
    ASSERT_TRUE(m_editor->PageDown());
    EXPECT_EQ(m_editor->FirstLine(), last);
    ASSERT_TRUE(m_editor->PageUp());
    EXPECT_EQ(m_editor->LastLine(), last);
    EXPECT_FALSE(m_editor->PageUp() && m_editor->FirstLine() > 0);
}

TEST_F(EditorTest, SavedStateComesBackAndBadStatesAreClamped) {
    Open(u"one\ntwo\nthree");
    m_editor->SetCursorIndex(6);
    m_editor->SelectBegin();
    m_editor->SetCursorIndex(9);
    m_editor->SelectEnd();
    std::vector<uint8_t> state = m_editor->SaveState(4);
    Open(u"one\ntwo\nthree");
    ASSERT_TRUE(m_editor->RestoreState(state.data(), state.size()));
    int first, last;
    ASSERT_TRUE(m_editor->Selection(first, last));
    EXPECT_EQ(first, 6);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(m_editor->Cursor(), 9);
    // A state of another, longer text is clamped into this one.
    Open(u"ab");
    ASSERT_TRUE(m_editor->RestoreState(state.data(), state.size()));
    EXPECT_LE(m_editor->Cursor(), 2);
    EXPECT_FALSE(m_editor->RestoreState(state.data(), 10));
}

}  // namespace
