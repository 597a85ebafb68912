// The Plot views' soft keys through the test app: each acts on the current grapher.
#include "graphing/plot_soft_keys.h"

#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "toolkit/choose.h"
#include "toolkit/menu.h"

using namespace test_grapher;

namespace {

// Presses the Plot soft keys by calling their action functions directly and checks the effect on
// the grapher that Open made. No grapher is passed to a key, so each test's Open, or its absence,
// decides what the press acts on. The bool an action returns tells whether the key could act.
class PlotSoftKeys : public TGrapherTest {
protected:
    PlotSoftKeys() {
        GraphRegisterPlotGlue();
        // Labels come from the screen's string table, so the system texts are copied there before
        // a test reads one.
        for (std::uint32_t id : {191u, 192u, 194u, 195u, 196u, 198u, 664u})
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    }
    static bool Press(const TSoftKey& key) { return key.action(&key, 0); }
};

TEST_F(PlotSoftKeys, WithoutAGrapherNothingHappens) {
    // Open has not been called here, so each action must return false.
    for (const TSoftKey* k : k_graphDetailBar.keys) EXPECT_FALSE(Press(*k));
}

TEST_F(PlotSoftKeys, TraceZoomGoToDefinitionAndMenu) {
    TestGrapher* g = Open({u"X^2"});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->IsTracing());
    EXPECT_EQ(Ascii(k_graphTraceKey.labelFn(&k_graphTraceKey)), "TRACE?");  // the bullet
    ASSERT_TRUE(Press(k_graphTraceKey));
    EXPECT_FALSE(g->IsTracing());
    EXPECT_EQ(Ascii(k_graphTraceKey.labelFn(&k_graphTraceKey)), "TRACE");
    ASSERT_TRUE(Press(k_graphTraceKey));
    EXPECT_TRUE(g->IsTracing());

    ASSERT_TRUE(Press(k_graphZoomKey));
    EXPECT_EQ(g->OpenChooseOrForm(), 1);
    // Closing the list before the next press lets the later 8 come only from Go To.
    Keys({46});  // cancel
    EXPECT_EQ(g->OpenChooseOrForm(), 0);

    ASSERT_TRUE(Press(k_graphGoToKey));
    EXPECT_EQ(g->OpenChooseOrForm(), 8);
    Keys({46});
    EXPECT_EQ(g->OpenChooseOrForm(), 0);

    // With the caption hidden first, the text read next must have been brought back by the Menu
    // key.
    g->HideCaption();
    ASSERT_TRUE(Press(k_graphMenuKey));
    EXPECT_EQ(CaptionText(), "X: 0 F1(X): 0");
    ASSERT_TRUE(Press(k_graphDefnKey));
    EXPECT_EQ(CaptionText(), "F1(X): X^2");

    EXPECT_FALSE(Press(k_graphPushPlotKey));  // no detail sketch
}

// The detail zoomed in (factors 2 around its centre) gives the main plot X -6.35..6.35 and
// clears the Undo Zoom range.
TEST_F(PlotSoftKeys, PushPlotAppliesTheDetailRangeToTheMainPlot) {
    TestGrapher* g = Open({u"X"}, Grapher::k_layoutDetail);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->detailSketch, nullptr);
    g->ApplyRange(g->detailSketch->ZoomRange(0x0B), 0);
    // Taken before the press, so the main plot is compared with the range that was there to push.
    const TPlotRange detail = g->detailSketch->window.GetRange();
    ASSERT_TRUE(Press(k_graphPushPlotKey));
    const TPlotRange main = g->mainSketch->window.GetRange();
    EXPECT_TRUE(DecEqual(main.xmin, detail.xmin));
    EXPECT_TRUE(DecEqual(main.xmax, detail.xmax));
    EXPECT_TRUE(DecEqual(main.ymax, detail.ymax));
    EXPECT_FALSE(GraphUndoZoomSet());
}

}  // namespace
