// Editing: typing and pasting, new lines, deleting, the size limits, the
// selection with CUT, COPY and paste, clearing and formats.
#include "home/tests/text_editor_fixture.h"

#include "language/obj.h"
#include "language/obj_new.h"

using namespace editor_test;

namespace {

TEST_F(EditorTest, TypingInsertsAtTheCursorAndMarksTheRecord) {
    Open(u"ad");
    m_editor->SetCursorIndex(1);
    m_screen.Type(u"bc");
    EXPECT_EQ(Text(), u"abcd");
    EXPECT_EQ(m_editor->Cursor(), 3);
    EXPECT_EQ(m_record.size, 8);
    EXPECT_EQ(m_record.changed, 1);
    Key(50);  // ENTER in a program: a line feed
    EXPECT_EQ(Text(), u"abc\nd");
    EXPECT_EQ(m_editor->CursorLine(), 1);
}

TEST_F(EditorTest, ReadOnlyEditorsBeepAtTyping) {
    Open(u"help", true);
    m_screen.Type(u"x");
    EXPECT_EQ(Text(), u"help");
    EXPECT_EQ(s_beeps, 1);
}

TEST_F(EditorTest, PastedTextIntoANoteGetsATokenOnEveryLine) {
    Open(E + G + u"ab");
    m_editor->SetCursorIndex(3);
    m_editor->InsertUnits(u"x\ny", 3);
    EXPECT_EQ(Text(), E + G + u"ax\n" + E + G + u"yb");
}

TEST_F(EditorTest, BrokenOrForeignTokensArePastedAsPlainText) {
    struct Case {
        std::u16string start, paste, expected;
    };
    std::u16string cutPicture = E + u"I 9,9" + G + u"\x41\x42";  // pixels missing
    const Case cases[] = {
        // Into a program every token is left out.
        {u"ab", E + u"C1" + G + u"x", u"xab"},
        // Into a note a token that does not end, or a picture cut short, is left out.
        {E + G, u"q" + E + u"C1", E + G + u"q"},
        {E + G, u"q" + cutPicture, E + G + u"q"},
        {E + G, u"q" + G + u"r", E + G + u"qr"},
        // A whole token is kept.
        {E + G, u"q" + E + u"U" + G + u"r", E + G + u"q" + E + u"U" + G + u"r"},
    };
    for (const Case& c : cases) {
        Open(c.start);
        m_editor->SetCursorIndex(0);
        m_editor->InsertUnits(c.paste.data(), c.paste.size());
        EXPECT_EQ(Ascii(Text()), Ascii(c.expected)) << Ascii(c.paste);
    }
}

TEST_F(EditorTest, PastedLineCodesGoToTheCursorsLine) {
    Open(E + u"A1C1" + G + u"ab");
    m_editor->SetCursorIndex(6);
    std::u16string paste = E + u"L2" + G + u"x";
    m_editor->InsertUnits(paste.data(), paste.size());
    EXPECT_EQ(m_editor->Line(0).list, 2);
    // The list code is not inserted a second time: the pasted token joins the line's.
    EXPECT_EQ(m_editor->Line(0).align, 1);  // a code the paste does not hold stays
    EXPECT_EQ(Ascii(Text()), Ascii(E + u"A1C1L2" + G + u"xab"));
}

TEST_F(EditorTest, RefusedChangesLeaveTheTextAsItWas) {
    // A note of 9,995 visible units refuses a paste of 6.
    std::u16string note = E + G + std::u16string(9995, u'a');
    Open(note);
    m_editor->InsertUnits(u"bbbbbb", 6);
    EXPECT_EQ(Message(), "Note has reached the maximum size limit.");
    EXPECT_EQ(Text(), note);
    EXPECT_EQ(m_record.changed, 0);
    // A new line with its token is checked the same way.
    std::u16string full = E + G + std::u16string(9996, u'a');
    Open(full);
    Key(50);
    EXPECT_EQ(Message(), "Note has reached the maximum size limit.");
    EXPECT_EQ(Text(), full);
    // Pasted line feeds gain tokens, which count too.
    std::u16string near = E + G + std::u16string(9990, u'a');
    Open(near);
    m_editor->InsertUnits(u"\n\n\n", 3);  // 3 units become 9
    EXPECT_EQ(Message(), "Note has reached the maximum size limit.");
    EXPECT_EQ(Text(), near);
    // A program has no such limit.
    Open(std::u16string(9995, u'a'));
    m_editor->InsertUnits(u"bbbbbb", 6);
    EXPECT_EQ(m_editor->Length(), 10001);
}

TEST_F(EditorTest, TooLongCallbackTakesOverWhenTheOwnerGivesOne) {
    Open(E + G + std::u16string(10000, u'a'));
    static int called = 0;
    m_editor->tooLongCallback = [](Ctext*) {
        ++called;
        return true;
    };
    m_editor->InsertUnits(u"b", 1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(m_editor->Length(), 10002);
}

TEST_F(EditorTest, NewLineInANoteCarriesTheFormatAndTheListLevel) {
    Open(E + u"A1L2C1" + G + u"item");
    m_editor->SetCursorIndex(m_editor->Length());
    Key(50);
    ASSERT_EQ(m_editor->LineCount(), 2);
    EXPECT_EQ(m_editor->Line(1).list, 2);   // the list goes on at its level
    EXPECT_EQ(m_editor->Line(1).align, 0);  // alignment does not
    EXPECT_EQ(m_editor->FormatAtCursor().colour, 1);
    EXPECT_EQ(m_editor->CursorLine(), 1);
    EXPECT_EQ(m_editor->CursorColumn(), 0);
    // Delete at the start of a list line removes the level first.
    Key(20);
    EXPECT_EQ(m_editor->Line(1).list, 0);
    EXPECT_EQ(m_editor->LineCount(), 2);
}

TEST_F(EditorTest, TypingWithASelectionShowsTheMessage) {
    Open(u"abc");
    m_editor->SetCursorIndex(0);
    m_editor->SelectBegin();
    m_editor->MoveRight();
    m_editor->SelectEnd();
    m_screen.Type(u"x");
    EXPECT_EQ(Message(), "Can not insert or delete while selection active.");
    EXPECT_EQ(Text(), u"abc");
}

TEST_F(EditorTest, CopyBarSelectsAndCopies) {
    Open(u"hello world");
    m_editor->SetCursorIndex(0);
    Key(79);  // the copy bar, the selection starting at the cursor
    ASSERT_TRUE(m_editor->CopyBarUp());
    EXPECT_EQ(m_screen.Menu().Current().keys[2]->labelId, k_textEditLine);  // a program's bar
    Key(5);  // COPY with anchor and end together beeps
    EXPECT_EQ(s_beeps, 1);
    EXPECT_EQ(ClipboardUnits(), u"");
    for (int k = 0; k < 5; ++k) m_editor->MoveRight();
    Key(1);  // END
    EXPECT_TRUE(m_editor->SelectionActive());
    Key(5);  // COPY
    EXPECT_EQ(ClipboardUnits(), u"hello");
    EXPECT_EQ(SysClipboardRecordKind(SysClipboardRecord()), k_clipRich);
    Key(46);  // cancel ends the selection and takes the bar away
    EXPECT_FALSE(m_editor->SelectionActive());
    EXPECT_FALSE(m_editor->CopyBarUp());
}

TEST_F(EditorTest, CutInsideADarkGreyRunKeepsTheRestDarkGrey) {
    Open(E + G + u"ab" + E + u"C1" + G + u"cdefg");
    m_editor->SetCursorIndex(10);  // after "cd"
    m_editor->SelectBegin();
    m_editor->MoveRight();
    m_editor->MoveRight();
    m_editor->SelectEnd();
    m_editor->CutSelection();
    EXPECT_EQ(ClipboardUnits(), u"ef");
    EXPECT_EQ(Text(), E + G + u"ab" + E + u"C1" + G + u"cdg");
    EXPECT_EQ(RichFormatAt(m_editor->Text(), m_editor->Length(), m_editor->Length()).colour, 1);
    EXPECT_FALSE(m_editor->SelectionActive());
}

TEST_F(EditorTest, CutAcrossFormatsPutsTheFormatBackAfterTheCut) {
    Open(E + G + u"ab" + E + u"C1" + G + u"cd");
    m_editor->SetCursorIndex(3);  // after "a"
    m_editor->SelectBegin();
    m_editor->SetCursorIndex(9);  // after "c"
    m_editor->SelectEnd();
    m_editor->CutSelection();
    EXPECT_EQ(Text(), E + G + u"a" + E + u"C1" + G + u"d");
}

TEST_F(EditorTest, CopiedRichTextPastesWithItsFormat) {
    Open(E + G + u"x" + E + u"U" + G + u"yz");
    m_editor->SetCursorIndex(6);  // right after the underline token, before "y"
    m_editor->SelectBegin();
    m_editor->SetCursorIndex(m_editor->Length());
    m_editor->SelectEnd();
    ASSERT_TRUE(m_editor->CopySelection());
    EXPECT_EQ(ClipboardUnits(), E + u"U" + G + u"yz");
    m_editor->EndSelection();
    // Pasting through the clipboard chooser's hand-over of the record.
    m_editor->SetCursorIndex(2);
    TQVObj* s = ObjNewStringFromText(ClipboardUnits().data(), int(ClipboardUnits().size()), false);
    ObjAddRef(s);
    EXPECT_TRUE(m_editor->AcceptString(s));
    ObjRelease(s);
    // The pasted token joins the line's; the text after the paste keeps its own format.
    EXPECT_EQ(Ascii(Text()), Ascii(E + u"U" + G + u"yz" + E + G + u"x" + E + u"U" + G + u"yz"));
}

TEST_F(EditorTest, WholeLineSelectionGrowsByLines) {
    Open(u"one\ntwo\nthree");
    m_editor->SetCursorIndex(5);
    Key(79);
    Key(2);  // LINE
    int first, last;
    ASSERT_TRUE(m_editor->Selection(first, last));
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 8);
    EXPECT_EQ(std::u16string(m_screen.Menu().KeyLabel(2)), u"LINE\u2022");
    EXPECT_FALSE(m_editor->MoveRight());  // no sideways moves in whole lines
    m_editor->MoveVertical(1);
    ASSERT_TRUE(m_editor->Selection(first, last));
    EXPECT_EQ(last, 13);
    m_editor->CutSelection();
    EXPECT_EQ(Text(), u"one\n");
}

TEST_F(EditorTest, NoteKeysAndTheCloseCallback) {
    Open(E + G);
    m_editor->noteKeys = true;
    Key(31);
    Key(48);
    EXPECT_EQ(Text(), E + G + u",.");
    static TEditRecord* closed = nullptr;
    m_editor->closeCallback = [](Ctext*, TEditRecord* record, bool) { closed = record; };
    Key(46);
    EXPECT_EQ(closed, &m_record);
}

TEST_F(EditorTest, ClearAsksAndEmptiesTheText) {
    Open(u"abc");
    static int resets = 0;
    m_editor->resetCallback = [](Ctext*) { ++resets; };
    Key(71);
    auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Ascii(box->Text()), "Are you sure you want to clear all text?");
    box->CloseWithAnswer(1);
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(m_record.changed, 1);
}

TEST_F(EditorTest, FormatAppliesToTheSelectionOnly) {
    Open(E + G + u"abcd");
    m_editor->SetCursorIndex(3);
    m_editor->SelectBegin();
    m_editor->SetCursorIndex(5);
    m_editor->SelectEnd();
    TRichFormat f;
    f.colour = 2;
    f.underline = true;
    ASSERT_TRUE(m_editor->ApplyFormat(f));
    EXPECT_EQ(Ascii(Text()), Ascii(E + G + u"a" + E + u"UC2" + G + u"bc" + E + G + u"d"));
    // Superscript at the very start of the text is refused.
    m_editor->SetCursorIndex(2);
    TRichFormat sup;
    sup.super = true;
    std::u16string before = Text();
    EXPECT_FALSE(m_editor->ApplyFormat(sup));
    EXPECT_EQ(Text(), before);
}

}  // namespace
