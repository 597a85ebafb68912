// The break key (ON) against the statements: it ends loops that never end by themselves,
// IFERR does not take it, and KILL (which IFERR does take) is not mistaken for it.

#include <gtest/gtest.h>

#include "language/eval.h"
#include "language/eval_host.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"

namespace {

// The key goes down after a number of polls.
int s_pollsLeft = 0;
int s_polls = 0;
bool KeyAfterPolls() {
    ++s_polls;
    return s_pollsLeft-- <= 0;
}

class BreakKey : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        TEvalHost host{};
        host.m_breakKeyDown = KeyAfterPolls;
        EvalSetHost(host);
    }
    void TearDown() override {
        EvalResetHost();
        ObjTest::TearDown();
    }
    int Run(const char16_t* text, int polls) {
        s_pollsLeft = polls;
        s_polls = 0;
        TQVObj* value = ParseAndEvaluate(text);
        int code = ObjIsError(value) ? ObjErrorCode(value) : -1;
        ObjFreeIfUnused(value);
        return code;
    }
};

TEST_F(BreakKey, EndsLoopsThatNeverEnd) {
    const char16_t* loops[] = {
        u"LOCAL i:=0, j; FOR j FROM 1 TO 2 STEP 0 DO i:=i+1; END",
        u"LOCAL i:=0, j; FOR j FROM 1 TO 2 STEP -1 DO i:=i+1; END",
        u"LOCAL i:=0, j; FOR j FROM 2 DOWNTO 1 STEP -1 DO i:=i+1; END",
        u"WHILE 1 DO 1; END",
        u"REPEAT 1 UNTIL 0 END",
        u"LOCAL i:=0; WHILE 1 DO CONTINUE; END",
        u"LOCAL i:=0, j; FOR j FROM 1 TO 2 STEP 0 DO CONTINUE; END",
    };
    for (const char16_t* text : loops) {
        EXPECT_EQ(Run(text, 1000), k_errProgramInterrupted);
        EXPECT_LT(s_polls, 1100) << "stops at the first poll after the key went down";
    }
}

TEST_F(BreakKey, IsNotTakenByIferr) {
    EXPECT_EQ(Run(u"WHILE 1 DO IFERR WHILE 1 DO 1; END THEN 2 END; END", 500),
              k_errProgramInterrupted);
    EXPECT_EQ(Run(u"IFERR KILL; THEN 5 END", 1000000), -1) << "KILL is taken";
}

}  // namespace
