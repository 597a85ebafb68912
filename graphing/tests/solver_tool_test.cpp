// The solver-result tool through the test app: the captions by result class, the trace on the
// result, the result keys.
#include "graphing/solver_tool.h"

#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"

using namespace test_grapher;

namespace {

TDecimal s_stored{};
int s_storedOperation = -1;

class SolverTool : public TGrapherTest {
protected:
    SolverTool() {
        for (std::uint32_t id = 1036; id <= 1042; ++id)
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
        for (std::uint32_t id : {1344u, 1345u})
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
        s_storedOperation = -1;
        GraphSetSolverResultSink([](int op, const TDecimal& v) {
            s_storedOperation = op;
            s_stored = v;
        });
    }
    ~SolverTool() override { GraphSetSolverResultSink(nullptr); }
    // Opens the plot, traces equation `traced` at `from` and runs the operation.
    TestGrapher* SolveFrom(std::vector<std::u16string> eqs, int traced, const char* from, int op) {
        TestGrapher* g = Open(std::move(eqs));
        if (!g) return nullptr;
        GraphPlotState().m_tracedIndex = traced;
        g->SetTracing(true, false);
        g->mainSketch->TraceTo(Dec(from), false);
        g->SaveCursorAsTrace();
        EXPECT_TRUE(GraphSolveTool(g, op));
        return g;
    }
};

// Root of X^2-4 from 1 is 2: the trace moves 20 columns right of the centre column 127.
TEST_F(SolverTool, RootMovesTheTraceAndStoresTheResult) {
    TestGrapher* g = SolveFrom({u"X^2-4"}, 0, "1", 0);
    ASSERT_NE(g, nullptr);
    // "Root:" with its no-break space, then the value.
    const std::string text = CaptionText();
    EXPECT_EQ(text.substr(0, 5), "Root:");
    EXPECT_EQ(text.substr(text.size() - 2), " 2");
    EXPECT_TRUE(DecEqual(g->GetTraceValue(), Dec("2")));
    EXPECT_EQ(g->mainSketch->cursorX, 127 + 20);
    EXPECT_EQ(s_storedOperation, 0);
    EXPECT_TRUE(DecEqual(s_stored, Dec("2")));
    EXPECT_EQ(g->modeOverride, &GraphSolverResultMode());
    EXPECT_EQ(g->caption_bar, &k_graphResultBar);
}

struct Case {
    std::vector<std::u16string> equations;
    int traced;
    const char* from;
    int operation;
    const char* caption;
    const char* traceAfter;  // null: the trace stays at `from`
};

// Expected values worked by hand: X^2-2X has its minimum at 1 (value -1); X and 4-X cross at
// X = 2 (value 2); 3 is constant; X+1 has no extremum; X^2 never meets -1.
TEST_F(SolverTool, CaptionsByOperationAndClass) {
    const Case cases[] = {
        {{u"3"}, 0, "1", 0, "No root found. Constant function?", nullptr},
        {{u"X+1"}, 0, "1", 1, "No extremum found. Linear function?", nullptr},
        {{u"X^2-2*X"}, 0, "3", 1, "Extremum: (1, -1)", "1"},
        {{u"X", u"4-X"}, 0, "0", 3, "Intersection: (2, 2)", "2"},
        {{u"X^2", u"-1"}, 0, "0", 3, "No intersection point found.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TestGrapher* g = SolveFrom(c.equations, c.traced, c.from, c.operation);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(CaptionText(), c.caption);
        EXPECT_TRUE(DecEqual(g->GetTraceValue(), Dec(c.traceAfter ? c.traceAfter : c.from)));
        EXPECT_EQ(g->caption_bar, c.traceAfter ? &k_graphResultBar : &k_graphFailureBar);
        SysShowHomeView();
    }
}

TEST_F(SolverTool, OkEndsTheToolAndAnArrowTracesOnAtOnce) {
    TestGrapher* g = SolveFrom({u"X^2-4"}, 0, "1", 0);
    ASSERT_NE(g, nullptr);
    const TMenuBar* bar = g->caption_bar;
    Keys({50});
    EXPECT_EQ(g->modeOverride, nullptr);
    EXPECT_NE(g->caption_bar, bar);
    ASSERT_TRUE(GraphSolveTool(g, 0));
    Keys({10});  // right arrow: the trace goes on one column from the result
    EXPECT_EQ(g->modeOverride, nullptr);
    EXPECT_TRUE(g->IsTracing());
    EXPECT_EQ(g->mainSketch->cursorX, 127 + 21);
    EXPECT_TRUE(DecEqual(g->GetTraceValue(), Dec("2.1")));
}

}  // namespace
