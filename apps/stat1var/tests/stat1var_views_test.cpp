// The Statistics 1Var views from keys: the Symbolic view's entries, checks and plot types, and
// the Numeric view's STATS table and saved state.
#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_install.h"
#include "apps/stat_common/stat_table.h"
#include "apps/stat_common/tests/stat_fixture.h"
#include "editors/eq_list.h"
#include "graphing/equation_slot.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

using namespace stat_test;

namespace {

// Drives the app through the same keys and view calls a user would cause, then reads the outcome
// back from the app's data, the open table or editor, or the focused control. Registration happens
// once for the suite, and the constructor starts the app anew before each test. Pump follows the
// start and view calls so that their queued work is done before a test looks at the screen. Two
// tests go through Restart to see what survives it.
class Stat1VarViews : public StatScreen {
protected:
    static void SetUpTestSuite() { Stat1VarInstall(); }
    Stat1VarViews() {
        SysStartApp(App(), true);
        Pump();
    }
    TAppInstance* App() { return StatScreen::App(u"Statistics 1Var"); }
    // A missing slot and a slot without text both read as an empty string, so comparing with ""
    // covers either.
    std::string Slot(int n, int part) {
        const TEquationSlot* s = Stat1VarSlot(App(), n, part);
        return s && s->Text() ? home_test::Ascii(s->Text()) : std::string();
    }
    // The assertion leaves just this helper when no list has the focus; the calling test goes on,
    // which is why it asserts the list itself first.
    void EnterCell(int row, int column, const char16_t* text) {
        CEQList* list = EqlFocusedList();
        ASSERT_NE(list, nullptr);
        list->Select(row, column);
        Type(text);
        Keys({k_enter});
    }
};

TEST_F(Stat1VarViews, SymbolicEntriesCheckAndRestoreTheirAnalyses) {
    SysOpenAppView(0, nullptr);
    Pump();
    ASSERT_NE(EqlFocusedList(), nullptr);
    EXPECT_TRUE(Shows("Freq"));
    EnterCell(1, 1, u"D2");
    EXPECT_EQ(Slot(1, 0), "D2");
    // Bit 0 is H1, checked from the start, and entering D2 adds bit 1 for H2: 1 | 2 = 3.
    EXPECT_EQ(Stat1VarCheckedMask(App()), 0x3u);
    // A frequency is refused for a Line analysis, kept for a histogram.
    Stat1VarSetPlotType(App(), 1, k_plotLine);
    EnterCell(1, 2, u"D3");
    EXPECT_EQ(Slot(1, 1), "");
    Keys({k_cancel});  // the refused entry stays on the line
    EnterCell(0, 2, u"D3");
    EXPECT_EQ(Slot(0, 1), "D3");
    EnterCell(0, 2, u"1");  // the number 1 leaves the slot empty
    EXPECT_EQ(Slot(0, 1), "");
    // Deleting H1's data restores D1 and its check; H2's deletion unchecks it.
    CEQList* list = EqlFocusedList();
    list->Select(1, 1);
    Keys({k_delete});
    EXPECT_EQ(Slot(1, 0), "");
    EXPECT_EQ(Stat1VarCheckedMask(App()), 0x1u);
    list->Select(0, 1);
    Keys({k_delete});
    EXPECT_EQ(Slot(0, 0), "D1");
    EXPECT_EQ(Stat1VarCheckedMask(App()), 0x1u);
}

TEST_F(Stat1VarViews, StatsTableShowsEachCheckedAnalysis) {
    Answer(std::string("D1:={1,2,3,4}"));
    Answer(std::string("D2:={5,7}"));
    Answer(std::string("SetSample(H2,D2)"));
    Stat1VarSetCheckedMask(App(), 0x3);
    SysOpenAppView(2, nullptr);
    Pump();
    Keys({5});
    CStatTable* table = StatCurrentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ColumnCount(), 2);
    // The texts follow from the lists: 4 and 2 values, largest 4 and 7, sums 1+2+3+4 = 10 and 5+7
    // = 12. Mean and median coincide at 2.5 and 6, so rows 3 and 8 read alike.
    const struct {
        int row;
        const char* h1;
        const char* h2;
    } rows[] = {{0, "4", "2"}, {3, "2.5", "6"}, {5, "4", "7"}, {6, "10", "12"}, {8, "2.5", "6"}};
    for (const auto& r : rows) {
        EXPECT_EQ(home_test::Ascii(table->CellText(r.row, 0).c_str()), r.h1) << r.row;
        EXPECT_EQ(home_test::Ascii(table->CellText(r.row, 1).c_str()), r.h2) << r.row;
    }
    Keys({k_cancel});
    EXPECT_EQ(StatCurrentTable(), nullptr);
    // A failing analysis is named in the message.
    Answer(std::string("D2:={5}"));
    SysOpenAppView(2, nullptr);
    Pump();
    Keys({5});
    EXPECT_EQ(StatCurrentTable(), nullptr);
    auto* box = dynamic_cast<CMessageBox*>(g_desktop->Focus());
    ASSERT_NE(box, nullptr);
    Keys({k_enter});
}

TEST_F(Stat1VarViews, TheNumericViewComesBackWhereItWas) {
    Answer(std::string("D1:=MAKELIST(X,X,1,30)"));
    Answer(std::string("D3:={1,2}"));
    SysStartAppByIndex(k_stat1VarAppIndex);  // first in the list: the one started again
    Pump();
    SysOpenAppView(2, nullptr);
    Pump();
    // Two steps right and one down lead to D3's second value, column 2 and row 1 counted from
    // zero. The 4 typed next is not entered, so the command line has to come back too.
    Keys({k_right, k_right, k_down});
    Type(u"4");
    Restart();
    Pump();
    CStatEditor* e = StatCurrentEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Column(), 2);
    EXPECT_EQ(e->Row(), 1u);
    EXPECT_EQ(home_test::Ascii(m_screen.CommandLine().Text()), "4");
}

TEST_F(Stat1VarViews, TheSymbolicViewComesBackOnItsCell) {
    SysStartAppByIndex(k_stat1VarAppIndex);
    Pump();
    SysOpenAppView(0, nullptr);
    Pump();
    ASSERT_NE(EqlFocusedList(), nullptr);
    EqlFocusedList()->Select(2, 1);
    Restart();
    Pump();
    // The list is fetched again because the pointer from before Restart belongs to the earlier
    // view.
    CEQList* list = EqlFocusedList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->SelectedRow(), 2);
    EXPECT_EQ(list->SelectedColumn(), 1);
}

}  // namespace
