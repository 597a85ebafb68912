// The Inference app's Symbolic and Numeric views driven by keys: the fields each method and
// type shows, the Numeric checks and their messages, CALC and the rows of the results table.

#include "apps/inference/infer_forms.h"
#include "apps/inference/infer_results.h"
#include "apps/inference/tests/infer_fixture.h"
#include "graphing/num_view.h"
#include "system/dialog.h"
#include "system/sys_views.h"

using namespace infer_test;

namespace {

constexpr int k_calc = 5;
constexpr int k_home = 11;

class InferViews : public InferScreen {
protected:
    InferViews() { StartApp(); }
    Cdialog* Form() { return InferOpenForm(); }
    // Opens the Numeric view afresh (from the Symbolic view) for the current method and type.
    void OpenNumeric() {
        SysOpenAppView(0, nullptr);
        SysOpenAppView(2, nullptr);
    }
    // The table's content as the view renders it as text: one "label<TAB>value" line per
    // row, the header line left out.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        auto* table = dynamic_cast<ABCNumView*>(InferResultsWindow());
        if (!table) return rows;
        std::u16string text;
        table->Render(&text);
        std::string all = Utf8(text);
        std::size_t start = all.find('\n');
        while (start != std::string::npos) {
            const std::size_t end = all.find('\n', start + 1);
            const std::string row =
                all.substr(start + 1, end == std::string::npos ? end : end - start - 1);
            if (row != "\t") rows.push_back(row);
            start = end;
        }
        return rows;
    }
    void TypeInto(int field, const char16_t* text) {
        Form()->SetCurrentField(k_groupEdit, field);
        Type(text);
        Keys({k_enter});
    }
};

TEST_F(InferViews, SymbolicShowsTheFieldsOfTheMethodAndType) {
    ASSERT_NE(Form(), nullptr);
    const struct {
        int method, type;
        std::uint32_t shown;
    } cases[] = {
        {0, 0, 0x1 | 0x2 | 0x8},  {0, 1, 0x1 | 0x2 | 0x10}, {0, 2, 0x1 | 0x2 | 0x20},
        {0, 3, 0x1 | 0x2 | 0x40}, {0, 4, 0x1 | 0x2 | 0x8},  {0, 5, 0x1 | 0x2 | 0x10},
        {1, 0, 0x1 | 0x4},        {1, 5, 0x1 | 0x4},
    };
    for (const auto& c : cases) {
        Form()->SetCurrentField(k_groupChoice, 0);
        while (Form()->Choice(0) != c.method) Form()->StepCurrentChoice(1);
        Form()->SetCurrentField(k_groupChoice, c.method ? 2 : 1);
        while (Form()->Choice(c.method ? 2 : 1) != c.type) Form()->StepCurrentChoice(1);
        EXPECT_EQ(Form()->Page().shownChoices, c.shown) << c.method << " " << c.type;
        EXPECT_EQ(InferIsInterval(Block()), c.method == 1);
        EXPECT_EQ(InferType(Block()), c.type);
    }
    // The alternative survives a change of type; a reset clears method, type and alternative.
    EXPECT_EQ(Answer(u"Method:=0"), "0");
    EXPECT_EQ(Answer(u"AltHyp:=2"), "2");
    SysOpenAppView(0, nullptr);
    Form()->SetCurrentField(k_groupChoice, 1);
    Form()->StepCurrentChoice(1);
    EXPECT_EQ(InferAltHyp(Block()), 2);
    Keys({71});  // clear: the form's reset
    EXPECT_EQ(Block()[k_inferFlagsAt], 0);
    EXPECT_EQ(Block()[k_inferAltAt], 0);
}

TEST_F(InferViews, NumericChecksRefuseWithTheirMessages) {
    const struct {
        int method, type, field;
        const char16_t* typed;
        const char* message;
    } cases[] = {
        {0, 0, 1, u"0", "Value must be an integer > 0"},
        {0, 0, 1, u"2.5", "Value must be an integer > 0"},
        {0, 0, 3, u"0", "Value must be > 0"},
        {0, 0, 4, u"1", "Value must be 0<x<1"},
        {0, 2, 2, u"1", "Value must be 0<x<1"},
        {0, 4, 2, u"1", "Value must be an integer > 1"},
        {1, 5, 4, u"1", "Value must be an integer > 1"},
        {1, 0, 3, u"0", "Value must be 0<x<1"},
    };
    for (const auto& c : cases) {
        InferSetMethod(Block(), c.method == 1);
        InferSetType(Block(), c.type);
        OpenNumeric();
        ASSERT_NE(Form(), nullptr);
        const std::string before = Utf8(Form()->FieldText(c.field));
        TypeInto(c.field, c.typed);
        EXPECT_EQ(Message(), c.message) << c.method << " " << c.type << " " << c.field;
        CloseMessage();
        if (Form()->Editing()) Form()->CancelEdit();
        EXPECT_EQ(Utf8(Form()->FieldText(c.field)), before);
    }
}

TEST_F(InferViews, NumericChangesAndResetClearTheValidBit) {
    InferSetType(Block(), 5);
    OpenNumeric();
    EXPECT_EQ(SoftKey(3), "IMPRT");
    EXPECT_EQ(SoftKey(5), "CALC");
    InferSetValid(Block(), true);
    TypeInto(0, u"0.7");
    EXPECT_FALSE(InferValid(Block()));
    EXPECT_TRUE(num::Eq(InferCellValue(Block(), k_infMean1), num::Lit("0.7")));
    InferSetValid(Block(), true);
    Form()->SetCurrentField(k_groupCheck, 0);
    Form()->SetCheck(1);
    EXPECT_TRUE(InferPooled(Block()));
    EXPECT_FALSE(InferValid(Block()));
    InferSetValid(Block(), true);
    Keys({71});
    EXPECT_FALSE(InferValid(Block()));
    EXPECT_FALSE(InferPooled(Block()));
    EXPECT_TRUE(num::Eq(InferCellValue(Block(), k_infMean1), num::Lit("0.461368")));
    // The proportions offer no import.
    InferSetType(Block(), 2);
    OpenNumeric();
    EXPECT_NE(SoftKey(3), "IMPRT");
}

TEST_F(InferViews, CalcShowsTheRowsOfTheResult) {
    OpenNumeric();
    Keys({k_calc});
    EXPECT_TRUE(InferValid(Block()));
    // Figures from the mpmath reference (tools/gen_inference_fixtures.py), as the table fits them.
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "Result\tFail to Reject H\u2080 at \u03B1=0.05",
                          "Test Z\t\u22120.946205374811",
                          "Test \uE000\t0.461368",
                          "P\t0.172021922639",
                          "Crit. Z\t\u22121.64485362695",
                          "Crit. \uE000\t0.432843347747",
                      }));
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "infer_results_ztest"));
    Keys({k_cancel});
    EXPECT_FALSE(InferResultsOpen());
    EXPECT_EQ(Answer(u"AltHyp:=2"), "2");
    EXPECT_EQ(Answer(u"Alpha:=0.2"), ".2");
    OpenNumeric();
    Keys({k_calc});
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    // P to 11 digits: the reference's 0.34404384527737 may show one unit off in the 12th.
    EXPECT_EQ(rows[3].substr(0, 15), "P\t0.34404384527");
    rows.erase(rows.begin() + 3);
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Result\tFail to Reject H\u2080 at \u03B1=0.2",
                        "Test Z\t\u22120.946205374811",
                        "Test \uE000\t0.461368",
                        "Crit. Z\t\u00B11.28155156554",
                        "Lower\t0.447676369847",
                        "Upper\t0.552323630153",
                    }));
    Keys({k_cancel});
    // A lower α than P rejects.
    EXPECT_EQ(Answer(u"Alpha:=0.35"), ".35");
    OpenNumeric();
    Keys({k_calc});
    EXPECT_EQ(Rows()[0], "Result\tReject H\u2080 at \u03B1=0.35");
    Keys({k_calc + 0});  // OK
    EXPECT_FALSE(InferResultsOpen());
}

// The bottom line shows the cursor row's result in full; DEFN switches it to the row's
// description and back, and the open table's mode comes back with the view.
TEST_F(InferViews, ResultsBottomLineTogglesBetweenResultAndDescription) {
    EXPECT_EQ(Answer(u"AltHyp:=2"), "2");
    OpenNumeric();
    Keys({k_calc});
    ASSERT_TRUE(InferResultsOpen());
    EXPECT_EQ(SoftKey(1), "DEFN");
    EXPECT_FALSE(InferResultsDescribing());
    Keys({k_down, k_down, k_down, k_down});  // Crit. Z, shown as ±
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "infer_results_value_line"));
    Keys({1});
    EXPECT_EQ(SoftKey(1), "DEFN\u2022");
    EXPECT_TRUE(InferResultsDescribing());
    Keys({k_down});  // the lower bound: "Lower" and its own description
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "infer_results_description_line"));

    const TViewRecord* view = &App()->m_header.m_descriptor->m_views[2];
    std::vector<std::uint8_t> state;
    SysSaveCurrentViewState(state);
    Keys({k_home});
    EXPECT_FALSE(InferResultsOpen());
    SysOpenAppView(2, nullptr);
    view->m_restoreState(view, state.size(), state.data());
    ASSERT_TRUE(InferResultsOpen());
    EXPECT_TRUE(InferResultsDescribing());
    Keys({1});
    EXPECT_FALSE(InferResultsDescribing());
    EXPECT_EQ(SoftKey(1), "DEFN");
    Keys({k_cancel});
    EXPECT_FALSE(InferResultsOpen());
}

TEST_F(InferViews, IntervalTableShowsTheLevelInPercent) {
    EXPECT_EQ(Answer(u"Method:=1"), "1");
    OpenNumeric();
    Keys({k_calc});
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "C\t99%");
    EXPECT_EQ(rows[1], "Crit. Z\t\u00B12.57582930355");
    EXPECT_EQ(rows[2].substr(0, 6), "Lower\t");
    EXPECT_EQ(rows[3].substr(0, 6), "Upper\t");
    // Other keys are refused while the table is open.
    Keys({20});
    Type(u"5");
    EXPECT_TRUE(InferResultsOpen());
    EXPECT_EQ(Rows()[0], "C\t99%");
}

TEST_F(InferViews, CalcWithRefusedInputsShowsTheMessageAndTheTable) {
    EXPECT_EQ(Answer(u"Type:=2"), "2");
    EXPECT_EQ(Answer(u"x1:=60"), "60");  // more successes than the sample size
    OpenNumeric();
    Keys({k_calc});
    EXPECT_EQ(Message(), "ER: Invalid input");
    CloseMessage();
    EXPECT_TRUE(InferResultsOpen());
    EXPECT_FALSE(InferValid(Block()));
}

}  // namespace

namespace {

// The data block goes through the app file and comes back; the Numeric view comes back with
// its results table open.
TEST_F(InferViews, DataAndTheOpenTableSurviveARestart) {
    SysStartAppByIndex(4);  // first in the list: the app the calculator starts with
    EXPECT_EQ(Answer(u"n1:=12"), "12");
    EXPECT_EQ(Answer(u"AltHyp:=1"), "1");
    EXPECT_EQ(Answer(u"Pooled:=1"), "1");
    OpenNumeric();
    Keys({k_calc});
    ASSERT_TRUE(InferResultsOpen());
    Restart();
    ASSERT_EQ(SysCurrentApp(), App());
    EXPECT_EQ(Answer(u"n1"), "12");
    EXPECT_EQ(Answer(u"AltHyp"), "1");
    EXPECT_EQ(Answer(u"Pooled"), "1");
    EXPECT_TRUE(InferResultsOpen());
    EXPECT_EQ(Rows().size(), 6u);
}

// The Symbolic view comes back with the focus on the field that had it, across a restart too;
// when the method or type changed in between, the focus goes to the field in its place.
TEST_F(InferViews, SymbolicViewRestoresTheFocusedField) {
    SysStartAppByIndex(4);
    SysOpenAppView(0, nullptr);
    ASSERT_NE(Form(), nullptr);
    Form()->SetCurrentField(k_groupChoice, 3);  // the alternative of Z-Test: 1 µ
    Restart();
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->FocusGroup(), k_groupChoice);
    EXPECT_EQ(Form()->FocusIndex(), 3);
    Form()->SetCurrentField(k_groupChoice, 1);
    Restart();
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->FocusIndex(), 1);

    const TViewRecord* view = &App()->m_header.m_descriptor->m_views[0];
    const struct {
        int field;
        const char16_t* change;  // typed on the Home line between leaving and coming back
        int expected;
    } cases[] = {
        {3, u"Type:=1", 4},    // the alternative of the µ₁-µ₂ family
        {4, u"Method:=1", 0},  // an interval has no alternative
        {1, u"Type:=3", 2},    // the interval's type field
        {2, u"Method:=0", 1},  // the test's type field
    };
    for (const auto& c : cases) {
        Form()->SetCurrentField(k_groupChoice, c.field);
        std::vector<std::uint8_t> state;
        SysSaveCurrentViewState(state);
        Keys({k_home});
        ASSERT_EQ(Form(), nullptr);
        Answer(c.change);
        SysOpenAppView(0, nullptr);
        ASSERT_NE(Form(), nullptr);
        view->m_restoreState(view, state.size(), state.data());
        EXPECT_EQ(Form()->FocusGroup(), k_groupChoice) << Utf8(c.change);
        EXPECT_EQ(Form()->FocusIndex(), c.expected) << Utf8(c.change);
        // The choices are the data's, not the saved page's.
        EXPECT_EQ(Form()->Choice(0), InferIsInterval(Block()) ? 1 : 0);
    }
}

}  // namespace
