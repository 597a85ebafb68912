// MAKELIST, the sum, ITERATE, MAKEMAT, IFTE, string and expr through the home road, and the
// substitution routines they are built on.

#include "language/eval_substitute.h"
#include "language/obj_support.h"
#include "language/tests/cmd_home_support.h"

namespace {

// Checks the looping and conditional commands end to end, then the tree rewriting beneath them.
// The first group sends entry text through Home, which parses, runs and prints it, and compares
// the printed line, so error codes are matched as text too. Its fixture sets the variables to zero
// before each test, which is why a plain X reads 0. The second group works on parsed, unevaluated
// objects and often compares pointers, because sharing and cloning do not show in printed results.
class CmdIterateTest : public CmdHomeTest {};

// The bytes are the UTF-8 forms of the minus sign U+2212 and the summation sign U+2211. They stay
// separate literals because a hex escape takes in every hex digit after it: a 1 written directly
// after \x92 would become part of the escape.
#define M "\xE2\x88\x92"
#define SIGMA "\xE2\x88\x91"

TEST_F(CmdIterateTest, MakeList) {
    // Without a step the direction follows the bounds, so 3 to 1 counts down and gives {9,4,1}. An
    // explicit step of 1 from 3 to 1 never reaches a term and gives {}, while a step of 0 is an
    // error.
    const TCmdCase cases[] = {
        {"MAKELIST(X\xC2\xB2,X,1,3)", "{1,4,9}"},
        {"MAKELIST(X\xC2\xB2,X,3,1)", "{9,4,1}"},
        {"MAKELIST(X\xC2\xB2,X,3,1,1)", "{}"},
        {"MAKELIST(X,X,1,3)", "{1,2,3}"},
        {"MAKELIST(X,X,0,1,.25)", "{0,.25,.5,.75,1}"},
        {"MAKELIST(X,X,1," M "1," M "1)", "{1,0," M "1}"},
        {"MAKELIST({X,2*X},X,1,2)", "{{1,2},{2,4}}"},
        {"MAKELIST(5,X,1,3)", "{5,5,5}"},
        {"MAKELIST(X,X,1,3,0)", "Error 24"},
        {"MAKELIST(X,X,\"A\",3)", "Error 47"},
        {"MAKELIST(X,5,1,3)", "Error 47"},
        {"MAKELIST(X,X,1,999)", ""},  // checked below
        {"MAKELIST(X,X,1,1000)", "Error 38"},
        {"MAKELIST(1/X,X," M "1,1)", "Error 4"},
        // The loop variable keeps its own value.
        {"X", "0"},
    };
    for (const TCmdCase& c : cases) {
        if (*c.m_out == 0) continue;
        EXPECT_EQ(Home(c.m_in), c.m_out) << c.m_in;
    }
    // The longest accepted list is checked by its size instead of its written-out items; one item
    // more is refused with Error 38 in the table.
    std::string long999 = Home("SIZE(MAKELIST(X,X,1,999))");
    EXPECT_EQ(long999, "999");
}

TEST_F(CmdIterateTest, SumIterateAndMakeMat) {
    const TCmdCase cases[] = {
        {SIGMA "(X,X,5,1)", "15"},
        {SIGMA "(X,X,1,1000)", "500500"},
        {SIGMA "(X,X,1,1001)", "Error 24"},
        {SIGMA "(X,X,1,2.5)", "Error 24"},
        {SIGMA "(X\xC2\xB2,X,1,1)", "1"},
        {SIGMA "({X,1},X,1,3)", "{6,3}"},
        {SIGMA "(X,7,1,3)", "Error 47"},
        {SIGMA "(1/X,X,0,2)", "Error 4"},
        {"ITERATE(X/2,X,8,3)", "1"},
        {"ITERATE(X/2,X,8,0)", "8"},
        {"ITERATE(X/2,X,8,201)", "Error 24"},
        {"ITERATE(X/2,X,8," M "1)", "Error 24"},
        {"ITERATE(X,X,5,3)", "5"},
        {"ITERATE(X/2,X,8,1.5)", "Error 47"},
        {"ITERATE({X},X,8,2)", "Error 47"},
        {"MAKEMAT(I,2,3)", "[[1,2,3],[1,2,3]]"},
        {"MAKEMAT(J,2,3)", "[[1,1,1],[2,2,2]]"},
        {"MAKEMAT(I+10*J,2,2)", "[[11,12],[21,22]]"},
        {"MAKEMAT(I,3)", "[1,2,3]"},
        {"MAKEMAT(I,0,3)", "Error 57"},
        {"MAKEMAT(I,2.5,3)", "Error 47"},
        {"MAKEMAT(I,23,23)", "Error 38"},
        {"MAKEMAT(\"A\",2,2)", "Error 47"},
        {"MAKEMAT({I},2,2)", "Error 47"},
    };
    CMD_CHECK_TABLE(cases);
}

TEST_F(CmdIterateTest, FunctionForms) {
    // IFTE without its third argument gives 0 for a false condition.
    const TCmdCase cases[] = {
        {"IFTE(1,2,3)", "2"},
        {"IFTE(0,2,3)", "3"},
        {"IFTE(0,2)", "0"},
        {"IFTE(\"A\",2,3)", "Error 47"},
        {"string(1+2)", "\"3\""},
        // The row maps over lists.
        {"string({1,2})", "{\"1\",\"2\"}"},
        {"expr(\"1+2\")", "3"},
        {"expr(\"MAKELIST(X,X,1,2)\")", "{1,2}"},
        {"expr(5)", "Error 47"},
        {"expr(\"1+\")", "Error 22"},
        // EVALLIST hands back anything but a list, and a new list of the evaluated items.
        {"EVALLIST(5)", "5"},
        {"EVALLIST(\"A\")", "\"A\""},
        {"EVALLIST({})", "{}"},
        {"EVALLIST({1+1,2*3})", "{2,6}"},
        {"EVALLIST({1,1/0})", "Error 4"},
    };
    CMD_CHECK_TABLE(cases);
}

// Nested loops each own their counter: the inner loop runs once per outer term.
TEST_F(CmdIterateTest, NestedLoops) {
    // The inner bound is the outer counter, so it must already have its value when the inner loop
    // starts. In the last row the inner results for X from 0 to 3 are 1, 2, 4 and 8, which add up
    // to 15.
    const TCmdCase cases[] = {
        {"MAKELIST(" SIGMA "(Y,Y,1,X),X,1,4)", "{1,3,6,10}"},
        {"MAKELIST(MAKELIST(X*Y,Y,1,2),X,1,2)", "{{1,2},{2,4}}"},
        {SIGMA "(ITERATE(Y*2,Y,1,X),X,0,3)", "15"},
    };
    CMD_CHECK_TABLE(cases);
}

class SubstituteTest : public ObjTest {};

// Parses without evaluating, so X stays a name that can be substituted. Callers take the result
// into a Held.
TQVObj* Parse(const char* text) {
    std::u16string t = U16(text);
    return ParseText(t.c_str(), nullptr, false, nullptr, nullptr);
}

TEST_F(SubstituteTest, RebuildsOnlyThePathsToTheVariable) {
    Held expr(Parse("{SIN(X)+1,COS(2),X}"));
    Held var(Parse("X"));
    Held value(Parse("7"));
    ASSERT_TRUE(EvalContainsVar(expr.get(), var.get()));
    Held copy(EvalSubstitute(expr.get(), var.get(), value.get()));
    Held expected(Parse("{SIN(7)+1,COS(2),7}"));
    EXPECT_EQ(Shape(copy.get()), Shape(expected.get()));
    // The parsed braces may be a list or a call around one; both forms are unwrapped below to
    // reach the items.
    ASSERT_TRUE(ObjIsCall(copy.get()) || ObjIsList(copy.get()));
    // The untouched branch is shared, the variable's places hold the value itself.
    TQVObj* inner = ObjIsList(copy.get()) ? copy.get() : ObjCallArgs(copy.get())[0];
    TQVObj* original = ObjIsList(expr.get()) ? expr.get() : ObjCallArgs(expr.get())[0];
    // Comparing pointers means that an equal copy of COS(2) would fail here.
    EXPECT_EQ(ObjItems(inner)[1], ObjItems(original)[1]);
    EXPECT_EQ(ObjItems(inner)[2], value.get());
    EXPECT_FALSE(EvalContainsVar(copy.get(), var.get()));
    // Without the variable the expression comes back itself; the variable alone gives the value.
    Held other(Parse("Y"));
    EXPECT_EQ(EvalSubstitute(expr.get(), other.get(), value.get()), expr.get());
    EXPECT_EQ(EvalSubstitute(var.get(), var.get(), value.get()), value.get());
    EXPECT_FALSE(EvalIsNotVar(var.get(), var.get()));
    EXPECT_TRUE(EvalIsNotVar(other.get(), var.get()));
}

TEST_F(SubstituteTest, DetachClonesEveryPlaceOfTheCounter) {
    // The same object sits at two places, and each place must receive its own clone, equal in
    // value but distinct from the counter and from the other clone.
    Held counter(ObjNewReal(Dec(3), 0));
    TQVObj* items[3] = {counter.get(), ObjStaticOne(), counter.get()};
    Held list(ObjNewListFrom(items, 3));
    Held detached(EvalDetachValue(list.get(), counter.get()));
    ASSERT_NE(detached.get(), list.get());
    EXPECT_NE(ObjItems(detached.get())[0], counter.get());
    EXPECT_NE(ObjItems(detached.get())[2], counter.get());
    EXPECT_NE(ObjItems(detached.get())[0], ObjItems(detached.get())[2]);
    EXPECT_TRUE(ObjDeepEqual(ObjItems(detached.get())[0], counter.get()));
    EXPECT_EQ(ObjItems(detached.get())[1], ObjStaticOne());
    Held alone(EvalDetachValue(counter.get(), counter.get()));
    EXPECT_NE(alone.get(), counter.get());
    EXPECT_EQ(EvalDetachValue(ObjStaticOne(), counter.get()), ObjStaticOne());
}

// A 100,000-deep expression goes through every walk without the machine stack.
TEST_F(SubstituteTest, DeepExpressionsDoNotRecurse) {
    Held var(Parse("X"));
    Held value(ObjNewReal(Dec(2), 0));
    TQVObj* expr = var.get();
    // This reference pairs with the first ObjRelease in the loop; var keeps its own hold on X.
    ObjAddRef(expr);
    const TCmdRecord* neg = CmdFindByName(u"NEG");
    for (int i = 0; i < 100000; ++i) {
        TQVObj* wrapped = ObjNewCall(neg, &expr, 1);
        ObjAddRef(wrapped);
        ObjRelease(expr);
        expr = wrapped;
    }
    EXPECT_TRUE(EvalContainsVar(expr, var.get()));
    TQVObj* copy = EvalSubstitute(expr, var.get(), value.get());
    ASSERT_FALSE(ObjIsError(copy));
    ObjAddRef(copy);
    EXPECT_FALSE(EvalContainsVar(copy, var.get()));
    TQVObj* detached = EvalDetachValue(copy, value.get());
    ObjAddRef(detached);
    EXPECT_FALSE(EvalContainsVar(detached, value.get()) && detached == copy);
    ObjRelease(detached);
    ObjRelease(copy);
    // Drops the last hand-held reference to the outermost call, so freeing is exercised at full
    // depth as well.
    ObjRelease(expr);
}

}  // namespace
