// The Solve app's Symbolic view: one checked equation at most, a stored equation becomes the
// active one, deleting the active one leaves none.
#include "apps/solve/tests/solve_fixture.h"
#include "editors/eq_list.h"
#include "language/parse.h"

using namespace solve_test;

namespace {

class SolveSymbolic : public SolveHome {
protected:
    CEQList* Open() {
        EXPECT_TRUE(SysOpenAppView(0, nullptr));
        m_screen.RunUntilIdle();
        return EqlFocusedList();
    }
    bool Store(CEQList* list, int row, const char16_t* text) {
        TQVObj* value = ParseText(text, nullptr, false, nullptr, nullptr);
        ObjAddRef(value);
        const bool ok = list->Source()->columns[1]->store(list, row, 1, value);
        ObjRelease(value);
        return ok;
    }
};

TEST_F(SolveSymbolic, CheckingOneUnchecksTheOther) {
    CEQList* list = Open();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Store(list, 0, u"X^2=4"));
    EXPECT_EQ(SolveActive(App()), 0);
    EXPECT_EQ(VarName(), "X");
    ASSERT_TRUE(Store(list, 1, u"B*C=9"));
    EXPECT_EQ(SolveActive(App()), 1);
    EXPECT_EQ(VarName(), "B");
    list->Source()->toggleCheck(list, 0, 2);
    EXPECT_EQ(SolveActive(App()), 0);
    EXPECT_EQ(VarName(), "X");
    // The active one toggled off leaves none.
    list->Source()->toggleCheck(list, 0, 2);
    EXPECT_EQ(SolveActive(App()), -1);
    // An empty row cannot be checked.
    EXPECT_FALSE(list->Source()->checkAllowed(list, 5, 2));
}

TEST_F(SolveSymbolic, DeletingTheActiveEquationLeavesNone) {
    CEQList* list = Open();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Store(list, 2, u"Y+1=0"));
    EXPECT_EQ(SolveActive(App()), 2);
    Block()[k_solvePageAt] = 1;
    list->Source()->columns[1]->clear(list, 2, 1);
    EXPECT_EQ(SolveActive(App()), -1);
    EXPECT_EQ(Block()[k_solvePageAt], 0);
    EXPECT_EQ(Answer(u"E3"), "ER: No definition in Symbolic view");
}

}  // namespace
