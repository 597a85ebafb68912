// The Linear Solver's commands and variables from the Home line while the app is current:
// answers, the errors of each, and what a refused store leaves.

#include "apps/linsolver/tests/linsolver_fixture.h"

using namespace linsolver_test;

namespace {

// These tests enter commands on the Home line with the Linear Solver current and compare the
// answer text with the expected one. The constructor makes the app current, so its commands and
// variables can be used without a prefix. The solving commands take their system as arguments,
// while LSolution works on what LSystem last stored. For that reason the order of entries inside a
// test matters: later answers depend on earlier stores and on refused stores changing nothing.
class LinSolverCommands : public LinSolverScreen {
protected:
    LinSolverCommands() { SysStartApp(App(), false); }
};

TEST_F(LinSolverCommands, CommandsAnswerTheSolutionOrTheirError) {
    // Arguments run row by row with the constant last: 1,1,3,1,-1,1 is x + y = 3 and x - y = 1,
    // giving {2,1}. Doubling the first row to 2,2,6 adds no information, so there are many
    // solutions, while 2,2,5 contradicts it. A wrong argument count is a syntax error, but a text
    // or complex argument is a type error.
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"Solve2x2(1,1,3,1,-1,1)", "{2,1}"},
        {u"Solve3x3(1,1,1,6,0,1,1,3,1,0,1,4)", "{3,2,1}"},
        {u"Solve3x3(2,0,0,1,0,4,0,2,0,0,8,8)", "{.5,.5,1}"},
        {u"LinSolve([[2,4],[0,8],[0,0]])", "ER: Invalid input"},
        {u"LinSolve([[1,2,3],[3,4,5]])", "{−1,2}"},
        {u"LinSolve([[1,2],[3,4]])", "ER: Invalid input"},
        {u"LinSolve(5)", "ER: Invalid input"},
        {u"Solve2x2(1,1,3,2,2,6)", "ER: Many solutions"},
        {u"Solve2x2(1,1,3,2,2,5)", "ER: No solution"},
        {u"Solve2x2(0,0,0,0,0,0)", "ER: Many solutions"},
        {u"Solve2x2(1,1,3,1,-1,\"a\")", "ER: Bad argument type"},
        {u"Solve2x2(1,1,3,1,-1,(1,2))", "ER: Bad argument type"},
        {u"Solve2x2(1,2,3,4,5)", "ER: Syntax Error"},
        {u"Linear_Solver.Solve2x2(1,1,3,1,-1,1)", "{2,1}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
}

TEST_F(LinSolverCommands, LinSolveRefusesMoreThanSixteenEquations) {
    // An identity matrix with a zero constant column has exactly one solution at either size, so
    // the number of rows alone decides between refusal and an answer.
    Answer(u"M1:=MAKEMAT(I==J,17,18)");
    EXPECT_EQ(Answer(u"LinSolve(M1)"), "ER: Invalid input");
    Answer(u"M1:=MAKEMAT(I==J,16,17)");
    EXPECT_EQ(Answer(u"SIZE(LinSolve(M1))"), "16");
}

TEST_F(LinSolverCommands, LSolutionReadsTheStoredSystem) {
    EXPECT_EQ(Answer(u"LSystem:=[[1,1,3],[1,-1,1]]"), "[[1,1,3],[1,−1,1]]");
    // The index counts unknowns from 1 and must be whole, so with two equations 1 and 2 are
    // accepted and 0, 1.5 and 3 are refused.
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"LSolution", "{2,1}"},
        {u"LSolution(1)", "2"},
        {u"LSolution(2)", "1"},
        {u"LSolution(0)", "ER: Invalid input"},
        {u"LSolution(1.5)", "ER: Invalid input"},
        {u"LSolution(3)", "ER: Invalid input"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
    // Back substitution gives z = 1, y = 2 - 1 = 1 and x = 4 - 2 - 3 = -1.
    EXPECT_EQ(Answer(u"LSystem:=[[1,2,3,4],[0,1,1,2],[0,0,1,1]]"),
              "[[1,2,3,4],[0,1,1,2],[0,0,1,1]]");
    EXPECT_EQ(Answer(u"LSolution"), "{−1,1,1}");
    EXPECT_EQ(Answer(u"LSolution(4)"), "ER: Invalid input");
    // The zero rows come before the useful one, so the solver has to find its pivot in the last
    // row.
    EXPECT_EQ(Answer(u"LSystem:=[[0,0,0,0],[0,0,0,0],[1,1,1,1]]"),
              "[[0,0,0,0],[0,0,0,0],[1,1,1,1]]");
    EXPECT_EQ(Answer(u"LSolution"), "ER: Many solutions");
    // The middle row reads 0 = 5, which no values can meet.
    EXPECT_EQ(Answer(u"LSystem:=[[1,2,3,4],[0,0,0,5],[1,1,1,1]]"),
              "[[1,2,3,4],[0,0,0,5],[1,1,1,1]]");
    EXPECT_EQ(Answer(u"LSolution"), "ER: No solution");
}

TEST_F(LinSolverCommands, LSystemAcceptsOnlyTheTwoShapesAndIndicesInsideThem) {
    EXPECT_EQ(Answer(u"LSystem"), "[[0,0,0,0],[0,0,0,0],[0,0,0,0]]");
    const struct {
        const char16_t* entry;
        const char* answer;
    } refused[] = {
        {u"LSystem:=[[1,2,3],[4,5,6],[7,8,9]]", "ER: Invalid input"},
        {u"LSystem:=[[1,2,3,4,5],[1,2,3,4,5]]", "ER: Invalid input"},
        {u"LSystem:=[1,2,3]", "ER: Invalid input"},
        {u"LSystem:=5", "ER: Invalid input"},
        {u"LSystem:=[[1,2,3],[4,5,(1,1)]]", "ER: Invalid input"},
    };
    // A known system is stored first so that the check after both loops can show that none of the
    // refused stores touched it.
    EXPECT_EQ(Answer(u"LSystem:=[[1,2,3],[4,5,6]]"), "[[1,2,3],[4,5,6]]");
    for (const auto& c : refused) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
    // Outside the 2 x 3 shape: refused, and the block (twelve cells) keeps what it held.
    const char16_t* outside[] = {u"LSystem(3,1):=5", u"LSystem(1,4):=5", u"LSystem(0,1):=5",
                                 u"LSystem(3):=[1,2,3]", u"LSystem(4,5):=1"};
    for (const char16_t* entry : outside)
        EXPECT_EQ(Answer(entry), "ER: Invalid input") << Ascii(entry);
    EXPECT_EQ(Answer(u"LSystem"), "[[1,2,3],[4,5,6]]");
    EXPECT_EQ(Answer(u"LSystem(1,2):=7"), "7");
    EXPECT_EQ(Answer(u"LSystem(2):=[9,8,7]"), "[9,8,7]");
    // A complex value is refused for a single cell as well, so the 3 in that place is still there
    // in the next check.
    EXPECT_EQ(Answer(u"LSystem(1,3):=(1,2)"), "ER: Invalid input");
    EXPECT_EQ(Answer(u"LSystem"), "[[1,7,3],[9,8,7]]");
    EXPECT_EQ(Answer(u"LSystem(2,1)"), "9");
    EXPECT_EQ(Answer(u"LSystem(1)"), "[1,7,3]");
    EXPECT_EQ(LinBlockEquations(Block()), 2);
}

TEST_F(LinSolverCommands, TheSystemSurvivesARestart) {
    EXPECT_EQ(Answer(u"LSystem:=[[1,2,3],[4,5,6]]"), "[[1,2,3],[4,5,6]]");
    // The app is started again after the restart, since LSystem is read here without the app's
    // name in front.
    Restart();
    SysStartApp(App(), false);
    EXPECT_EQ(Answer(u"LSystem"), "[[1,2,3],[4,5,6]]");
}

TEST_F(LinSolverCommands, OtherAppsDoNotSeeTheCommands) {
    // With Function current the bare command must not give the solution, but the same command with
    // the app's name in front still does.
    SysStartApp(SysFindApp(u"Function"), false);
    EXPECT_NE(Answer(u"Solve2x2(1,1,3,1,-1,1)"), "{2,1}");
    EXPECT_EQ(Answer(u"Linear_Solver.Solve2x2(1,1,3,1,-1,1)"), "{2,1}");
}

}  // namespace
