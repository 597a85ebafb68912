// What the editor shows and hands on: a golden screen of a formatted note,
// the Format Options form, the page keys and the clipboard's measure of
// editor records.
#include "home/tests/text_editor_fixture.h"
#include "system/dialog.h"
#include "toolkit/pixel_format.h"

using namespace editor_test;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

TEST_F(EditorTest, GoldenFormattedNote) {
    // Sizes, greys, underline, strike-through, superscript, a centred line,
    // a list line and a 6 x 6 picture of two greys.
    std::u16string picture = E + u"IA1 6,6" + G;
    for (int row = 0; row < 6; ++row) picture += char16_t(row < 3 ? 0xFFFF : 0x9292);
    picture += std::u16string(2, char16_t(0));
    std::u16string note = E + u"F2" + G + u"Title" + E + u"F1C1" + G + u" grey\n" + E + u"U" + G +
                          u"under" + E + G + u" " + E + u"S" + G + u"struck" + E + G + u" x" + E +
                          u"Y" + G + u"2\n" + E + u"A1" + G + u"centred\n" + E + u"L1" + G +
                          u"item one\n" + picture + u"\n" + E + u"C3D0" + G + u"white on black";
    Open(note);
    m_editor->SetCursorIndex(0);
    m_screen.Desktop().RepaintDesktop(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "text_editor_note"));
}

// x² on the first line and H₂O under it: each line grows by its band, so the superscript
// stays below the title bar and the subscript above the next line.
TEST_F(EditorTest, GoldenSuperscriptAndSubscriptInTheirLines) {
    Open(E + G + u"x" + E + u"Y" + G + u"2" + E + G + u" = 4\n" + E + G + u"H" + E + u"X" + G +
         u"2" + E + G + u"O\n" + E + G + u"next line");
    m_editor->SetCursorIndex(0);
    m_screen.Desktop().RepaintDesktop(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "text_editor_super_sub"));
}

TEST_F(EditorTest, GoldenSelectedProgram) {
    Open(u"EXPORT P1()\nBEGIN\n  PRINT(\"a long line that wraps around the edge\");\nEND;\n");
    m_editor->SetCursorIndex(12);
    Key(79);
    Key(2);  // LINE
    m_editor->MoveVertical(1);
    EXPECT_EQ(m_editor->SelectionMode(), Ctext::k_selLines);
    int first = 0, last = 0;
    EXPECT_TRUE(m_editor->Selection(first, last));
    EXPECT_EQ(first, 12);
    m_screen.Desktop().RepaintDesktop(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "text_editor_program_lines"));
}

TEST_F(EditorTest, FormatOptionsWithSuperscriptWriteNoAlignmentOrSize) {
    Open(E + G + u"abcd");
    m_editor->SetCursorIndex(3);
    m_editor->SelectBegin();
    m_editor->SetCursorIndex(5);
    m_editor->SelectEnd();
    Cdialog* form = EditOpenFormatForm(m_editor);
    ASSERT_NE(form, nullptr);
    TFormPage& page = form->Page();
    page.checked |= (1u << 4) | (1u << 7);  // superscript, centred
    page.choices[0] = 1;                    // large
    page.choices[1] = 2;                    // light grey
    form->Ok();
    EXPECT_EQ(Ascii(Text()), Ascii(E + G + u"a" + E + u"YC2" + G + u"bc" + E + G + u"d"));
    EXPECT_EQ(m_editor->Line(0).align, 0);
    EXPECT_EQ(m_screen.Desktop().Focus(), m_editor);
}

TEST_F(EditorTest, FormatOptionsKeysToggleExclusiveBoxes) {
    Open(E + u"A2" + G + u"abcd");
    m_editor->SetCursorIndex(4);
    Cdialog* form = EditOpenFormatForm(m_editor);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Checked(8));  // right, from the cursor's line
    Key(18);                        // centre
    EXPECT_TRUE(form->Checked(7));
    EXPECT_FALSE(form->Checked(8));
    Key(38);  // underline
    EXPECT_TRUE(form->Checked(2));
    form->Ok();
    EXPECT_EQ(m_editor->Line(0).align, 1);
    EXPECT_TRUE(m_editor->FormatAtCursor().underline);
}

TEST_F(EditorTest, PageKeysBeepAtTheEdges) {
    std::u16string text;
    for (int k = 0; k < 20; ++k) text += u"row\n";
    Open(text);
    EXPECT_TRUE(EditSoftPageUp(nullptr, 0));
    EXPECT_EQ(s_beeps, 1);  // the first line is visible
    EditSoftPageDown(nullptr, 0);
    EXPECT_GT(m_editor->FirstLine(), 0);
    EXPECT_EQ(s_beeps, 1);
    EXPECT_EQ(g_editPageKeys[0]->action, EditSoftPageUp);
    EXPECT_EQ(g_editPageKeys[1]->action, EditSoftPageDown);
}

TEST_F(EditorTest, ClipboardMeasuresEditorRecordsWithTheirPictures) {
    // A record whose picture pixels hold zero units: its length runs past them.
    std::u16string units = E + G + u"a" + E + u"I 3,3" + G + std::u16string(4, char16_t(0)) + u"b";
    units.push_back(0);
    std::vector<uint8_t> record(k_clipHeaderBytes + 2 * units.size(), 0);
    uint32_t kind = k_clipRich;
    std::memcpy(record.data(), &kind, 4);
    std::memcpy(record.data() + k_clipHeaderBytes, units.data(), 2 * units.size());
    SysSetClipboardRecord(record.data(), record.size(), false, true);
    EXPECT_EQ(SysClipboardRecordLength(SysClipboardRecord()), units.size());
    std::u16string text;
    ASSERT_TRUE(SysClipboardText(text));
    EXPECT_EQ(text, u"ab");
    // A record whose picture runs past its bytes is not a whole record.
    std::vector<uint8_t> cut(record.begin(), record.begin() + k_clipHeaderBytes + 2 * 12);
    EXPECT_EQ(SysClipboardRecordLength(TClipRecordView{cut.data(), cut.size()}), 0u);
}

}  // namespace

namespace {

TEST_F(EditorTest, FormOutlivingItsEditorFormatsNothing) {
    Open(E + G + u"ab");
    Cdialog* form = EditOpenFormatForm(m_editor);
    ASSERT_NE(form, nullptr);
    delete m_editor;
    m_editor = nullptr;
    form->Ok();  // ASan watches: the form holds no pointer to the editor any more
    m_editor = Open(E + G);
    EXPECT_EQ(Text(), E + G);
}

}  // namespace

namespace {

TEST_F(EditorTest, GoldenFormatOptionsForm) {
    Open(E + u"C1U" + G + u"abcd");
    m_editor->SetCursorIndex(5);
    Cdialog* form = EditOpenFormatForm(m_editor);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Checked(2));  // underline, common to the selection and the cursor
    EXPECT_EQ(form->Choice(1), 1);  // dark grey
    EXPECT_EQ(form->Choice(2), 3);  // white: no background code
    m_screen.Desktop().RepaintDesktop(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "text_editor_format_form"));
    form->Cancel();
    EXPECT_EQ(Text(), E + u"C1U" + G + u"abcd");
}

}  // namespace

namespace {

// The colour fields show swatches of their grey, and their lists a swatch before each name;
// the format boxes are pictures, inverted while checked.
TEST_F(EditorTest, FormatOptionsSwatchesAndPictureBoxes) {
    Open(E + u"C1U" + G + u"abcd");
    m_editor->SetCursorIndex(5);
    Cdialog* form = EditOpenFormatForm(m_editor);
    ASSERT_NE(form, nullptr);
    m_screen.Desktop().RepaintDesktop(true);
    Cbitmap& screen = *form;
    // Colour field 1 (dark grey) at x 110, field 2 (white) at x 180, both on row 82: a black
    // frame inset 2 pixels around the grey.
    EXPECT_EQ(screen.GetPixel(110 + 2, 82 + 2), 7);
    EXPECT_EQ(screen.GetPixel(110 + 10, 82 + 5), LevelGrey(3 - 1));
    EXPECT_EQ(screen.GetPixel(180 + 10, 82 + 5), LevelGrey(3 - 3));
    // Underline (checked) is inverted, bold (not) is not: their inside corners.
    EXPECT_EQ(screen.GetPixel(104 + 1, 50 + 1), 7);
    EXPECT_EQ(screen.GetPixel(34 + 1, 50 + 1), 0);
    form->SetCurrentField(k_groupChoice, 1);
    form->OpenChoiceList();
    m_screen.Desktop().RepaintDesktop(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "text_editor_colour_list"));
    m_screen.PostKey(46);
    m_screen.RunUntilIdle();
    form->Cancel();
}

}  // namespace

namespace {

// Each choose field's focus frame (14 rows from one above the field) is whole, its bottom
// edge black from end to end: the prompt line at the form's foot, 12 rows of the small font,
// covers none of it.
TEST_F(EditorTest, FormatOptionsPromptLeavesTheFocusedFieldWhole) {
    Open(E + G + u"abcd");
    m_editor->SetCursorIndex(2);
    Cdialog* form = EditOpenFormatForm(m_editor);
    ASSERT_NE(form, nullptr);
    Cbitmap& screen = *form;
    const TFormTemplate* t = form->Template();
    for (int i = 0; i < t->choiceCount; ++i) {
        form->SetCurrentField(k_groupChoice, i);
        m_screen.Desktop().RepaintDesktop(true);
        const TFormChoice& c = t->choices[i];
        int bottom = c.y - 1 + 13;
        EXPECT_LT(bottom, screen.Height() - 12) << "field " << i;
        for (int x = c.x - 1; x <= c.x + c.width; ++x) {
            ASSERT_EQ(screen.GetPixel(x, bottom) >> 1, 3) << "field " << i << " x " << x;
        }
    }
    form->Cancel();
}

}  // namespace
