// IMPRT of the Inference Numeric view with the Statistics 1Var and 2Var apps installed and
// their column services wired in: the candidate list, the column names, the form's keys, the
// statistics it shows (means and sample deviations worked by hand), OK and Cancel, and a
// one-value column whose s is undefined.

#include "apps/inference/infer_import.h"

#include "apps/inference/infer_forms.h"
#include "apps/inference/tests/infer_fixture.h"
#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_install.h"
#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_install.h"
#include "system/dialog.h"
#include "system/sys_views.h"

using namespace infer_test;

namespace {

constexpr int k_import = 3;

class InferImporting : public InferScreen {
protected:
    InferImporting() { StartApp(); }
    static void SetUpTestSuite() {
        InferScreen::SetUpTestSuite();
        Stat1VarInstall();
        Stat2VarInstall();
    }

    // Stores a list into a column of a statistics app, then comes back to Inference.
    void Column(const char16_t* app, const char16_t* assignment) {
        SysStartApp(SysFindApp(app), false);
        EXPECT_EQ(Answer(assignment).substr(0, 1), "{") << Utf8(assignment);
        StartApp();
    }
    void OpenImport(int type) {
        InferSetType(Block(), type);
        SysOpenAppView(0, nullptr);
        SysOpenAppView(2, nullptr);
        Keys({k_import});
    }
    Cdialog* Form() { return InferImportForm(); }
    std::string Field(int k) { return Utf8(Form()->FieldText(k)); }
    std::string Cell(int k) {
        return Answer(k == k_infMean1   ? u"Mean1"
                      : k == k_infMean2 ? u"Mean2"
                      : k == k_infN1    ? u"n1"
                      : k == k_infN2    ? u"n2"
                      : k == k_infS1    ? u"s1"
                                        : u"s2");
    }
};

TEST_F(InferImporting, ListsTheNonEmptyColumnsOfEachStatisticsApp) {
    Column(u"Statistics 1Var", u"D1:={1,2,3,4}");
    Column(u"Statistics 1Var", u"D3:={7}");
    Column(u"Statistics 2Var", u"C0:={5,6}");
    const std::vector<TInferImportEntry> list = InferBuildImportList();
    ASSERT_EQ(list.size(), 2u);
    const TInferImportEntry& one = list[0].oneVar ? list[0] : list[1];
    const TInferImportEntry& two = list[0].oneVar ? list[1] : list[0];
    EXPECT_EQ(one.columnCount, 2);
    EXPECT_EQ(one.columns[0], 0);
    EXPECT_EQ(one.columns[1], 2);
    EXPECT_EQ(two.columnCount, 1);
    EXPECT_EQ(two.columns[0], 9);
    // The scan leaves Inference current.
    EXPECT_EQ(SysCurrentApp(), App());
}

TEST_F(InferImporting, TwoSampleTFormWritesSixValuesOnOk) {
    Column(u"Statistics 1Var", u"D1:={1,2,3,4}");
    Column(u"Statistics 2Var", u"C0:={5,6}");
    OpenImport(5);
    ASSERT_NE(Form(), nullptr);
    ASSERT_TRUE(InferImportOpen());
    // Sample 1: the first app in the list; move to sample 2 with right, pick the other app.
    const bool oneVarFirst = InferBuildImportList()[0].oneVar;
    Form()->SetCurrentField(k_groupChoice, 0);
    Keys({k_right});
    EXPECT_EQ(Form()->FocusIndex(), 2);
    Form()->StepCurrentChoice(1);
    Keys({k_down});
    EXPECT_EQ(Form()->FocusIndex(), 3);
    Keys({k_left});
    EXPECT_EQ(Form()->FocusIndex(), 1);
    // 1..4: mean 2.5, s = sqrt(5/3); 5, 6: mean 5.5, s = sqrt(1/2).
    const int d = oneVarFirst ? 0 : 3, c = oneVarFirst ? 3 : 0;
    EXPECT_EQ(Field(d + 0), "2.5");
    EXPECT_EQ(Field(d + 1), "4");
    EXPECT_EQ(Field(d + 2).substr(0, 9), "1.2909944");
    EXPECT_EQ(Field(c + 0), "5.5");
    EXPECT_EQ(Field(c + 1), "2");
    EXPECT_EQ(Field(c + 2).substr(0, 7), "7.07107");  // 7.07107E-1 in the narrow field
    InferSetValid(Block(), true);
    Keys({k_enter});  // OK
    EXPECT_FALSE(InferImportOpen());
    EXPECT_FALSE(InferValid(Block()));
    EXPECT_EQ(Cell(oneVarFirst ? k_infMean1 : k_infMean2), "2.5");
    EXPECT_EQ(Cell(oneVarFirst ? k_infN1 : k_infN2), "4");
    EXPECT_EQ(Cell(oneVarFirst ? k_infS1 : k_infS2), "1.29099444874");
    EXPECT_EQ(Cell(oneVarFirst ? k_infMean2 : k_infMean1), "5.5");
    EXPECT_EQ(Cell(oneVarFirst ? k_infN2 : k_infN1), "2");
    EXPECT_EQ(Cell(oneVarFirst ? k_infS2 : k_infS1), ".707106781187");
    // The Numeric form shows the new values.
    ASSERT_NE(InferOpenForm(), nullptr);
    EXPECT_EQ(Utf8(InferOpenForm()->FieldText(0)), oneVarFirst ? "2.5" : "5.5");
}

TEST_F(InferImporting, CancelLeavesTheDataAlone) {
    Column(u"Statistics 1Var", u"D2:={10,20}");
    OpenImport(0);
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Field(0), "15");
    EXPECT_EQ(Field(1), "2");
    Keys({k_cancel});
    EXPECT_FALSE(InferImportOpen());
    EXPECT_EQ(Cell(k_infMean1), ".461368");
    EXPECT_EQ(Cell(k_infN1), "50");
}

TEST_F(InferImporting, ChangingTheAppResetsItsColumn) {
    Column(u"Statistics 1Var", u"D1:={1,2}");
    Column(u"Statistics 1Var", u"D4:={3,5}");
    Column(u"Statistics 2Var", u"C2:={8,9,10}");
    OpenImport(0);
    ASSERT_NE(Form(), nullptr);
    const bool oneVarFirst = InferBuildImportList()[0].oneVar;
    Form()->SetCurrentField(k_groupChoice, 1);
    if (oneVarFirst) {
        Form()->StepCurrentChoice(1);  // D4
        EXPECT_EQ(Field(0), "4");
    }
    Form()->SetCurrentField(k_groupChoice, 0);
    Form()->StepCurrentChoice(1);
    EXPECT_EQ(Form()->Choice(1), 0);
    EXPECT_EQ(Field(0), oneVarFirst ? "9" : "1.5");
    Keys({k_cancel});
}

TEST_F(InferImporting, OneValueColumnShowsAnUndefinedDeviation) {
    Column(u"Statistics 1Var", u"D1:={7}");
    OpenImport(4);
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Field(0), "7");
    EXPECT_EQ(Field(1), "1");
    EXPECT_EQ(Field(2), "undefined");
    // A T test cannot use it: OK is refused and nothing is written.
    Keys({k_enter});
    EXPECT_EQ(Message(), "Value must be an integer > 1");
    CloseMessage();
    EXPECT_TRUE(InferImportOpen());
    Keys({k_cancel});
    EXPECT_EQ(Cell(k_infS1), ".2776");
    EXPECT_EQ(Cell(k_infN1), "50");
    // A Z test needs no s: mean and count go in.
    OpenImport(0);
    Keys({k_enter});
    EXPECT_FALSE(InferImportOpen());
    EXPECT_EQ(Cell(k_infMean1), "7");
    EXPECT_EQ(Cell(k_infN1), "1");
    EXPECT_EQ(Cell(k_infS1), ".2776");
}

TEST_F(InferImporting, NothingToImportOrProportions) {
    OpenImport(1);
    EXPECT_FALSE(InferImportOpen());
    EXPECT_NE(InferOpenForm(), nullptr);
    Column(u"Statistics 1Var", u"D1:={1,2}");
    InferSetType(Block(), 2);
    ::InferImport();
    EXPECT_FALSE(InferImportOpen());
}

// The Numeric view's saved state reopens the import form with the apps and columns that were
// chosen and the chooser that had the focus.
TEST_F(InferImporting, RestoredFormKeepsItsChoices) {
    Column(u"Statistics 1Var", u"D1:={1,2}");
    Column(u"Statistics 1Var", u"D4:={3,5}");
    Column(u"Statistics 2Var", u"C2:={8,9,10}");
    OpenImport(5);
    ASSERT_NE(Form(), nullptr);
    const std::vector<TInferImportEntry> list = InferBuildImportList();
    ASSERT_EQ(list.size(), 2u);
    const int oneVar = list[0].oneVar ? 0 : 1;
    // Sample 1: D4 of the 1Var app; sample 2: C2 of the 2Var app.
    Form()->SetCurrentField(k_groupChoice, 0);
    while (Form()->Choice(0) != oneVar) Form()->StepCurrentChoice(1);
    Form()->SetCurrentField(k_groupChoice, 1);
    Form()->StepCurrentChoice(1);
    Form()->SetCurrentField(k_groupChoice, 2);
    while (Form()->Choice(2) != 1 - oneVar) Form()->StepCurrentChoice(1);
    Form()->SetCurrentField(k_groupChoice, 3);
    ASSERT_EQ(Field(0), "4");
    ASSERT_EQ(Field(3), "9");

    const TViewRecord* view = &App()->m_header.m_descriptor->m_views[2];
    std::vector<std::uint8_t> state;
    SysSaveCurrentViewState(state);
    Keys({k_cancel});
    ASSERT_FALSE(InferImportOpen());
    SysOpenAppView(0, nullptr);
    SysOpenAppView(2, nullptr);
    view->m_restoreState(view, state.size(), state.data());
    ASSERT_TRUE(InferImportOpen());
    EXPECT_EQ(Form()->Choice(0), oneVar);
    EXPECT_EQ(Form()->Choice(1), 1);
    EXPECT_EQ(Form()->Choice(2), 1 - oneVar);
    EXPECT_EQ(Form()->Choice(3), 0);
    EXPECT_EQ(Form()->FocusIndex(), 3);
    EXPECT_EQ(Field(0), "4");  // D4: 3, 5
    EXPECT_EQ(Field(1), "2");
    EXPECT_EQ(Field(3), "9");  // C2: 8, 9, 10
    EXPECT_EQ(Field(4), "3");
    // A column emptied meanwhile gives way to the app's first column.
    Keys({k_cancel});
    Column(u"Statistics 1Var", u"D4:={}");
    Column(u"Statistics 1Var", u"D7:={20,30}");
    SysOpenAppView(0, nullptr);
    SysOpenAppView(2, nullptr);
    view->m_restoreState(view, state.size(), state.data());
    ASSERT_TRUE(InferImportOpen());
    EXPECT_EQ(Form()->Choice(0), oneVar);
    EXPECT_EQ(Form()->Choice(1), 0);
    EXPECT_EQ(Field(0), "1.5");
    Keys({k_cancel});
}

}  // namespace
