// The Quadratic Explorer driven by keys on the headless screen: starting it, the keys of both
// modes, a test with a wrong and a right check, ANSW and END, the commands from the Home line,
// and golden screens.

#include "apps/quadexp/quad_view.h"

#include "apps/explorer_common/explorer_common.h"
#include "apps/explorer_common/tests/explorer_fixture.h"
#include "apps/quadexp/quadexp_install.h"

using namespace explorer_test;
using namespace quadexapp;

namespace {

const bool s_installed = (QuadExpInstall(), true);
const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

class QuadScreen : public ExplorerScreen {
protected:
    QuadScreen() { StartApp(u"Quadratic Explorer"); }
    TQuadData Data() { return QuadLoad(); }
};

TEST_F(QuadScreen, StartsOnItsPlotViewWithTheExploringBar) {
    ASSERT_NE(QuadWindow(), nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), QuadWindow());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"EQ", "GRAPH•", "INC 1", "LEV 4", "TEST", ""}));
    EXPECT_EQ(Row(1), "Y=a(X+h)²+v");
    EXPECT_EQ(Row(16), "Y=X²");
    EXPECT_EQ(Row(55), "Y=X²");
    EXPECT_EQ(Row(69), "b²-4ac: 0");
    EXPECT_EQ(Row(83), "X=0");
    EXPECT_EQ(QuadWindow()->GetHelpId(), 61);
}

TEST_F(QuadScreen, GraphKeysMoveTheVertexAndEqKeysEditTheSelectedParameter) {
    Keys({k_right, k_up, k_plus, k_plus});  // h - 1, v + 1, a 1 -> 2 -> 5
    EXPECT_EQ(Data().h, -10);
    EXPECT_EQ(Data().v, 10);
    EXPECT_EQ(Data().a, 50);
    EXPECT_EQ(Row(16), "Y=5(X-1)²+1");
    EXPECT_EQ(Row(83), "No Real Roots");
    Keys({0});  // EQ
    EXPECT_EQ(Label(0), "EQ•");
    EXPECT_EQ(QuadWindow()->GetHelpId(), 63);
    Keys({k_right, k_down, k_down, k_right, k_down});  // select h, h - 2, select v, v - 1
    EXPECT_EQ(Data().h, -30);
    EXPECT_EQ(Data().v, 0);
    EXPECT_EQ(QuadWindow()->Selected(), k_paramV);
    EXPECT_EQ(Row(16), "Y=5(X-3)²+0");
    Keys({2, 2});  // INC .5
    EXPECT_EQ(Label(2), "INC .5");
    Keys({k_up});
    EXPECT_EQ(Data().v, 5);
    Keys({k_negate});
    EXPECT_EQ(Data().a, -50);
    int beeps = Beeps();
    Keys({30});  // a key the explorer does not use
    EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(QuadScreen, ResetAsksFirstAndRestoresTheDefaults) {
    Keys({k_right, k_right, 3});
    EXPECT_EQ(Data().level, 0);
    Keys({k_clear});
    EXPECT_EQ(MessageText(), "Reset Parameters?");
    Keys({4});  // CANCL
    EXPECT_EQ(Data().h, -20);
    Keys({k_clear});
    Keys({5});  // OK
    EXPECT_EQ(Data(), TQuadData{});
    EXPECT_EQ(Label(3), "LEV 4");
}

TEST_F(QuadScreen, AWrongCheckReplaysTheUsersCurveAndCountsOneTryPerMove) {
    SetSeed("1000000000000001");
    Keys({4});  // TEST
    TQuadData d = Data();
    EXPECT_EQ(d.test, k_expQuestion);
    EXPECT_EQ(d.viewMode, 0);
    EXPECT_EQ(d.step, 2);
    EXPECT_EQ(QuadWindow()->GetHelpId(), 64);
    EXPECT_EQ(Labels(),
              (std::vector<std::string>{"HARD", "EASY•", "LEV 4", "CHECK", "ANSW", "END"}));
    // The first seed's easy question at LEV 4 (see the questions fixture).
    EXPECT_EQ(d.targetA, -50);
    EXPECT_EQ(d.targetH, -25);
    EXPECT_EQ(d.targetV, -20);
    Keys({3});  // CHECK
    EXPECT_EQ(ExpTries(Data().test), 1u);
    EXPECT_TRUE(QuadWindow()->replaying);
    EXPECT_TRUE(Shows("Try #1"));
    EXPECT_TRUE(Shows("Incorrect"));
    m_screen.Advance(500);
    EXPECT_FALSE(QuadWindow()->replaying);
    Keys({3});  // nothing moved since: no new try
    EXPECT_EQ(ExpTries(Data().test), 1u);
    Keys({k_up, 3});
    EXPECT_EQ(ExpTries(Data().test), 2u);
}

TEST_F(QuadScreen, ARightCheckSaysSoAndAnswAndEndFollow) {
    SetSeed("1000000000000001");
    Keys({4, 2});  // TEST, then LEV 1 (y = a·x²): a new question
    TQuadData d = Data();
    ASSERT_EQ(d.level, 0);
    EXPECT_EQ(d.targetH, 0);
    EXPECT_EQ(d.targetV, 0);
    // Set a to the target with the keys.
    if ((d.targetA < 0) != (d.a < 0)) Keys({k_negate});
    for (int guard = 0; guard < 10 && Data().a != d.targetA; ++guard)
        Keys({std::abs(Data().a) < std::abs(d.targetA) ? k_up : k_down});
    ASSERT_EQ(Data().a, d.targetA);
    Keys({3});  // CHECK
    EXPECT_EQ(MessageText(), "Right Answer!");
    EXPECT_TRUE(ExpAnswered(Data().test));
    Keys({k_enter});
    EXPECT_EQ(Label(3), "");
    EXPECT_EQ(Label(4), "");
    EXPECT_EQ(Label(0), "HARD");

    Keys({1});  // EASY: a new question, CHECK and ANSW back
    EXPECT_EQ(Label(3), "CHECK");
    d = Data();
    Keys({4});  // ANSW
    EXPECT_TRUE(ExpAnswered(Data().test));
    EXPECT_EQ(Data().a, d.targetA);
    EXPECT_EQ(Label(3), "");
    EXPECT_EQ(Row(16), ("Y=" + WStrToUtf8(ExpTenthsText(d.targetA)) + "X²"));
    int beeps = Beeps();
    Keys({k_up});  // answered: the parameters no longer move
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(Data().a, d.targetA);
    Keys({5});  // END
    EXPECT_EQ(Data(), TQuadData{});
    EXPECT_EQ(Label(4), "TEST");
}

TEST_F(QuadScreen, ATestSurvivesLeavingTheApp) {
    Keys({4});
    TQuadData d = Data();
    Keys({k_home});
    EXPECT_EQ(QuadWindow(), nullptr);
    Keys({k_plot});
    ASSERT_NE(QuadWindow(), nullptr);
    EXPECT_EQ(Data(), d);
    EXPECT_EQ(Label(3), "CHECK");
}

TEST_F(QuadScreen, CommandsResolveWhileTheAppIsCurrentOrByItsName) {
    ExpectHomeResults({
        {u"SOLVE(1,-3,2)", "{2,1}"},
        {u"SOLVE(0,2,-4)", "2"},
        {u"SOLVE(0,0,1)", "ER: Invalid input"},
        {u"SOLVE(1,2,1)",
         "\xE2\x88\x92"
         "1"},
        {u"SOLVE(2,-2,-12)",
         "{3,\xE2\x88\x92"
         "2}"},
        // Roots of very different sizes, the +√Δ root first (Python's decimal, 50 digits):
        // x² + 1E8·x + 1 has -1.00000000000000010E-8 and -99999999.9999999900; -x² + 1E8·x
        // + 1 has -9.999999999999999E-9 and 100000000.00000001; 1E-300·x² ± x + 1 has ∓1
        // and ∓1E300 (not 0: it is no root).
        {u"SOLVE(1,1E8,1)",
         "{\xE2\x88\x92"
         ".00000001,\xE2\x88\x92"
         "100000000}"},
        {u"SOLVE(-1,1E8,1)",
         "{\xE2\x88\x92"
         ".00000001,100000000}"},
        {u"SOLVE(1E-300,1,1)",
         "{\xE2\x88\x92"
         "1,\xE2\x88\x92"
         "1E300}"},
        {u"SOLVE(1E-300,-1,1)", "{1E300,1}"},
        {u"SOLVE(2,0,-8)",
         "{2,\xE2\x88\x92"
         "2}"},
        {u"SOLVE(1,-5,0)", "{5,0}"},
        {u"DELTA(1,2,1)", "0"},
        {u"DELTA(2,3,-5)", "49"},
        {u"DELTA(1,\"a\",1)", "ER: Invalid input"},
    });
    SysStartApp(SysFindApp(u"Function"), false);
    EXPECT_EQ(sysobj_test::Enter(u"SOLVE(1,-3,2)"), "ER: Syntax Error");
    EXPECT_EQ(sysobj_test::Enter(u"Quadratic_Explorer.SOLVE(1,-3,2)"), "{2,1}");
}

TEST_F(QuadScreen, GoldenScreens) {
    int diff = 0;
    Keys({k_right, k_right, k_up, k_up, k_down});
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "quad_graph_mode", &diff)) << diff;
    SetSeed("1000000000000001");
    Keys({4, 3});  // TEST, CHECK (wrong): the user's parabola replayed
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "quad_wrong_check", &diff)) << diff;
    m_screen.Advance(500);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "quad_wrong_check_target", &diff)) << diff;
}

}  // namespace

namespace {

TEST_F(QuadScreen, TheBlockIsSavedAsChunkZeroAndReadBack) {
    SetSeed("2718281828459041");
    Keys({k_right, 4, k_up, 3});  // a test with one try
    TQuadData before = Data();
    ASSERT_EQ(ExpTries(before.test), 1u);
    Restart();
    StartApp(u"Quadratic Explorer");
    EXPECT_EQ(Data(), before);
    EXPECT_EQ(Label(3), "CHECK");
    std::vector<std::uint8_t> file = m_folder.Read("&Quadratic Explorer.qvapp");
    ASSERT_GE(file.size(), 24u + k_dataSize);
    // The file's last 40 bytes are the block: the test state at offset 16 (one try, a question).
    const std::uint8_t* block = file.data() + file.size() - k_dataSize;
    EXPECT_EQ(ExpGetI32(block, 16), std::int32_t(before.test));
    EXPECT_EQ(ExpGetI32(block, 20), before.targetA);
}

}  // namespace
