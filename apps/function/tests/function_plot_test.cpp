// The Function app's views driven by keys: a definition typed in the Symbolic view plots,
// traces and gives its root through the FCN menu (golden screens), the FCN menu's items follow
// the number of plotted equations, and the Plot tools store their results.

#include "apps/function/function_fcn.h"
#include "apps/function/function_install.h"
#include "apps/graph_apps_common/graph_app_commands.h"
#include "apps/graph_apps_common/tests/graph_app_fixture.h"
#include "decimal/dec_intparts.h"
#include "editors/eq_list.h"
#include "graphing/area_tool.h"
#include "graphing/solver_tool.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "system/key_handler.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

using namespace graph_app_test;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

TDecimal Dec(int v) {
    TDecimal d{};
    DecFromInt32(v, d);
    return d;
}

// The decimal as the home screen writes it, read back as a double.
double ToDouble(const TDecimal& d) {
    TQVObj* obj = ObjNewReal(d, 0);
    ObjAddRef(obj);
    const std::string text = sysobj_test::Text(obj);
    ObjRelease(obj);
    std::string s = text;
    for (std::size_t p; (p = s.find("\xE2\x88\x92")) != std::string::npos;) s.replace(p, 3, "-");
    return std::strtod(s.c_str(), nullptr);
}

class FunctionPlot : public GraphAppScreen {
protected:
    static void SetUpTestSuite() { FunctionInstall(); }
    FunctionPlot() { StartApp(u"Function"); }

    // SYMB, the definitions typed into the rows from `row` on, ENTER after each, then PLOT.
    Grapher* PlotFromKeys(std::initializer_list<const char16_t*> definitions, int row = 0) {
        Keys({k_symb});
        for (int i = 0; i < row; ++i) Keys({k_down});
        for (const char16_t* d : definitions) {
            Type(d);
            Keys({k_enter});
        }
        Keys({k_plot});
        Settle();
        return GraphCurrent();
    }
    // The caption's text with the minus sign as '-' and runs of spaces (the no-break space
    // after a label, the gap before a right-aligned value) as one space.
    // Lets the timers run and the screen publish its frame; as the window's event pump does
    // after input, drawing goes through the window tree again (the command line's blinking
    // cursor had switched to direct drawing).
    void Settle() {
        m_screen.Advance(500);
        m_screen.Desktop().SetFlags(m_screen.Desktop().Flags() & ~CDesktop::k_directDrawing);
        m_screen.RunUntilIdle();
    }
    std::string Caption() {
        Grapher* g = GraphCurrent();
        if (!g || !g->caption) return {};
        std::string out;
        for (char16_t c : g->caption->ContentText()) {
            if (c == u'\u2212') c = u'-';
            if (c == u'\u00A0' || c == u'\u2009') c = u' ';
            if (c == u' ' && !out.empty() && out.back() == ' ') continue;
            out += c < 0x80 ? char(c) : '?';
        }
        return out;
    }
};

TEST_F(FunctionPlot, ADefinitionTypedInSymbolicPlotsTracesAndGivesItsRoot) {
    Grapher* g = PlotFromKeys({u"X^2-4"});
    ASSERT_TRUE(g && g->mainSketch);
    EXPECT_EQ(g->equations.Count(), 1);
    EXPECT_EQ(Answer(u"F1"), "X^2-4");
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "function_plot"));
    Settle();
    for (int i = 0; i < 3; ++i) {  // the trace moves along F1, one key at a time
        m_screen.SetKeyDown(PhysicalKey(k_right), true);
        Keys({k_right});
        m_screen.SetKeyDown(PhysicalKey(k_right), false);
        m_screen.Advance(500);
    }
    EXPECT_EQ(Caption(), "X: 0.3 F1(X): -3.91");
    Settle();
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "function_trace"));
    Keys({k_f6});  // MENU: the view's bar in place of the caption
    EXPECT_TRUE(g->caption->IsHidden());
    Keys({k_f4, k_enter});  // FCN, Root
    EXPECT_EQ(GraphSolverState().result.rootClass, k_rootFound);
    EXPECT_EQ(Caption(), "Root: 2");
    Settle();
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "function_root"));
    EXPECT_EQ(Answer(u"Root"), "2");
}

TEST_F(FunctionPlot, TheFcnMenuListsIntersectionOnlyWithTwoEquations) {
    Grapher* g = PlotFromKeys({u"X^2-4"});
    ASSERT_TRUE(g);
    ASSERT_EQ(FunctionFcnCount(g), 4);
    const std::uint32_t one[4] = {1024, 1026, 1027, 1031};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(FunctionFcnItemText(g, i), one[i]) << i;
    g = PlotFromKeys({u"X"}, 1);  // F2 = X beside F1
    ASSERT_TRUE(g);
    ASSERT_EQ(FunctionFcnCount(g), 5);
    const std::uint32_t two[5] = {1024, 1025, 1026, 1027, 1031};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(FunctionFcnItemText(g, i), two[i]) << i;
    EXPECT_EQ(FunctionFcnItemText(g, 5), 0u);
}

TEST_F(FunctionPlot, ThePlotToolsStoreTheirResults) {
    Grapher* g = PlotFromKeys({u"X^2-4", u"X"});
    ASSERT_TRUE(g);
    Keys({k_f6});
    // Extremum from the trace value 0.
    ASSERT_TRUE(FunctionFcnRun(g, 4));
    EXPECT_EQ(Answer(u"Extremum"), "0");
    GraphEndTool(g);
    // The intersection with F2 from the trace at the extremum: a root of X^2 - X - 4,
    // (1 ± √17) / 2.
    ASSERT_TRUE(FunctionIntersectWithOther(g, 0));
    const double isect = Number(Answer(u"Isect"));
    EXPECT_NEAR(std::min(std::fabs(isect - (1 + std::sqrt(17.0)) / 2),
                         std::fabs(isect - (1 - std::sqrt(17.0)) / 2)),
                0.0, 1e-9)
        << isect;
    GraphEndTool(g);
    // The slope at the trace value, shown and stored.
    g->SetTraceValue(Dec(3));
    ASSERT_TRUE(FunctionFcnRun(g, 2));  // Slope, after Root and Intersection
    EXPECT_EQ(Caption(), "Slope: 6");
    EXPECT_EQ(Answer(u"Slope"), "6");
    GraphEndTool(g);
    EXPECT_EQ(g->modeOverride, nullptr);
}

// F3 is defined through F1 and F2, F4 through itself. F3 plots and its slope reads through
// the functions it calls; F4 ends at once without a curve, and the view goes on answering.
TEST_F(FunctionPlot, FunctionsCallingFunctionsPlotAndASelfCallingOneEndsAtOnce) {
    Grapher* g = PlotFromKeys({u"X^2-4", u"SIN(X)", u"F1(X)+F2(X)", u"F4(X)+1"});
    ASSERT_TRUE(g && g->mainSketch);
    EXPECT_EQ(Answer(u"F3"), "F1(X)+F2(X)");
    EXPECT_EQ(g->mainSketch->Flags() & Grapher::Sketch::k_interrupted, 0u);
    int f3 = -1;
    for (int i = 0; i < g->equations.Count(); ++i) {
        EXPECT_NE(Ascii(g->equations.Item(i).m_name), "F4");
        if (Ascii(g->equations.Item(i).m_name) == "F3") f3 = i;
    }
    ASSERT_GE(f3, 0);
    // F3 = X^2 - 4 + sin X at 2 is sin 2 (Python's math): its pixel is lit.
    const TPlotWindow& w = g->mainSketch->window;
    TDecimal y{};
    TQVObj* sin2 = ParseText(u"0.909297426826", nullptr, false, nullptr, nullptr);
    ASSERT_TRUE(ObjGetReal(sin2, &y));
    ObjFreeIfUnused(sin2);
    const int column = w.x.ValueToPixel(Dec(2));
    const int row = w.y.ValueToPixel(y);
    bool lit = false;
    for (int dy = -1; dy <= 1; ++dy) lit |= g->mainSketch->GetPixel(column, row + dy) != 0;
    EXPECT_TRUE(lit) << column << "," << row;
    // The slope tool on F3 at 1: 2 + cos 1.
    while (g->GetCurrentEquation() != f3) ASSERT_TRUE(g->StepCurrentEquation(1));
    g->SetTraceValue(Dec(1));
    Keys({k_f6});
    ASSERT_TRUE(FunctionFcnRun(g, 2));  // Root, Intersection, Slope
    EXPECT_EQ(Caption(), "Slope: 2.54030230587");
    EXPECT_NEAR(Number(Answer(u"Slope")), 2.5403023058681398, 1e-9);
    GraphEndTool(g);
    // At Home the self-calling F4 ends with the evaluator's error for a recursion too deep.
    EXPECT_EQ(Answer(u"F4(1)"), "ER: Insufficient memory");
}

// With only a self-calling function checked, the Plot view opens on the evaluator's error in
// place of "No equations checked.", answered like it, and the view goes on with its axes.
TEST_F(FunctionPlot, ASelfCallingFunctionAloneShowsItsError) {
    Grapher* g = PlotFromKeys({u"F1(X)+1"});
    ASSERT_TRUE(g);
    EXPECT_EQ(g->equations.Count(), 0);
    auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Ascii(box->Text()), "ER: Insufficient memory");
    Keys({k_enter});
    Settle();
    EXPECT_EQ(g->curtain, nullptr);
    EXPECT_NE(g->mainSketch, nullptr);
    EXPECT_EQ(Answer(u"6*7"), "42");
}

TEST_F(FunctionPlot, TheSignedAreaToolRefusesAPoleInside) {
    TEquationSet set;
    TQVObj* x = ParseText(u"X", nullptr, false, nullptr, nullptr);
    ObjAddRef(x);
    set.Reset(x, 2);
    ObjRelease(x);
    TQVObj* f = ParseText(u"1/X^2", nullptr, false, nullptr, nullptr);
    ObjAddRef(f);
    ASSERT_EQ(set.Add(f, nullptr, u'F', u'1'), 1);
    ObjRelease(f);
    const TDecimal area = GraphSignedArea(set, set.Item(0).m_expression, Dec(-1), Dec(1));
    EXPECT_FALSE(DecIsFinite(area));
    const TDecimal part = GraphSignedArea(set, set.Item(0).m_expression, Dec(1), Dec(2));
    EXPECT_NEAR(ToDouble(part), 0.5, 1e-9);
}

}  // namespace
