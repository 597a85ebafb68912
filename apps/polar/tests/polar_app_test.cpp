// The Polar app: the default θ range is one turn in 48 steps, an empty range keeps the Plot
// view from opening, its Views offer Autoscale and Decimal only, and a rose plots where a
// double-precision sample of it lies.

#include "apps/graph_apps_common/tests/graph_app_fixture.h"
#include "apps/polar/polar_install.h"
#include "graphing/curtain.h"
#include "graphing/zoom_menu.h"
#include "toolkit/message_box.h"

using namespace graph_app_test;

namespace {

const std::string k_dataDir = QV_TEST_DATA_DIR;

class PolarApp : public GraphAppScreen {
protected:
    static void SetUpTestSuite() { PolarInstall(); }
    PolarApp() { StartApp(u"Polar"); }
};

TEST_F(PolarApp, TheDefaultRangeIsOneTurnInFortyEightSteps) {
    const double turn = Number(Answer(u"θmax")) - Number(Answer(u"θmin"));
    EXPECT_NEAR(turn, 2 * M_PI, 1e-10);
    EXPECT_NEAR(turn / Number(Answer(u"θstep")), 48.0, 1e-8);
    EXPECT_EQ(Answer(u"θstep:=-1"), "ER: Out of bounds");
    EXPECT_EQ(Answer(u"CHECK(1)"), "ER: No definition in Symbolic view");
    EXPECT_EQ(Answer(u"R1:=\"θ\""), "\"θ\"");
    EXPECT_EQ(Answer(u"CHECK(1)"), "1");
}

TEST_F(PolarApp, AnEmptyThetaRangeKeepsThePlotFromOpening) {
    Answer(u"R1:=\"2\"");
    Answer(u"CHECK(1)");
    Answer(u"θmin:=7");
    Grapher* g = OpenView(1);
    ASSERT_TRUE(g && g->curtain && g->curtain->box);
    EXPECT_EQ(g->mainSketch, nullptr);
    EXPECT_EQ(std::u16string(g->curtain->box->Text()),
              u"\u03B8RNG minimum must be less than \u03B8RNG maximum.");
}

TEST_F(PolarApp, TheViewsOfferAutoscaleAndDecimalOnly) {
    const TAppDescriptor* d = SysCurrentApp()->m_header.m_descriptor;
    ASSERT_EQ(d->m_viewCount, 10);
    EXPECT_EQ(d->m_views[8].m_titleId, 676u);
    EXPECT_EQ(d->m_views[9].m_titleId, 677u);
    // So does the Zoom menu: its eleven fixed items, then Decimal alone.
    Answer(u"R1:=\"2\"");
    Answer(u"CHECK(1)");
    Grapher* g = OpenView(1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->InitModeList(), 1);  // as the menu does when it first opens
    ASSERT_EQ(GraphZoomMenuCount(g), 12);
    EXPECT_EQ(GraphZoomMenuAction(g, 11), int(k_zoomDecimal));
}

TEST_F(PolarApp, TheRosePlotsOnItsReferenceSample) {
    for (const char16_t* entry : {u"R1:=\"2*SIN(2*θ)\"", u"CHECK(1)", u"AAngle:=1", u"Axes:=0",
                                  u"GridDots:=0", u"GridLines:=0", u"Xmin:=-2.54", u"Xmax:=2.54",
                                  u"Ymin:=-2.2", u"Ymax:=2.2", u"θstep:=0.01"})
        Answer(entry);
    Grapher* g = OpenView(1);
    ASSERT_TRUE(g && g->mainSketch);
    const TCurveComparison c =
        CompareCurve(m_screen.Levels(), ReadSamples(k_dataDir + "/rose_samples.txt"), -2.54, 2.54,
                     -2.2, 2.2, g->mainSketch->cursorX, g->mainSketch->cursorY);
    EXPECT_GT(c.lit, 300);
    EXPECT_EQ(c.strayPixels, 0);
    EXPECT_EQ(c.missedPoints, 0);
}

}  // namespace
