// The matrix catalog and matrix editor through keys on the headless screen: growth row and
// column, complex conversion, the advance modes, VECT, row and column deletes, EDITMAT from
// a program, the saved view over a restart, and the editor's golden screen.

#include "editors/matrix_editor.h"

#include "editors/tests/lists_fixture.h"
#include "language/obj.h"
#include "platform/le_bytes.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_vars.h"
#include "toolkit/choose.h"

using namespace lists_test;
using matedit::CMatrixEdit;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";
const char16_t k_i[] = u"\uE003";

class MatrixEditor : public ListsScreen {
protected:
    CMatrixEdit* Editor() { return matedit::FocusedMatrixEditor(); }
    // The catalog, then ENTER on row `row` (M1 ... M9, M0).
    void OpenEditorOn(int row) {
        Keys({k_matrixCatalog});
        CChoose* box = DesktopFocusedChoose();
        ASSERT_NE(box, nullptr);
        box->Select(row, false);
        Keys({k_enter});
        ASSERT_NE(Editor(), nullptr);
    }
    std::string M(int n) { return Text(SysGetMatrixVar(n)); }
    void Choose(int item) {
        CChoose* box = DesktopFocusedChoose();
        ASSERT_NE(box, nullptr);
        box->Select(item, false);
        Keys({k_enter});
    }
};

TEST_F(MatrixEditor, ValuesInTheGrowthRowAndCornerGrowTheMatrix) {
    Home(u"[[1,2],[3,4]]\u25BAM1");
    OpenEditorOn(0);
    m_screen.Menu().PressKey(4);  // GO: no move after a value
    m_screen.Menu().PressKey(4);
    EXPECT_EQ(Editor()->AdvanceMode(), 0);
    Keys({k_down, k_down});
    EXPECT_EQ(SoftKey(0), "");  // no EDIT on the growth row
    Enter(u"5");
    EXPECT_EQ(M(1), "[[1,2],[3,4],[5,0]]");
    Keys({k_right, k_right, k_down});  // the growth corner (3, 2)
    EXPECT_EQ(Editor()->Row(), 3);
    EXPECT_EQ(Editor()->Column(), 2);
    Keys({k_right, k_down});  // nothing past the growth positions
    EXPECT_EQ(Editor()->Row(), 3);
    EXPECT_EQ(Editor()->Column(), 2);
    Enter(u"6");
    EXPECT_EQ(M(1), "[[1,2,0],[3,4,0],[5,0,0],[0,0,6]]");
    Restart();
    EXPECT_EQ(M(1), "[[1,2,0],[3,4,0],[5,0,0],[0,0,6]]");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Row(), 3);
    EXPECT_EQ(Editor()->Column(), 2);
}

TEST_F(MatrixEditor, AComplexValueMakesEveryCellComplexAndKeepsTheRealParts) {
    Home(u"[[1,2],[3,4]]\u25BAM2");
    OpenEditorOn(1);
    Type((std::u16string(u"1+2*") + k_i).c_str());
    Keys({k_enter});
    EXPECT_TRUE(SysGetMatrixVar(2)->IsComplexMatrix());
    EXPECT_EQ(M(2), "[[1+2*i,2],[3,4]]");
    // A complex value stored in the growth row of a real vector works the same way.
    Home(u"[7,8]\u25BAM3");
    Keys({k_cancel});
    OpenEditorOn(2);
    Keys({k_down, k_down});
    Type((std::u16string(u"3-") + k_i).c_str());
    Keys({k_enter});
    EXPECT_EQ(M(3), "[7,8,3-i]");
    // A value that is no number stores nothing.
    Enter(u"{1}");
    EXPECT_EQ(BoxText(), "Invalid Input");
    Keys({k_enter});
    EXPECT_EQ(M(3), "[7,8,3-i]");
    Restart();
    EXPECT_EQ(M(2), "[[1+2*i,2],[3,4]]");
    EXPECT_EQ(M(3), "[7,8,3-i]");
}

TEST_F(MatrixEditor, GoDownWrapsToTheNextColumnAndTheGrowthColumn) {
    Home(u"[[1,2,3],[4,5,6],[7,8,9]]\u25BAM4");
    OpenEditorOn(3);
    EXPECT_EQ(SoftKey(5), "WIDTH4");
    m_screen.Menu().PressKey(4);  // from GO-> to GO(down)
    EXPECT_EQ(SoftKey(4), "GO?");
    EXPECT_EQ(Editor()->AdvanceMode(), 2);
    Keys({k_down, k_down});
    Enter(u"70");
    EXPECT_EQ(Editor()->Row(), 0);
    EXPECT_EQ(Editor()->Column(), 1);
    Keys({k_right, k_down, k_down});
    Enter(u"90");
    EXPECT_EQ(Editor()->Row(), 0);
    EXPECT_EQ(Editor()->Column(), 3);  // the growth column
    // GO-> at the last column goes to column 0 of the next row.
    m_screen.Menu().PressKey(4);
    m_screen.Menu().PressKey(4);
    EXPECT_EQ(Editor()->AdvanceMode(), 1);
    Keys({k_left});
    Enter(u"30");
    EXPECT_EQ(Editor()->Row(), 1);
    EXPECT_EQ(Editor()->Column(), 0);
    EXPECT_EQ(M(4), "[[1,2,30],[4,5,6],[70,8,90]]");
}

TEST_F(MatrixEditor, VectTogglesVectorAndColumnMatrix) {
    Home(u"[[1,2,3],[4,5,6]]\u25BAM5");
    Keys({k_matrixCatalog});
    DesktopFocusedChoose()->Select(4, false);
    EXPECT_EQ(SoftKey(2), "VECT");
    m_screen.Menu().PressKey(2);
    EXPECT_EQ(M(5), "[1,2,3,4,5,6]");
    EXPECT_EQ(SysGetMatrixVar(5)->DimensionKind(), k_matVector);
    EXPECT_EQ(SysGetMatrixVar(5)->Rows(), 1);
    m_screen.Menu().PressKey(2);
    EXPECT_EQ(M(5), "[[1],[2],[3],[4],[5],[6]]");
    Restart();
    EXPECT_EQ(M(5), "[[1],[2],[3],[4],[5],[6]]");
}

TEST_F(MatrixEditor, DeletesOfRowsColumnsAndTheMatrix) {
    Home(u"[[1,2,3],[4,5,6]]\u25BAM6");
    OpenEditorOn(5);
    Keys({k_right, k_clear});
    Choose(1);  // Column
    EXPECT_EQ(M(6), "[[1,3],[4,6]]");
    Keys({k_clear});
    Choose(0);  // Row
    EXPECT_EQ(M(6), "[[4,6]]");
    m_screen.Menu().PressKey(1);  // INS
    Choose(1);                    // Column, before the selection
    EXPECT_EQ(M(6), "[[4,0,6]]");
    Keys({k_right, k_del});  // DELETE sets the cell to zero
    EXPECT_EQ(M(6), "[[4,0,0]]");
    Keys({k_clear});
    Choose(2);  // Matrix
    EXPECT_EQ(M(6), "[[0]]");
    EXPECT_EQ(Editor()->Row(), 0);
    EXPECT_EQ(Editor()->Column(), 0);
}

TEST_F(MatrixEditor, ARestoredSelectionOutsideTheMatrixIsClamped) {
    Home(u"[[1,2],[3,4]]\u25BAM1");
    CMatrixEdit probe(1);
    std::vector<std::uint8_t> record;
    probe.SaveState(record, nullptr, 0);
    ASSERT_EQ(record.size(), 52u);
    PutU32LE(&record[12], 900);  // first row
    PutU32LE(&record[16], 70);   // first column
    PutU32LE(&record[20], 5);    // row offset
    PutU32LE(&record[36], 77);   // advance mode
    CMatrixEdit* restored = CMatrixEdit::Restore(record.size(), record.data());
    EXPECT_EQ(restored->Row(), 2);
    EXPECT_EQ(restored->Column(), 2);
    EXPECT_EQ(restored->AdvanceMode(), 2);
    delete restored;
}

TEST_F(MatrixEditor, EditMatFromAProgramEditsTheNamedMatrixAndAnswersIt) {
    Home(u"[[1,2],[3,4]]\u25BAM7");
    s_script = {std::u16string(u"9"), k_enter, k_enter};
    EXPECT_EQ(Home(u"EDITMAT(M7)"), "[[9,2],[3,4]]");
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Home(u"EDITMAT(L1)"), "ER: Invalid input");
    s_script.clear();
    EXPECT_EQ(Home(u"EDITMAT(M7)"), "[[9,2],[3,4]]");
    Restart();
    EXPECT_EQ(M(7), "[[9,2],[3,4]]");
}

TEST_F(MatrixEditor, EditMatInsideAProgramFunction) {
    auto* program = new TProgram(u"EDM", true);
    SysAddProgram(program);
    ASSERT_TRUE(
        program
            ->SetSource(u"EXPORT EDM()\nBEGIN\n  EDITMAT(M8);\n  RETURN M8(1,2)*10;\nEND;", false)
            .m_ok);
    Home(u"[[1,2]]\u25BAM8");
    s_script = {k_right, std::u16string(u"4"), k_enter, k_enter};
    EXPECT_EQ(Home(u"EDM"), "40");
    Restart();
    EXPECT_EQ(M(8), "[[1,4]]");
}

TEST_F(MatrixEditor, GoldenScreen) {
    Home(u"[[1,2.5,3],[-4,5,60000]]\u25BAM1");
    OpenEditorOn(0);
    Keys({k_down, k_right});
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "matrix_editor", &diff)) << diff;
}

}  // namespace
