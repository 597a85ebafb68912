// The Triangle Solver's commands and variables from the Home line: the five cases, their
// refusals, DoSolve on the app's data, and the angle mode they work in.

#include "apps/triangle/tests/tri_fixture.h"
#include "system/sys_settings.h"

using namespace tri_test;

namespace {

class TriangleCommands : public TriangleScreen {
protected:
    TriangleCommands() { SysStartApp(App(), false); }
};

TEST_F(TriangleCommands, TheFiveCasesAnswerInTheirOrder) {
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"SSS(3,4,5)", "{36.8698976458,53.1301023542,90}"},
        {u"SAS(3,90,4)", "{5,53.1301023542,36.8698976458}"},
        {u"SSA(5,8,30)", "{9.92820323028,53.1301023542,96.8698976458}"},
        {u"SSA(7,3,120)", "{5,21.7867892983,38.2132107017}"},
        {u"ASA(30,10,60)", "{5,8.66025403784,90}"},
        {u"AAS(30,60,10)", "{17.3205080757,20,90}"},
        {u"SSS(2,2,2)", "{60,60,60}"},
        // Refusals: negative values, angles above the half turn, angle sums above it,
        // arguments that are not reals.
        {u"SSS(-3,4,5)", "ER: Invalid input"},
        {u"SAS(3,181,4)", "ER: Invalid input"},
        {u"SSA(5,8,190)", "ER: Invalid input"},
        {u"ASA(100,1,90)", "ER: Invalid input"},
        {u"AAS(100,90,1)", "ER: Invalid input"},
        {u"SSS(3,4,\"5\")", "ER: Invalid input"},
        {u"SSS(3,4,(5,1))", "ER: Invalid input"},
        {u"SSS(3,4)", "ER: Syntax Error"},
        // Failed computations answer their status: no triangle from these values.
        {u"SSA(5.5,6,120)", "ER: Undefined result"},
        {u"SSA(3,8,30)", "ER: Undefined result"},
        // Within 0.01 of the height 8 sin 30 = 4, below it: the one right-angled triangle,
        // its third side s1 sin 60 / sin 30 (Python); 0.02 below: none.
        {u"SSA(3.99,8,30)", "{6.9108827222,90,60}"},
        {u"SSA(3.991,8,30)", "{6.91261477301,90,60}"},
        {u"SSA(3.995,8,30)", "{6.91954297624,90,60}"},
        {u"SSA(3.98,8,30)", "ER: Undefined result"},
        {u"SSS(1,1,3)", "ER: ATrig(X>1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
}

TEST_F(TriangleCommands, TheCasesWorkInTheAppsAngleMode) {
    EXPECT_EQ(Answer(u"AAngle"), "2");  // degrees by default
    // No override and the home setting in grads: treated as degrees.
    EXPECT_EQ(Answer(u"AAngle:=0"), "0");
    SysSetAngleMode(2);
    EXPECT_EQ(SysGetAngleMode(&App()->m_header.m_modes), 2);
    EXPECT_EQ(Answer(u"SSS(3,4,5)"), "{36.8698976458,53.1301023542,90}");
    EXPECT_EQ(Answer(u"SAS(3,170,4)"), Answer(u"Triangle_Solver.SAS(3,170,4)"));
    EXPECT_EQ(Answer(u"SAS(3,190,4)"), "ER: Invalid input");
    SysSetAngleMode(0);
    EXPECT_EQ(Answer(u"AAngle:=1"), "1");  // radians
    EXPECT_EQ(Answer(u"SSS(3,4,5)"), "{.643501108793,.927295218002,1.57079632679}");
    EXPECT_EQ(Answer(u"SAS(3,4,4)"), "ER: Invalid input");  // 4 > π
}

TEST_F(TriangleCommands, DoSolveFillsTheDataOrAnswersItsError) {
    EXPECT_EQ(Answer(u"DoSolve"), "ER: Invalid input");  // nothing given
    Answer(u"SideA:=3");
    Answer(u"SideB:=4");
    Answer(u"SideC:=5");
    EXPECT_EQ(Answer(u"DoSolve"), "{36.8698976458,53.1301023542,90}");
    EXPECT_EQ(Answer(u"β"), "53.1301023542");
    EXPECT_EQ(Answer(u"DoSolve"), "{}");  // all six given and consistent
    Answer(u"δ:=89");
    EXPECT_EQ(Answer(u"DoSolve"), "ER: No solution");
    EXPECT_EQ(Answer(u"δ"), "89");
    for (const char16_t* clear :
         {u"SideC:=-1", u"β:=-1", u"δ:=-1", u"SideA:=5", u"SideB:=8", u"α:=30"})
        Answer(clear);
    EXPECT_EQ(Answer(u"DoSolve"),
              "{{9.92820323028,53.1301023542,96.8698976458},"
              "{3.92820323028,126.869897646,23.1301023542}}");
    EXPECT_EQ(Answer(u"SideC"), "9.92820323028");  // the first solution is written
    for (const char16_t* entry :
         {u"SideA:=0", u"SideB:=0", u"SideC:=0", u"α:=-1", u"β:=-1", u"δ:=-1"})
        Answer(entry);
    EXPECT_EQ(Answer(u"DoSolve"), "ER: Many solutions");
    Answer(u"SideC:=1");
    Answer(u"α:=100");
    Answer(u"β:=90");
    EXPECT_EQ(Answer(u"DoSolve"), "ER: Invalid input");
}

TEST_F(TriangleCommands, RectMakesDeltaARightAngle) {
    EXPECT_EQ(Answer(u"Rect"), "0");
    EXPECT_EQ(Answer(u"Rect:=1"), "1");
    EXPECT_TRUE(TriRect(Block()));
    Answer(u"SideA:=3");
    Answer(u"SideB:=4");
    EXPECT_EQ(Answer(u"DoSolve"), "{5,36.8698976458,53.1301023542}");
    EXPECT_EQ(Answer(u"δ"), "90");
    EXPECT_EQ(Answer(u"Rect:=0"), "0");
    EXPECT_FALSE(TriRect(Block()));
}

TEST_F(TriangleCommands, TheDataSurvivesARestartByteForByte) {
    Answer(u"SideA:=3.25");
    Answer(u"Rect:=1");
    std::vector<std::uint8_t> before(Block(), Block() + k_triBlockBytes);
    Restart();
    SysStartApp(App(), false);
    std::vector<std::uint8_t> after(Block(), Block() + k_triBlockBytes);
    EXPECT_EQ(before, after);
    EXPECT_EQ(Answer(u"SideA"), "3.25");
    EXPECT_EQ(Answer(u"SideB"), "−1");
}

}  // namespace
