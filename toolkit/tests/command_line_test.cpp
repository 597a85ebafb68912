// The command line: the "Ans" prefix, insertion, scrolling, keys, copy mode
// and saving its state; and the terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

namespace {

// Drives the command line of a headless screen with typed text and key presses and checks the
// text, cursor, scroll position, clipboard and saved bytes that come out. Each Line test gets its
// own screen, and SetUp gives the line the focus before the body runs, which is how s.Type and
// s.Press reach it without naming a target. The member line is bound from s, so s has to stay
// declared before it. The Terminal tests need no fixture and build their screen themselves.
struct Line : ::testing::Test {
    THeadlessScreen s;
    CCommandLine& line = s.CommandLine();
    void SetUp() override { s.Desktop().SetFocus(&line); }
    std::u16string Text() { return line.Text(); }
};

TEST_F(Line, FocusedCommandLineIsTheFocusedWindowOnlyWhenItIsALine) {
    EXPECT_EQ(DesktopFocusedCommandLine(), &line);
    Cwindow other(&s.Desktop(), 0, 0, 10, 10);
    s.Desktop().SetFocus(&other);
    EXPECT_EQ(DesktopFocusedCommandLine(), nullptr);
    // Focus returns to the line while other still exists; other is destroyed when the body ends.
    s.Desktop().SetFocus(&line);
}

TEST_F(Line, AnsPrefixOnlyOnAFreshLine) {
    // The whole typed string decides, not its first character: "+" gets the prefix and "+-" does
    // not, while "^2" does although it is two characters long.
    struct Case {
        const char16_t* typed;
        bool prefix;
    } cases[] = {{u"+", true}, {u"*", true}, {u"^2", true}, {u"\u00B2", true}, {u"\u25BA", true},
                 {u"\uE004", true}, {u"2", false}, {u"+-", false}, {u"sin(", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(line.NeedsAnsPrefix(c.typed), c.prefix) << std::string(c.typed, c.typed + 1);
    }
    s.Type(u"+");
    EXPECT_EQ(Text(), u"Ans+");
    s.Press(46);  // cancel: empty and unchanged again
    s.Type(u"+");
    EXPECT_EQ(Text(), u"Ans+");
    // "Ans+" holds four characters and the cursor is at its end, so four presses of key 20 remove
    // it from right to left.
    s.Press(20);
    s.Press(20);
    s.Press(20);
    s.Press(20);  // emptied by editing: no prefix
    EXPECT_EQ(Text(), u"");
    s.Type(u"+");
    EXPECT_EQ(Text(), u"+");
}

TEST_F(Line, LineBreaksArriveAsSpacesAndTheBufferGrows) {
    s.Type(u"1\n2\r3\t4");
    EXPECT_EQ(Text(), u"1 2 3 4");
    std::u16string big(100, u'9');
    s.Type(big.c_str());
    // "1 2 3 4" is 7 units and the nines add 100. The capacity must also hold the terminator,
    // hence at least 108.
    EXPECT_EQ(line.Length(), 107);
    EXPECT_GE(line.Capacity(), 108);
    // The cursor goes between "1" and the space that came from the line feed, so this also checks
    // insertion in the middle after the buffer has grown.
    line.SetCursor(1);
    s.Type(u"x");
    EXPECT_EQ(Text().substr(0, 3), u"1x ");
}

TEST_F(Line, CursorKeysAndDeleteRepeatWhileHeld) {
    s.Type(u"abcdef");
    s.Press(65);
    EXPECT_EQ(line.Cursor(), 0);
    s.Press(10, false);  // held: steps now, after 500 ms, then every 200 ms
    s.Advance(900);
    // The press above left key 10 down. Steps came at 0, 500, 700 and 900 ms, which makes 4; after
    // this release the next 400 ms must add none.
    s.SetKeyDown(10, false);
    s.Advance(400);
    EXPECT_EQ(line.Cursor(), 4);
    // Key 20 deletes to the left, so the cursor has to be at the end for the held key to empty the
    // line.
    s.Press(61);
    s.Press(20, false);
    // Six characters need steps at 0, 500, 700, 900, 1100 and 1300 ms, so 5000 ms leaves ample
    // time to see the repeat end by itself while the key is still down.
    s.Advance(5000);  // deletes until empty, then the repeat stops
    s.SetKeyDown(20, false);
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(s.Desktop().RepeatTimer(), 0);
    s.Press(20);  // on an empty line: nothing, no repeat
    EXPECT_EQ(s.Desktop().RepeatTimer(), 0);
    // 36 characters, so the jump of key 112 from 0 to 22 is not cut short by the end of the text.
    s.Type(u"abcdefghijklmnopqrstuvwxyz0123456789");
    s.Press(65);
    s.Press(112);
    EXPECT_EQ(line.Cursor(), 22);
}

TEST_F(Line, LongLineScrollsBehindAnEllipsis) {
    std::u16string text(60, u'W');
    s.Type(text.c_str());
    // Typing leaves the cursor at the end, so the walk to the right below has to start from a
    // known place, with nothing scrolled.
    s.Press(65);
    EXPECT_EQ(line.ScrollStart(), 0);
    for (int i = 0; i < 40; ++i) s.Press(10);
    EXPECT_GT(line.ScrollStart(), 0);
    // The ellipsis stands first on the line.
    EXPECT_GT(s.Desktop().ReadPixel(0, line.Y() + 10), 0);
    s.Press(65);
    EXPECT_EQ(line.ScrollStart(), 0);
}

TEST_F(Line, BeginMoveEndCopy) {
    s.Type(u"0123456789");
    line.SetCursor(2);
    s.Press(79);  // copy mode
    // Comparing the address of the first key is enough to tell which bar is showing.
    EXPECT_EQ(s.Menu().Current().keys[0], CCommandLine::k_copyBar.keys[0]);
    s.Press(0);  // BEGIN at 2
    for (int i = 0; i < 3; ++i) s.Press(10);
    s.Press(1);  // END at 5
    // The end is exclusive: marks at 2 and 5 take the characters 2, 3 and 4, and copying leaves
    // the text alone.
    s.Press(5);  // COPY
    EXPECT_EQ(s.Clipboard(), u"234");
    EXPECT_EQ(Text(), u"0123456789");
    s.Press(3);  // ALL
    EXPECT_TRUE(line.SelectionShown());
    s.Press(4);  // CUT
    EXPECT_EQ(s.Clipboard(), u"0123456789");
    EXPECT_EQ(Text(), u"");
    s.Press(5);  // nothing marked: beep
    // The count covers the whole test, so it also shows that none of the earlier steps beeped.
    EXPECT_EQ(s.BeepCount(), 1);
    s.Press(46);  // leaves copy mode
    EXPECT_EQ(s.Menu().Current().keys[0], &k_blankKey);
}

TEST_F(Line, DeleteRemovesAShownSelection) {
    s.Type(u"abcdef");
    line.SetCursor(1);
    // Entering copy mode already marks from the cursor, so BEGIN is not needed: two steps from 1
    // and END select "bc".
    s.Press(79);
    s.Press(10);
    s.Press(10);
    s.Press(1);
    s.Press(20);
    EXPECT_EQ(Text(), u"adef");
    // Unlike CUT, the delete key drops the selected text without putting it on the clipboard.
    EXPECT_TRUE(s.Clipboard().empty());
}

TEST_F(Line, DetachAndSetText) {
    s.Type(u"1+2");
    // With true the buffer leaves the line and belongs to the caller, who releases it with
    // std::free. The line goes on with an empty buffer of capacity 32.
    char16_t* taken = line.GetText(true);
    EXPECT_EQ(std::u16string(taken), u"1+2");
    std::free(taken);
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(line.Capacity(), 32);
    // A detached line counts as fresh, so the prefix appears, whereas a line emptied with the
    // delete key gets none.
    s.Type(u"+");
    EXPECT_EQ(Text(), u"Ans+");
    // Position 4 lies beyond the one-character text set next, so the cursor must come back to 1,
    // and to 0 for a null text.
    line.SetCursor(4);
    line.SetText(u"x");
    EXPECT_EQ(line.Cursor(), 1);
    line.SetText(nullptr);
    EXPECT_EQ(line.Cursor(), 0);
}

TEST_F(Line, SaveAndRestoreState) {
    s.Type(u"keep me");
    static int hooks;
    // The hook just has to be non-null: no key arrives while it is installed, since SaveState
    // clears it and nothing is typed after RestoreState.
    line.keyHook = [](Cwindow*, const TEvent&) { return ++hooks < 0; };
    line.SaveState();
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(line.keyHook, nullptr);
    // Typing in between shows that restoring replaces the present text instead of adding to it.
    s.Type(u"temp");
    line.RestoreState();
    EXPECT_EQ(Text(), u"keep me");
    EXPECT_NE(line.keyHook, nullptr);
}

// An owner whose in-place edit can be refused.
struct EditOwner : Cwindow {
    EditOwner(Cbitmap* parent, bool accepts) : Cwindow(parent, 0, 0, 100, 50), m_accepts(accepts) {}
    // Reading a saved line asks the owner to start the edit again; this fixed answer decides
    // whether the text is put back.
    bool BeginEdit(int, const char16_t*) override { return m_accepts; }
    bool m_accepts;
};

// Serializes the line twice: once to count the bytes, then into a buffer of just that size. The
// line must not change between the two passes, or the sizes would disagree.
std::vector<uint8_t> SaveLine(CCommandLine& line, Cwindow* owner) {
    TSerialStream measure = TSerialStream::Measure();
    line.Serialize(measure, owner);
    std::vector<uint8_t> bytes(measure.m_count);
    TSerialStream writer = TSerialStream::Writer(bytes.data(), bytes.size());
    line.Serialize(writer, owner);
    // In a writer m_count is the room left, so it runs down from the buffer size to zero.
    EXPECT_EQ(writer.m_count, 0u) << "the write fills what was measured";
    return bytes;
}

TEST_F(Line, SerializedStateComesBackOnlyWhenTheOwnerEditsAgain) {
    EditOwner accepting(&s.Desktop(), true), refusing(&s.Desktop(), false);
    s.Type(u"12+3");
    line.SetCursor(2);
    line.SetFont(2);
    const std::vector<uint8_t> bytes = SaveLine(line, &accepting);
    // shown, 5 units with the terminator, the text, the cursor, the flag word
    ASSERT_EQ(bytes.size(), 1u + 4 + 10 + 4 + 4);
    EXPECT_EQ(bytes[0], 1);
    // The 4-byte count follows the shown byte, low byte first: "12+3" is 4 units plus the
    // terminator.
    EXPECT_EQ(bytes[1], 5);

    // Text and font are changed first, so what matches afterwards can only have come from the
    // stream.
    line.SetText(nullptr);
    line.SetFont(1);
    TSerialStream refused = TSerialStream::Reader(bytes.data(), bytes.size());
    line.Serialize(refused, &refusing);
    EXPECT_EQ(Text(), u"") << "a refused edit leaves the text out";
    EXPECT_EQ(line.Height(), 17) << "the look comes back all the same";

    // The refused read used up its stream, so the second attempt starts with a new reader over the
    // same bytes.
    TSerialStream reader = TSerialStream::Reader(bytes.data(), bytes.size());
    line.SetFont(1);
    line.Serialize(reader, &accepting);
    EXPECT_EQ(Text(), u"12+3");
    EXPECT_EQ(line.Cursor(), 2);
    EXPECT_EQ(line.Height(), 17);
}

TEST_F(Line, AnEmptyOrHiddenLineSavesNoText) {
    const std::vector<uint8_t> empty = SaveLine(line, nullptr);
    // With no text the count is 0 and not even a terminator is written, so the cursor and the flag
    // word follow at once: 13 bytes.
    ASSERT_EQ(empty.size(), 1u + 4 + 4 + 4);
    EXPECT_EQ(empty[1] | empty[2] | empty[3] | empty[4], 0) << "no text at all";
    line.Hide();
    const std::vector<uint8_t> hidden = SaveLine(line, nullptr);
    // A hidden line stops after the shown byte and a count, with no cursor or flag word.
    ASSERT_EQ(hidden.size(), 1u + 4);
    EXPECT_EQ(hidden[0], 0);
    // A cut state reads up to the cut and leaves the line as it was.
    s.Type(u"x");
    // Three bytes are the shown flag and half of the 4-byte count, so the stream runs out inside
    // the count.
    TSerialStream cut = TSerialStream::Reader(empty.data(), 3);
    line.Serialize(cut, nullptr);
    EXPECT_TRUE(cut.IsBroken());
}

TEST_F(Line, RelayoutFollowsTheFont) {
    line.SetFont(2);
    EXPECT_EQ(line.Height(), 17);
    // The bottom row stays at 110 and the top edge moves: 94 for height 17, 98 for height 13.
    EXPECT_EQ(line.Y() + line.Height() - 1, 110);
    line.SetFont(1);
    EXPECT_EQ(line.Height(), 13);
    EXPECT_EQ(line.Y() + line.Height() - 1, 110);
}

TEST_F(Line, InPlaceEditTakesFocusBarAndFirstText) {
    Cwindow owner(&s.Desktop(), 0, 0, 100, 50);
    line.Hide();
    s.Desktop().SetFocus(&owner);
    static const TSoftKey k_ok{nullptr, 0, u"OK", nullptr, nullptr};
    static const TMenuBar k_editBar = {{&k_ok}, 0, nullptr};
    TEvent first;
    first.kind = k_eventText;
    // The event carries only the address of the text. A string literal lives for the whole
    // program, so the address stays valid.
    first.data = reinterpret_cast<uintptr_t>(u"7");
    CCommandLine::StartInPlaceEdit(&owner, &k_editBar, nullptr, &first);
    EXPECT_FALSE(line.IsHidden());
    EXPECT_EQ(s.Desktop().Focus(), &line);
    EXPECT_EQ(ToolkitLinks().editOwner, &owner);
    EXPECT_EQ(s.Menu().Current().keys[0], &k_ok);
    EXPECT_EQ(s.Menu().StackCount(), 1);
    EXPECT_EQ(Text(), u"7");
    EXPECT_EQ(s.Desktop().LastChild(), &line);
}

TEST(Terminal, KeepsTheTailThatFits) {
    THeadlessScreen s;
    CTerminal& t = s.Terminal();
    std::u16string longText;
    for (int i = 0; i < 300; ++i) longText += static_cast<char16_t>(u'a' + i % 26);
    t.Print(longText.c_str(), true, true);
    std::u16string kept = t.Text();
    EXPECT_LT(kept.size(), 256u);
    EXPECT_EQ(kept.back(), u'\n');
    // Apart from the closing line feed, what is kept must be the end of the input: if 200 units
    // were kept, they would be characters 101 to 299 and the line feed.
    EXPECT_EQ(kept.substr(0, kept.size() - 1), longText.substr(300 - (kept.size() - 1)));
    EXPECT_FALSE(t.IsHidden());
    for (int i = 0; i < 40; ++i) t.Print(u"line", true, true);
    EXPECT_LT(std::u16string(t.Text()).size(), 256u);
}

TEST(Terminal, ScrollBarOnlyWhenLinesAreHidden) {
    THeadlessScreen s;
    CTerminal& t = s.Terminal();
    t.Print(u"one", true, true);
    s.Desktop().SetFocus(&t);
    s.RunUntilIdle();
    EXPECT_TRUE(t.AtEnd());
    EXPECT_EQ(s.Desktop().ReadPixel(t.Width() - 9, 60), 0);  // no bar
    // At the end already, so a step down must not move the text.
    s.Press(15);
    EXPECT_EQ(t.Scroll(), 0);
    for (int i = 0; i < 12; ++i) t.Print(u"more", true, true);
    s.RunUntilIdle();
    // New lines do not pull the view along: it stays at the top, and AtEnd turns false.
    EXPECT_EQ(t.Scroll(), 0);
    EXPECT_FALSE(t.AtEnd());
    EXPECT_GE(s.Desktop().ReadPixel(t.Width() - 9, 60), 6);
    s.Press(15);
    EXPECT_EQ(t.Scroll(), 1);
    s.Press(66);
    EXPECT_TRUE(t.AtEnd());
    s.Press(60);
    EXPECT_EQ(t.Scroll(), 0);
    s.Press(30);  // any other key closes it
    EXPECT_TRUE(t.IsHidden());
}

}  // namespace
