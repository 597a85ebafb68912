// The Finance app's Numeric view driven by keys: the Time Value of Money form with SOLVE on
// the field under the cursor, the group size rules, AMORT and the amortization table, the
// reset and a golden screen.

#include "apps/finance/fin_amort_setup.h"
#include "apps/finance/fin_amort_view.h"
#include "apps/finance/fin_form.h"
#include "apps/finance/tests/fin_fixture.h"
#include "system/dialog.h"
#include "system/sys_views.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"

using namespace fin_test;

namespace {

enum : int { k_check = 1, k_amort = 3, k_cancelKey = 4, k_solve = 5, k_numSetup = 59 };
enum : int {
    k_fieldN = 0,
    k_fieldI,
    k_fieldPV,
    k_fieldPMT,
    k_fieldFV,
    k_fieldPYR,
    k_fieldCYR,
    k_fieldGroup
};

class FinanceView : public FinanceScreen {
protected:
    FinanceView() { StartApp(); }
    Cdialog* Form() { return FinForm(); }
    // Types a value into a field, as the user does: the cursor there, the text, ENTER.
    void Fill(int field, const char16_t* value) {
        Form()->SetCurrentField(k_groupEdit, field);
        Type(value);
        Keys({k_enter});
    }
    std::string Field(int k) { return Ascii(Form()->FieldText(k).c_str()); }
    std::string SoftKey(int i) { return Ascii(m_screen.Menu().KeyLabel(i)); }
    // The open message's text, closed with OK ("" when none is up).
    std::string TakeMessage() {
        auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
        if (!box) return "";
        std::string text = Ascii(box->Text());
        Keys({k_enter});
        return text;
    }
    void Loan() {
        Fill(k_fieldN, u"360");
        Fill(k_fieldI, u"6");
        Fill(k_fieldPV, u"100000");
    }
};

TEST_F(FinanceView, OpensOnTheDataWithItsKeys) {
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->GetHelpId(), 47);
    EXPECT_EQ(Field(k_fieldN), "0");
    EXPECT_EQ(Field(k_fieldPYR), "12");
    EXPECT_EQ(Field(k_fieldCYR), "12");
    EXPECT_EQ(Field(k_fieldGroup), "12");
    EXPECT_TRUE(Form()->Checked(0));  // End: payments at the end of each period
    EXPECT_EQ(SoftKey(k_amort), "AMORT");
    EXPECT_EQ(SoftKey(k_solve), "SOLVE");
    // SOLVE only on the five values it can solve.
    Form()->SetCurrentField(k_groupEdit, k_fieldPYR);
    EXPECT_EQ(SoftKey(k_solve), "");
    Keys({k_solve});
    EXPECT_EQ(TakeMessage(), "");
    Form()->SetCurrentField(k_groupEdit, k_fieldFV);
    EXPECT_EQ(SoftKey(k_solve), "SOLVE");
}

TEST_F(FinanceView, SolveFillsTheFieldUnderTheCursor) {
    Loan();
    Form()->SetCurrentField(k_groupEdit, k_fieldPMT);
    Keys({k_solve});
    EXPECT_TRUE(Near(Get(k_finPMT), num::Lit("-599.550525153"), 3));
    EXPECT_NE(Field(k_fieldPMT), "0");
    // Clearing "End:" moves the payments to the beginning of each period.
    Form()->SetCurrentField(k_groupCheck, 0);
    Keys({k_check});
    EXPECT_FALSE(Form()->Checked(0));
    EXPECT_TRUE(DecIsZero(Get(k_finBEG)));
    Form()->SetCurrentField(k_groupEdit, k_fieldPMT);
    Keys({k_solve});
    EXPECT_TRUE(Near(Get(k_finPMT), num::Lit("-596.567686719"), 3));
    // Each of the other values comes back from the payment.
    Fill(k_fieldPMT, u"-599.55");
    Form()->SetCurrentField(k_groupCheck, 0);
    Keys({k_check});
    EXPECT_EQ(Answer("BEG"), "1");
    Form()->SetCurrentField(k_groupEdit, k_fieldN);
    Keys({k_solve});
    EXPECT_TRUE(Near(Get(k_finN), num::Lit("360.000882066"), 3));
    Fill(k_fieldN, u"360");
    Form()->SetCurrentField(k_groupEdit, k_fieldI);
    Keys({k_solve});
    // The values of the fixture rows CalcNbPmt(6,100000,-599.55,0,12,12,1) and
    // CalcIPYR(360,100000,-599.55,0,12,12,1).
    EXPECT_TRUE(Near(Get(k_finIYR), num::Lit("5.99999183174"), 5));
    EXPECT_EQ(TakeMessage(), "");
}

TEST_F(FinanceView, SolveFailuresShowTheirMessageAndChangeNothing) {
    Loan();
    Fill(k_fieldI, u"-100");
    Form()->SetCurrentField(k_groupEdit, k_fieldPMT);
    Keys({k_solve});
    EXPECT_EQ(TakeMessage(), "ER: Invalid I%");
    EXPECT_TRUE(DecIsZero(Get(k_finPMT)));
    Fill(k_fieldI, u"6");
    Fill(k_fieldPYR, u"1.5");
    Form()->SetCurrentField(k_groupEdit, k_fieldPMT);
    Keys({k_solve});
    EXPECT_EQ(TakeMessage(), "ER: Invalid P/YR");
    EXPECT_TRUE(DecIsZero(Get(k_finPMT)));
}

TEST_F(FinanceView, PyrSetsCyrAndNBringsTheGroupSizeInLine) {
    Fill(k_fieldPYR, u"4");
    EXPECT_EQ(Field(k_fieldCYR), "4");
    EXPECT_TRUE(num::Eq(Get(k_finCYR), num::FromInt(4)));
    Fill(k_fieldCYR, u"365");
    EXPECT_EQ(Field(k_fieldPYR), "4");
    // N below the group size: the group becomes |N|; above it again: P/YR.
    Fill(k_fieldN, u"3");
    EXPECT_EQ(Field(k_fieldGroup), "3");
    Fill(k_fieldN, u"40");
    EXPECT_EQ(Field(k_fieldGroup), "4");
    // A fractional N that would make the group a fraction is refused where it is typed.
    Fill(k_fieldN, u"2.5");
    EXPECT_EQ(TakeMessage(), "ER: Invalid N");
    EXPECT_TRUE(num::Eq(Get(k_finN), num::FromInt(40)));
    EXPECT_EQ(Field(k_fieldGroup), "4");
    Fill(k_fieldN, u"40.5");
    EXPECT_EQ(TakeMessage(), "");
    EXPECT_TRUE(num::Eq(Get(k_finN), num::Lit("40.5")));
    // The group size is an integer from 1 to N, or the stored one stays.
    for (const char16_t* refused : {u"0", u"41", u"2.5"}) {
        Fill(k_fieldGroup, refused);
        EXPECT_EQ(Field(k_fieldGroup), "4");
        EXPECT_TRUE(num::Eq(Get(k_finGroup), num::FromInt(4)));
    }
    Fill(k_fieldGroup, u"8");
    EXPECT_TRUE(num::Eq(Get(k_finGroup), num::FromInt(8)));
}

TEST_F(FinanceView, ResetGivesTheDefaults) {
    Loan();
    Fill(k_fieldPYR, u"4");
    Keys({k_clear});
    EXPECT_EQ(Field(k_fieldN), "0");
    EXPECT_EQ(Field(k_fieldPYR), "12");
    EXPECT_TRUE(Form()->Checked(0));
    EXPECT_TRUE(num::Eq(Get(k_finGroup), num::FromInt(12)));
    EXPECT_TRUE(num::Eq(Get(k_finBEG), num::k_one));
}

TEST_F(FinanceView, AmortRefusesBadValuesInOrder) {
    struct TCase {
        const char16_t *n, *rate, *pyr;
        const char* message;
    };
    const TCase cases[] = {
        {u"0", u"6", u"12", "ER: Invalid N"},      {u"-12", u"6", u"12", "ER: Invalid N"},
        {u"12", u"-100", u"12", "ER: Invalid I%"}, {u"12", u"6", u"0", "ER: Invalid P/YR"},
        {u"0", u"6", u"2.5", "ER: Invalid P/YR"},
    };
    for (const TCase& c : cases) {
        Fill(k_fieldPYR, c.pyr);
        Fill(k_fieldN, c.n);
        Fill(k_fieldI, c.rate);
        TakeMessage();
        Keys({k_amort});
        EXPECT_EQ(TakeMessage(), c.message) << Ascii(c.n) << " " << Ascii(c.rate);
        EXPECT_EQ(FinAmortTable(), nullptr);
    }
}

TEST_F(FinanceView, AmortOpensTheTableAndTvmClosesIt) {
    FixedTwo();
    Loan();
    Form()->SetCurrentField(k_groupEdit, k_fieldPMT);
    Keys({k_solve});
    Keys({k_amort});
    financeapp::CAmortView* table = FinAmortTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), table);
    EXPECT_EQ(table->helpWord, 50u * 2 + 1);
    EXPECT_EQ(SoftKey(0), "");
    EXPECT_EQ(SoftKey(4), "");
    EXPECT_EQ(SoftKey(5), "TVM");
    EXPECT_EQ(Ascii(table->GetColumnHeader(2).c_str()), "Balance");
    // Row 1: the first year of the simulated schedule (tools/gen_finance_fixtures.py).
    EXPECT_TRUE(num::Eq(table->RowValue(0), num::k_one));
    EXPECT_TRUE(num::Eq(table->ComputeCell(2, num::k_one), num::Lit("98772")));
    EXPECT_TRUE(num::Eq(table->ComputeCell(0, num::k_one), num::Lit("-1228")));
    EXPECT_TRUE(num::Eq(table->ComputeCell(1, num::k_one), num::Lit("-5966.6")));
    EXPECT_TRUE(num::Eq(Get(k_finDigits), num::FromInt(2)));
    // Rows stop at the last group: 30 for 360 payments in groups of 12.
    for (int k = 0; k < 35; ++k) Keys({k_down});
    EXPECT_TRUE(num::Eq(table->RowValue(table->cursorRow), num::FromInt(30)));
    Keys({k_solve});  // TVM
    EXPECT_EQ(FinAmortTable(), nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), Form());
    Keys({k_amort, k_on});
    EXPECT_EQ(FinAmortTable(), nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), Form());
    // Leaving the view closes the table with the form.
    Keys({k_amort, k_home});
    EXPECT_EQ(FinAmortTable(), nullptr);
    EXPECT_EQ(Form(), nullptr);
}

// Num Setup over the table opens its own setup form: the group size alone, with the same rule
// as the form's field; OK regroups the table, cancel leaves it.
TEST_F(FinanceView, NumSetupOverTheTableSetsTheGroupSize) {
    FixedTwo();
    Loan();
    Form()->SetCurrentField(k_groupEdit, k_fieldPMT);
    Keys({k_solve, k_amort});
    financeapp::CAmortView* table = FinAmortTable();
    ASSERT_NE(table, nullptr);
    // Row 2 of the 12-payment groups covers payments 1-24: row 1 of 24-payment groups.
    const TDecimal twoYears = table->ComputeCell(0, num::FromInt(2));
    const TDecimal twoYearsInterest = table->ComputeCell(1, num::FromInt(2));
    Keys({k_down, k_down});
    Keys({k_numSetup});
    Cdialog* setup = FinAmortSetupForm();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), setup);
    EXPECT_EQ(Ascii(setup->FieldText(0).c_str()), "12");
    // Refused sizes leave the stored one in the field.
    for (const char16_t* refused : {u"0", u"2.5", u"361", u"-12"}) {
        Type(refused);
        Keys({k_enter});
        EXPECT_EQ(TakeMessage(), "") << Ascii(refused);
        EXPECT_EQ(Ascii(setup->FieldText(0).c_str()), "12") << Ascii(refused);
    }
    Type(u"24");
    Keys({k_enter});
    EXPECT_EQ(Ascii(setup->FieldText(0).c_str()), "24");
    EXPECT_TRUE(num::Eq(Get(k_finGroup), num::FromInt(12)));  // not before OK
    Keys({k_solve});                                          // OK
    EXPECT_EQ(FinAmortSetupForm(), nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), table);
    EXPECT_TRUE(num::Eq(Get(k_finGroup), num::FromInt(24)));
    EXPECT_TRUE(num::Eq(table->RowValue(table->cursorRow), num::k_one));
    EXPECT_TRUE(num::Eq(table->ComputeCell(0, num::k_one), twoYears));
    EXPECT_TRUE(num::Eq(table->ComputeCell(1, num::k_one), twoYearsInterest));
    for (int k = 0; k < 20; ++k) Keys({k_down});
    EXPECT_TRUE(num::Eq(table->RowValue(table->cursorRow), num::FromInt(15)));  // 360 / 24
    // Cancel keeps the size; the form back in the main view shows the new one.
    Keys({k_numSetup});
    ASSERT_NE(FinAmortSetupForm(), nullptr);
    Type(u"6");
    Keys({k_enter, k_cancelKey});
    EXPECT_EQ(FinAmortSetupForm(), nullptr);
    EXPECT_TRUE(num::Eq(Get(k_finGroup), num::FromInt(24)));
    Keys({k_solve});  // TVM
    EXPECT_EQ(Field(k_fieldGroup), "24");
    // The form is modal like every form with its own OK and cancel: Home is refused. A view
    // change that comes from elsewhere (a program) closes it with the table.
    Keys({k_amort, k_numSetup});
    ASSERT_NE(FinAmortSetupForm(), nullptr);
    Keys({k_home});
    EXPECT_NE(FinAmortSetupForm(), nullptr);
    SysShowHomeView();
    EXPECT_EQ(FinAmortSetupForm(), nullptr);
    EXPECT_EQ(FinAmortTable(), nullptr);
    EXPECT_EQ(Form(), nullptr);
}

// The view's saved state brings it back as it was left: the field under the cursor, or the
// open table at its row.
TEST_F(FinanceView, SavedStateReopensTheFormOrTheTable) {
    const TViewRecord* view = &App()->m_header.m_descriptor->m_views[2];
    std::vector<std::uint8_t> state;
    auto reopen = [&] {
        SysSaveCurrentViewState(state);
        Keys({k_home});
        ASSERT_EQ(Form(), nullptr);
        SysOpenAppView(2, nullptr);
        ASSERT_NE(Form(), nullptr);
        view->m_restoreState(view, state.size(), state.data());
    };
    Loan();
    Form()->SetCurrentField(k_groupCheck, 0);
    reopen();
    EXPECT_EQ(Form()->FocusGroup(), k_groupCheck);
    Form()->SetCurrentField(k_groupEdit, k_fieldPMT);
    reopen();
    EXPECT_EQ(Form()->FocusGroup(), k_groupEdit);
    EXPECT_EQ(Form()->FocusIndex(), k_fieldPMT);
    Keys({k_solve, k_amort, k_down, k_down, k_down});
    ASSERT_NE(FinAmortTable(), nullptr);
    reopen();
    financeapp::CAmortView* table = FinAmortTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), table);
    EXPECT_TRUE(num::Eq(table->RowValue(table->cursorRow), num::FromInt(4)));
    Keys({k_solve});  // TVM
    EXPECT_EQ(FinAmortTable(), nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), Form());
}

TEST_F(FinanceView, GoldenScreens) {
    Loan();
    Form()->SetCurrentField(k_groupEdit, k_fieldPMT);
    Keys({k_solve});
    m_screen.Desktop().Repaint(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "finance_form_solved"));
    FixedTwo();
    Keys({k_amort, k_right, k_down});
    m_screen.Desktop().Repaint(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "finance_amortization_table"));
}

}  // namespace
