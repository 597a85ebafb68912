// The Triangle Solver's Numeric view driven by keys: values typed into the form, SOLVE and
// its status texts, ALT between the two triangles, RECT, the units key, the reset, refused
// values, the copy text and golden screens.

#include "apps/triangle/tests/tri_fixture.h"
#include "system/clipboard.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"

using namespace tri_test;

namespace {

class TriangleView : public TriangleScreen {
protected:
    TriangleView() { StartApp(); }
    Cdialog* Form() { return TriForm(); }
    // Types values into fields 0, 1, ... in turn (null leaves a field as it is).
    void Fill(std::initializer_list<const char16_t*> values) {
        int k = 0;
        for (const char16_t* v : values) {
            if (v) {
                Form()->SetCurrentField(k_groupEdit, k);
                Type(v);
                Keys({k_enter});
            }
            ++k;
        }
    }
    std::string Field(int k) { return Ascii(Form()->FieldText(k).c_str()); }
    std::string SoftKey(int i) { return Ascii(m_screen.Menu().KeyLabel(i)); }
    std::string Copied() {
        Keys({k_copy});
        std::u16string text;
        SysClipboardText(text);
        return Ascii(text.c_str());
    }
};

TEST_F(TriangleView, OpensEmptyWithItsKeysAndPicture) {
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->GetHelpId(), 54);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Field(k), "") << k;
    EXPECT_EQ(SoftKey(2), "Degrees");
    EXPECT_EQ(SoftKey(3), "RECT");
    EXPECT_EQ(SoftKey(4), "");
    EXPECT_EQ(SoftKey(5), "SOLVE");
    EXPECT_EQ(TriStatusId(), 438u);
    EXPECT_EQ(TriPictureShown(), 0);
    EXPECT_EQ(Copied(), "Fill 3 out of 6 values");
}

TEST_F(TriangleView, SolveFillsTheMissingValuesOrSaysWhy) {
    Keys({k_solve});
    EXPECT_EQ(TriStatusId(), 429u);  // not enough data
    Fill({u"3", u"4", u"5"});
    Keys({k_solve});
    EXPECT_EQ(TriStatusId(), 433u);
    // The fields show the values fitted to their width; the data keeps every digit.
    EXPECT_EQ(Field(3), "3.68698976E1");
    EXPECT_EQ(Field(4), "5.31301024E1");
    EXPECT_EQ(Field(5), "90");
    EXPECT_EQ(Cell(k_triAlpha), "36.8698976458");
    EXPECT_EQ(Cell(k_triBeta), "53.1301023542");
    EXPECT_EQ(Copied(), "3.68698976E1,5.31301024E1,90");
    Fill({nullptr, nullptr, nullptr, nullptr, nullptr, u"89"});
    Keys({k_solve});
    EXPECT_EQ(TriStatusId(), 432u);  // no sol with given data
    Keys({k_clear});
    EXPECT_EQ(Field(0), "");
    EXPECT_EQ(Cell(k_triA), "−1");
    EXPECT_EQ(TriStatusId(), 438u);
    Fill({nullptr, nullptr, u"1", u"100", u"90"});
    Keys({k_solve});
    EXPECT_EQ(TriStatusId(), 434u);  // Sum angles > π
    Keys({k_clear});
    Fill({u"0", u"0", u"0"});
    Keys({k_solve});
    EXPECT_EQ(TriStatusId(), 456u);
    Keys({k_clear});
    Fill({nullptr, nullptr, nullptr, u"50", u"60", u"70"});
    Keys({k_solve});
    EXPECT_EQ(TriStatusId(), 430u);
}

TEST_F(TriangleView, AltSwitchesBetweenTheTwoTriangles) {
    Fill({u"5", u"8", nullptr, u"30"});
    Keys({k_solve});
    EXPECT_EQ(TriStatusId(), 433u);
    EXPECT_EQ(SoftKey(4), "ALT");
    EXPECT_EQ(Cell(k_triBeta), "53.1301023542");
    Keys({k_alt});
    EXPECT_EQ(Cell(k_triBeta), "126.869897646");
    EXPECT_EQ(Field(4), "1.26869898E2");
    EXPECT_EQ(Cell(k_triC), "3.92820323028");
    EXPECT_EQ(Cell(k_triDelta), "23.1301023542");
    Keys({k_alt});
    EXPECT_EQ(Cell(k_triBeta), "53.1301023542");
    EXPECT_EQ(Field(4), "5.31301024E1");
    Keys({k_alt});
    EXPECT_EQ(Cell(k_triBeta), "126.869897646");
    Keys({k_left});  // any other key takes ALT away
    EXPECT_EQ(SoftKey(4), "");
}

TEST_F(TriangleView, RectHidesDeltaAndMakesItRight) {
    Form()->SetCurrentField(k_groupEdit, k_triDelta);
    Keys({k_rect});
    EXPECT_EQ(Ascii(m_screen.Menu().KeyLabel(3)), "RECT?");
    EXPECT_FALSE(Form()->Page().shownEdits >> k_triDelta & 1);
    EXPECT_EQ(Form()->FocusIndex(), k_triA);  // the cursor left δ
    EXPECT_EQ(TriPictureShown(), 1);
    EXPECT_EQ(Cell(k_triDelta), "90");
    Fill({u"3", u"4"});
    Keys({k_solve});
    EXPECT_EQ(TriStatusId(), 433u);
    EXPECT_EQ(Field(2), "5");
    // Units: every given angle converts, δ included.
    Keys({k_units});
    EXPECT_EQ(SoftKey(2), "Radians");
    EXPECT_EQ(Cell(k_triDelta), "1.57079632679");
    EXPECT_EQ(Cell(k_triAlpha), ".643501108793");
    EXPECT_EQ(Answer(u"AAngle"), "1");
    Keys({k_units});
    EXPECT_EQ(SoftKey(2), "Degrees");
    EXPECT_EQ(Cell(k_triDelta), "90");
    EXPECT_EQ(Cell(k_triAlpha), "36.8698976458");
    // RECT off: δ comes back as its field holds it (nothing typed: not given).
    Keys({k_rect});
    EXPECT_TRUE(Form()->Page().shownEdits >> k_triDelta & 1);
    EXPECT_EQ(TriPictureShown(), 0);
    EXPECT_EQ(Cell(k_triDelta), "−1");
    EXPECT_EQ(TriStatusId(), 0u);
}

TEST_F(TriangleView, ResetKeepsRectOn) {
    Keys({k_rect});
    Fill({u"3", u"4"});
    Keys({k_clear});
    EXPECT_TRUE(TriRect(Block()));
    EXPECT_EQ(Cell(k_triA), "−1");
    EXPECT_EQ(Cell(k_triDelta), "90");
    EXPECT_FALSE(Form()->Page().shownEdits >> k_triDelta & 1);
    EXPECT_EQ(TriPictureShown(), 1);
    EXPECT_EQ(TriStatusId(), 438u);
}

TEST_F(TriangleView, NegativeValuesAndAnglesAboveTheHalfTurnAreRefused) {
    // A minus sign typed first starts an empty edit.
    Form()->SetCurrentField(k_groupEdit, k_triA);
    Type(u"\u22123");
    EXPECT_TRUE(Form()->Editing());
    EXPECT_EQ(m_screen.CommandLine().Text(), u"");
    Type(u"4");
    Keys({k_enter});
    EXPECT_EQ(Cell(k_triA), "4");
    // A negative result of an expression is refused with its message.
    Form()->SetCurrentField(k_groupEdit, k_triA);
    Type(u"1-4");
    Keys({k_enter});
    auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    Keys({k_enter});
    EXPECT_EQ(Cell(k_triA), "4");
    Form()->SetCurrentField(k_groupEdit, k_triBeta);
    Type(u"181");
    Keys({k_enter});
    EXPECT_NE(dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus()), nullptr);
    Keys({k_enter});
    EXPECT_EQ(Cell(k_triBeta), "−1");
    Form()->SetCurrentField(k_groupEdit, k_triBeta);
    Type(u"180");
    Keys({k_enter});
    EXPECT_EQ(Cell(k_triBeta), "180");
}

TEST_F(TriangleView, LeavingTheViewClosesTheForm) {
    Keys({k_home});
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(TriPictureShown(), -1);
}

TEST_F(TriangleView, GoldenScreens) {
    Fill({u"5", u"8", nullptr, u"30"});
    Keys({k_solve, k_alt});
    m_screen.Desktop().Repaint(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "triangle_second_solution"));
    Keys({k_clear, k_rect});
    Fill({u"3", u"4"});
    Keys({k_solve});
    m_screen.Desktop().Repaint(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "triangle_rect_solved"));
}

}  // namespace
