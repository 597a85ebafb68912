// User functions run in the frame area: parameters as locals, RETURN from inside loops, and
// a function calling itself 100,000 deep without the machine stack.

#include <gtest/gtest.h>

#include <cstring>

#include "language/eval.h"
#include "language/eval_file_program.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"

namespace {

class UserFunctions : public ObjTest {
protected:
    int64_t Call(TEvalFileProgram& program, const char16_t* name, std::vector<int> values) {
        std::vector<TQVObj*> args;
        for (int v : values) args.push_back(ObjNewRealFromInt(v));
        for (TQVObj* a : args) ObjAddRef(a);
        TQVObj* result = EvalCallUserFunction(program.Function(name), &program, args.data(),
                                              int(args.size()), false);
        int64_t n = -1;
        if (!ObjGetInt64(result, &n, true))
            n = ObjIsError(result) ? -1000 - ObjErrorCode(result) : -1;
        ObjFreeIfUnused(result);
        for (TQVObj* a : args) ObjRelease(a);
        return n;
    }
};

TEST_F(UserFunctions, ParametersReturnAndDeepRecursion) {
    TEvalFileProgram program(
        u"SUB2(a,b) BEGIN a-b; END;\n"
        u"FIRST(n) BEGIN LOCAL i; FOR i FROM 1 TO 100 DO WHILE 1 DO IF i*i>n THEN RETURN i; "
        u"END; BREAK; END; END; -1; END;\n"
        u"DEEP(n) BEGIN IF n==0 THEN RETURN 0; END; RETURN 1+DEEP(n-1); END;\n"
        u"STRAY() BEGIN CONTINUE; END;\n");
    EXPECT_EQ(Call(program, u"SUB2", {7, 2}), 5);
    EXPECT_EQ(Call(program, u"FIRST", {50}), 8) << "RETURN leaves the WHILE and the FOR";
    EXPECT_EQ(Call(program, u"DEEP", {100000}), 100000);
    EXPECT_EQ(Call(program, u"STRAY", {}), -1000 - k_errInvalidInput);
    EXPECT_EQ(ObjCmdPoolCellsInUse(), 0u) << "every pooled record is released";
}

// NAME() calls a function of no parameters like NAME does, and FNROOT inside a function
// sees that function's parameters and locals (the search variable itself excepted).
TEST_F(UserFunctions, EmptyParenthesesAndFnRootSeeTheFunction) {
    TEvalFileProgram program(
        u"SEVEN() BEGIN 7; END;\n"
        u"BOTH() BEGIN SEVEN()*10+SEVEN; END;\n"
        u"SHIFT(a) BEGIN LOCAL b:=2; ROUND(FNROOT(X-a-b,X,0),9); END;\n"
        u"ROOTOF(a) BEGIN LOCAL t:=5; ROUND(FNROOT(t*t-a,t,1),9); END;\n");
    struct TCase {
        const char16_t* function;
        std::vector<int> args;
        int64_t expected;
    };
    const TCase cases[] = {
        {u"SEVEN", {}, 7},    {u"BOTH", {}, 77},    {u"SHIFT", {5}, 7},
        {u"SHIFT", {-9}, -7}, {u"ROOTOF", {49}, 7},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Call(program, c.function, c.args), c.expected)
            << std::string(c.function, c.function + std::char_traits<char16_t>::length(c.function));
    }
    EXPECT_EQ(ObjCmdPoolCellsInUse(), 0u);
}

// The same name node met again must find the slot of the frame and block that are current
// now: each depth of a recursion, a LOCAL that shadows an earlier one, the loop's locals of
// two calls one after the other.
TEST_F(UserFunctions, ANameAlwaysFindsTheCurrentLocal) {
    TEvalFileProgram program(
        u"OWN(n) BEGIN LOCAL a:=n; IF n>0 THEN OWN(n-1); END; a; END;\n"
        u"SHADOW() BEGIN LOCAL a:=1; LOCAL s:=a; LOCAL a:=2; s*10+a; END;\n"
        u"SUMTO(n) BEGIN LOCAL s:=0, i; FOR i FROM 1 TO n DO s:=s+i; END; s; END;\n"
        u"TWICE() BEGIN SUMTO(3)*100+SUMTO(4); END;\n"
        u"INNER(k) BEGIN k*2; END;\n"
        u"OUTER() BEGIN LOCAL k, s:=0; FOR k FROM 1 TO 3 DO s:=s*100+INNER(k+10); END; s; END;\n");
    EXPECT_EQ(Call(program, u"OWN", {5}), 5);
    EXPECT_EQ(Call(program, u"SHADOW", {}), 12);
    EXPECT_EQ(Call(program, u"TWICE", {}), 610);
    EXPECT_EQ(Call(program, u"OUTER", {}), 222426) << "the parameter k hides the caller's k";
}

}  // namespace
