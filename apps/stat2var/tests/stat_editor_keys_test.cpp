// The statistics data editor driven by keys in Statistics 2Var's Numeric view: appending,
// the 999-value limit, row go-to, delete, sort and make forms, the Clear chooser, and results
// that follow an edit made after STATS.
#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_install.h"
#include "apps/stat_common/stat_table.h"
#include "apps/stat_common/tests/stat_fixture.h"
#include "decimal/dec_intparts.h"
#include "editors/list_line_edit.h"
#include "system/dialog.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

using namespace stat_test;

namespace {

// Feeds keys and form calls to the statistics data editor and checks the outcome through Home
// answers, column counts and the cursor position. The fixture starts the app in its constructor,
// so a test begins in the open editor with empty columns. Tests that need data store lists from
// Home and then call Open again, which keeps the stored columns and puts the editor back in front.
// Rows and columns are counted from 0 here, while Home and the typed row numbers count from 1.
class StatEditorKeys : public StatScreen {
protected:
    static void SetUpTestSuite() { Stat2VarInstall(); }
    StatEditorKeys() { Open(); }
    TAppInstance* App() { return StatScreen::App(u"Statistics 2Var"); }
    void Open() {
        SysStartApp(App(), true);
        Pump();
    }
    CStatEditor* Editor() { return StatCurrentEditor(); }
    TStatColumn& Column(int c) { return Stat2VarColumns(App())[c]; }
    // Null whenever the focus is on something other than a dialog, so tests assert the result
    // before using it.
    Cdialog* Form() { return dynamic_cast<Cdialog*>(g_desktop->Focus()); }
};

TEST_F(StatEditorKeys, ANewAppShowsEmptyColumnsAndAppendsAtTheEndSlot) {
    ASSERT_NE(Editor(), nullptr);
    // The empty slot after the last value counts as a row, which gives an empty column one row.
    EXPECT_EQ(Editor()->RowCount(), 1u);
    EXPECT_EQ(home_test::Ascii(Editor()->StatusText().c_str()), "Enter value or expression");
    EXPECT_TRUE(Shows("C1"));
    EXPECT_TRUE(Shows("C4"));
    EXPECT_FALSE(Shows("C5"));  // four columns at a time
    Type(u"5");
    Keys({k_enter});
    EXPECT_EQ(Column(0).Count(), 1u);
    EXPECT_EQ(Editor()->Row(), 1u);  // the new end slot: row 2
    // Moves from the end slot back to row 0, so the 7 replaces the 5 instead of being appended
    // after it.
    Keys({k_up});
    Type(u"7");
    Keys({k_enter});
    EXPECT_EQ(Answer(std::string("C1")), "{7}");  // replaced; the cursor moved down
    Keys({k_left});
    // Column -1 holds the row numbers, left of C1; typing there is a go-to, so the prompt changes.
    EXPECT_EQ(Editor()->Column(), -1);
    EXPECT_EQ(home_test::Ascii(Editor()->StatusText().c_str()), "Enter row number");
}

TEST_F(StatEditorKeys, TheNineHundredNinetyNinthValueIsTheLast) {
    SysShowHomeView();
    Answer(std::string("C1:=MAKELIST(X,X,1,998)"));
    Open();
    Keys({k_bottom});
    // 998 values fill rows 0 to 997, so the bottom is the end slot at row 998 and one more value
    // still fits.
    EXPECT_EQ(Editor()->Row(), 998u);
    Type(u"7");
    Keys({k_enter});
    EXPECT_EQ(Column(0).Count(), 999u);
    Type(u"8");
    Keys({k_enter});
    EXPECT_EQ(Column(0).Count(), 999u);
    EXPECT_TRUE(Shows("Size limit reached."));
    EXPECT_EQ(EditLineOwner(), Editor());  // the line stays open
    ASSERT_NE(dynamic_cast<CMessageBox*>(g_desktop->Focus()), nullptr);
    Keys({k_enter});  // the message goes
    EXPECT_EQ(dynamic_cast<CMessageBox*>(g_desktop->Focus()), nullptr);
    // The refused entry left its edit line open; it has to be closed before the arrow key can move
    // between cells.
    Keys({k_cancel});
    Keys({k_up});
    Type(u"1");
    Keys({k_enter});  // a replacement in a full column is refused too
    ASSERT_NE(dynamic_cast<CMessageBox*>(g_desktop->Focus()), nullptr);
    Keys({k_enter, k_cancel});
    // The value is still 7, so neither the refused 8 nor the refused 1 reached the last place.
    EXPECT_EQ(Answer(std::string("C1(999)")), "7");
}

TEST_F(StatEditorKeys, RowGoToLandsInsideTheRows) {
    SysShowHomeView();
    Answer(std::string("C1:=MAKELIST(X,X,1,20)"));
    Open();
    Keys({k_left});
    // A typed number is cut to a whole one and lowered by 1: 7.9 gives 7, then row 6. Numbers
    // below 1 land on row 0. With 20 values, 21 names the end slot at row 20, but anything larger
    // goes to the last value at row 19, even 1E200, which no integer type could hold.
    const struct {
        const char16_t* typed;
        std::uint32_t row;
    } cases[] = {{u"500", 19}, {u"0", 0}, {u"7.9", 6}, {u"-3", 0}, {u"1E200", 19}, {u"21", 20}};
    // The cases share one editor and do not press left again, so each go-to has to leave the
    // cursor in the row-number column.
    for (const auto& c : cases) {
        Type(c.typed);
        Keys({k_enter});
        EXPECT_EQ(Editor()->Row(), c.row) << home_test::Ascii(c.typed);
    }
}

TEST_F(StatEditorKeys, DeleteMovesUpFromTheLastValue) {
    SysShowHomeView();
    Answer(std::string("C1:={1,2,3}"));
    Open();
    // Two steps down reach row 2, the last value. Deleting it would leave the cursor on the end
    // slot, so it moves up to row 1 instead.
    Keys({k_down, k_down});
    Keys({k_delete});
    EXPECT_EQ(Answer(std::string("C1")), "{1,2}");
    EXPECT_EQ(Editor()->Row(), 1u);
    // From row 0 the first delete removes 1 and brings 2 up under the cursor; the second removes
    // that too. An emptied column also gives up its array, hence the null Values below.
    Keys({k_up, k_delete, k_delete});
    EXPECT_EQ(Column(0).Count(), 0u);
    EXPECT_EQ(Column(0).Values(), nullptr);
    EXPECT_EQ(Editor()->Row(), 0u);
}

TEST_F(StatEditorKeys, SortKeepsRowsTogether) {
    SysShowHomeView();
    Answer(std::string("C1:={3,1,2}"));
    Answer(std::string("C2:={30,10,20}"));
    Answer(std::string("C3:={300,100,200}"));
    Answer(std::string("C4:={1,2}"));
    Open();
    Keys({2});  // SORT
    Cdialog* form = Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Choice(1), 0);  // C1, the current column
    form->SetCurrentField(k_groupChoice, 2);
    form->SetChoice(1);  // C2: the candidates have C1's count, so C4 is not offered
    form->SetCurrentField(k_groupChoice, 3);
    form->SetChoice(1);  // C3
    form->Ok();
    Pump();
    // The order comes from C1 alone: its row with 1 moves to the top and takes 10 and 100 along
    // from the other two columns.
    EXPECT_EQ(Answer(std::string("C1")), "{1,2,3}");
    EXPECT_EQ(Answer(std::string("C2")), "{10,20,30}");
    EXPECT_EQ(Answer(std::string("C3")), "{100,200,300}");
}

TEST_F(StatEditorKeys, SortDescendingAndTheCandidateLists) {
    StatSortColumns(Stat2VarColumns(App()), 0, false, -1, -1);  // nothing to sort: no harm
    SysShowHomeView();
    Answer(std::string("C1:={3,1,2,5}"));
    Answer(std::string("C2:={30,10,20,50}"));
    // The false asks for descending order, 1 is the index of C2, which follows C1, and -1 means no
    // second follower. The row 5 and 50 goes from last to first.
    StatSortColumns(Stat2VarColumns(App()), 0, false, 1, -1);
    EXPECT_EQ(Answer(std::string("C1")), "{5,3,2,1}");
    EXPECT_EQ(Answer(std::string("C2")), "{50,30,20,10}");
}

TEST_F(StatEditorKeys, MakeFillsAColumn) {
    // Seven old values against five new ones: any that survived the fill would show at the end of
    // the list.
    Answer(std::string("C1:={9,9,9,9,9,9,9}"));
    Open();
    Keys({4});  // MAKE
    Cdialog* form = Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(home_test::Ascii(form->FieldText(0).c_str()), "X");
    form->SetFieldText(0, u"X^2");
    TDecimal one, five;
    DecFromInt32(1, one);
    DecFromInt32(5, five);
    // Fields 2, 3 and 4 are start, stop and step. From 1 to 5 by 1 gives five values of X, whose
    // squares are expected below.
    form->SetFieldValue(2, one);
    form->SetFieldValue(3, five);
    form->SetFieldValue(4, one);
    form->Ok();
    Pump();
    EXPECT_EQ(Answer(std::string("C1")), "{1,4,9,16,25}");
}

TEST_F(StatEditorKeys, MakeRefusalsKeepTheFormOpen) {
    const struct {
        const char16_t* expr;
        int start, stop;
        std::uint32_t message;
    } cases[] = {
        {u"X+", 1, 5, 609},     // syntax
        {u"X", 1, 1000, 1332},  // more than 999 values
        {u"\"a\"", 1, 3, 611},  // not reals
    };
    // StatMakeColumn is called directly, without the form, and returns the number of the message
    // to show. The range 1 to 1000 by 1 makes 1000 values, one over the limit.
    for (const auto& c : cases) {
        TDecimal start, stop, step;
        DecFromInt32(c.start, start);
        DecFromInt32(c.stop, stop);
        DecFromInt32(1, step);
        EXPECT_EQ(StatMakeColumn(Stat2VarColumns(App()), 0, c.expr, u"X", start, stop, step),
                  c.message)
            << home_test::Ascii(c.expr);
    }
    // Checked after all three refusals: a failed fill stores no partial result.
    EXPECT_EQ(Column(0).Count(), 0u);
}

TEST_F(StatEditorKeys, ClearOffersTheColumnOnlyWhenItHoldsValues) {
    Answer(std::string("C2:={1,2}"));
    Open();
    Keys({k_clear});
    auto* box = dynamic_cast<CChoose*>(g_desktop->Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ItemCount(), 1);  // C1 is empty: "All columns" alone
    Keys({k_cancel});
    // One step right makes C2 the current column; it holds values, so its own entry joins "All
    // columns" and stands first, where Enter takes it.
    Keys({k_right, k_clear});
    box = dynamic_cast<CChoose*>(g_desktop->Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ItemCount(), 2);
    Keys({k_enter});  // "C2"
    EXPECT_EQ(Column(1).Count(), 0u);
}

// Results computed by STATS, then a cell edited: Home reads the new value (no stale results,
// no record left pointing at the old array).
TEST_F(StatEditorKeys, AnEditAfterStatsRecomputes) {
    // Sixteen pairs are stored so that the next append to C1 has to move its array.
    SysShowHomeView();
    Answer(std::string("C1:={1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16}"));
    Answer(std::string("C2:={2,4,6,8,10,12,14,16,18,20,22,24,26,28,30,32}"));
    Open();
    Keys({5});  // STATS
    ASSERT_NE(StatCurrentTable(), nullptr);
    EXPECT_EQ(home_test::Ascii(StatCurrentTable()->CellText(0, 0).c_str()), "16");
    // The results table has to close first, so that the following keys reach the editor.
    Keys({k_cancel});
    EXPECT_EQ(StatCurrentTable(), nullptr);
    Keys({k_bottom});
    Type(u"100");
    Keys({k_enter});  // the 17th value: the array grows into a new block
    Type(u"200");
    Keys({k_enter});
    EXPECT_EQ(Column(0).Count(), 18u);
    // C2 gets two values as well, so both columns again have 18. Zeros leave its sum at 2 * 136 =
    // 272.
    Keys({k_right, k_bottom});
    Type(u"0");
    Keys({k_enter});
    Type(u"0");
    Keys({k_enter});
    SysShowHomeView();
    Pump();
    EXPECT_EQ(Answer(std::string("NbItem")), "18");
    EXPECT_EQ(Answer(std::string("MeanX")), "24.2222222222");  // (136 + 300) / 18
    EXPECT_EQ(Answer(std::string("ΣY")), "272");
}

}  // namespace
