// The Solve app's Numeric view: its pages and columns built from the active equation's
// variables, SOLVE with its INFO, and variables whose values are not real left alone.
#include "apps/solve/solve_numeric.h"

#include "apps/solve/tests/solve_fixture.h"
#include "system/dialog.h"
#include "toolkit/message_box.h"

using namespace solve_test;

namespace {

class SolveNumeric : public SolveHome {
protected:
    Cdialog* Open(const char16_t* equation) {
        Answer((u"E1:=\"" + std::u16string(equation) + u"\"").c_str());
        Answer(u"CHECK(1)");
        EXPECT_TRUE(SysOpenAppView(2, nullptr));
        m_screen.RunUntilIdle();
        return SolveNumericForm();
    }
    static int FieldX(Cdialog* form, int j) { return form->Template()->edits[j].x; }
};

TEST_F(SolveNumeric, TwelveVariablesGiveTwoPagesInTwoColumns) {
    Cdialog* form = Open(u"A+B+C+D+E+F+G+H+I+J+K+L=0");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(SolveNumericVariableCount(), 12);
    EXPECT_EQ(form->PageCount(), 2);
    EXPECT_EQ(form->Template()->editCount, 10);
    // Even fields on the left, odd ones on the right, five rows.
    const int xs[4] = {25, 125, 25, 125};
    for (int j = 0; j < 4; ++j) EXPECT_EQ(FieldX(form, j), xs[j]) << j;
    EXPECT_EQ(form->Template()->edits[9].y, 18 + 16 * 4);
    ASSERT_TRUE(form->NextPage());
    EXPECT_EQ(form->Template()->editCount, 2);
    EXPECT_EQ(Block()[k_solvePageAt], 1);
}

TEST_F(SolveNumeric, FourVariablesOrFewerShareOneColumn) {
    const struct {
        const char16_t* equation;
        int count;
        int x;
    } cases[] = {{u"A*B=C", 3, 50}, {u"A*B=C+D", 4, 50}, {u"A*B=C+D+E", 5, 25}};
    for (const auto& c : cases) {
        Cdialog* form = Open(c.equation);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(SolveNumericVariableCount(), c.count) << Ascii(c.equation);
        EXPECT_EQ(form->PageCount(), 1);
        EXPECT_EQ(FieldX(form, 0), c.x) << Ascii(c.equation);
        SysShowHomeView();
    }
}

TEST_F(SolveNumeric, SolveFromTheFieldStoresTheRootAndInfoSaysZero) {
    Answer(u"X:=1");
    Cdialog* form = Open(u"X^2=4");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(SolveLastStatus(), -1);
    ASSERT_TRUE(SolveSoftSolve());
    EXPECT_EQ(SolveLastStatus(), 0);
    EXPECT_EQ(Answer(u"X"), "2");
    EXPECT_EQ(Ascii(SolveInfoText().c_str()), "X: 2\nZero");
}

TEST_F(SolveNumeric, AnExtremumIsSaidSo) {
    Answer(u"X:=1");
    ASSERT_NE(Open(u"X^2+1=0"), nullptr);
    ASSERT_TRUE(SolveSoftSolve());
    EXPECT_EQ(SolveLastStatus(), 41);
    const std::string info = Ascii(SolveInfoText().c_str());
    EXPECT_NE(info.find("\nExtremum found"), std::string::npos) << info;
}

TEST_F(SolveNumeric, AConstantEquationLeavesTheVariableAlone) {
    Answer(u"X:=7");
    ASSERT_NE(Open(u"0*X=5"), nullptr);
    SolveSoftSolve();
    EXPECT_EQ(SolveLastStatus(), 42);
    SysMessageBoxOk();  // "Constant"
    EXPECT_EQ(Answer(u"X"), "7");
}

TEST_F(SolveNumeric, AListInTheEquationIsShownButNeverStored) {
    Answer(u"L1:={1,2,3}");
    Answer(u"Z1:=(1,2)");
    const std::string z1 = Answer(u"Z1");
    Cdialog* form = Open(u"SIZE(L1)+X+RE(Z1)=5");
    ASSERT_NE(form, nullptr);
    int list = -1, complex = -1, x = -1;
    for (int k = 0; k < SolveNumericVariableCount(); ++k) {
        const std::string n = Ascii(SolveNumericName(k).c_str());
        if (n == "L1") list = k;
        if (n == "Z1") complex = k;
        if (n == "X") x = k;
    }
    ASSERT_GE(list, 0);
    ASSERT_GE(complex, 0);
    ASSERT_GE(x, 0);
    EXPECT_TRUE(SolveNumericReadOnly(list));
    EXPECT_TRUE(SolveNumericReadOnly(complex));
    EXPECT_FALSE(SolveNumericReadOnly(x));
    EXPECT_EQ(Ascii(form->FieldText(list).c_str()), "{1,2,3}");
    // Clearing the page sets the real variables to 0 and nothing else.
    Answer(u"X:=4");
    form->InitPage(k_formClearPage);
    EXPECT_EQ(Answer(u"X"), "0");
    // Leaving and opening the page again.
    SysShowHomeView();
    ASSERT_TRUE(SysOpenAppView(2, nullptr));
    SysShowHomeView();
    EXPECT_EQ(Answer(u"L1"), "{1,2,3}");
    EXPECT_EQ(Answer(u"Z1"), z1);
}

TEST_F(SolveNumeric, LeavingMakesTheCurrentFieldTheSolveForVariable) {
    Cdialog* form = Open(u"A*B=C");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(VarName(), "A");
    form->SetCurrentField(k_groupEdit, 2);
    SysShowHomeView();
    EXPECT_EQ(VarName(), "C");
    EXPECT_EQ(Block()[k_solveFieldAt], 2);
    // Coming back selects the same field.
    ASSERT_TRUE(SysOpenAppView(2, nullptr));
    EXPECT_EQ(SolveNumericForm()->FocusIndex(), 2);
}

TEST_F(SolveNumeric, WithoutAnActiveEquationThereIsNoForm) {
    ASSERT_TRUE(SysOpenAppView(2, nullptr));
    EXPECT_EQ(SolveNumericForm(), nullptr);
    EXPECT_EQ(SolveNumericVariableCount(), 0);
}

}  // namespace

namespace {

// The page and the selected field come back after leaving and re-entering the view, and
// after a restart with the view open.
TEST_F(SolveNumeric, PageAndFieldSurviveLeavingAndARestart) {
    Cdialog* form = Open(u"A+B+C+D+E+F+G+H+I+J+K+L=0");
    ASSERT_NE(form, nullptr);
    form->NextPage();
    form->SetCurrentField(k_groupEdit, 1);
    SysShowHomeView();
    EXPECT_EQ(VarName(), "L");
    EXPECT_EQ(Block()[k_solvePageAt], 1);
    ASSERT_TRUE(SysOpenAppView(2, nullptr));
    form = SolveNumericForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PageNumber(), 2);
    EXPECT_EQ(form->FocusIndex(), 1);
    // Another field, then a restart without leaving the view: the calculator comes back to
    // the view it saved.
    form->SetCurrentField(k_groupEdit, 0);
    std::vector<std::uint8_t> saved;
    SysSaveCurrentViewState(saved);
    Restart();
    SysStartApp(App(), false);
    SysObject()->m_savedViewState = saved;
    SysRestoreSavedView();
    m_screen.RunUntilIdle();
    form = SolveNumericForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PageNumber(), 2);
    EXPECT_EQ(form->FocusIndex(), 0);
    EXPECT_EQ(Block()[k_solvePageAt], 1);
    SysShowHomeView();
    EXPECT_EQ(VarName(), "K");
}

}  // namespace
