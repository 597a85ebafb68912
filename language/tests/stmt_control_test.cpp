// The control statements as programs see them: small programs and the answers worked by
// hand from the statements' rules, each run with the evaluator's shortcuts on and off. The
// cases are the ones a loop gets wrong most easily: BREAK and CONTINUE of several levels and
// of a level beyond every loop, loop control raised while a loop tests its condition or
// takes its bounds (where it is the next loop's out, not this one's), RETURN from inside the
// blocks of IFERR, a counter whose sums lose digits, and the value a FOR leaves when its
// body's steps go by different roads.

#include <gtest/gtest.h>

#include <string>

#include "language/eval_fast.h"
#include "language/eval_file_program.h"
#include "language/eval_host.h"
#include "language/tests/cmd_home_support.h"

namespace {

// A loop that takes loop control where it must not can run for ever: the break key goes
// down after this many polls, so that such a fault ends as "Program Interrupted" (Error 65).
int s_polls = 0;
bool KeyAfterManyPolls() { return ++s_polls > 200000; }

class ControlStatements : public CmdHomeTest {
protected:
    void SetUp() override {
        CmdHomeTest::SetUp();
        TEvalHost host{};
        host.m_breakKeyDown = KeyAfterManyPolls;
        EvalSetHost(host);
    }
    void TearDown() override {
        EvalSetShortcuts(true);
        EvalResetHost();
        CmdHomeTest::TearDown();
    }
    static std::string Run(const std::string& entry, bool shortcuts) {
        s_polls = 0;
        EvalSetShortcuts(shortcuts);
        std::string text = Home(entry);
        EvalSetShortcuts(true);
        return text;
    }
    static std::string Call(TEvalFileProgram& program, const char16_t* name, bool shortcuts) {
        s_polls = 0;
        EvalSetShortcuts(shortcuts);
        TQVObj* result = EvalCallUserFunction(program.Function(name), &program, nullptr, 0, false);
        EvalSetShortcuts(true);
        return Text(result);
    }
    static void Check(const TCmdCase* cases, size_t n) {
        for (size_t k = 0; k < n; ++k) {
            EXPECT_EQ(Run(cases[k].m_in, true), cases[k].m_out) << cases[k].m_in;
            EXPECT_EQ(Run(cases[k].m_in, false), cases[k].m_out)
                << "general road: " << cases[k].m_in;
        }
    }
};

TEST_F(ControlStatements, BreakAndContinueOfSeveralLevels) {
    const TCmdCase cases[] = {
        // BREAK 2 ends the inner and the outer loop at once.
        {"LOCAL i, j, s:=0; FOR i FROM 1 TO 3 DO FOR j FROM 1 TO 3 DO s:=s+1; IF j==2 THEN "
         "BREAK 2; END; END; END; {s, i, j}",
         "{2,1,2}"},
        {"LOCAL i:=0, j, s:=0; WHILE i<5 DO i:=i+1; j:=0; REPEAT j:=j+1; s:=s+1; IF i==2 THEN "
         "BREAK 2; END; UNTIL j>=3 END; END; {s, i, j}",
         "{4,2,1}"},
        // CONTINUE 2 skips the rest of the outer body and steps the outer loop.
        {"LOCAL i, j, s:=0; FOR i FROM 1 TO 3 DO FOR j FROM 1 TO 3 DO IF j==2 THEN CONTINUE 2; "
         "END; s:=s+1; END; s:=s+100; END; {s, i, j}",
         "{3,4,2}"},
        {"LOCAL i:=0, j, s:=0; WHILE i<3 DO i:=i+1; FOR j FROM 1 TO 3 DO IF j==2 THEN CONTINUE "
         "2; END; s:=s+1; END; s:=s+100; END; {s, i, j}",
         "{3,3,2}"},
        // Three levels: BREAK 3 leaves all of them, BREAK 2 only the two inner ones.
        {"LOCAL i, j, k, s:=0; FOR i FROM 1 TO 2 DO FOR j FROM 1 TO 2 DO FOR k FROM 1 TO 2 DO "
         "s:=s+1; BREAK 3; END; END; END; {s, i, j, k}",
         "{1,1,1,1}"},
        {"LOCAL i, j, k, s:=0; FOR i FROM 1 TO 2 DO FOR j FROM 1 TO 2 DO FOR k FROM 1 TO 2 DO "
         "s:=s+1; BREAK 2; END; END; END; {s, i, j, k}",
         "{2,3,1,1}"},
        // The levels run 1 to 63: 64 and 0 are no count.
        {"LOCAL i, s:=0; FOR i FROM 1 TO 3 DO s:=s+1; BREAK 64; END", "Error 24"},
        {"LOCAL i, s:=0; FOR i FROM 1 TO 3 DO s:=s+1; CONTINUE 64; END", "Error 24"},
        {"LOCAL i, s:=0; FOR i FROM 1 TO 3 DO s:=s+1; BREAK 0; END", "Error 24"},
        {"LOCAL i, s:=0; IFERR FOR i FROM 1 TO 3 DO s:=s+1; BREAK 64; END; THEN {s, i} END",
         "{1,1}"},
        // IFERR takes loop control like any error; the loop round it never sees it.
        {"LOCAL i, s:=0; FOR i FROM 1 TO 3 DO IFERR BREAK; THEN s:=s+1; END; END; {s, i}", "{3,4}"},
    };
    Check(cases, std::size(cases));
}

// A loop decodes BREAK and CONTINUE only while its body runs: raised while it tests its
// condition or takes its bounds, they are the next loop's out.
TEST_F(ControlStatements, LoopControlOutsideTheBodyIsTheNextLoopsOut) {
    const TCmdCase cases[] = {
        {"LOCAL i, n:=0; FOR i FROM 1 TO 3 DO n:=n+1; WHILE expr(\"BREAK;\") DO n:=n+100; END; "
         "n:=n+10; END; {n, i}",
         "{1,1}"},
        {"LOCAL i, n:=0; FOR i FROM 1 TO 3 DO n:=n+1; REPEAT n:=n+100; UNTIL expr(\"BREAK;\") "
         "END; n:=n+10; END; {n, i}",
         "{101,1}"},
        {"LOCAL i, j, n:=0; FOR i FROM 1 TO 3 DO n:=n+1; FOR j FROM 1 TO expr(\"BREAK;\") DO "
         "n:=n+100; END; n:=n+10; END; {n, i}",
         "{1,1}"},
        {"LOCAL i, j, n:=0; FOR i FROM 1 TO 3 DO n:=n+1; FOR j FROM 1 TO 2 STEP "
         "expr(\"CONTINUE;\") DO n:=n+100; END; n:=n+10; END; {n, i}",
         "{3,4}"},
        {"LOCAL i:=0, n:=0; WHILE i<3 DO i:=i+1; n:=n+1; REPEAT n:=n+100; UNTIL "
         "expr(\"CONTINUE;\") END; n:=n+10; END; {n, i}",
         "{303,3}"},
        // Inside the body the same text is the loop's own.
        {"LOCAL i, n:=0; FOR i FROM 1 TO 3 DO n:=n+1; expr(\"BREAK;\"); n:=n+10; END; {n, i}",
         "{1,1}"},
    };
    Check(cases, std::size(cases));
}

TEST_F(ControlStatements, StepSumsThatLoseDigitsRunToTheEnd) {
    const TCmdCase cases[] = {
        // 1/3 is .333333333333; each sum is rounded once to 12 digits.
        {"LOCAL i, n:=0; FOR i FROM 1 TO 2 STEP 1/3 DO n:=n+1; END; {n, i}", "{4,2.33333333332}"},
        {"LOCAL i, n:=0; FOR i FROM 0 TO 1 STEP 1/3 DO n:=n+1; END; {n, i}", "{4,1.33333333333}"},
        {"LOCAL i, n:=0; FOR i FROM 1 DOWNTO 0 STEP 1/3 DO n:=n+1; END; {n, i}",
         "{4,\u2212.333333333332}"},
        // The body alone: the counter of a loop whose body is one store.
        {"LOCAL i, s:=0; FOR i FROM 1 TO 2 STEP 1/3 DO s:=s+i; END; {s, i}",
         "{5.99999999998,2.33333333332}"},
        // A step far below the counter's last digit adds nothing: the break key ends such a
        // loop, so here the body ends it.
        {"LOCAL i, n:=0; FOR i FROM 1E12 TO 1E12+1 STEP .1 DO n:=n+1; IF n==5 THEN BREAK; "
         "END; END; {n, i}",
         "{5,1000000000000}"},
    };
    Check(cases, std::size(cases));
}

// The value of a FOR is the value of the last run of its body, whichever road each step took.
TEST_F(ControlStatements, ForValueWhateverRoadTheBodyTakes) {
    const TCmdCase cases[] = {
        {"LOCAL s:=0, i; FOR i FROM 1 TO 3 DO s:=s+i; END", "6"},
        {"LOCAL s:=0, i; FOR i FROM 1 TO 4 DO IF i==3 THEN s:={s}; END; s:=s+i; END", "{10}"},
        {"LOCAL s:=0, i; FOR i FROM 1 TO 4 DO s:=s+i; IF i==2 THEN s:=\"x\"; END; END", "0"},
        {"LOCAL s:=0, i; FOR i FROM 1 TO 4 DO s:=s+i; IF i==2 THEN s:=\"x\"; END; s; END",
         "\"x34\""},
        // The store's target is the counter itself: the last body value is what it stored.
        {"LOCAL i; FOR i FROM 1 TO 10 DO i:=i*3; END", "12"},
        // CONTINUE at the last step: the last body that ran to its end gave the value.
        {"LOCAL s:=0, i; FOR i FROM 1 TO 3 DO s:=s+i; IF i==3 THEN CONTINUE; END; s*10; END", "30"},
        // A body that never runs.
        {"LOCAL s:=5, i; FOR i FROM 3 TO 1 DO s:=s+i; END", "0"},
    };
    Check(cases, std::size(cases));
}

TEST_F(ControlStatements, ReturnInsideIferrAndLoopsEndsTheFunction) {
    TEvalFileProgram program(
        u"PROTECTED() BEGIN IFERR RETURN 5; THEN RETURN 6; END; RETURN 7; END;\n"
        u"CAUGHT() BEGIN IFERR 1/0; THEN RETURN 6; END; RETURN 7; END;\n"
        u"UNCAUGHT() BEGIN IFERR 1; THEN RETURN 6; ELSE RETURN 8; END; RETURN 7; END;\n"
        u"INLOOP() BEGIN LOCAL i; FOR i FROM 1 TO 5 DO IFERR IF i==3 THEN RETURN i*10; END; "
        u"THEN 0; END; END; -1; END;\n"
        u"NESTED() BEGIN IFERR IFERR RETURN 1; THEN 2; END; THEN 3; END; 4; END;\n"
        u"AFTERERR() BEGIN LOCAL i:=0; WHILE i<9 DO i:=i+1; IFERR 1/(i-2); THEN RETURN i; "
        u"END; END; -1; END;\n"
        u"STRAYBREAK() BEGIN LOCAL i, j; FOR i FROM 1 TO 2 DO FOR j FROM 1 TO 2 DO BREAK 63; "
        u"END; END; 9; END;\n"
        u"STRAYCONT() BEGIN LOCAL i; FOR i FROM 1 TO 2 DO CONTINUE 2; END; 9; END;\n"
        u"TAKEN() BEGIN LOCAL i; FOR i FROM 1 TO 2 DO IFERR CONTINUE 5; THEN RETURN i; END; "
        u"END; 9; END;\n");
    struct TCase {
        const char16_t* m_name;
        const char* m_out;
    };
    const TCase cases[] = {
        {u"PROTECTED", "5"},
        {u"CAUGHT", "6"},
        {u"UNCAUGHT", "8"},
        {u"INLOOP", "30"},
        {u"NESTED", "1"},
        {u"AFTERERR", "2"},
        // Loop control that leaves every loop is an invalid input at the function.
        {u"STRAYBREAK", "Error 24"},
        {u"STRAYCONT", "Error 24"},
        {u"TAKEN", "1"},
    };
    for (const TCase& c : cases) {
        std::string name = U8(c.m_name);
        EXPECT_EQ(Call(program, c.m_name, true), c.m_out) << name;
        EXPECT_EQ(Call(program, c.m_name, false), c.m_out) << "general road: " << name;
    }
}

}  // namespace
