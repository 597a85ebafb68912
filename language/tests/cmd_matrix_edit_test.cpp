// The matrix editing commands on variables (in place when only the variable holds the
// matrix, through a copy stored back otherwise), REPLACE and SUB.

#include "language/cmd_matrix_edit.h"
#include "language/tests/cmd_home_support.h"

namespace {

#define M "\xE2\x88\x92"

// The cases address matrix variables by number. Show reads one back as text, and Share makes two
// variables hold one object, the state in which an editing command has to copy before it writes.
class CmdMatrixEditTest : public CmdHomeTest {
protected:
    // The UTF-16 text is turned into a std::string before ObjFreeText gives it back, so a caller
    // has nothing to release.
    std::string Show(int n) {
        char16_t* text = ObjToText(Matrix(n));
        std::string s = U8(text);
        ObjFreeText(text);
        return s;
    }
    // Puts the object itself into the second variable, not a copy of it: after Share(1, 2) both
    // Matrix(1) and Matrix(2) give the same pointer.
    void Share(int from, int to) { cmdtest::Put(&cmdtest::s_matrices[to], Matrix(from)); }
};

TEST_F(CmdMatrixEditTest, SwapRowChangesAnUnsharedMatrixInPlaceAndCopiesASharedOne) {
    SetMatrix(1, "[[1,2],[3,4]]");
    // Kept only to compare addresses: an equal pointer after a command means it worked in place, a
    // different one means it stored a copy back.
    TQVObj* before = Matrix(1);
    EXPECT_EQ(Home("SWAPROW(M1,1,2)"), "[[3,4],[1,2]]");
    EXPECT_EQ(Matrix(1), before);
    EXPECT_EQ(ObjRefCount(Matrix(1)), 1u);
    Share(1, 2);
    // This second swap undoes the first, so M1 is back at its starting value while M2 keeps the
    // swapped rows. M1 gets the new object and M2 stays with the old one.
    EXPECT_EQ(Home("SWAPROW(M1,1,2)"), "[[1,2],[3,4]]");
    EXPECT_NE(Matrix(1), before);
    EXPECT_EQ(Matrix(2), before);
    EXPECT_EQ(Show(2), "[[3,4],[1,2]]");
    EXPECT_EQ(Show(1), "[[1,2],[3,4]]");
    // One reference each: the copy belongs to M1 alone, and M1 has given up its hold on the object
    // that M2 still has.
    EXPECT_EQ(ObjRefCount(Matrix(1)), 1u);
    EXPECT_EQ(ObjRefCount(Matrix(2)), 1u);
}

// The store-back goes through the variable's own store: built-in variables, and local
// variables of a running program, which are calls by name resolved at run time.
TEST_F(CmdMatrixEditTest, StoreBackReachesBuiltInAndLocalVariables) {
    // The first four rows build on one another and must stay in this order: M2 takes its value
    // from M1, then only M1 is swapped, and M2 must still read [[1,2],[3,4]]. The DELROW row asks
    // the same of two locals, m and n.
    const TCmdCase cases[] = {
        {"M1:=[[1,2],[3,4]]", "[[1,2],[3,4]]"},
        {"M2:=M1", "[[1,2],[3,4]]"},
        {"SWAPROW(M1,1,2)", "[[3,4],[1,2]]"},
        {"M2", "[[1,2],[3,4]]"},
        {"LOCAL m:=[[1,2],[3,4]]; SWAPROW(m,1,2); m", "[[3,4],[1,2]]"},
        {"LOCAL m:=[[1,2],[3,4]]; ADDCOL(m,[5,6],3); m", "[[1,2,5],[3,4,6]]"},
        {"LOCAL m:=[[1,2],[3,4]], n; n:=m; DELROW(m,1); {m,n}", "{[[3,4]],[[1,2],[3,4]]}"},
        {"LOCAL k; MAKELIST(k\xC2\xB2,k,1,3)", "{1,4,9}"},
        {"LOCAL a:=5; expr(\"a+1\")", "6"},
    };
    CMD_CHECK_TABLE(cases);
}

TEST_F(CmdMatrixEditTest, InPlaceCommandsLeaveSharedHoldersAlone) {
    const char* commands[] = {"SWAPCOL(M1,1,2)", "SCALE(M1,2,1)", "SCALEADD(M1,2,1,2)", "DELCOL(M1,1)",
                              "DELROW(M1,2)", "ADDROW(M1,[9],1)", "REDIM(M1,{3,3})"};
    // Both variables are set up again for each command, because the one before has left M1 changed
    // and no longer shared with M2.
    for (const char* command : commands) {
        SetMatrix(1, "[[1,2],[3,4]]");
        Share(1, 2);
        std::string changed = Home(command);
        // Searching with rfind from position 0 is a prefix test: it gives 0 only when the text
        // starts with "Error".
        EXPECT_NE(changed.rfind("Error", 0), 0u) << command;
        EXPECT_EQ(Show(1), changed) << command;
        EXPECT_EQ(Show(2), "[[1,2],[3,4]]") << command;
    }
}

TEST_F(CmdMatrixEditTest, EditingCommands) {
    struct TEdit {
        const char* m_start;
        const char* m_command;
        const char* m_result;  // also what M1 holds afterwards unless it is an error
    };
    // A row or column of the wrong length is fitted: [9] becomes 9,0 in a matrix two wide, and the
    // 7 of [5,6,7] is dropped. REDIM keeps cells at their row and column and fills with 0, so
    // {3,1} gives 1, 3, 0. SCALEADD(M1,10,1,2) writes ten times row 1 plus row 2 into row 1:
    // 10*1+3 = 13 and 10*2+4 = 24.
    const TEdit cases[] = {
        {"[[1,2],[3,4]]", "ADDCOL(M1,[5,6],3)", "[[1,2,5],[3,4,6]]"},
        {"[[1,2],[3,4]]", "ADDCOL(M1,[5,6],4)", "Error 24"},
        {"[[1,2],[3,4]]", "ADDCOL(M1,[5,6,7],1)", "[[5,1,2],[6,3,4]]"},
        {"[[1,2],[3,4]]", "ADDROW(M1,[9],1)", "[[9,0],[1,2],[3,4]]"},
        {"[[1,2],[3,4]]", "ADDROW(M1,[[9,8]],1)", "Error 24"},
        {"[[1,2],[3,4]]", "ADDROW(M1,5,1)", "Error 47"},
        {"[1,2,3]", "ADDCOL(M1,7,2)", "[1,7,2,3]"},
        {"[1,2,3]", "ADDROW(M1,\"A\",2)", "Error 47"},
        {"[[1,2,3]]", "DELROW(M1,1)", "[[0]]"},
        {"[[1,2,3],[4,5,6]]", "DELCOL(M1,2)", "[[1,3],[4,6]]"},
        {"[[1,2,3],[4,5,6]]", "DELROW(M1,1)", "[[4,5,6]]"},
        {"[[1,2,3],[4,5,6]]", "DELROW(M1,3)", "Error 24"},
        {"[[1,2,3],[4,5,6]]", "DELCOL(M1,1.5)", "Error 24"},
        {"[1,2,3]", "DELCOL(M1,3)", "[1,2]"},
        {"[[1,2],[3,4]]", "REDIM(M1,{3,1})", "[[1],[3],[0]]"},
        {"[[1,2],[3,4]]", "REDIM(M1,3)", "[1,2,0]"},
        {"[[1,2],[3,4]]", "REDIM(M1,{0,1})", "Error 24"},
        {"[[1,2],[3,4]]", "REDIM(M1,{23,23})", "Error 38"},
        {"[[1,2],[3,4]]", "SCALE(M1,3,2)", "[[1,2],[9,12]]"},
        {"[[1,2],[3,4]]", "SCALE(M1,\"A\",2)", "Error 24"},
        {"[[1,2],[3,4]]", "SCALE(M1,2,3)", "Error 24"},
        {"[[1,2],[3,4]]", "SCALEADD(M1,10,1,2)", "[[13,24],[3,4]]"},
        {"[[1,2],[3,4]]", "SWAPCOL(M1,1,2)", "[[2,1],[4,3]]"},
        {"[[1,2],[3,4]]", "SWAPROW(M1,1,3)", "Error 24"},
        {"[[1,2],[3,4]]", "RANDMAT(M1,0)", "Error 24"},
        {"[[1,2],[3,4]]", "RANDMAT(M1,23,23)", "Error 38"},
    };
    for (const TEdit& c : cases) {
        // Each case starts from its own matrix, so the cases don't depend on their order.
        SetMatrix(1, c.m_start);
        std::string got = Home(c.m_command);
        EXPECT_EQ(got, c.m_result) << c.m_command;
        // After an error the variable keeps its old matrix.
        EXPECT_EQ(Show(1), got.rfind("Error", 0) == 0 ? std::string(c.m_start) : got) << c.m_command;
    }
    // Not a matrix variable, and a matrix value instead of a variable.
    EXPECT_EQ(Home("SWAPROW(X,1,2)"), "Error 24");
    // With a literal there is no variable to store into, yet the edited matrix is still the
    // answer.
    EXPECT_EQ(Home("SWAPROW([[1,2],[3,4]],1,2)"), "[[3,4],[1,2]]");
}

// A complex factor or item has to turn a real matrix into a complex one, for a matrix as well as
// for a vector.
TEST_F(CmdMatrixEditTest, ComplexValuesMakeTheMatrixComplex) {
    SetMatrix(1, "[[1,2],[3,4]]");
    std::string scaled = Home("SCALE(M1,(0,1),1)");
    EXPECT_EQ(scaled, Show(1));
    EXPECT_TRUE(Matrix(1)->IsComplexMatrix());
    SetMatrix(1, "[1,2]");
    Home("ADDCOL(M1,(0,1),1)");
    EXPECT_TRUE(Matrix(1)->IsComplexMatrix());
    // Column 1 was inserted in front of [1,2], so M1(1) is the new item. Both sides are printed by
    // the same route, which keeps the test free of the format of complex numbers.
    EXPECT_EQ(Home("M1(1)"), Home("(0,1)"));
}

TEST_F(CmdMatrixEditTest, RandMatDrawsIntegersFromMinusToPlusAHundred) {
    uint32_t seed[2] = {0, 0};
    // The lambda below captures nothing, so it can reach the local seed array only through a
    // static pointer.
    static uint32_t* s_seed;
    s_seed = seed;
    const TEvalHost saved = EvalHost();
    // Starts from the current host, so that only the seed hook differs during the test.
    TEvalHost host = saved;
    host.m_randomSeed = [] { return s_seed; };
    EvalSetHost(host);
    SetMatrix(1, "[[0]]");
    Home("RANDMAT(M1,20,25)");
    ASSERT_EQ(Matrix(1)->Rows(), 20);
    ASSERT_EQ(Matrix(1)->Columns(), 25);
    bool distinct = false;
    TDecimal first{};
    Matrix(1)->GetMatrixCell(0, 0, first);
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 25; ++c) {
            TDecimal d{};
            Matrix(1)->GetMatrixCell(r, c, d);
            EXPECT_TRUE(DecIsInteger(d));
            EXPECT_LE(DecToInt64(d), 100);
            EXPECT_GE(DecToInt64(d), -100);
            // Becomes true at the first cell that differs from the top left one; 500 equal cells
            // would mean that the generator does not advance.
            distinct |= !DecEqual(d, first);
        }
    }
    EXPECT_TRUE(distinct);
    EXPECT_TRUE(seed[0] != 0 || seed[1] != 0) << "the draws advance the registered seed";
    EXPECT_EQ(Home("RANDMAT(M1,3)").substr(0, 1), "[");
    // The text of a matrix starts with "[" as well, so the dimension kind is what shows that one
    // size makes a vector.
    EXPECT_EQ(Matrix(1)->DimensionKind(), k_matVector);
    // The hook leads to an array on this function's stack, so the saved host has to be back before
    // the test returns.
    EvalSetHost(saved);
}

TEST_F(CmdMatrixEditTest, ReplaceAndSub) {
    // REPLACE never grows its target: from position 4 of four items only the 8 of {8,9} fits.
    // Lists are more lenient than vectors: a start just past the end leaves a list as it is but is
    // error 24 for a vector, and SUB from 3 to 2 gives {} for a list and error 24 for a vector. An
    // end beyond a list is cut back, so 3 to 9 gives {3,4}.
    const TCmdCase cases[] = {
        {"REPLACE({1,2,3,4},2,{8,9})", "{1,8,9,4}"},
        {"REPLACE({1,2,3,4},4,{8,9})", "{1,2,3,8}"},
        {"REPLACE({1,2,3,4},5,{8,9})", "{1,2,3,4}"},
        {"REPLACE({1,2,3,4},0,{8,9})", "Error 24"},
        {"REPLACE({1,2,3,4},1,8)", "Error 24"},
        {"REPLACE([1,2,3],2,[8,9,7])", "[1,8,9]"},
        {"REPLACE([1,2,3],4,[8])", "Error 24"},
        {"REPLACE([[1,2],[3,4]],{2,2},[[9,8],[7,6]])", "[[1,2],[3,9]]"},
        {"REPLACE([[1,2],[3,4]],{1,3},[[9]])", "Error 24"},
        {"REPLACE([[1,2],[3,4]],{1,1},5)", "Error 47"},
        {"REPLACE(5,1,{1})", "Error 47"},
        {"SUB({1,2,3,4},2,3)", "{2,3}"},
        {"SUB({1,2,3,4},3,9)", "{3,4}"},
        {"SUB({1,2,3,4},3,2)", "{}"},
        {"SUB({1,2,3,4},0,2)", "Error 24"},
        {"SUB([1,2,3,4],2,3)", "[2,3]"},
        {"SUB([1,2,3,4],3,2)", "Error 24"},
        {"SUB([[1,2,3],[4,5,6],[7,8,9]],{2,2},{5,5})", "[[5,6],[8,9]]"},
        {"SUB([[1,2,3],[4,5,6],[7,8,9]],{1,2},{1,3})", "[[2,3]]"},
        {"SUB([[1,2],[3,4]],{2,2},{1,1})", "Error 24"},
        {"SUB(\"ABC\",1,2)", "Error 47"},
    };
    CMD_CHECK_TABLE(cases);
}

}  // namespace
