// The list catalog and list editor through keys on the headless screen: appending, the
// 999-element limit, INS and DELETE, widths and columns, the saved view over a restart,
// EDITLIST from a program, and the editor's golden screen.

#include "editors/list_editor.h"

#include "editors/tests/lists_fixture.h"
#include "language/obj.h"
#include "platform/le_bytes.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_vars.h"
#include "toolkit/choose.h"

using namespace lists_test;
using listview::CListEdit;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

class ListEditor : public ListsScreen {
protected:
    CListEdit* Editor() { return listview::FocusedListEditor(); }
    // The catalog, then ENTER on row `row` (L1 ... L9, L0).
    void OpenEditorOn(int row) {
        Keys({k_listCatalog});
        CChoose* box = DesktopFocusedChoose();
        ASSERT_NE(box, nullptr);
        box->Select(row, false);
        Keys({k_enter});
        ASSERT_NE(Editor(), nullptr);
    }
    std::string List(int n) { return Text(SysGetListVar(n)); }
    int Length(int n) { return ObjItemCount(SysGetListVar(n)); }
};

TEST_F(ListEditor, TypingOnTheAppendSlotOfAnEmptyListAppendsAndMovesToTheNewSlot) {
    OpenEditorOn(1);  // L2
    EXPECT_EQ(Editor()->Column(), 1);
    EXPECT_EQ(SoftKey(0), "");  // no EDIT on the append slot
    Type(u"5");
    EXPECT_TRUE(LineOpen());
    EXPECT_EQ(Line(), u"5");
    Keys({k_enter});
    EXPECT_FALSE(LineOpen());
    EXPECT_EQ(List(2), "{5}");
    EXPECT_EQ(Editor()->Row(), 1);
    Enter(u"2*3");
    EXPECT_EQ(List(2), "{5,6}");
    // Editing an element keeps the length; an evaluation error keeps the line open.
    Keys({k_up, k_up});
    EXPECT_EQ(SoftKey(0), "EDIT");
    Enter(u"1/0");
    EXPECT_NE(Box(), nullptr);  // the evaluator's message
    Keys({k_enter});
    EXPECT_TRUE(LineOpen());
    EXPECT_EQ(Line(), u"1/0");
    Keys({k_cancel});
    EXPECT_FALSE(LineOpen());
    EXPECT_EQ(List(2), "{5,6}");
    Enter(u"7");
    EXPECT_EQ(List(2), "{7,6}");
    EXPECT_EQ(Editor()->Row(), 1);
}

TEST_F(ListEditor, TheThousandthElementIsRefusedAndTheListKeptOverARestart) {
    EXPECT_EQ(Home(u"MAKELIST(X,X,1,998)\u25BAL1"), Home(u"MAKELIST(X,X,1,998)"));
    OpenEditorOn(0);
    Keys({k_shiftDown, k_down});  // the append slot after element 998
    EXPECT_EQ(Editor()->Row(), 998);
    Enter(u"999");
    EXPECT_EQ(Length(1), 999);
    EXPECT_EQ(Editor()->Row(), 999);
    Enter(u"1000");
    EXPECT_EQ(BoxText(), "ER: Insufficient memory");
    Keys({k_enter});
    EXPECT_EQ(Length(1), 999);
    EXPECT_EQ(Text(ObjItems(SysGetListVar(1))[998]), "999");
    // INS refuses as well and changes nothing.
    m_screen.Menu().PressKey(1);
    EXPECT_EQ(BoxText(), "ER: Insufficient memory");
    Keys({k_enter});
    EXPECT_EQ(Length(1), 999);
    Restart();
    EXPECT_EQ(Length(1), 999);
    ASSERT_NE(Editor(), nullptr);  // the editor's view comes back
    EXPECT_EQ(Editor()->Row(), 999);
}

TEST_F(ListEditor, InsertAndDeleteOnElementsAndOnTheAppendSlot) {
    Home(u"{1,2,3}\u25BAL1");
    OpenEditorOn(0);
    Keys({k_down});
    m_screen.Menu().PressKey(1);  // INS before element 2
    EXPECT_EQ(List(1), "{1,0,2,3}");
    Keys({k_del});
    EXPECT_EQ(List(1), "{1,2,3}");
    Keys({k_down, k_down, k_down});  // the append slot
    EXPECT_EQ(Editor()->Row(), 3);
    Keys({k_del});
    m_screen.Menu().PressKey(2);
    EXPECT_EQ(List(1), "{1,2,3}");
    m_screen.Menu().PressKey(1);
    EXPECT_EQ(List(1), "{1,2,3,0}");
    Keys({k_down});
    Keys({k_down});  // no further than the append slot
    EXPECT_EQ(Editor()->Row(), 4);
}

TEST_F(ListEditor, WidthsAndColumnsKeepTheSelectedColumnOnScreen) {
    OpenEditorOn(0);
    m_screen.Menu().PressKey(5);  // two columns
    EXPECT_EQ(SoftKey(5), "WIDTH2");
    Keys({k_shiftRight});
    EXPECT_EQ(Editor()->FirstColumn(), 8);
    EXPECT_EQ(Editor()->Column(), 9);  // L0
    Keys({k_right});
    EXPECT_EQ(Editor()->Column(), 9);  // the last column
    // Four columns with the selection in the second one, then back to one.
    m_screen.Menu().PressKey(5);
    m_screen.Menu().PressKey(5);
    Keys({k_left, k_left, k_left});
    EXPECT_EQ(Editor()->Column(), 6);
    for (int mode = 0; mode < 2; ++mode) m_screen.Menu().PressKey(5);
    EXPECT_EQ(Editor()->WidthMode(), 1);
    const int c = Editor()->Column();
    EXPECT_EQ(c, 6);
    EXPECT_LE(Editor()->FirstColumn(), c);
    EXPECT_GE(Editor()->FirstColumn() + Editor()->WidthMode(), c);
}

TEST_F(ListEditor, AnEditInProgressComesBackAfterARestart) {
    Home(u"{4,5}\u25BAL3");
    OpenEditorOn(2);
    Keys({k_down});
    Type(u"12+");
    Restart();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(LineOpen());
    EXPECT_EQ(Line(), u"12+");
    EXPECT_EQ(m_screen.CommandLine().Cursor(), 3);
    Enter(u"3");
    EXPECT_EQ(List(3), "{4,15}");
}

TEST_F(ListEditor, ARestoredSelectionOutsideTheListsIsClamped) {
    Home(u"{1,2}\u25BAL1");
    CListEdit probe(0);
    std::vector<std::uint8_t> record;
    probe.SaveState(record, nullptr, 0);
    ASSERT_EQ(record.size(), 44u);
    PutU32LE(&record[8], 0x7FFFFFFF);   // first column
    PutU32LE(&record[12], 5000);        // first row
    PutU32LE(&record[16], 0xFFFFFFF0);  // row offset
    PutU32LE(&record[20], 40);          // column offset
    PutU32LE(&record[28], 9);           // width mode
    CListEdit* restored = CListEdit::Restore(record.size(), record.data());
    EXPECT_EQ(restored->WidthMode(), 3);
    EXPECT_EQ(restored->FirstColumn(), 6);
    EXPECT_EQ(restored->Column(), 9);
    EXPECT_EQ(restored->Row(), 0);  // L0 is empty: its append slot
    delete restored;
}

TEST_F(ListEditor, EditListFromAProgramEditsTheNamedListAndAnswersIt) {
    s_script = {std::u16string(u"3"), k_enter, std::u16string(u"4"), k_enter, k_enter};
    EXPECT_EQ(Home(u"EDITLIST(L2)"), "{3,4}");
    EXPECT_EQ(Text(SysGetListVar(2)), "{3,4}");
    EXPECT_EQ(Editor(), nullptr);
    // Left and right stay on the list while modal.
    s_script = {k_right, std::u16string(u"9"), k_enter, k_enter};
    EXPECT_EQ(Home(u"EDITLIST(L2)"), "{9,4}");
    EXPECT_EQ(Home(u"EDITLIST(M1)"), "ER: Invalid input");
    EXPECT_EQ(Home(u"EDITLIST({1})"), "ER: Invalid input");
    // Taken away from outside, the command still ends.
    s_script.clear();
    EXPECT_EQ(Home(u"EDITLIST(L0)"), "{}");
    Restart();
    EXPECT_EQ(Text(SysGetListVar(2)), "{9,4}");
}

TEST_F(ListEditor, EditListInsideAProgramFunction) {
    auto* program = new TProgram(u"EDL", true);
    SysAddProgram(program);
    ASSERT_TRUE(
        program->SetSource(u"EXPORT EDL()\nBEGIN\n  EDITLIST(L4);\n  RETURN SIZE(L4);\nEND;", false)
            .m_ok);
    s_script = {std::u16string(u"8"), k_enter, std::u16string(u"9"), k_enter, k_enter};
    EXPECT_EQ(Home(u"EDL"), "2");
    EXPECT_EQ(List(4), "{8,9}");
    Restart();
    EXPECT_EQ(List(4), "{8,9}");
}

TEST_F(ListEditor, GoldenScreen) {
    Home(u"{1,2.5,-3}\u25BAL1");
    Home(u"{10,20}\u25BAL2");
    OpenEditorOn(0);
    m_screen.Menu().PressKey(5);
    Keys({k_down});
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "list_editor", &diff)) << diff;
}

}  // namespace
