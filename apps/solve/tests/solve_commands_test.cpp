// The Solve app from the Home line: SOLVE against outside roots, the one active equation of
// CHECK and UNCHECK with its solve-for variable, and what a reload keeps of the block.
#include <cstring>
#include <fstream>
#include <sstream>

#include "apps/solve/tests/solve_fixture.h"

using namespace solve_test;

namespace {

using SolveCommands = SolveHome;

TEST_F(SolveCommands, SolveMatchesTheReferenceRoots) {
    std::ifstream in(k_dataDir + "/solve_reference.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '|');) f.push_back(part);
        ASSERT_EQ(f.size(), 3u) << line;
        const std::string solve = "SOLVE(" + f[0] + ",X," + f[1] + ")";
        EXPECT_EQ(Answer("ABS(" + solve + "-(" + f[2] + "))<=1E-9*MAX(1,ABS(" + f[2] + "))"), "1")
            << line << " gave " << Answer(solve);
        ++checked;
    }
    EXPECT_GT(checked, 8);
}

TEST_F(SolveCommands, OneEquationIsActiveAtATime) {
    const struct {
        const char16_t* entry;
        const char* answer;
        int active;  // -1: none
        const char* solveFor;
    } cases[] = {
        {u"E1:=\"X^2=4\"", "\"X^2=4\"", -1, "A"},
        {u"E2:=\"B*C=D\"", "\"B*C=D\"", -1, "A"},
        {u"CHECK(1)", "1", 0, "X"},
        {u"CHECK(2)", "1", 1, "B"},
        {u"UNCHECK(1)", "1", 1, "B"},  // E1 is not the active one
        {u"CHECK(3)", "ER: No definition in Symbolic view", 1, "B"},
        {u"CHECK(10)", "ER: Out of bounds", 1, "B"},
        {u"UNCHECK(-1)", "ER: Out of bounds", 1, "B"},
        {u"UNCHECK(2)", "1", -1, "B"},
        {u"E0:=\"Q+1\"", "\"Q+1\"", -1, "B"},
        {u"CHECK(0)", "1", 9, "Q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
        EXPECT_EQ(SolveActive(App()), c.active) << Ascii(c.entry);
        EXPECT_EQ(VarName(), c.solveFor) << Ascii(c.entry);
        std::uint32_t mask = 0;
        std::memcpy(&mask, Block() + 132, 4);
        EXPECT_EQ(mask, c.active < 0 ? 0u : 1u << c.active) << Ascii(c.entry);
    }
}

TEST_F(SolveCommands, PlotVariablesStartAtTheFunctionWindow) {
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"Xmin", "−12.7"}, {u"Xmax", "12.7"}, {u"Ymin", "−5.5"}, {u"Ymax", "5.5"}, {u"Xtick", "1"},
        {u"Xzoom", "2"},    {u"Axes", "1"},    {u"Xmax:=3", "3"}, {u"Xmax", "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
    EXPECT_EQ(VarName(), "A");
}

TEST_F(SolveCommands, CheckResetsTheNumericPageAndField) {
    Answer(u"E1:=\"X^2=4\"");
    Block()[k_solveFieldAt] = 3;
    Block()[k_solvePageAt] = 1;
    Answer(u"CHECK(1)");
    EXPECT_EQ(Block()[k_solveFieldAt], 0);
    EXPECT_EQ(Block()[k_solvePageAt], 0);
}

TEST_F(SolveCommands, TheSystemsIndependentVariableIsTheSolveForName) {
    Answer(u"E1:=\"T^2=R\"");
    Answer(u"CHECK(1)");
    EXPECT_EQ(Ascii(SysAppIndependentVarName(App())), "T");
}

TEST(SolveBlock, TheNameCopyIsBoundedByItsRoom) {
    std::uint8_t block[k_solveBlockBytes];
    std::memset(block, 0xAB, sizeof block);
    const struct {
        std::size_t length;
        bool kept;
    } cases[] = {{1, true}, {65, true}, {66, false}, {200, false}, {0, true}};
    std::u16string stored;
    for (const auto& c : cases) {
        const std::u16string name(c.length, u'Q');
        EXPECT_EQ(SolveSetVarName(block, name), c.kept) << c.length;
        if (c.kept) stored = name;
        EXPECT_EQ(SolveVarName(block) == stored, true) << c.length;
        // The terminator after the room and the bytes beyond it are never written past.
        EXPECT_EQ(block[k_solveNameAt + 130], 0) << c.length;
        EXPECT_EQ(block[k_solveFieldAt], 0xAB) << c.length;
    }
}

TEST_F(SolveCommands, ReloadKeepsTheNameAndCutsAnUnterminatedOne) {
    Answer(u"E1:=\"X^2=4\"");
    Answer(u"CHECK(1)");
    Restart();
    SysStartApp(App(), false);
    EXPECT_EQ(VarName(), "X");
    EXPECT_EQ(SolveActive(App()), 0);
    EXPECT_EQ(Answer(u"E1"), "X^2=4");
    // A block whose name fills its room and its terminator's place (the field and page after
    // it stay as the app sets them: a stored field beyond a page's ten refuses the file).
    std::uint8_t* block = SysAppGetDataForWrite(App());
    for (std::uint32_t i = k_solveNameAt; i < k_solveFieldAt; i += 2) {
        block[i] = 'Z';
        block[i + 1] = 0;
    }
    Restart();
    SysStartApp(App(), false);
    EXPECT_EQ(VarName(), std::string(65, 'Z'));
    EXPECT_EQ(Block()[k_solveNameAt + 130], 0);
    EXPECT_EQ(Block()[k_solveNameAt + 131], 0);
}

// The largest field the Numeric view stores (the last of a page's ten), a far page and E0 as
// the active equation are all the app's own and read back as they were.
TEST_F(SolveCommands, ReloadKeepsTheLastFieldAFarPageAndE0) {
    Answer(u"E0:=\"X^2=4\"");
    Answer(u"CHECK(0)");
    std::uint8_t* block = SysAppGetDataForWrite(App());
    block[k_solveFieldAt] = k_solveFieldsPerPage - 1;
    block[k_solvePageAt] = 255;
    Restart();
    SysStartApp(App(), false);
    EXPECT_EQ(SolveActive(App()), 9);
    EXPECT_EQ(Block()[k_solveFieldAt], k_solveFieldsPerPage - 1);
    EXPECT_EQ(Block()[k_solvePageAt], 255);
    EXPECT_EQ(VarName(), "X");
}

}  // namespace

namespace {

// E1 names its stored equation inside SOLVE and FNROOT, with the solve-for variable left in
// place; an equation that names itself ends with an error.
TEST_F(SolveCommands, TheSolversReadAStoredEquationByName) {
    Answer(u"E1:=\"X^2=4\"");
    Answer(u"E2:=\"E2-1\"");
    const struct {
        const char16_t* entry;
        const char* answer;  // worked by hand
    } cases[] = {
        {u"FNROOT(E1,X,1)", "2"},
        {u"SOLVE(E1,X,1)", "2"},
        {u"SOLVE(E1,X,-3)",
         "\xE2\x88\x92"
         "2"},
        {u"FNROOT(E2,X,1)", "ER: Insufficient memory"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
}

}  // namespace
