// The forms over the Plot view through the test app: Zoom Factors (refusals, OK, reset), Go To
// (the trace moves), and the Plot Setup page bound to the plot option word.
#include "graphing/graph_forms.h"

#include "decimal/dec_intparts.h"
#include "graphing/graph_app_data.h"
#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "system/dialog.h"

using namespace test_grapher;

namespace {

// Drives the Plot view's input forms and the plot option page, then compares what they show with
// what they store. The fixture registers the forms and loads their strings before a test opens
// anything. The Zoom Factors and Go To tests open a form from a running grapher, edit its fields,
// end it with Ok or Cancel, and read the app cells, option word or trace. The Plot Setup test
// builds its page directly and reads the option word while the page is still open.
class GraphForms : public TGrapherTest {
protected:
    GraphForms() {
        GraphRegisterForms();
        for (std::uint32_t id : {381u, 681u, 682u, 683u, 684u, 685u, 689u})
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    }
    // Gives null when the focus is not a dialog, so the tests also use it to check that Ok closed
    // the form.
    Cdialog* Form() { return dynamic_cast<Cdialog*>(m_screen.Desktop().Focus()); }
};

TEST_F(GraphForms, ZoomFactorsRefuseOneAndBelowAndStoreOnOk) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->OpenForm(7));
    Cdialog* f = Form();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(g->OpenChooseOrForm(), 7);
    EXPECT_TRUE(DecEqual(f->FieldValue(0), Dec("2")));
    EXPECT_TRUE(DecEqual(f->FieldValue(1), Dec("2")));
    EXPECT_FALSE(f->Checked(0));
    struct Case {
        int field;
        const char* value;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {0, "1", false, "X Zoom must be greater than 1."},
        {0, "-3", false, "X Zoom must be greater than 1."},
        {1, "0.5", false, "Y Zoom must be greater than 1."},
        {0, "4", true, ""},
        {1, "1.5", true, ""},
    };
    // The cases share one open form, so order matters: the accepted 4 and 1.5 come last and are
    // what Ok stores below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        f->SetCurrentField(k_groupEdit, c.field);
        EXPECT_EQ(f->CommitEdit(Dec(c.value)), c.accepted);
        if (!c.accepted) {
            // CommitEdit only returns false here; the message is raised by this separate call, and
            // key 30 must answer the box before the next case can edit the form.
            f->ShowRefusal();
            EXPECT_EQ(MessageText(), c.message);
            Keys({30});
        }
    }
    f = Form();
    ASSERT_NE(f, nullptr);
    // SetCheck takes no index and acts on the current field, so the field must be selected first.
    f->SetCurrentField(k_groupCheck, 0);
    f->SetCheck(1);
    f->Ok();
    EXPECT_EQ(Form(), nullptr);
    EXPECT_TRUE(DecEqual(Grapher::AppCell(4), Dec("4")));
    EXPECT_TRUE(DecEqual(Grapher::AppCell(5), Dec("1.5")));
    EXPECT_EQ(Grapher::OptionWord(), 1u | k_optRecenter);
}

TEST_F(GraphForms, ZoomFactorsResetToTheDefaults) {
    // Cells 4 and 5 back fields 0 and 1; they are set before the form opens because it takes its
    // starting values from them.
    SetCell(4, "8");
    SetCell(5, "9");
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->OpenForm(7));
    Cdialog* f = Form();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(DecEqual(f->FieldValue(0), Dec("8")));
    f->InitPage(k_formClearPage);
    EXPECT_TRUE(DecEqual(f->FieldValue(0), Dec("2")));
    EXPECT_TRUE(DecEqual(f->FieldValue(1), Dec("2")));
    f->Cancel();
    EXPECT_TRUE(DecEqual(Grapher::AppCell(4), Dec("8")));  // cancelled: nothing stored
}

// The trace of X at 3 lies 30 columns right of the centre column 127 (0.1 per column).
TEST_F(GraphForms, GoToMovesTheTrace) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    // Starts the trace at 1, so that arriving at 3 later proves the form moved it.
    ASSERT_TRUE(g->mainSketch->TraceTo(Dec("1"), true));
    g->SaveCursorAsTrace();
    ASSERT_TRUE(g->OpenForm(8));
    Cdialog* f = Form();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(g->OpenChooseOrForm(), 8);
    EXPECT_TRUE(DecEqual(f->FieldValue(0), g->GetTraceValue()));
    f->SetFieldValue(0, Dec("3"));
    f->Ok();
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(g->mainSketch->cursorX, 127 + 30);
    EXPECT_EQ(CaptionText(), "X: 3 F1(X): 3");
}

TEST_F(GraphForms, PlotSetupPageFollowsTheOptionWord) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    SysShowHomeView();
    // Checks 0 and 3 give 0x1 + 0x8 = 0x9, and the two shifted fields hold choices 2 and 1.
    SetOptionWord(0x1 | 0x8 | (2u << k_optCursorShift) | (1u << k_optMethodShift));
    Cdialog* f = CdialogCreate(GraphPlotSetupPage2(), nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Page().checked, 0x9u);
    EXPECT_EQ(f->Choice(0), 2);
    EXPECT_EQ(f->Choice(1), 1);
    f->SetCurrentField(k_groupCheck, 2);  // GRID DOTS on
    f->SetCheck(1);
    f->SetCurrentField(k_groupCheck, 0);  // AXES off
    f->SetCheck(0);
    f->SetCurrentField(k_groupChoice, 1);  // Fixed-Step Dots
    f->SetChoice(2);
    // Each change reaches the option word without Ok: 0x9 gains bit 2 (0xD) and loses bit 0 (0xC),
    // the method goes from 1 to 2, and the untouched cursor choice stays 2.
    EXPECT_EQ(Grapher::OptionWord(), 0xCu | (2u << k_optCursorShift) | (2u << k_optMethodShift));
    // Reset: the test app's defaults are option word 1 (axes only, standard, adaptive).
    f->InitPage(k_formClearPage);
    EXPECT_EQ(Grapher::OptionWord(), 1u);
    EXPECT_EQ(f->Page().checked, 1u);
    EXPECT_EQ(f->Choice(0), 0);
    f->DestroyAndDelete();
}

}  // namespace
