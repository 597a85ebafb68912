// The Linear Explorer driven by keys on the headless screen: its bars, keys, a test's checks,
// ANSW and END, the commands from the Home line and a golden screen.

#include "apps/linexp/lin_view.h"

#include "apps/explorer_common/explorer_common.h"
#include "apps/explorer_common/tests/explorer_fixture.h"
#include "apps/linexp/linexp_install.h"

using namespace explorer_test;
using namespace linexapp;

namespace {

// Exercises the app through the fixture and checks two sides of it: the state that LinLoad returns
// and the labels, rows and help ids on the screen. The comma expression runs LinExpInstall while
// the statics are initialised, so the app is registered before a LinScreen constructor starts it
// by name. Tests that need a repeatable question set the seed before the key that opens the test.
const bool s_installed = (LinExpInstall(), true);
const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

class LinScreen : public ExplorerScreen {
protected:
    LinScreen() { StartApp(u"Linear Explorer"); }
    // Loads afresh on each call, so a TLinData kept in a local is a snapshot from before the later
    // keys.
    TLinData Data() { return LinLoad(); }
};

TEST_F(LinScreen, ExploringKeysAndTexts) {
    ASSERT_NE(LinWindow(), nullptr);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"EQ", "GRAPH•", "INC 1", "LEV 2", "TEST", ""}));
    EXPECT_EQ(Row(16), "Y=X");
    Keys({k_right, k_up, k_up});  // slope 1 -> 2, intercept + 2
    // The stored coefficients are in tenths: 20 stands for the 2 shown in Y=2X+2, whose X
    // intercept is -2 / 2 = -1.
    EXPECT_EQ(Data().a, 20);
    EXPECT_EQ(Data().b, 20);
    EXPECT_EQ(Row(16), "Y=2X+2");
    EXPECT_TRUE(Shows("X-Int: -1"));
    EXPECT_TRUE(Shows("Y-Int: 2"));
    Keys({3});  // LEV 1: the intercept leaves the line
    EXPECT_EQ(Row(16), "Y=2X");
    Keys({k_up});
    // LEV 1 hides the intercept but keeps it stored, and the key leaves it alone.
    EXPECT_EQ(Data().b, 20);
    Keys({0});
    EXPECT_EQ(LinWindow()->GetHelpId(), 58);
    Keys({1});
    EXPECT_EQ(LinWindow()->GetHelpId(), 57);
}

TEST_F(LinScreen, CheckTwiceWithoutAMoveCountsOneTry) {
    SetSeed("1234567890123451");
    Keys({4});  // TEST
    EXPECT_EQ(Labels(), (std::vector<std::string>{"", "", "LEV 2", "CHECK", "ANSW", "END"}));
    EXPECT_EQ(LinWindow()->GetHelpId(), 59);
    TLinData d = Data();
    // Guards the steps below: a question that already matched the line could not give "Incorrect".
    ASSERT_FALSE(LinMatches(d));
    Keys({3});
    EXPECT_TRUE(Shows("Try #1"));
    EXPECT_TRUE(Shows("Incorrect"));
    Keys({3});
    EXPECT_EQ(ExpTries(Data().test), 1u);
    // Negating moves the line, so this check counts as a new try.
    Keys({k_negate, 3});
    EXPECT_EQ(ExpTries(Data().test), 2u);
    m_screen.Advance(500);

    // ANSW: the target's equation, CHECK and ANSW gone; END back to exploring.
    Keys({4});
    EXPECT_TRUE(ExpAnswered(Data().test));
    EXPECT_EQ(Label(3), "");
    EXPECT_EQ(Label(4), "");
    // The snapshot taken before the checks still holds the target, as checking does not change it.
    EXPECT_EQ(Row(16), WStrToUtf8(LinCompact({d.targetA, d.targetB})));
    Keys({5});
    EXPECT_EQ(Data(), TLinData{});
    EXPECT_EQ(Label(4), "TEST");
    EXPECT_EQ(LinWindow()->GetHelpId(), 57);
}

TEST_F(LinScreen, ARightAnswerAfterKeysSaysSo) {
    SetSeed("1234567890123451");
    Keys({3, 4});  // LEV 1, TEST: y = a·x only
    TLinData d = Data();
    ASSERT_EQ(d.targetB, 0);
    // Fixes the sign first, because the loop below compares magnitudes only; a zero target has no
    // sign to match.
    if ((d.targetA < 0) != (d.a < 0) && d.targetA != 0) Keys({k_negate});
    // Steps towards the target, for example 10, 20, 50. The guard ends the loop after ten keys,
    // and the assertion below then reports a slope that was not reached.
    for (int guard = 0; guard < 10 && Data().a != d.targetA; ++guard)
        Keys({std::abs(Data().a) < std::abs(d.targetA) ? k_up : k_down});
    ASSERT_EQ(Data().a, d.targetA);
    Keys({3});
    EXPECT_EQ(MessageText(), "Right Answer!");
    EXPECT_TRUE(Shows("Try #1"));
    Keys({k_enter});
    EXPECT_TRUE(ExpAnswered(Data().test));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"", "", "LEV 1", "", "", "END"}));
}

TEST_F(LinScreen, CommandsAndTheirErrors) {
    // The slope arguments are x1, x2, y1, y2: (6 - 2) / (3 - 1) = 2. Equal x values divide by zero
    // and give the infinite result error. The intercept takes x, y and slope: 5 - 2 * 2 = 1.
    ExpectHomeResults({
        {u"SolveForSlope(1,3,2,6)", "2"},
        {u"SolveForSlope(0,4,1,-1)", "\xE2\x88\x92.5"},
        {u"SolveForSlope(2,2,1,5)", "ER: \xE2\x88\x9E result"},
        {u"SolveForSlope(1,3,\"a\",6)", "ER: \xE2\x88\x9E result"},
        {u"SolveForYIntercept(2,5,2)", "1"},
        {u"SolveForYIntercept(-1.5,2,4)", "8"},
        {u"SolveForYIntercept(2,{5},2)", "ER: Invalid input"},
    });
    // With another app current, the bare command name no longer resolves and needs the app's name
    // in front.
    SysStartApp(SysFindApp(u"Function"), false);
    EXPECT_EQ(sysobj_test::Enter(u"SolveForSlope(1,3,2,6)"), "ER: Syntax Error");
    EXPECT_EQ(sysobj_test::Enter(u"Linear_Explorer.SolveForSlope(1,3,2,6)"), "2");
}

TEST_F(LinScreen, GoldenScreen) {
    Keys({k_left, k_left, k_down, k_down, k_down, 0});
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "lin_eq_mode", &diff)) << diff;
}

}  // namespace

namespace {

TEST_F(LinScreen, LevelDuringATestDrawsANewQuestionAndKeepsTheUsersLine) {
    SetSeed("9876543210987651");
    Keys({4, k_up, k_up});  // TEST, slope 1 -> 2 -> 5
    TLinData before = Data();
    ASSERT_EQ(before.a, 50);
    Keys({1});  // a blank soft key: nothing
    Keys({2});  // LEV 1
    TLinData after = Data();
    EXPECT_EQ(after.level, 0);
    EXPECT_EQ(after.targetB, 0);
    EXPECT_EQ(after.a, 50);
    // The new question starts without the state of the old one, while the slope of 50 set by the
    // user stays.
    EXPECT_EQ(after.test, k_expQuestion);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"", "", "LEV 1", "CHECK", "ANSW", "END"}));
}

}  // namespace
