// The "PLOT→" prompt through the test app: the box's text, and an accepted answer storing the
// start and step in the cells and the form's fields; cancel stores nothing.
#include "graphing/num_start_prompt.h"

#include "decimal/dec_intparts.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "system/dialog.h"

using namespace test_grapher;

namespace {

// The test app's cells 6 and 7 (bytes 96 and 112) stand for NumStart and NumStep.
constexpr std::uint32_t k_start = 96, k_step = 112;

// Neither value is the 1 that cell 6 still holds in the cancel test, so a store that should not
// happen would show.
TDecimal Start() { return Dec("-12.7"); }
TDecimal Step() { return Dec("0.1"); }

// Accept is passed as a plain function and has no fixture to reach, so the count lives at file
// level and the fixture's constructor sets it back to 0 for each test.
int s_answers = 0;
// Runs for OK and for cancel alike; the answer is handed on unchanged, and
// GraphSetNumStartFromPlot decides from it whether anything is stored.
void Accept(Cwindow* previous, int answer, uintptr_t) {
    ++s_answers;
    SysMarkCurrentAppChanged();
    GraphSetNumStartFromPlot(previous, answer, k_start, k_step, Start, Step);
}

class NumStartPrompt : public TGrapherTest {
protected:
    NumStartPrompt() {
        for (std::uint32_t id : {5u, 6u, 241u, 244u})
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
        s_answers = 0;
    }
    // Builds a form with two number fields, at y 20 and 40, which are to receive the start (field
    // 0) and the step (field 1). Template and edits are static, so they outlive this call.
    Cdialog* OpenForm() {
        static TFormEdit edits[2];
        static TFormTemplate t;
        for (int i = 0; i < 2; ++i) {
            // The static array keeps its contents between tests, so each edit is cleared before it
            // is filled.
            edits[i] = TFormEdit{};
            edits[i].x = 90;
            edits[i].y = 20 + 20 * i;
            edits[i].width = 100;
            edits[i].flags = k_editNumber;
        }
        t.editCount = 2;
        t.edits = edits;
        t.focusGroup = k_groupEdit;
        return CdialogCreate(&t, nullptr);
    }
};

TEST_F(NumStartPrompt, AcceptedValuesGoToTheCellsAndFields) {
    SysOpenAppView(0, nullptr);
    Cdialog* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(GraphAskNumStartFromPlot(Start, Step, Accept), nullptr);
    m_screen.RunUntilIdle();
    std::string text = MessageText();
    EXPECT_NE(text.find("NUMSTART:"), std::string::npos) << text;
    EXPECT_NE(text.find("-12.7"), std::string::npos) << text;
    EXPECT_NE(text.find("NUMSTEP:"), std::string::npos) << text;
    EXPECT_NE(text.find("0.1"), std::string::npos) << text;
    Keys({50});  // OK
    EXPECT_EQ(s_answers, 1);
    EXPECT_TRUE(DecEqual(Grapher::AppCell(6), Dec("-12.7")));
    EXPECT_TRUE(DecEqual(Grapher::AppCell(7), Dec("0.1")));
    EXPECT_TRUE(DecEqual(form->FieldValue(0), Dec("-12.7")));
    EXPECT_TRUE(DecEqual(form->FieldValue(1), Dec("0.1")));
    form->DestroyAndDelete();
}

TEST_F(NumStartPrompt, CancelStoresNothing) {
    SysOpenAppView(0, nullptr);
    Cdialog* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(GraphAskNumStartFromPlot(Start, Step, Accept), nullptr);
    m_screen.RunUntilIdle();
    Keys({46});  // CANCL
    // The count shows that the callback did run, so the untouched cell below comes from the cancel
    // answer and not from a prompt that never replied.
    EXPECT_EQ(s_answers, 1);
    EXPECT_TRUE(DecEqual(Grapher::AppCell(6), Dec("1")));
    form->DestroyAndDelete();
}

}  // namespace
