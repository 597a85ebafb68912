// The graphics commands called from CAS text draw on the calculator's screen and graphics
// objects through the calculator's own commands, on the headless screen.

#include "cas/tests/cas_fixture.h"
#include "system/cmd_graphics.h"
#include "system/cmd_interactive.h"
#include "toolkit/testing/headless_screen.h"

namespace {

class CasGraphics : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "casg-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        HalSetUserDataRoot(m_root);
        m_system = new CSystem(&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
        SysInstall(m_system);
        // The host's key wait and pump: none here, nothing is ever pressed.
        CmdRegisterInteractiveCommands({[](bool) { return -1; }, [](volatile uint8_t* stop) { *stop = 1; },
                                        [](uint32_t) {}});
        CasInstall();
        SysStartUp();
    }
    void TearDown() override {
        CmdFreeGraphics();
        delete m_system;
        HalSetUserDataRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // 0 white .. 3 black.
    int Level(int x, int y) { return m_screen.Desktop().ReadPixel(x, y) >> 1; }

    THeadlessScreen m_screen;
    std::string m_root;
    CSystem* m_system = nullptr;
};

TEST_F(CasGraphics, PixelFormsDrawOnTheScreen) {
    EXPECT_EQ(CasEvaluateText("RECT_P(G0)"), "1");
    EXPECT_EQ(Level(0, 0), 0);
    EXPECT_EQ(CasEvaluateText("PIXON_P(G0,0,0)"), "1");
    EXPECT_EQ(Level(0, 0), 3);
    EXPECT_EQ(CasEvaluateText("GETPIX_P(G0,0,0)"), "3");
    EXPECT_EQ(CasEvaluateText("PIXOFF_P(G0,0,0)"), "1");
    EXPECT_EQ(Level(0, 0), 0);
    EXPECT_EQ(CasEvaluateText("PIXON_P(G0,20,30)"), "1");
    EXPECT_EQ(Level(20, 30), 3);
}

// GETPIX reads -1 beyond the object's edges and 0 from a slot never dimensioned, which stays
// empty; inside, the pixel's darkness.
TEST_F(CasGraphics, GetpixOutsideTheObjectAndFromEmptySlots) {
    ASSERT_EQ(CasEvaluateText("RECT_P(G0)"), "1");
    ASSERT_EQ(CasEvaluateText("DIMGROB_P(G1,4,2)"), "1");
    ASSERT_EQ(CasEvaluateText("PIXON_P(G1,3,1)"), "1");
    const int w = m_screen.Desktop().Width(), h = m_screen.Desktop().Height();
    const std::string lastX = std::to_string(w - 1), lastY = std::to_string(h - 1);
    const char* const out = "\u2212" "1";  // giac prints the calculator's minus glyph
    const struct {
        std::string entry;
        const char* expected;
    } cases[] = {
        {"GETPIX_P(G0,0,0)", "0"},
        {"GETPIX_P(G0," + lastX + "," + lastY + ")", "0"},
        {"GETPIX_P(G0,-1,0)", out},
        {"GETPIX_P(G0,0,-1)", out},
        {"GETPIX_P(G0," + std::to_string(w) + ",0)", out},
        {"GETPIX_P(G0,0," + std::to_string(h) + ")", out},
        {"GETPIX_P(" + lastX + "," + lastY + ")", "0"},
        {"GETPIX_P(" + std::to_string(w) + ",0)", out},
        {"GETPIX_P(G1,3,1)", "3"},
        {"GETPIX_P(G1,0,0)", "0"},
        {"GETPIX_P(G1,4,0)", out},
        {"GETPIX_P(G1,0,2)", out},
        {"GETPIX_P(G5,0,0)", "0"},
        {"GETPIX_P(G5,-1,-1)", "0"},
        // Plot units: the origin lies on the screen, a thousand units off it lies beyond.
        {"GETPIX(G0,0,0)", "0"},
        {"GETPIX(G0,1000,0)", out},
        {"GETPIX(G0,0,-1000)", out},
        {"GETPIX(G6,0,0)", "0"},
        {"GETPIX_P(G0,x,0)", "\"Bad Argument Value\""},
    };
    for (const auto& c : cases) EXPECT_EQ(CasEvaluateText(c.entry.c_str()), c.expected) << c.entry;
    EXPECT_EQ(CmdGraphicBitmap(5), nullptr);
    EXPECT_EQ(CmdGraphicBitmap(6), nullptr);
}

TEST_F(CasGraphics, BadArgumentsDrawNothing) {
    CasEvaluateText("RECT_P(G0)");
    EXPECT_EQ(CasEvaluateText("PIXON_P(G0,1,1,4)"), "\"Bad Argument Value\"");
    EXPECT_EQ(Level(1, 1), 0);
    EXPECT_EQ(CasEvaluateText("PIXON_P(G0,x,1)"), "\"Bad Argument Value\"");
}

TEST_F(CasGraphics, OffScreenObjectsAreTheCalculatorsOwn) {
    EXPECT_EQ(CasEvaluateText("DIMGROB_P(G1,4,2)"), "1");
    EXPECT_EQ(CasEvaluateText("GROBW_P(G1)"), "4");
}

TEST_F(CasGraphics, KeyAndAppCommandsAnswerLikeTheCalculators) {
    EXPECT_EQ(CasEvaluateText("ISKEYDOWN(30)"), "0");
    EXPECT_EQ(CasEvaluateText("STARTAPP(\"NoSuchApp\")"), "0");
    EXPECT_EQ(CasEvaluateText("ISKEYDOWN(\"a\")"), "\"Bad Argument Value\"");
}

}  // namespace
