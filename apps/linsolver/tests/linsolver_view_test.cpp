// The Linear Solver's Numeric view driven by keys: the form of the stored shape, cells typed
// into fields, the live solution and its messages, the shape keys, the reset, the copy text
// and two golden screens.

#include "apps/linsolver/tests/linsolver_fixture.h"
#include "system/clipboard.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"

using namespace linsolver_test;

namespace {

class LinSolverView : public LinSolverScreen {
protected:
    LinSolverView() { StartApp(); }
    Cdialog* Form() { return LinSolverForm(); }
    int Fields() { return Form() ? Form()->Template()->editCount : 0; }
    // Types the values into fields 0, 1, ... (the cursor moves on after each).
    void Fill(std::initializer_list<const char16_t*> values) {
        Form()->SetCurrentField(k_groupEdit, 0);
        for (const char16_t* v : values) Put(v);
    }
    // What the copy key puts on the clipboard.
    std::string Copied() {
        Keys({k_copy});
        std::u16string text;
        SysClipboardText(text);
        return Ascii(text.c_str());
    }
    std::string SoftKey(int i) { return Ascii(m_screen.Menu().KeyLabel(i)); }
};

TEST_F(LinSolverView, StartingTheAppOpensTheFormOfTheStoredShape) {
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Fields(), 12);
    EXPECT_EQ(Form()->GetHelpId(), 52);
    EXPECT_EQ(SoftKey(1), "2X2");
    EXPECT_EQ(SoftKey(2), "3X3?");  // "3X3" and the bullet
    // The all-zero default system has infinitely many solutions.
    EXPECT_EQ(LabelText(0), "Infinite number of solutions");
    EXPECT_TRUE(LabelHidden(1));
    EXPECT_TRUE(LabelHidden(2));
    Keys({k_home});
    EXPECT_EQ(Answer(u"LSystem:=[[1,1,3],[1,-1,1]]"), "[[1,1,3],[1,−1,1]]");
    StartApp();
    EXPECT_EQ(Fields(), 6);
    EXPECT_EQ(SoftKey(1), "2X2?");
    EXPECT_EQ(LabelText(0), "X: 2");
    EXPECT_EQ(LabelText(1), "Y: 1");
}

TEST_F(LinSolverView, TypedCellsSolveAsTheyChange) {
    // x + y + z = 6, y + z = 3, and x + y + z = 0 (the constant not typed yet).
    Fill({u"1", u"1", u"1", u"6", u"0", u"1", u"1", u"3", u"1", u"1", u"1"});
    EXPECT_EQ(LabelText(0), "No solutions");
    EXPECT_TRUE(LabelHidden(1));
    Put(u"6");
    EXPECT_EQ(LabelText(0), "Infinite number of solutions");
    Form()->SetCurrentField(k_groupEdit, 9);
    Put(u"0");
    Put(u"1");
    Put(u"4");
    EXPECT_EQ(LabelText(0), "X: 3");
    EXPECT_EQ(LabelText(1), "Y: 2");
    EXPECT_EQ(LabelText(2), "Z: 1");
    EXPECT_FALSE(LabelHidden(2));
    EXPECT_EQ(Answer(u"LSystem"), "[[1,1,1,6],[0,1,1,3],[1,0,1,4]]");
    EXPECT_EQ(Copied(), "X: 3 Y: 2 Z: 1");
}

TEST_F(LinSolverView, ARowOfZeroCoefficientsWithAConstantHasNoSolution) {
    Fill({u"1", u"2", u"3", u"4", u"0", u"0", u"0", u"5", u"2", u"1", u"1", u"1"});
    EXPECT_EQ(LabelText(0), "No solutions");
    EXPECT_EQ(Copied(), "No solutions");
}

TEST_F(LinSolverView, SwitchingShapesKeepsTheThirdRowAndZeroesTheZColumn) {
    Fill({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12"});
    Keys({1});  // 2X2
    ASSERT_EQ(Fields(), 6);
    EXPECT_EQ(Answer(u"LSystem"), "[[1,2,4],[5,6,8]]");
    EXPECT_EQ(Form()->FieldText(2), u"4");
    Keys({2});  // 3X3
    ASSERT_EQ(Fields(), 12);
    EXPECT_EQ(Answer(u"LSystem"), "[[1,2,0,4],[5,6,0,8],[9,10,11,12]]");
    Keys({2});  // the key of the present shape does nothing
    EXPECT_EQ(Fields(), 12);
    EXPECT_EQ(Form()->FieldText(8), u"9");
}

TEST_F(LinSolverView, ResetClearsTheShownCellsOnly) {
    Fill({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12"});
    Keys({k_clear});
    EXPECT_EQ(Answer(u"LSystem"), "[[0,0,0,0],[0,0,0,0],[0,0,0,0]]");
    EXPECT_EQ(LabelText(0), "Infinite number of solutions");
    EXPECT_EQ(Form()->FieldText(0), u"0");
    Fill({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12"});
    Keys({1, k_clear});
    EXPECT_EQ(Answer(u"LSystem"), "[[0,0,0],[0,0,0]]");
    Keys({2});
    EXPECT_EQ(Answer(u"LSystem"), "[[0,0,0,0],[0,0,0,0],[9,10,11,12]]");
}

TEST_F(LinSolverView, TheStatusLineShowsTheCurrentFieldsValue) {
    Fill({u"1.5", u"-2"});
    Keys({k_left, k_left});  // back to the first field
    EXPECT_EQ(LabelText(3), "1.5");
    Keys({k_right});
    EXPECT_EQ(LabelText(3), "?2");  // the minus sign
}

TEST_F(LinSolverView, LongValuesFitTheirLabelsWithRoomBetween) {
    Keys({k_home});
    Answer(u"LSystem:=[[1,1,3,0],[1,1,1,0],[1,4,0,1]]");  // x = -1/3, y = 1/3, z = 0
    StartApp();
    for (int k = 0; k < 3; ++k) {
        CLabelString* label = LinSolverLabel(k);
        ASSERT_NE(label, nullptr);
        int width = 0;
        GfxMeasureText(label->Text(), &width, nullptr, 0, 1 << 20, 127);
        EXPECT_LE(width, label->Width() - 4) << LabelText(k);
    }
    EXPECT_EQ(LabelText(2), "Z: 0");
}

TEST_F(LinSolverView, LeavingTheViewDeletesTheFormAndItsLabels) {
    Keys({k_home});
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(LinSolverLabel(0), nullptr);
}

TEST_F(LinSolverView, GoldenScreens) {
    Fill({u"1", u"1", u"1", u"6", u"0", u"1", u"1", u"3", u"1", u"0", u"1", u"4"});
    Keys({k_down, k_right});  // from the last field to the first
    m_screen.Desktop().Repaint(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "linsolver_3x3_solved"));
    // x - y = 6 and 2x - 2y = 3 in the 2 x 2 form.
    Keys({1});
    Fill({u"1", u"-1", u"6", u"2", u"-2", u"3"});
    Keys({k_left, k_left});
    m_screen.Desktop().Repaint(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "linsolver_2x2_none"));
}

}  // namespace
