// The Trig Explorer driven by keys on the headless screen: its bars by mode and unit, the
// angle override, a test with wrong and repeated checks, END, reopening during a test, and
// golden screens.

#include "apps/trigexp/trig_view.h"

#include "apps/explorer_common/explorer_common.h"
#include "apps/explorer_common/tests/explorer_fixture.h"
#include "apps/trigexp/trigexp_install.h"
#include "system/sys_settings.h"

using namespace explorer_test;
using namespace trigex;

namespace {

const bool s_installed = (TrigExpInstall(), true);
const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

class TrigScreen : public ExplorerScreen {
protected:
    TrigScreen() { StartApp(u"Trig Explorer"); }
    TTrigData Data() { return TrigLoad(); }
};

TEST_F(TrigScreen, ExploringBarsFollowTheModeAndUnit) {
    ASSERT_NE(TrigWindow(), nullptr);
    EXPECT_EQ(TrigWindow()->GetHelpId(), 66);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"GRAPH", "SIN", "RAD", "ORIG", "TEST", "π/9"}));
    EXPECT_EQ(Row(0), "Y=1*SIN(1*X)");
    EXPECT_TRUE(Shows("2π"));
    Keys({0});  // EQ mode: no drag key
    EXPECT_EQ(Labels(), (std::vector<std::string>{"EQ", "SIN", "RAD", "", "TEST", "π/9"}));
    EXPECT_EQ(TrigWindow()->GetHelpId(), 68);
    EXPECT_EQ(Row(0), "Y=1*SIN(1*X+0π)+0");
    Keys({1, 5, 5});  // COS, step 45°
    EXPECT_EQ(Label(1), "COS");
    EXPECT_EQ(Label(5), "π/4");
    ASSERT_EQ(SysGetAngleMode(SysCurrentAppModes()), 0);
    Keys({2});  // degrees: labels, the phase and the app's angle override
    EXPECT_EQ(Label(2), "DEG");
    EXPECT_EQ(Label(5), "45°");
    EXPECT_EQ(SysGetAngleMode(SysCurrentAppModes()), 1);
    EXPECT_TRUE(Shows("360"));
    Keys({k_right, k_right, k_up});  // C + 45
    EXPECT_EQ(Row(0), "Y=1*COS(1*X+45)+0");
    Keys({2});
    EXPECT_EQ(SysGetAngleMode(SysCurrentAppModes()), 0);
    EXPECT_EQ(Row(0), "Y=1*COS(1*X+0.25π)+0");
    Keys({0});
    EXPECT_EQ(TrigWindow()->GetHelpId(), 67);
    EXPECT_EQ(Label(3), "ORIG");
    Keys({3});
    EXPECT_EQ(Label(3), "EXTR");
}

TEST_F(TrigScreen, ATestChecksEndsAndSurvivesReopening) {
    SetSeed("1000000000000001");
    Keys({4});  // TEST
    EXPECT_EQ(TrigWindow()->GetHelpId(), 69);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"RAD", "π/9", "LEV 5", "CHECK", "ANSW", "END"}));
    TTrigData d = Data();
    EXPECT_EQ(d.viewMode, 1);
    ASSERT_FALSE(TrigMatches(d));
    Keys({3});  // CHECK
    EXPECT_EQ(MessageText(), "Wrong Answer!");
    Keys({k_enter});
    EXPECT_TRUE(Shows("Try #1"));
    Keys({3, k_enter});  // nothing changed: no new try
    EXPECT_EQ(ExpTries(Data().test), 1u);
    Keys({k_up, 3, k_enter});
    EXPECT_EQ(ExpTries(Data().test), 2u);

    Keys({2});  // LEV 1: a new question with B 1, C 0, D 0
    d = Data();
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.targetB, 10);
    EXPECT_EQ(d.targetC, 0);
    EXPECT_EQ(d.targetD, 0);
    EXPECT_EQ(Row(0), "Y=1*SIN(1*X)");
    // A to the target with up and down, then CHECK: right.
    for (int guard = 0; guard < 80 && Data().A != d.targetA; ++guard)
        Keys({Data().A < d.targetA ? k_up : k_down});
    Keys({3});
    EXPECT_EQ(MessageText(), "Right Answer!");
    Keys({k_enter});
    EXPECT_EQ(Label(3), "");
    EXPECT_EQ(Label(4), "");
    EXPECT_TRUE(ExpAnswered(Data().test));

    Keys({k_home, k_plot});  // back in: the bar of the answered test
    ASSERT_NE(TrigWindow(), nullptr);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"RAD", "π/9", "LEV 1", "", "", "END"}));
    Keys({5});  // END
    EXPECT_EQ(Data(), TTrigData{});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"GRAPH", "SIN", "RAD", "ORIG", "TEST", "π/9"}));
}

TEST_F(TrigScreen, ResetOnlyWhileExploring) {
    Keys({k_left, k_up});
    EXPECT_EQ(Data().C, 20);
    Keys({k_clear});
    EXPECT_EQ(MessageText(), "Reset Parameters?");
    Keys({5});
    EXPECT_EQ(Data(), TTrigData{});
}

TEST_F(TrigScreen, GoldenScreens) {
    int diff = 0;
    Keys({k_left, k_left, k_up, k_up, k_up, k_up, k_up, k_up});
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "trig_graph_mode", &diff)) << diff;
    SetSeed("1000000000000001");
    Keys({2, 4});  // degrees, TEST
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "trig_test", &diff)) << diff;
}

}  // namespace
