// The graphics commands run as a program would run them, on the headless screen with a
// started system: pixels read back from the frame buffer and the off-screen graphics,
// errors by code, plot units through the fixture app's window, golden frames.
#include <cstring>
#include <memory>

#include "decimal/dec_intparts.h"
#include "language/eval_host.h"
#include "system/cmd_graphics.h"
#include "system/cmd_interactive.h"
#include "system/tests/app_fixture.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/bitmap.h"
#include "toolkit/testing/headless_screen.h"

using namespace sysobj_test;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

// The text is taken before the object is released. Results and errors both come back as text, so a
// test compares either with a plain string.
std::string Eval(const char16_t* text) {
    TQVObj* value = ParseAndEvaluate(text);
    std::string s = Text(value);
    ObjFreeIfUnused(value);
    return s;
}

// The text an evaluation gives when it ends in this error, for comparison with Eval.
std::string Err(int code) { return Text(ObjErrorObject(code)); }

// Starts a system on a headless screen, optionally with the fixture app, and clears the screen so
// that pixel counts begin at zero. Tests run commands through Eval and read the pixels back
// directly, without going through the commands under test.
class GraphicsBase : public ::testing::Test {
protected:
    explicit GraphicsBase(bool withApp)
        : m_app(withApp ? std::make_unique<app_fixture::TRegistered>() : nullptr) {
        // Runs after the system has started, which evaluating a command needs, and makes the whole
        // screen white.
        EXPECT_EQ(Eval(u"RECT_P()"), "1");
    }
    ~GraphicsBase() override {
        // The off-screen graphics are kept outside the fixture. Freeing them here, while the
        // system still exists, lets the next test find none.
        CmdFreeGraphics();
    }

    TTempFolder m_folder;
    // Declared ahead of the screen and the system, so the app is registered before the system
    // starts and goes away after it has ended. It is null for tests without an app.
    std::unique_ptr<app_fixture::TRegistered> m_app;
    THeadlessScreen m_screen;
    TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal()};

    // Display level 0 (white) .. 3 (black) of a screen pixel, read from the frame buffer.
    int Level(int x, int y) { return m_screen.Desktop().ReadPixel(x, y) >> 1; }
    // The graphic must exist already, because CmdGraphicBitmap gives nullptr for one that has not
    // been used.
    int LevelOf(int g, int x, int y) { return CmdGraphicBitmap(g)->ReadPixel(x, y) >> 1; }
    int CountBlack() {
        int n = 0;
        for (uint8_t v : m_screen.Levels()) n += v == 3;
        return n;
    }
};

class Graphics : public GraphicsBase {
protected:
    Graphics() : GraphicsBase(false) {}
};

// The fixture app is current: X from -10 to 10, Y from -5 to 5.
class PlotGraphics : public GraphicsBase {
protected:
    PlotGraphics() : GraphicsBase(true) {}
    // Overwrites one decimal of the current app's data; slots are 16 bytes apart. Slot 1 is Xmax
    // and slot 3 is Ymax.
    void SetBound(int slot, int value) {
        TDecimal d{};
        DecFromInt32(value, d);
        std::memcpy(SysAppGetDataForWrite(SysCurrentApp()) + 16 * slot, &d, sizeof d);
    }
};

TEST_F(Graphics, PixelsTakeTheColoursGreysAndTruncatedCoordinates) {
    // Colours run opposite to levels: colour 0 is black and reads as level 3, colour 3 is white
    // and reads as level 0. Coordinates lose their fraction, so 10.7 becomes 10, and -3.9 becomes
    // -3, which is off the screen and leaves column 0 white. The cases share one screen: PIXOFF_P
    // clears the pixel set by the first.
    struct Case {
        const char16_t* program;
        int x, y, level;
    } cases[] = {
        {u"PIXON_P(10,20)", 10, 20, 3},    {u"PIXON_P(10.7,20.2)", 10, 20, 3},
        {u"PIXON_P(11,20,0)", 11, 20, 3},  {u"PIXON_P(12,20,1)", 12, 20, 2},
        {u"PIXON_P(13,20,2)", 13, 20, 1},  {u"PIXON_P(14,20,3)", 14, 20, 0},
        {u"PIXON_P(-3.9,20)", 0, 20, 0},   {u"PIXOFF_P(10,20)", 10, 20, 0},
        {u"PIXON_P(G0,40,41)", 40, 41, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(c.program), "1") << Ascii(c.program);
        EXPECT_EQ(Level(c.x, c.y), c.level) << Ascii(c.program);
    }
}

TEST_F(Graphics, DrawingWritesThroughTheWindowsOnTopOfTheScreen) {
    // Covers the point (30,30), for which GetPixel answers -1. The drawing has to reach the frame
    // buffer all the same and leave the window in front afterwards.
    Cbitmap window(&m_screen.Desktop(), 20, 20, 40, 40);
    ASSERT_EQ(m_screen.Desktop().GetPixel(30, 30), -1) << "a window covers the point";
    EXPECT_EQ(Eval(u"PIXON_P(30,30)"), "1");
    EXPECT_EQ(Level(30, 30), 3);
    EXPECT_EQ(Eval(u"GETPIX_P(30,30)"), "0");
    EXPECT_EQ(m_screen.Desktop().GetPixel(30, 30), -1) << "the windows are back in front";
}

TEST_F(Graphics, GetpixAnswersTheColourAndWhiteOutside) {
    Eval(u"PIXON_P(3,3)");
    Eval(u"PIXON_P(4,3,1)");
    Eval(u"PIXON_P(5,3,2)");  // the third pixel of a byte keeps two bits of its grey
    // The screen is 256 by 127, so x = 256 and y = 127 are the first coordinates outside. G5 has
    // never been used, and reading it gives white as well.
    struct Case {
        const char16_t* program;
        const char* value;
    } cases[] = {
        {u"GETPIX_P(3,3)", "0"},   {u"GETPIX_P(4,3)", "1"},    {u"GETPIX_P(5,3)", "2"},
        {u"GETPIX_P(6,3)", "3"},   {u"GETPIX_P(-1,0)", "3"},   {u"GETPIX_P(256,0)", "3"},
        {u"GETPIX_P(0,127)", "3"}, {u"GETPIX_P(G5,0,0)", "3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.program), c.value) << Ascii(c.program);
}

TEST_F(Graphics, WrongArgumentsGiveInvalidInputAndDrawNothing) {
    // The rows cover colours outside the whole numbers 0 to 3, too many or missing arguments, text
    // in place of a number, and G0 as the target of a resize or a copy.
    const char16_t* invalid[] = {
        u"PIXON_P(10,20,4)",          u"PIXON_P(10,20,1.5)",
        u"PIXON_P(10,20,-1)",         u"PIXON_P(10,20,3,4)",
        u"PIXON_P(\"a\",20)",         u"LINE_P(0,0,\"a\",1)",
        u"RECT_P(0,0,5,5,0,0,0)",     u"GROBW_P(5)",
        u"DIMGROB_P(G0,10,10)",       u"DIMGROB_P(10,10,1)",
        u"DIMGROB_P(G1,-1,5)",        u"TEXTOUT_P(\"a\",0,0,3)",
        u"TEXTOUT_P(\"a\",0,0,-1)",   u"TEXTOUT_P(\"a\",0,0,1,4)",
        u"ARC_P(50,50,40000)",        u"ARC_P(50,50,10,0,1,2,3)",
        u"SUBGROB_P(G0,0,0,10,5,G0)", u"SUBGROB_P(G0,0,0,10,5)",
        u"BLIT_P(G1,G2,5)",
    };
    for (const char16_t* p : invalid) EXPECT_EQ(Eval(p), Err(k_errInvalidInput)) << Ascii(p);
    // One check after all the rows: a command must examine its arguments before it draws, or a
    // faulty one would leave black pixels behind.
    EXPECT_EQ(CountBlack(), 0);
}

TEST_F(Graphics, DimgrobRefusesSizesBeyondTheBitmapLimits) {
    // Filled with black, so that the later look at the corner (29,19) shows the contents kept as
    // well as the size.
    ASSERT_EQ(Eval(u"DIMGROB_P(G1,30,20,0)"), "1");
    // 257 is one more than the widest graphic allowed, as the 256 further down shows. In the last
    // row the product of the sides, 4 x 10^18, is far beyond 32 bits.
    for (const char16_t* p : {u"DIMGROB_P(G1,257,1)", u"DIMGROB_P(G1,1,40000)",
                              u"DIMGROB_P(G1,2000000000,2000000000)"}) {
        EXPECT_EQ(Eval(p), Err(k_errInsufficientMemory)) << Ascii(p);
    }
    EXPECT_EQ(Eval(u"GROBW_P(G1)"), "30") << "a refused size changes nothing";
    EXPECT_EQ(Eval(u"GROBH_P(G1)"), "20");
    EXPECT_EQ(LevelOf(1, 29, 19), 3);
    EXPECT_EQ(Eval(u"DIMGROB_P(G1,256,5)"), "1");
    EXPECT_EQ(LevelOf(1, 255, 4), 0) << "filled white";
}

TEST_F(Graphics, OffScreenGraphicsAreMadeOnFirstUse) {
    EXPECT_EQ(CmdGraphicBitmap(2), nullptr);
    // Drawing creates G2 with no area. The command succeeds, nothing is visible, and the width is
    // 0 until DIMGROB_P gives it a size.
    EXPECT_EQ(Eval(u"PIXON_P(G2,10,20)"), "1");
    ASSERT_NE(CmdGraphicBitmap(2), nullptr);
    EXPECT_EQ(Eval(u"GROBW_P(G2)"), "0");
    EXPECT_EQ(Level(10, 20), 0) << "not on the screen";
    EXPECT_EQ(Eval(u"DIMGROB_P(G2,20,10,0)"), "1");
    // White on a black graphic, so the pixel stands out from its surroundings: level 0 at (3,4)
    // and level 3 in the far corner.
    EXPECT_EQ(Eval(u"PIXON_P(G2,3,4,3)"), "1");
    EXPECT_EQ(LevelOf(2, 3, 4), 0);
    EXPECT_EQ(LevelOf(2, 19, 9), 3);
    EXPECT_EQ(Eval(u"GETPIX_P(G2,3,4)"), "3");
    EXPECT_EQ(Eval(u"GROBW_P()"), "256");
    EXPECT_EQ(Eval(u"GROBH_P(G0)"), "127");
}

TEST_F(Graphics, RectanglesRunBetweenTheCornersInclusive) {
    Eval(u"PIXON_P(100,100)");
    EXPECT_EQ(Eval(u"RECT_P()"), "1");
    EXPECT_EQ(CountBlack(), 0) << "RECT_P alone clears the screen";
    // The corners come in reverse order. Edge colour 0 and fill colour 3 give a black frame around
    // white.
    EXPECT_EQ(Eval(u"RECT_P(10,10,5,5,0,3)"), "1");
    struct Probe {
        int x, y, level;
    } probes[] = {{5, 5, 3}, {10, 10, 3}, {5, 10, 3}, {7, 7, 0}, {4, 4, 0}, {11, 11, 0}};
    for (const Probe& p : probes) EXPECT_EQ(Level(p.x, p.y), p.level) << p.x << "," << p.y;
    // The frame covers 5 to 10 both ways, so 6 x 6 pixels less the 4 x 4 inside leaves 20.
    EXPECT_EQ(CountBlack(), 20);
    // Both corners count: 3 x 2 pixels turn black, none of them on the frame, and 20 becomes 26.
    EXPECT_EQ(Eval(u"INVERT_P(0,0,2,1)"), "1");
    EXPECT_EQ(CountBlack(), 26);
    EXPECT_EQ(Eval(u"INVERT_P(5,5,3,3)"), "1");
    EXPECT_EQ(CountBlack(), 26) << "corners in reverse invert nothing";
    // With one colour the rectangle is filled, and the part beyond the edge is cut off, so exactly
    // the 256 x 127 screen turns black.
    EXPECT_EQ(Eval(u"RECT_P(G0,0,0,300,300,0)"), "1");
    EXPECT_EQ(CountBlack(), 256 * 127);
    EXPECT_EQ(Eval(u"INVERT_P()"), "1");
    EXPECT_EQ(CountBlack(), 0);
}

TEST_F(Graphics, FarCoordinatesAreCutNotWalked) {
    // The span of 4000000000 pixels does not fit in a signed 32-bit integer, and stepping along it
    // would take far too long. The line has to be cut to the screen first.
    EXPECT_EQ(Eval(u"LINE_P(-2000000000,0,2000000000,0)"), "1");
    EXPECT_EQ(Level(0, 0), 3);
    EXPECT_EQ(Level(255, 0), 3);
    EXPECT_EQ(Eval(u"LINE_P(-2000000000,-2000000000,2000000000,2000000000)"), "1");
    EXPECT_EQ(Level(50, 50), 3) << "the diagonal through the origin";
    EXPECT_EQ(Eval(u"RECT_P(-2000000000,-2000000000,2000000000,2000000000,0,2)"), "1");
    EXPECT_EQ(Level(0, 0), 1) << "the edges lie outside, the fill covers the screen";
    // Inverting takes level 1 to 3 - 1 = 2.
    EXPECT_EQ(Eval(u"INVERT_P(-2000000000,-2000000000,2000000000,2000000000)"), "1");
    EXPECT_EQ(Level(0, 0), 2);
    EXPECT_EQ(Eval(u"ARC_P(2000000000,0,5)"), "1");
    EXPECT_EQ(Eval(u"TEXTOUT_P(\"far\",2000000000,-2000000000)"), "1");
    // A black 4 x 4 source, so a black pixel at the origin can only come from the stretched copy
    // that follows.
    EXPECT_EQ(Eval(u"DIMGROB_P(G1,4,4,0)"), "1");
    EXPECT_EQ(Eval(u"BLIT_P(G0,-2000000000,-2000000000,2000000000,2000000000,G1)"), "1");
    EXPECT_EQ(Level(0, 0), 3) << "G1 stretched over the screen";
}

TEST_F(Graphics, ArcsAreCirclesByDefaultAndRunCounterClockwise) {
    EXPECT_EQ(Eval(u"ARC_P(50,50,10)"), "1");
    // The four outermost points of the circle: right, top, left and bottom, each 10 pixels from
    // the centre.
    for (auto [x, y] : {std::pair{60, 50}, {50, 40}, {40, 50}, {50, 60}})
        EXPECT_EQ(Level(x, y), 3) << x << "," << y;
    EXPECT_EQ(Level(50, 50), 0);
    EXPECT_EQ(Eval(u"ARC_P(100,50,10,2)"), "1") << "one argument after the radius: the colour";
    EXPECT_EQ(Level(110, 50), 1);
    // A quarter from 0: the upper right quarter on the screen.
    const char16_t* quarter = EvalHost().m_angleMode() == 0 ? u"ARC_P(150,50,10,0,1.57079632679)"
                                                            : u"ARC_P(150,50,10,0,90)";
    EXPECT_EQ(Eval(quarter), "1");
    EXPECT_EQ(Level(150, 40), 3);
    EXPECT_EQ(Level(150, 60), 0);
    EXPECT_EQ(Level(140, 50), 0);
}

TEST_F(Graphics, SubgrobCopiesTheSourceRectangleWithCornersInEitherOrder) {
    // Two marks inside the copied rectangle. (9,4) is its last pixel, since the far corner (10,5)
    // is left out and the result is 10 by 5.
    Eval(u"PIXON_P(3,2)");
    Eval(u"PIXON_P(9,4)");
    // The same rectangle three ways: corners in order, reversed, and mixed without naming a
    // source, which then means the screen.
    for (const char16_t* p :
         {u"SUBGROB_P(G0,0,0,10,5,G1)", u"SUBGROB_P(G0,10,5,0,0,G1)", u"SUBGROB_P(10,0,0,5,G1)"}) {
        ASSERT_EQ(Eval(p), "1") << Ascii(p);
        EXPECT_EQ(Eval(u"GROBW_P(G1)"), "10") << Ascii(p);
        EXPECT_EQ(Eval(u"GROBH_P(G1)"), "5") << Ascii(p);
        EXPECT_EQ(LevelOf(1, 3, 2), 3) << Ascii(p);
        EXPECT_EQ(LevelOf(1, 9, 4), 3) << Ascii(p);
        EXPECT_EQ(LevelOf(1, 4, 2), 0) << Ascii(p);
    }
    EXPECT_EQ(Eval(u"SUBGROB_P(G3)"), "1") << "the whole screen";
    EXPECT_EQ(Eval(u"GROBW_P(G3)"), "256");
    EXPECT_EQ(LevelOf(3, 9, 4), 3);
}

TEST_F(Graphics, SubgrobIntoItsOwnSourceAndPastItsEdgeLeavesNoStalePixels) {
    ASSERT_EQ(Eval(u"DIMGROB_P(G1,20,20,3)"), "1");
    ASSERT_EQ(Eval(u"PIXON_P(G1,12,12)"), "1");
    // Source and target are the same graphic, so the pixels must be taken before G1 is resized.
    // The mark moves from (12,12) to (12 - 10, 12 - 10) = (2,2).
    ASSERT_EQ(Eval(u"SUBGROB_P(G1,10,10,20,20,G1)"), "1");
    EXPECT_EQ(Eval(u"GROBW_P(G1)"), "10");
    EXPECT_EQ(LevelOf(1, 2, 2), 3);
    EXPECT_EQ(LevelOf(1, 3, 2), 0);
    // G2 was black and larger; the part of the new rectangle outside G1 becomes white.
    ASSERT_EQ(Eval(u"DIMGROB_P(G2,200,100,0)"), "1");
    // G1 is only 10 wide now, so columns 5 to 9 of the result have no source. Row 1 is white in G1
    // too, which makes all ten pixels white.
    ASSERT_EQ(Eval(u"SUBGROB_P(G1,5,0,15,5,G2)"), "1");
    EXPECT_EQ(Eval(u"GROBW_P(G2)"), "10");
    for (int x = 0; x < 10; ++x) EXPECT_EQ(LevelOf(2, x, 1), 0) << x;
}

TEST_F(Graphics, NoInteractionModeDrawsNothingButSizesStillWork) {
    // Holds the mode until the end of the test, so all the commands below run under it.
    CmdNoInteractionScope noInteraction;
    EXPECT_EQ(Eval(u"PIXON_P(10,20)"), "1");
    EXPECT_EQ(Eval(u"LINE_P(0,0,50,50)"), "1");
    EXPECT_EQ(Eval(u"PIXON_P(10,20,9)"), "1") << "nothing is even read";
    EXPECT_EQ(CountBlack(), 0);
    // The answer is 0 here although the pixel is white and would normally read as 3.
    EXPECT_EQ(Eval(u"GETPIX_P(200,100)"), "0");
    EXPECT_EQ(Eval(u"DIMGROB_P(G1,3,4)"), "1");
    EXPECT_EQ(Eval(u"GROBH_P(G1)"), "4");
    EXPECT_EQ(Eval(u"SUBGROB_P(G0,0,0,10,5,G2)"), "1");
    EXPECT_EQ(Eval(u"GROBW_P(G2)"), "10");
}

TEST_F(Graphics, GoldenLinesRectanglesAndArcs) {
    const char16_t* program[] = {
        u"LINE_P(0,0,255,110)",     u"LINE_P(10,100,60,20,1)", u"RECT_P(80,10,130,40,0,2)",
        u"RECT_P(140,10,170,40,1)", u"ARC_P(60,70,25)",        u"ARC_P(200,70,30,1)",
        u"INVERT_P(180,50,220,90)", u"PIXON_P(5,120)",         u"PIXOFF_P(0,0)",
    };
    // ASSERT_EQ ends the test at the first failing command, so an incomplete drawing is not
    // compared with the stored picture.
    for (const char16_t* p : program) ASSERT_EQ(Eval(p), "1") << Ascii(p);
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "gfx_shapes", &diff)) << diff;
}

TEST_F(Graphics, GoldenText) {
    const char16_t* program[] = {
        u"TEXTOUT_P(\"Small text\",4,4,1)",
        u"TEXTOUT_P(\"Large\",G0,4,20,2,1)",
        u"TEXTOUT_P(\"White on black\",4,45,1,3,1023,0)",
        u"TEXTOUT_P(12345,4,65)",
        u"TEXTOUT_P(\"A line far too long for forty pixels\",4,85,1,0,40)",
        u"TEXTOUT_P(\"Cut at the edge of the screen\",180,100,1)",
    };
    for (const char16_t* p : program) ASSERT_EQ(Eval(p), "1") << Ascii(p);
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "gfx_text", &diff)) << diff;
}

TEST_F(Graphics, GoldenBlitBetweenG1AndTheScreen) {
    const char16_t* program[] = {
        u"DIMGROB_P(G1,20,10,2)",
        u"RECT_P(G1,0,0,19,9,0,2)",
        u"LINE_P(G1,0,0,19,9)",
        u"PIXON_P(G1,10,2,3)",
        u"BLIT_P(G0,10,10,G1)",             // 1:1
        u"BLIT_P(G0,40,10,120,50,G1)",      // scaled up four times
        u"BLIT_P(G0,140,10,G1,5,0,15,10)",  // a piece
        u"BLIT_P(G0,170,10,G1,2)",          // light grey left out
        u"BLIT_P(10,70,G1)",                // to the screen without naming it
    };
    for (const char16_t* p : program) ASSERT_EQ(Eval(p), "1") << Ascii(p);
    // The top left corner of G1 is black from its frame and its diagonal, and the unscaled copy
    // puts it at (10,10).
    EXPECT_EQ(Level(10, 10), 3);
    // The target is 80 x 40 for a 20 x 10 source, so each source pixel becomes a 4 x 4 block and
    // (10,2) starts at (80,18).
    EXPECT_EQ(Level(40 + 4 * 10, 10 + 4 * 2), 0) << "the white pixel, four times as large";
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "gfx_blit", &diff)) << diff;
}

TEST_F(Graphics, PlotUnitsUseTheDefaultWindowWithoutAnAppPlot) {
    // The three points fix the default window: 0.1 unit for each pixel, X from -12.7 to 12.7 over
    // columns 0 to 254, and Y from 5.5 down to -5.5 over rows 0 to 110.
    struct Case {
        const char16_t* program;
        int x, y;
    } cases[] = {
        {u"PIXON(0,0)", 127, 55},
        {u"PIXON(-12.7,5.5)", 0, 0},
        {u"PIXON(12.7,-5.5)", 254, 110},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Eval(c.program), "1") << Ascii(c.program);
        EXPECT_EQ(Level(c.x, c.y), 3) << Ascii(c.program);
    }
}

TEST_F(PlotGraphics, PlotUnitsGoThroughTheAppsWindow) {
    // One unit is 254 / 20 = 12.7 columns and 110 / 10 = 11 rows, counted from the top left. The
    // point (5,2.5) gives 15 x 12.7 = 190.5 and 2.5 x 11 = 27.5, cut to (190,27). For LINE and
    // RECT the probe is a pixel on the bottom line and on the top edge.
    struct Case {
        const char16_t* program;
        int x, y;
    } cases[] = {
        {u"PIXON(0,0)", 127, 55},          {u"PIXON(-10,5)", 0, 0},
        {u"PIXON(10,-5)", 254, 110},       {u"PIXON(5,2.5)", 190, 27},
        {u"LINE(-10,-5,10,-5)", 100, 110}, {u"RECT(-1,1,1,-1,0)", 120, 44},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Eval(c.program), "1") << Ascii(c.program);
        EXPECT_EQ(Level(c.x, c.y), 3) << Ascii(c.program);
    }
    EXPECT_EQ(Eval(u"GETPIX(0,0)"), "0");
    // Both sides go through Eval, so they are compared in the same number format.
    EXPECT_EQ(Eval(u"GROBW()"), Eval(u"20.157480315"));   // 20 x 256 / 254
    EXPECT_EQ(Eval(u"GROBH()"), Eval(u"11.5454545455"));  // 10 x 127 / 110
    // Plot-unit sizes: 2 x 1 units are 25 x 11 pixels here.
    EXPECT_EQ(Eval(u"DIMGROB(G1,2,1)"), "1");
    EXPECT_EQ(Eval(u"GROBW_P(G1)"), "25");
    EXPECT_EQ(Eval(u"GROBH_P(G1)"), "11");
    // Below the origin: pixel 101 against 127 (the mapping truncates toward zero).
    EXPECT_EQ(Eval(u"DIMGROB(G1,-2,-1)"), "1") << "lengths as absolute values";
    EXPECT_EQ(Eval(u"GROBW_P(G1)"), "26");
    EXPECT_EQ(Eval(u"GROBH_P(G1)"), "11");
}

TEST_F(PlotGraphics, AWindowWithEqualBoundsHasNoPixels) {
    // The width of the window becomes zero, so a plot unit no longer has a size in pixels.
    // Commands that convert coordinates report an error, while GROBW below answers 0.
    SetBound(1, -10);  // Xmax = Xmin
    for (const char16_t* p : {u"PIXON(0,0)", u"LINE(0,0,1,1)", u"DIMGROB(G1,2,1)", u"GETPIX(1,1)"})
        EXPECT_EQ(Eval(p), Err(k_errInvalidInput)) << Ascii(p);
    EXPECT_EQ(Eval(u"PIXON_P(0,0)"), "1") << "pixel rows need no window";
    EXPECT_EQ(Eval(u"GROBW()"), "0");
    // Puts the X range right again, so that the last error can only come from the Y range.
    SetBound(1, 10);
    SetBound(3, -5);  // Ymax = Ymin
    EXPECT_EQ(Eval(u"PIXON(0,0)"), Err(k_errInvalidInput));
}

}  // namespace
