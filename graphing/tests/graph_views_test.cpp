// The shared Plot and Setup view routines through the test app: the Plot view's state comes
// back in a new grapher; a Setup form's pages come back in a new form.
#include "graphing/graph_views.h"

#include "decimal/dec_intparts.h"
#include "editors/eq_list.h"
#include "graphing/graph_forms.h"
#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "system/dialog.h"

using namespace test_grapher;

namespace {

class GraphViews : public TGrapherTest {};

TEST_F(GraphViews, PlotStateComesBackInANewGrapher) {
    TestGrapher* g = Open({u"X^2"});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->mainSketch->TraceTo(Dec("2"), true));
    g->SaveCursorAsTrace();
    const TViewRecord* plot = &Views()[1];
    std::vector<std::uint8_t> saved;
    GraphSavePlotViewState(plot, saved);
    ASSERT_GT(saved.size(), 8u);
    GraphLeavePlotView(nullptr);
    EXPECT_EQ(GraphCurrent(), nullptr);
    GraphPlotState().m_traceValue = Dec("-3");  // what a new view would start from
    SysShowHomeView();
    g = Open({u"X^2"});
    ASSERT_NE(g, nullptr);
    GraphRestorePlotViewState(plot, saved.size(), saved.data());
    m_screen.RunUntilIdle();
    EXPECT_TRUE(DecEqual(g->GetTraceValue(), Dec("2")));
    EXPECT_EQ(g->mainSketch->cursorX, 127 + 20);
}

// The Symbolic view's state is the equation list's: the selected row comes back in a new list;
// without a list only the identity is saved.
TEST_F(GraphViews, SymbolicStateIsTheEquationListState) {
    static const TEqColumn name = [] {
        TEqColumn c;
        c.kind = EqColumnKind(k_eqCellLabel, false, 0, 20);
        c.labelText = u"F";
        return c;
    }();
    static const TEqColumn expression = [] {
        TEqColumn c;
        c.kind = EqColumnKind(k_eqCellExpression, true, 24, 200);
        c.text = [](CEQList*, int, int, int) -> const char16_t* { return u"X"; };
        return c;
    }();
    static const TEqListSource source = [] {
        TEqListSource s;
        s.rowCount = 4;
        s.columns[0] = &name;
        s.columns[1] = &expression;
        return s;
    }();
    const TViewRecord* symb = &Views()[0];
    std::vector<std::uint8_t> saved;
    GraphSaveSymbViewState(symb, saved);
    EXPECT_EQ(saved.size(), 8u);
    CEQList* list = CEQList::Create(&source, true);
    ASSERT_NE(list, nullptr);
    list->Select(2, 1);
    GraphSaveSymbViewState(symb, saved);
    EXPECT_GT(saved.size(), 8u);
    list->DestroyAndDelete();
    list = CEQList::Create(&source, true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->SelectedRow(), 0);
    GraphRestoreSymbViewState(symb, saved.size(), saved.data());
    EXPECT_EQ(list->SelectedRow(), 2);
    list->DestroyAndDelete();
}

TEST_F(GraphViews, SetupFormPagesComeBack) {
    Cdialog* f = CdialogCreate(GraphPlotSetupPage2(), nullptr);
    ASSERT_NE(f, nullptr);
    f->SetCurrentField(k_groupChoice, 1);
    const TViewRecord* setup = &Views()[4];
    std::vector<std::uint8_t> saved;
    GraphSaveSetupViewState(setup, saved);
    f->DestroyAndDelete();
    f = CdialogCreate(GraphPlotSetupPage2(), nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FocusGroup(), k_groupCheck);
    GraphRestoreSetupViewState(setup, saved.size(), saved.data());
    EXPECT_EQ(f->FocusGroup(), k_groupChoice);
    EXPECT_EQ(f->FocusIndex(), 1);
    f->DestroyAndDelete();
}

}  // namespace
