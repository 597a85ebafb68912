// The Plot view tools survive a restart: each tool's key mode is saved by its index and its
// state routine starts it again (slope, signed area, box zoom, solver result); the picture of
// a drawn box or shading comes back pixel for pixel. And the slope tool itself.
#include "decimal/dec_intparts.h"
#include "graphing/area_tool.h"
#include "graphing/box_zoom.h"
#include "graphing/graph_plot_state.h"
#include "graphing/graph_views.h"
#include "graphing/slope_tool.h"
#include "graphing/solver_tool.h"
#include "graphing/tests/test_grapher_fixture.h"

using namespace test_grapher;

namespace {

class ToolState : public TGrapherTest {
protected:
    ToolState() {
        for (std::uint32_t id : {1021u, 1022u, 1028u, 1029u, 1030u, 1036u, 1038u, 1294u})
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    }
    TestGrapher* TraceAt(std::vector<std::u16string> eqs, const char* at) {
        TestGrapher* g = Open(std::move(eqs));
        if (!g) return nullptr;
        g->SetTracing(true, false);
        g->mainSketch->TraceTo(Dec(at), false);
        g->SaveCursorAsTrace();
        m_screen.RunUntilIdle();
        return g;
    }
    // The plot area's pixels (the rows above the caption).
    std::vector<uint8_t> PlotPixels() {
        std::vector<uint8_t> all = m_screen.Levels();
        all.resize(std::min<std::size_t>(all.size(), 256u * 111u));
        return all;
    }
    // Moves the free cursor pixel by pixel, as the arrow keys do.
    void Move(int dx, int dy) {
        Grapher::Sketch* s = Current()->mainSketch;
        for (int i = 0; i < std::abs(dx); ++i)
            s->MoveCursorTo(s->cursorX + (dx > 0 ? 1 : -1), s->cursorY, false);
        for (int i = 0; i < std::abs(dy); ++i)
            s->MoveCursorTo(s->cursorX, s->cursorY + (dy > 0 ? 1 : -1), false);
        m_screen.RunUntilIdle();
    }
    // Saves the Plot view, leaves it, opens a new one and restores.
    TestGrapher* Restart(std::vector<std::u16string> eqs) {
        const TViewRecord* plot = &Views()[1];
        std::vector<std::uint8_t> saved;
        GraphSavePlotViewState(plot, saved);
        SysShowHomeView();
        EXPECT_EQ(GraphCurrent(), nullptr);
        TestGrapher* g = Open(std::move(eqs));
        if (!g) return nullptr;
        GraphRestorePlotViewState(plot, saved.size(), saved.data());
        m_screen.RunUntilIdle();
        return g;
    }
};

// X² at 1: the slope is 2 (worked by hand); ON ends the tool and gives the plot bar back.
TEST_F(ToolState, SlopeShowsTheDerivativeAndEnds) {
    TestGrapher* g = TraceAt({u"X^2"}, "1");
    ASSERT_NE(g, nullptr);
    const TMenuBar* before = g->caption_bar;
    GraphSlopeStart(g);
    m_screen.RunUntilIdle();
    EXPECT_EQ(g->modeOverride, &GraphSlopeMode());
    EXPECT_EQ(g->caption_bar, &k_graphSlopeBar);
    EXPECT_EQ(CaptionText(), "Slope:?2");
    Keys({10});  // one column right (0.1): 1.1, slope 2.2
    EXPECT_TRUE(DecEqual(g->GetTraceValue(), Dec("1.1")));
    EXPECT_EQ(CaptionText(), "Slope:?2.2");
    Keys({46});
    EXPECT_EQ(g->modeOverride, nullptr);
    EXPECT_EQ(g->caption_bar, before);
}

// Every tool's mode comes back after a restart, with what it shows.
TEST_F(ToolState, EveryToolComesBackAfterARestart) {
    struct Case {
        const char* name;
        void (*start)(TGrapherTest& t, Grapher* g);
        const Grapher::KeyMode& (*mode)();
        const char* caption;
    };
    const Case cases[] = {
        {"slope", [](TGrapherTest&, Grapher* g) { GraphSlopeStart(g); }, GraphSlopeMode,
         "Slope:?2"},
        {"root",
         [](TGrapherTest&, Grapher* g) {
             g->mainSketch->TraceTo(Dec("-1.6"), false);
             GraphSolveTool(g, 0);
         },
         GraphSolverResultMode, "Root:? -2"},
        {"area from",
         [](TGrapherTest& t, Grapher* g) {
             GraphAreaStart(g);
             GraphAreaSetFrom(g);
             g->mainSketch->TraceTo(Dec("2"), false);
             (void)t;
         },
         GraphAreaMode, "To:?2"},
        {"box first corner", [](TGrapherTest&, Grapher* g) { GraphBoxZoomStart(g); },
         GraphBoxZoomMode, "Select a corner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGrapher* g = TraceAt({u"X^2-4"}, "1");
        ASSERT_NE(g, nullptr);
        c.start(*this, g);
        m_screen.RunUntilIdle();
        ASSERT_EQ(g->modeOverride, &c.mode());
        const std::string caption = CaptionText();
        EXPECT_EQ(caption.substr(0, std::string(c.caption).size()), c.caption);
        g = Restart({u"X^2-4"});
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->modeOverride, &c.mode());
        EXPECT_EQ(CaptionText(), caption);
        SysShowHomeView();
    }
}

// A fixed box and a finished shading are drawn again on the new plot exactly as they were,
// and the tools still finish: the box zooms, the area is X from 0 to 2 = 2.
TEST_F(ToolState, DrawnBoxAndShadingComeBackPixelForPixel) {
    TestGrapher* g = TraceAt({u"X"}, "0");
    ASSERT_NE(g, nullptr);
    GraphAreaStart(g);
    Keys({50});  // From at 0
    g->mainSketch->TraceTo(Dec("2"), false);
    Keys({50});  // To at 2
    m_screen.RunUntilIdle();
    ASSERT_TRUE(GraphAreaState().ok);
    const std::vector<uint8_t> shaded = PlotPixels();
    const std::string caption = CaptionText();
    g = Restart({u"X"});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->modeOverride, &GraphAreaMode());
    EXPECT_TRUE(PlotPixels() == shaded);
    EXPECT_EQ(CaptionText(), caption);
    EXPECT_TRUE(DecEqual(GraphAreaState().area, Dec("2")));
    Keys({46});  // the shading goes with the tool
    EXPECT_EQ(g->modeOverride, nullptr);
    SysShowHomeView();

    g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    g->SetTracing(false, true);
    g->mainSketch->MoveCursorTo(127, 55, false);
    GraphBoxZoomStart(g);
    m_screen.RunUntilIdle();
    const std::vector<uint8_t> clean = PlotPixels();
    Keys({50});  // the first corner at (127, 55)
    Move(6, -4);
    const std::vector<uint8_t> boxed = PlotPixels();
    ASSERT_FALSE(boxed == clean);
    g = Restart({u"X"});
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->modeOverride, &GraphBoxZoomMode());
    EXPECT_TRUE(PlotPixels() == boxed);
    EXPECT_TRUE(GraphBoxZoomCanFinish());
    Move(-6, 4);  // back onto the first corner, then cancel: nothing of the box is left
    Keys({46});
    EXPECT_TRUE(PlotPixels() == clean);
}

}  // namespace
