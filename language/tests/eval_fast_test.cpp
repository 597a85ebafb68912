// The evaluator's shortcuts against its general road: every program here runs with the
// shortcuts on and again with them off (the oracle), and both must give the same value and
// leave the same variables; the values were worked by hand. The cases are the ones a
// shortcut breaks most easily: a loop variable the body stores into, shadowed and nested
// locals, recursion, a function that changes a global named like its caller's local, text
// evaluated inside a loop, errors and loop control inside the loop, and operands that stop
// being reals half-way.

#include "language/eval_fast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/cmd_routines.h"
#include "language/eval.h"
#include "language/eval_file_program.h"
#include "language/obj_access.h"
#include "language/ops_routines.h"
#include "language/tests/cmd_home_support.h"

namespace {

class Shortcuts : public CmdHomeTest {
protected:
    void TearDown() override {
        EvalSetShortcuts(true);
        CmdHomeTest::TearDown();
    }
    // The entry's text and the home variables A-Z afterwards, from A-Z all zero.
    static std::string Run(const std::string& entry, bool shortcuts) {
        for (TQVObj*& r : cmdtest::s_reals) cmdtest::Put(&r, ObjStaticZero());
        EvalSetShortcuts(shortcuts);
        std::string text = Home(entry);
        EvalSetShortcuts(true);
        std::string vars;
        for (int i = 0; i < 26; ++i) {
            TDecimal d;
            if (!ObjGetReal(cmdtest::s_reals[i], &d) || !DecIsZero(d))
                vars +=
                    " " + std::string(1, char('A' + i)) + "=" + Home(std::string(1, char('A' + i)));
        }
        return text + vars;
    }
    // A function of the program file called with the arguments, as text.
    static std::string Call(TEvalFileProgram& program, const char16_t* name,
                            std::vector<int> values, bool shortcuts) {
        for (TQVObj*& r : cmdtest::s_reals) cmdtest::Put(&r, ObjStaticZero());
        EvalSetShortcuts(shortcuts);
        std::vector<TQVObj*> args;
        for (int v : values) {
            args.push_back(ObjNewRealFromInt(v));
            ObjAddRef(args.back());
        }
        TQVObj* function = program.Function(name);
        TQVObj* result =
            EvalCallUserFunction(function, &program, args.data(), int(args.size()), false);
        EvalSetShortcuts(true);
        std::string text = Text(result);
        for (TQVObj* a : args) ObjRelease(a);
        TDecimal a;
        if (ObjGetReal(cmdtest::s_reals[0], &a) && !DecIsZero(a)) text += " A=" + Home("A");
        return text;
    }
};

TEST_F(Shortcuts, LoopsGiveWhatTheGeneralRoadGives) {
    const TCmdCase cases[] = {
        {"LOCAL s:=0, i; FOR i FROM 1 TO 100 DO s:=s+i; END; s", "5050"},
        {"LOCAL s:=0, i; FOR i FROM 1 TO 100 DO s:=s+i; END", "5050"},
        {"LOCAL s:=0, i; FOR i FROM 10 DOWNTO 1 STEP 3 DO s:=s*10+i; END; s", "10741"},
        {"LOCAL s:=0, i; FOR i FROM 0 TO 1 STEP .1 DO s:=s+i; END; s", "5.5"},
        {"LOCAL s:=0, i; FOR i FROM 3 TO 1 DO s:=s+i; END", "0"},
        // The body stores into the loop variable: the loop follows it.
        {"LOCAL i; FOR i FROM 1 TO 10 DO i:=i*2; END", "14"},
        {"LOCAL i; FOR i FROM 1 TO 10 DO i:=i*2; END; i", "15"},
        {"LOCAL i, s:=0; FOR i FROM 1 TO 10 DO s:=s+i; i:=i+1; END; s", "25"},
        // The body's value is the counter itself, which must not change under it.
        {"LOCAL i; FOR i FROM 1 TO 3 DO i END", "3"},
        {"LOCAL i, s; FOR i FROM 1 TO 3 DO s:=i; END; {s, i}", "{3,4}"},
        // The accumulator stops being a real half-way.
        {"LOCAL s:=0, i; FOR i FROM 1 TO 4 DO s:=s+i; IF i==2 THEN s:=\"x\"; END; END; s",
         "\"x34\""},
        {"LOCAL s:=0, i; FOR i FROM 1 TO 3 DO s:=s+{i}; END; s", "{6}"},
        // A LOCAL alone in a body belongs to the body.
        {"LOCAL s:=0, i; FOR i FROM 1 TO 3 DO LOCAL s:=i; END; s", "0"},
        {"LOCAL s:=0, i; FOR i FROM 1 TO 3 DO LOCAL t:=i; s:=s+t; END; s", "6"},
        {"LOCAL a:=1; LOCAL s:=a; LOCAL a:=2; s*10+a", "12"},
        {"LOCAL i, j, s:=0; FOR i FROM 1 TO 3 DO FOR j FROM 1 TO i DO s:=s+i*j; END; END; s", "25"},
        // The inner loop leaves the shared variable at 3, which ends the outer one.
        {"LOCAL i, s:=0; FOR i FROM 1 TO 3 DO FOR i FROM 1 TO 2 DO s:=s+1; END; END; {s, i}",
         "{2,4}"},
        // Home variables beside locals of the same letters.
        {"LOCAL i; FOR i FROM 1 TO 4 DO A:=A+i; END; A", "10 A=10"},
        {"LOCAL i; FOR I FROM 1 TO 4 DO A:=A+I; END; A", "10 A=10 I=5"},
        // Text evaluated inside the loop sees the locals.
        {"LOCAL s:=0, i; FOR i FROM 1 TO 4 DO s:=s+expr(\"i*i\"); END; s", "30"},
        // Errors inside the loop, caught and not (code 4: division by zero; no texts here).
        {"LOCAL s:=0, i; FOR i FROM 1 TO 5 DO s:=s+1/(i-3); END; s", "Error 4"},
        {"LOCAL s:=0, i; IFERR FOR i FROM 1 TO 5 DO s:=s+1/(i-3); END; THEN s:=s+100; END; "
         "{s, i}",
         "{98.5,3}"},
        // Loop control inside the loop.
        {"LOCAL s:=0, i; FOR i FROM 1 TO 10 DO IF i==5 THEN BREAK; END; s:=s+i; END; s", "10"},
        {"LOCAL s:=0, i; FOR i FROM 1 TO 10 DO IF i MOD 2==0 THEN CONTINUE; END; s:=s+i; END; s",
         "25"},
        {"LOCAL i:=0, c:=0; WHILE i<30 DO i:=i+1; IF i MOD 3==0 OR i MOD 5==0 THEN c:=c+1; END; "
         "END; c",
         "14"},
        {"LOCAL i:=0; REPEAT i:=i+2 UNTIL i>=7 END; i", "8"},
        // Operators of every kind over locals and constants.
        {"LOCAL a:=7, b:=2; {a-b, a*b, a/b, a^b, -a, (a), a MOD b, a<b, a>=b, a==b, a<>b}",
         "{5,14,3.5,49,\u22127,7,1,0,1,0,1}"},
        {"LOCAL a:=7, b:=0; {a AND b, a OR b, a XOR b, NOT a, b\u00b2}", "{0,1,1,0,0}"},
        {"LOCAL a:=1E499; a:=a*10; a", "9.99999999999E499"},
        // Cells stored one by one: in place once the matrix is the local's own, never into
        // a matrix another holder (a second local, the literal) still sees.
        {"LOCAL m:=[[0]], i, j; FOR i FROM 1 TO 3 DO FOR j FROM 1 TO 3 DO m(i,j):=i+j; END; "
         "END; m(3,3)*100+m(1,2)*10+m(2,1)",
         "633"},
        {"LOCAL m:=[[1,2],[3,4]], n, i; n:=m; FOR i FROM 1 TO 2 DO m(i,i):=9; END; "
         "{n(1,1)+n(2,2), m(1,1)+m(2,2)}",
         "{5,18}"},
        {"LOCAL m, k; FOR k FROM 1 TO 2 DO m:=[[1]]; m(1,1):=m(1,1)+1; END; m(1,1)", "2"},
        {"LOCAL l:={}, i; FOR i FROM 1 TO 4 DO l(i):=i*i; END; l", "{1,4,9,16}"},
        {"LOCAL l:={1}, i; FOR i FROM 1 TO 2 DO l(i-1):=5; END; l", "{5,5}"},
        {"LOCAL l:={1}, i; FOR i FROM 1 TO 2 DO l(i-2):=5; END; l", "Error 47"},
        {"LOCAL m:=[[1,2]], i; FOR i FROM 1 TO 3 DO m(1,i):=.5*i; END; m", "[[.5,1,1.5]]"},
        {"LOCAL l:={1,2}; l(2):=7", "{1,7}"},
        {"LOCAL m:=[[1,2]], i; FOR i FROM 1 TO 2 DO m(1,i):=1/(i-2); END; m", "Error 4"},
        // A real another holder still sees is never changed in place.
        {"LOCAL a:=1, b, i; FOR i FROM 1 TO 3 DO b:=a; a:=a+1; END; {a, b}", "{4,3}"},
        {"LOCAL s:=0, l:={}, i; FOR i FROM 1 TO 3 DO s:=s+i; l(i):=s; END; l", "{1,3,6}"},
        {"LOCAL s:=1, i; FOR i FROM 1 TO 3 DO s:=s/(i-2); END; s", "Error 4"},
        // Names bound when parsed against the search by name: shadowing blocks, and an
        // expression handed on as a value and evaluated under other blocks.
        {"LOCAL a:=1; IF 1 THEN LOCAL a:=2; a:=a+10; END; a", "1"},
        {"LOCAL a:=1; IF 1 THEN LOCAL b:=2; a:=a+b; END; a", "3"},
        {"LOCAL a:=1, e; e:=QUOTE(a+1); IF 1 THEN LOCAL a:=5; e:=EVAL(e); END; e", "6"},
        {"LOCAL a:=1, e; IF 1 THEN LOCAL b:=2; e:=QUOTE(a); END; IF 1 THEN LOCAL a:=9; "
         "e:=EVAL(e); END; e",
         "9"},
        {"LOCAL a:=2; {a, expr(\"LOCAL a:=5; a\"), a}", "{2,5,2}"},
        // A local holding a list or a matrix keeps its kind when a whole value is stored:
        // a list takes another value as its one item, a matrix a number as a 1 x 1 matrix
        // and nothing else; a value of its own kind replaces it.
        {"LOCAL l:={1,2}; l:=5; l", "{5}"},
        {"LOCAL l:={1,2}; l:=5", "{5}"},
        {"LOCAL l:={1,2}; l:=2*3", "{6}"},
        {"LOCAL l:={1,2}; l:={3}; l", "{3}"},
        {"LOCAL l:={1,2}; l:=[[2]]; l", "{[[2]]}"},
        {"LOCAL l:={1,2}; l:=\"ab\"; l", "{\"ab\"}"},
        {"LOCAL m:=[[1,2],[3,4]]; m:=5; m", "[[5]]"},
        {"LOCAL m:=[[1,2],[3,4]]; m:=[1,2]; m", "[1,2]"},
        {"LOCAL m:=[[1,2],[3,4]]; m:=\"ab\"; m", "Error 47"},
        {"LOCAL m:=[[1,2],[3,4]]; m:={5}", "Error 47"},
        {"LOCAL m:=[[1,2],[3,4]]; IFERR m:=\"ab\"; THEN m(2,2) END", "4"},
        // Stored step after step by a loop whose body is the store alone.
        {"LOCAL l:={}, i; FOR i FROM 1 TO 3 DO l:=i*2; END; l", "{6}"},
        {"LOCAL m:=[[0]], i; FOR i FROM 1 TO 3 DO m:=i+i; END; m", "[[6]]"},
        {"LOCAL m:=[[0]], i; FOR i FROM 1 TO 3 DO m:=i; END; m", "[[3]]"},
        // A loop counter that holds a list becomes {1}, which the second step cannot read.
        {"LOCAL k:={9}, n:=0; FOR k FROM 1 TO 3 DO n:=n+1; END", "Error 47"},
        {"LOCAL k:={9}, n:=0; IFERR FOR k FROM 1 TO 3 DO n:=n+1; END; THEN {n, k} END", "{1,{1}}"},
        {"LOCAL k:=[[9]], n:=0; IFERR FOR k FROM 1 TO 3 DO n:=n+1; END; THEN {n, k} END",
         "{1,[[1]]}"},
    };
    for (const TCmdCase& c : cases) {
        EXPECT_EQ(Run(c.m_in, true), Run(c.m_in, false)) << c.m_in;
        std::string value = Run(c.m_in, true);
        EXPECT_EQ(value, c.m_out) << c.m_in;
    }
}

TEST_F(Shortcuts, FunctionsAndRecursionGiveWhatTheGeneralRoadGives) {
    TEvalFileProgram program(
        u"FIB(n) BEGIN IF n<2 THEN RETURN n; END; RETURN FIB(n-1)+FIB(n-2); END;\n"
        u"SUMR(n) BEGIN LOCAL s:=0, i; IF n>0 THEN FOR i FROM 1 TO n DO s:=s+i; END; "
        u"s:=s+SUMR(n-1); END; s; END;\n"
        u"BUMP() BEGIN A:=A+1; END;\n"
        u"SHADOW() BEGIN LOCAL A:=10, i; FOR i FROM 1 TO 3 DO A:=A+BUMP(); END; A; END;\n"
        u"EARLY(n) BEGIN LOCAL i, s:=0; FOR i FROM 1 TO n DO s:=s+i; IF s>10 THEN RETURN s; "
        u"END; END; -1; END;\n"
        u"QA() BEGIN LOCAL a:=3; RETURN QUOTE(a*2); END;\n"
        u"CALLER() BEGIN LOCAL a:=10; RETURN EVAL(QA()); END;\n"
        u"OTHER() BEGIN LOCAL z:=7; RETURN EVAL(QA()); END;\n"
        u"PX(x) BEGIN LOCAL x:=x+1; x; END;\n"
        u"TWICE(n) BEGIN LOCAL s:=0, i; FOR i FROM 1 TO n DO s:=s+SUMR(i); END; s; END;\n"
        u"LP(l) BEGIN l:=7; RETURN l; END;\n"
        u"LISTARG() BEGIN RETURN LP({1,2}); END;\n"
        u"MATARG() BEGIN RETURN LP([[1,2]]); END;\n");
    struct TCase {
        const char16_t* m_name;
        std::vector<int> m_args;
        const char* m_out;
    };
    const TCase cases[] = {
        {u"FIB", {15}, "610"},
        {u"SUMR", {4}, "20"},
        // The function's global A is not the caller's local A: 10+1+2+3, and A ends at 3.
        {u"SHADOW", {}, "16 A=3"},
        {u"EARLY", {10}, "15"},
        {u"EARLY", {3}, "\u22121"},
        // The quoted a*2 of QA evaluated in a caller: the caller's own local a, or none.
        {u"CALLER", {}, "20"},
        {u"OTHER", {}, "Error 51"},
        {u"PX", {4}, "5"},
        // Functions with locals of the same names calling one another, recursion inside.
        {u"TWICE", {3}, "15"},
        // A parameter holding a list or a matrix keeps its kind as a local does.
        {u"LISTARG", {}, "{7}"},
        {u"MATARG", {}, "[[7]]"},
        {u"LP", {3}, "7"},
    };
    for (const TCase& c : cases) {
        std::string name = U8(c.m_name);
        EXPECT_EQ(Call(program, c.m_name, c.m_args, true), c.m_out) << name;
        EXPECT_EQ(Call(program, c.m_name, c.m_args, false), c.m_out) << name;
    }
}

// The in-place store of an accumulator writes what the operator's routine puts into a new
// real: the same value and flags (the first operand's display bits), or the same error with
// the place left as it was.
TEST_F(Shortcuts, InPlaceArithmeticWritesWhatTheRoutineMakes) {
    const char* operands[][2] = {
        {"1.5", "2"},    {"9.99999999999E499", "10"},      {"1E-499", "1E-7"}, {"5", "0"},
        {"-2", "3E-12"}, {"123456789012", "987654321098"}, {"-.5", "-.5"},
    };
    const TCmdEvaluate routines[] = {CmdPlus, CmdOpMinus, CmdOpTimes, CmdOpDivide};
    for (const auto& pair : operands) {
        Held firstText(ParseText(U16(pair[0]).c_str(), nullptr, false, nullptr, nullptr));
        Held secondText(ParseText(U16(pair[1]).c_str(), nullptr, false, nullptr, nullptr));
        Held first(EvalObject(firstText.get()));
        Held b(EvalObject(secondText.get()));
        ASSERT_TRUE(ObjIsReal(first.get()) && ObjIsReal(b.get())) << pair[0] << " " << pair[1];
        for (uint8_t flags : {uint8_t(0), k_objFlagDms}) {
            Held a(ObjNewReal(*ObjReal(first.get()), flags));
            for (TCmdEvaluate routine : routines) {
                TQVObj* args[4] = {a.get(), b.get(), nullptr, ObjStaticZero()};
                Held general(routine(nullptr, args, 2));
                Held place(ObjNewRealFromInt(7));
                TQVObj* into = OpsRealArithInto(routine, a.get(), b.get(), place.get());
                std::string what = std::string(pair[0]) + " " + pair[1];
                if (ObjIsError(general.get())) {
                    ASSERT_TRUE(ObjIsError(into)) << what;
                    EXPECT_EQ(ObjErrorCode(into), ObjErrorCode(general.get())) << what;
                    Held seven(ObjNewRealFromInt(7));
                    EXPECT_EQ(ObjEqual(place.get(), seven.get()), 1) << what;
                    continue;
                }
                ASSERT_EQ(into, place.get()) << what;
                const TDecimal& x = *ObjReal(place.get());
                const TDecimal& y = *ObjReal(general.get());
                EXPECT_EQ(x.m_flags, y.m_flags) << what;
                EXPECT_EQ(x.m_kind, y.m_kind) << what;
                EXPECT_EQ(x.m_exp, y.m_exp) << what;
                EXPECT_EQ(x.m_mant, y.m_mant) << what;
            }
        }
    }
}

// A stack kept from one run to the next (as the grapher keeps one) must not find a local of
// the first run's code in the second: the second program replaces the first, whose nodes are
// freed and whose addresses may come back.
TEST_F(Shortcuts, ARecompiledProgramOnAKeptStackFindsItsOwnLocals) {
    TEvalStack stack;
    stack.Init();
    const char16_t* versions[] = {
        u"LOCAL a:=5, i; FOR i FROM 1 TO 3 DO a:=a*2; END; a",
        u"LOCAL b:=7, i; FOR i FROM 1 TO 3 DO b:=b+1; END; b",
        u"LOCAL a:=1, i; FOR i FROM 1 TO 3 DO a:=a+i; END; a",
    };
    const int expected[] = {40, 10, 7};
    for (int k = 0; k < 3; ++k) {
        TQVObj* code = ParseText(versions[k], nullptr, false, nullptr, nullptr);
        ObjAddRef(code);
        TQVObj* value = EvalRun(code, stack);
        ObjAddRef(value);
        stack.Clear();
        int64_t n = 0;
        EXPECT_TRUE(ObjGetInt64(value, &n, true));
        EXPECT_EQ(n, expected[k]) << k;
        ObjRelease(value);
        ObjRelease(code);
    }
    stack.Destroy();
}

}  // namespace
