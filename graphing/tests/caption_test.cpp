// Golden screens of the Plot view's own pictures: the ten cursor images under the Standard and
// Inverting raster tables, the crosshair lines, the captions (cursor, trace, definition, the
// plotting message) and the start curtain; and the texts of the captions and the autoscaler.
#include "decimal/dec_intparts.h"
#include "graphing/autoscaler.h"
#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "platform/hal_keys.h"

using namespace test_grapher;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden_view";

class CaptionGolden : public TGrapherTest {
protected:
    void ExpectGolden(const char* name) {
        m_screen.RunUntilIdle();
        int diff = 0;
        EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, name, &diff))
            << name << ": " << diff << " pixels";
    }
};

// Each image over four bands (white, light grey, dark grey, black), once with the Standard
// table (top row) and once with the Inverting table (bottom row).
TEST_F(CaptionGolden, CursorImages) {
    CDesktop& d = m_screen.Desktop();
    SysShowHomeView();
    auto* canvas = new Cwindow(&d, 0, 0, 256, 111);
    const int bands[4] = {0, 2, 4, 7};
    for (int b = 0; b < 4; ++b) canvas->DrawRect(0, b * 20, 256, 20, bands[b], bands[b]);
    const uint32_t rops[2] = {0xFF90E400, 0x1BE4E400};
    for (int r = 0; r < 2; ++r)
        for (int b = 0; b < 4; ++b)
            for (int i = 0; i < 10; ++i) {
                int x = 4 + i * 12 + r * 128, y = b * 20 + 5;
                canvas->BlitRop(x, y, 9, 9, Grapher::Sketch::CursorImage(i), 0, 0, rops[r]);
            }
    canvas->paintHook = [](Cwindow*) { return true; };
    ExpectGolden("sketch_cursor_images");
    delete canvas;
}

TEST_F(CaptionGolden, CrosshairAndCursorCaption) {
    SetOptionWord(0x801);  // axes; the Y axis bit alone adds nothing to option bit 0
    TestGrapher* g = Open({u"X/2"});
    ASSERT_NE(g, nullptr);
    g->SetTracing(false, true);
    g->mainSketch->MoveCursorTo(160, 30, false);
    m_screen.RunUntilIdle();
    // The pixels of the lines' row and column before the crosshair (cursor hidden).
    auto line = [&] {
        std::vector<int> px;
        g->mainSketch->HideCursorOverlay();
        for (int x = 0; x < 255; ++x) px.push_back(g->mainSketch->GetPixel(x, 30));
        for (int y = 0; y < 111; ++y) px.push_back(g->mainSketch->GetPixel(160, y));
        g->mainSketch->ShowCursorOverlay();
        return px;
    };
    std::vector<int> before = line();
    Keys({50});  // crosshair on
    ExpectGolden("sketch_crosshair");
    EXPECT_NE(line(), before);
    // Drawing the lines twice restores the pixels beneath.
    Keys({50});
    EXPECT_EQ(line(), before);
}

TEST_F(CaptionGolden, TraceDefinitionAndPlottingCaptions) {
    TestGrapher* g = Open({u"X^2", u"-X/3"});
    ASSERT_NE(g, nullptr);
    GraphPlotState().m_tracedIndex = 1;
    ASSERT_TRUE(g->mainSketch->TraceTo(Dec("3"), true));
    ExpectGolden("caption_trace");
    EXPECT_EQ(CaptionText(), "X: 3 F2(X): -1");
    g->ShowDefinition();
    ExpectGolden("caption_definition");
    Grapher::CaptionSwap swap(g, new Grapher::PlottingCaption(Grapher::k_captionRect, g),
                              GraphStopBar());
    ExpectGolden("caption_plotting");
    EXPECT_EQ(m_screen.Menu().KeyLabel(5), std::u16string(u"STOP"));
}

// The crosshair key's face, off (third key) and on (fourth key: with the bullet).
TEST_F(CaptionGolden, CrosshairKeyFace) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    g->HideCaption();  // the caption lies over the soft keys
    static TSoftKey face;
    face.paint = GraphPaintCrosshairKey;
    static const TMenuBar bar{
        {&k_blankKey, &k_blankKey, &face, &k_blankKey, &k_blankKey, &k_blankKey}, 0, nullptr};
    Cmenu::SetBar(&bar);
    m_screen.Menu().Paint();
    ExpectGolden("caption_crosshair_key_off");
    Keys({50});
    m_screen.Menu().Paint();
    ExpectGolden("caption_crosshair_key_on");
}

// Split Plot Detail: the main sketch, the 3-pixel divider and the zoomed detail sketch.
TEST_F(CaptionGolden, SplitDetailLayout) {
    TestGrapher* g = Open({u"X^2/4", u"-X"}, Grapher::k_layoutDetail);
    ASSERT_NE(g, nullptr);
    Keys({45});
    ExpectGolden("sketch_split_detail");
}

TEST_F(CaptionGolden, StartCurtain) {
    Open({});
    ExpectGolden("caption_curtain");
    Keys({30});
}

class CaptionContent : public TGrapherTest {};

// The split pair keeps the second label's start at (w1 + W - w2) / 2 + 5, whatever the values.
TEST_F(CaptionContent, CursorCaptionValues) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    g->SetTracing(false, true);
    struct Case {
        int x, y;
        const char* text;
    };
    const Case cases[] = {{127, 55, "X: 0 Y: 0"},
                          {0, 0, "X: -12.7 Y: 5.5"},
                          {254, 110, "X: 12.7 Y: -5.5"},
                          {128, 54, "X: 0.1 Y: 0.1"}};
    for (const Case& c : cases) {
        g->mainSketch->MoveCursorTo(c.x, c.y, false);
        EXPECT_EQ(CaptionText(), c.text);
    }
}

// The autoscaler highlights the name it samples and only that one; CANCL pressed during the
// first equation stops before the next one.
TEST_F(CaptionContent, AutoscalerHighlightsAndCancels) {
    struct Probe : TestGrapher {
        std::vector<int> sampled;
        std::vector<int> highlighted;  // per sampled item: which name boxes are grey at x-9
        bool pressCancel = false;
        void AutoscaleEquation(int n, Autoscaler& a) override {
            sampled.push_back(n);
            int mask = 0;
            for (int i = 0; i < equations.Count(); ++i)
                if (a.GetPixel(29 + 22 * i - 8, 72) != 0) mask |= 1 << i;
            highlighted.push_back(mask);
            if (pressCancel) HalSetKeyDown(5);  // the plotters read the key-down bitmap
            TestGrapher::AutoscaleEquation(n, a);
        }
    };
    TestGrapher* old = Open({u"X", u"2*X", u"3*X"});
    ASSERT_NE(old, nullptr);
    auto* p = new Probe;
    p->ResetEquations(10);
    for (int i = 0; i < 3; ++i)
        p->equations.AddFromSlot(Plan().slots[i], u'F', GraphEquationDigit(i));
    p->mainSketch = nullptr;
    TPlotRange r;
    {
        Grapher::Autoscaler a(p, 0x2, &r);
        EXPECT_FALSE(a.Interrupted());
    }
    ASSERT_EQ(p->sampled, std::vector<int>({1}));
    EXPECT_EQ(p->highlighted, std::vector<int>({0x2}));
    p->sampled.clear();
    p->pressCancel = true;
    {
        Grapher::Autoscaler a(p, 0x7, &r);
        EXPECT_TRUE(a.Interrupted());
    }
    HalSetKeyUp(5);
    EXPECT_EQ(p->sampled, std::vector<int>({0}));
    delete p;
    SysObject()->m_currentGrapher = old;  // the Plot view's own grapher again
}

}  // namespace
