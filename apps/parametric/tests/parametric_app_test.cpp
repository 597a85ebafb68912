// The Parametric app: pairs are checked only when both parts are defined, the T range is
// checked before the Plot view opens, and the default circle plots where a double-precision
// sample of it lies.

#include "apps/graph_apps_common/tests/graph_app_fixture.h"
#include "apps/parametric/parametric_install.h"
#include "graphing/curtain.h"
#include "toolkit/message_box.h"

using namespace graph_app_test;

namespace {

const std::string k_dataDir = QV_TEST_DATA_DIR;

class ParametricApp : public GraphAppScreen {
protected:
    static void SetUpTestSuite() { ParametricInstall(); }
    ParametricApp() { StartApp(u"Parametric"); }
    std::uint32_t Mask() {
        std::uint32_t mask;
        std::memcpy(&mask, SysAppGetData(SysCurrentApp()) + 132, 4);
        return mask;
    }
};

TEST_F(ParametricApp, APairIsCheckedOnlyWithBothParts) {
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"X1:=\"COS(T)\"", "\"COS(T)\""},
        {u"CHECK(1)", "ER: No definition in Symbolic view"},
        {u"Y1:=\"SIN(T)\"", "\"SIN(T)\""},
        {u"CHECK(1)", "1"},
        {u"CHECK(10)", "ER: Out of bounds"},
        {u"Y0:=\"T\"", "\"T\""},
        {u"CHECK(0)", "ER: No definition in Symbolic view"},
        {u"UNCHECK(1)", "1"},
        {u"Tmin", "0"},
        {u"Tmax", "12"},
        {u"Tstep", ".05"},
        {u"Tstep:=0", "ER: Out of bounds"},
        {u"ROOT(T,1)", "ER: Syntax Error"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
    EXPECT_EQ(Mask(), 0u);
}

TEST_F(ParametricApp, AnEmptyTRangeKeepsThePlotFromOpening) {
    Answer(u"X1:=\"COS(T)\"");
    Answer(u"Y1:=\"SIN(T)\"");
    Answer(u"CHECK(1)");
    Answer(u"Tmax:=0");
    Grapher* g = OpenView(1);
    ASSERT_TRUE(g && g->curtain && g->curtain->box);
    EXPECT_EQ(g->mainSketch, nullptr);
    EXPECT_EQ(std::u16string(g->curtain->box->Text()),
              u"TRNG minimum must be less than TRNG maximum.");
}

TEST_F(ParametricApp, TheCirclePlotsOnItsReferenceSample) {
    for (const char16_t* entry :
         {u"X1:=\"COS(T)\"", u"Y1:=\"SIN(T)\"", u"CHECK(1)", u"Axes:=0", u"GridDots:=0",
          u"GridLines:=0", u"Xmin:=-2.54", u"Xmax:=2.54", u"Ymin:=-1.1", u"Ymax:=1.1"})
        Answer(entry);
    Grapher* g = OpenView(1);
    ASSERT_TRUE(g && g->mainSketch);
    const TCurveComparison c =
        CompareCurve(m_screen.Levels(), ReadSamples(k_dataDir + "/circle_samples.txt"), -2.54, 2.54,
                     -1.1, 1.1, g->mainSketch->cursorX, g->mainSketch->cursorY);
    EXPECT_GT(c.lit, 200);
    EXPECT_EQ(c.strayPixels, 0);
    EXPECT_EQ(c.missedPoints, 0);
}

}  // namespace

namespace {

// PLOT→ in Num Setup (the fifth soft key) offers Tmin and Tstep; OK stores them.
TEST_F(ParametricApp, PlotArrowOffersTminAndTstep) {
    Answer(u"Tmin:=2");
    Answer(u"Tstep:=0.25");
    ASSERT_TRUE(SysOpenAppView(5, nullptr));
    m_screen.RunUntilIdle();
    Keys({k_f1 + 4});
    auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Ascii(box->Text()), "NUMSTART:2\nNUMSTEP:0.25");
    Keys({k_enter});
    EXPECT_EQ(Answer(u"NumStart"), "2");
    EXPECT_EQ(Answer(u"NumStep"), ".25");
}

}  // namespace

namespace {

// Installing the app again (as a second start of the program does) renews its records in
// place: the app's defaults and views stay usable, and saving reads no freed record.
TEST_F(ParametricApp, InstallingAgainKeepsTheRecordsUsable) {
    Answer(u"Tmax:=7");
    ParametricInstall();
    Restart();
    StartApp(u"Parametric");
    EXPECT_EQ(Answer(u"Tmax"), "7");
    EXPECT_EQ(Answer(u"Tstep"), ".05");
    EXPECT_TRUE(SysOpenAppView(5, nullptr));
}

}  // namespace
