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
