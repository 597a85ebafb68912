// The Sequence app's Numeric view and setup forms: table cells are the terms, the N range and
// the Num Setup values must be positive whole numbers, SEQPLOT writes the plot type at once.
#include "apps/sequence/tests/seq_fixture.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "graphing/num_view.h"
#include "system/dialog.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

using namespace sequence_test;

namespace {

TDecimal Dec(const char* text) {
    TDecimal d{};
    DecParse(text, d, nullptr, true, '.', 0);
    return d;
}

class SeqViews : public SequenceHome {
protected:
    Cdialog* OpenForm(int view) {
        EXPECT_TRUE(SysOpenAppView(view, nullptr));
        m_screen.RunUntilIdle();
        return g_desktop ? dynamic_cast<Cdialog*>(g_desktop->Focus()) : nullptr;
    }
};

TEST_F(SeqViews, TableCellsAreTheTerms) {
    Answer(u"U1:={\"U1(N-1)+U1(N-2)\",1,1}");
    Answer(u"U2:=\"N^2\"");
    Answer(u"CHECK(1)");
    Answer(u"CHECK(2)");
    ASSERT_TRUE(SysOpenAppView(2, nullptr));
    ABCNumView* view = GraphCurrentNumView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetColumnCount(), 2);
    EXPECT_EQ(DecToInt32(view->RowValue(0)), 1);
    const struct {
        int column;
        const char* n;
        int value;
    } cases[] = {{0, "1", 1}, {0, "10", 55}, {0, "20", 6765}, {1, "7", 49}, {1, "1", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(DecToInt32(view->CellValue(c.column, Dec(c.n))), c.value)
            << c.column << " " << c.n;
    // No term at a fractional or non-positive index.
    EXPECT_EQ(view->CellValue(0, Dec("2.5")).m_kind, 0);
    EXPECT_EQ(view->CellValue(0, Dec("0")).m_kind, 0);
}

TEST_F(SeqViews, PlotSetupTakesOnlyPositiveWholeNRanges) {
    Cdialog* form = OpenForm(4);
    ASSERT_NE(form, nullptr);
    form->SetCurrentField(k_groupEdit, 0);
    const struct {
        const char* value;
        bool taken;
        const char* nmin;
    } cases[] = {{"2.5", false, "1"}, {"0", false, "1"}, {"-3", false, "1"}, {"3", true, "3"}};
    for (const auto& c : cases) {
        EXPECT_EQ(form->CommitEdit(Dec(c.value)), c.taken) << c.value;
        EXPECT_EQ(Answer(u"Nmin"), c.nmin) << c.value;
    }
    form->SetCurrentField(k_groupEdit, 1);
    EXPECT_FALSE(form->CommitEdit(Dec("7.5")));
    EXPECT_TRUE(form->CommitEdit(Dec("70")));
    EXPECT_EQ(Answer(u"Nmax"), "70");
}

TEST_F(SeqViews, SeqPlotChoiceWritesThePlotTypeAtOnce) {
    Cdialog* form = OpenForm(4);
    ASSERT_NE(form, nullptr);
    form->SetCurrentField(k_groupChoice, 0);
    form->SetChoice(1);
    EXPECT_EQ(SeqBlockWord(Block(), k_seqPlotTypeAt), k_seqCobweb);
    form->ResetField();
    EXPECT_EQ(SeqBlockWord(Block(), k_seqPlotTypeAt), k_seqStairstep);
}

TEST_F(SeqViews, NumSetupChecksItsValues) {
    Cdialog* form = OpenForm(5);
    ASSERT_NE(form, nullptr);
    const struct {
        int field;
        const char* value;
        bool taken;
    } cases[] = {{0, "0", false}, {0, "5", true},    {1, "0.5", false}, {1, "2", true},
                 {2, "1", false}, {2, "2.5", false}, {2, "3", true}};
    for (const auto& c : cases) {
        form->SetCurrentField(k_groupEdit, c.field);
        EXPECT_EQ(form->CommitEdit(Dec(c.value)), c.taken) << c.field << " " << c.value;
    }
    EXPECT_EQ(Answer(u"NumStart"), "5");
    EXPECT_EQ(Answer(u"NumStep"), "2");
    EXPECT_EQ(Answer(u"NumZoom"), "3");
}

}  // namespace

TEST_F(SeqViews, NumTypeChoiceIsStoredAtOnceAndResetMakesItAutomatic) {
    Cdialog* form = OpenForm(5);
    ASSERT_NE(form, nullptr);
    form->SetCurrentField(k_groupChoice, 0);
    form->SetChoice(1);
    EXPECT_EQ(Answer(u"NumType"), "1");
    form->ResetField();
    EXPECT_EQ(Answer(u"NumType"), "0");
    // A type set from the Home line shows when the form opens again.
    SysShowHomeView();
    Answer(u"NumType:=BuildYourOwn");
    form = OpenForm(5);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Choice(0), 1);
}

// PLOT→ is the fifth soft key: it offers Nmin and 1, and OK stores them into NUMSTART and
// NUMSTEP and the form's fields.
TEST_F(SeqViews, PlotArrowOffersNminAndOneByKeys) {
    Answer(u"Nmin:=3");
    Answer(u"NumStep:=4");
    Cdialog* form = OpenForm(5);
    ASSERT_NE(form, nullptr);
    Keys({4});
    auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Ascii(box->Text()), "NUMSTART:3\nNUMSTEP:1");
    Keys({50});
    EXPECT_EQ(Answer(u"NumStart"), "3");
    EXPECT_EQ(Answer(u"NumStep"), "1");
    form = OpenForm(5);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(DecToInt32(form->FieldValue(0)), 3);
    EXPECT_EQ(DecToInt32(form->FieldValue(1)), 1);
}

TEST_F(SeqViews, PlotArrowCancelledChangesNothing) {
    Answer(u"Nmin:=3");
    ASSERT_NE(OpenForm(5), nullptr);
    Keys({4});
    ASSERT_NE(dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus()), nullptr);
    Keys({46});  // ON cancels the box
    EXPECT_EQ(Answer(u"NumStart"), "1");
}

// BuildYourOwn: the rows are the own values (NumIndep) and each cell the term at that index
// (Fibonacci terms worked by hand); both come back after a restart.
TEST_F(SeqViews, BuildYourOwnTableShowsTheOwnIndexes) {
    Answer(u"U1:={\"U1(N-1)+U1(N-2)\",1,1}");
    Answer(u"CHECK(1)");
    EXPECT_EQ(Answer(u"NumIndep:={3,10,20}"), "{3,10,20}");
    EXPECT_EQ(Answer(u"NumType:=BuildYourOwn"), "1");
    const int rows[3] = {3, 10, 20}, terms[3] = {2, 55, 6765};
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(SysOpenAppView(2, nullptr));
        ABCNumView* view = GraphCurrentNumView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->ListMode());
        for (int row = 0; row < 3; ++row) {
            const TDecimal n = view->RowValue(row);
            EXPECT_EQ(DecToInt32(n), rows[row]) << pass << " " << row;
            EXPECT_EQ(DecToInt32(view->CellValue(0, n)), terms[row]) << pass << " " << row;
        }
        SysShowHomeView();
        if (pass == 0) {
            Restart();
            SysStartApp(App(), false);
        }
    }
    EXPECT_EQ(Answer(u"NumIndep"), "{3,10,20}");
    EXPECT_EQ(Answer(u"NumType"), "1");
}

// The Numeric variables with their checks: the table's start and step are positive whole
// numbers, its zoom a whole number above 1, NumType 0 or 1.
TEST_F(SeqViews, NumericVariablesAndTheirChecks) {
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"NumStart", "1"},
        {u"NumStep", "1"},
        {u"NumZoom", "4"},
        {u"NumType", "0"},
        {u"Automatic", "0"},
        {u"BuildYourOwn", "1"},
        {u"NumIndep", "{}"},
        {u"NumStart:=0", "ER: Out of bounds"},
        {u"NumStart:=2.5", "ER: Out of bounds"},
        {u"NumStart:=7", "7"},
        {u"NumStep:=0.5", "ER: Out of bounds"},
        {u"NumStep:=3", "3"},
        {u"NumZoom:=1", "ER: Out of bounds"},
        {u"NumZoom:=2.5", "ER: Out of bounds"},
        {u"NumZoom:=2", "2"},
        {u"NumType:=2", "ER: Invalid input"},
        {u"NumType:=1", "1"},
        {u"NumIndep:={2,\"A\"}", "ER: Invalid input"},
        {u"Xtick:=0", "ER: Out of bounds"},
        {u"Xzoom:=1", "ER: Out of bounds"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
}
