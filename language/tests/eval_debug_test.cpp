// The debugger hook: what the debugger window is shown before each statement while the
// step flag is set, and a stop that ends the run at the statement.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/eval.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"

namespace {

// One call of the hook, copied into strings of its own so that the tests can compare it after the
// run. The variables are joined in one string as "name=value " pairs, each ending in a space.
struct TShown {
    std::u16string statement, names, next;
    bool control;
};
std::vector<TShown> s_shown;
// Counts calls from 1; 99 is more than these programs make, so the run is not stopped.
size_t s_stopAt = 99;

// Returning true asks for the stop. The call is recorded before the count is compared, so the
// statement stopped at is in the list too.
bool Recorder(TEvalStack*, const TEvalDebugView& view) {
    TShown shown{view.m_statement, u"", view.m_next ? view.m_next : u"-", view.m_control};
    for (int i = 0; i < view.m_nameCount; ++i) {
        shown.names += view.m_names[i];
        shown.names += u'=';
        shown.names += view.m_values[i] ? view.m_values[i] : u"?";
        shown.names += u' ';
    }
    s_shown.push_back(shown);
    return s_shown.size() == s_stopAt;
}

class Debugger : public ObjTest {
protected:
    void TearDown() override {
        EvalSetDebugger(nullptr);
        ObjTest::TearDown();
    }
    TQVObj* RunStepping(const char16_t* text) {
        s_shown.clear();
        EvalSetDebugger(Recorder);
        TQVObj* program = ParseText(text, nullptr, false, nullptr, nullptr);
        ObjAddRef(program);
        TEvalStack stack;
        stack.Init();
        stack.m_stepFlag = 1;
        TQVObj* result = EvalRun(program, stack);
        // Held across the release of the stack and the program, then handed back uncounted: the
        // caller frees it with ObjFreeIfUnused.
        ObjAddRef(result);
        stack.Destroy();
        ObjRelease(program);
        ObjDropRef(result);
        return result;
    }
};

TEST_F(Debugger, ShowsEachStatementWithItsVariables) {
    s_stopAt = 99;
    TQVObj* result = RunStepping(u"LOCAL a:=1; a:=a+1; IF a THEN 2 END");
    EXPECT_TRUE(ObjIsReal(result));
    ObjFreeIfUnused(result);
    ASSERT_EQ(s_shown.size(), 4u) << "three statements and the IF's block";
    EXPECT_EQ(s_shown[0].statement, u"LOCAL a:= 1");
    // The text is printed from the parsed tree, hence the space the source lacks.
    EXPECT_EQ(s_shown[0].next, u"a:=a+1");
    EXPECT_FALSE(s_shown[0].control);
    EXPECT_EQ(s_shown[1].names, u"a=1 ") << "the value before the statement runs";
    EXPECT_EQ(s_shown[2].statement, u"IF a THEN 2 END ");
    EXPECT_TRUE(s_shown[2].control);
    EXPECT_EQ(s_shown[2].names, u"a=2 ");
    EXPECT_EQ(s_shown[2].next, u"-");
}

TEST_F(Debugger, AStopEndsTheRunAtTheStatement) {
    // Run to its end, the program would give the real 12, not a call.
    s_stopAt = 2;
    TQVObj* result = RunStepping(u"LOCAL a:=1; a:=a+1; a:=a+10; a");
    EXPECT_TRUE(ObjIsCall(result)) << "the statement the run stopped at";
    ObjFreeIfUnused(result);
    EXPECT_EQ(s_shown.size(), 2u);
}

}  // namespace
