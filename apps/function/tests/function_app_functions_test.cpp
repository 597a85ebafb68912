// App functions inside expressions: calls such as F1(X) are replaced by their definitions for
// the commands that look into an expression (SLOPE, EXTREMUM, ∂, FNROOT ...), also through
// other functions and nested in themselves; a function that reaches itself again ends with an
// error at once, at Home, when compiled for a command, and in the Numeric and Plot views.

#include "apps/function/function_install.h"
#include "apps/graph_apps_common/tests/graph_app_fixture.h"
#include "cas/cas_bridge.h"
#include "graphing/num_view.h"
#include "platform/hal_keys.h"

using namespace graph_app_test;

namespace {

class FunctionAppFunctions : public GraphAppScreen {
protected:
    static void SetUpTestSuite() { FunctionInstall(); }
    FunctionAppFunctions() {
        CasInstall();  // ∂ is the CAS's
        StartApp(u"Function");
        for (const char16_t* e : {u"F1:=\"X^2-4\"", u"F2:=\"SIN(X)\"", u"F3:=\"F1(X)+F2(X)\""})
            Answer(e);
    }
};

// Expected values worked by hand or with Python's math module (F3 = X^2 - 4 + sin X).
TEST_F(FunctionAppFunctions, CommandsLookIntoTheCalledFunctions) {
    const struct {
        const char* entry;
        double answer;
    } cases[] = {
        {"SLOPE(F1(X),3)", 6},
        {"SLOPE(2*F2(X),0)", 2},
        {"SLOPE(F3(X),1)", 2.5403023058681398},       // 2 + cos 1
        {"SLOPE(F2(F2(X)),1)", 0.36003948908962097},  // cos(sin 1) cos 1
        {"SLOPE(F1(X+1),2)", 6},                      // 2 (X + 1) at 2
        {"EXTREMUM(F1(X),1)", 0},
        {"EXTREMUM(F3(X),0)", -0.45018361129487355},  // 2X + cos X = 0
        {"ROOT(F3(X),1)", 1.7359755464103788},
        {"FNROOT(F1(X),X,1)", 2},
        {"FNROOT(F3(X)=0,X,1)", 1.7359755464103788},
        {"\xE2\x88\x82(F1(X),X=3)", 6},
        {"\xE2\x88\x82(F3(X),X=0)", 1},
        {"F3(2)", 0.90929742682568170},  // sin 2
        {"AREA(F1(X),0,3)", -3},         // 9 - 12
    };
    for (const auto& c : cases) {
        const std::string got = Answer(std::string(c.entry));
        EXPECT_NEAR(Number(got), c.answer, 1e-9) << c.entry << " answered " << got;
    }
}

TEST_F(FunctionAppFunctions, AFunctionThatReachesItselfEndsWithAnError) {
    for (const char16_t* e : {u"F4:=\"F4(X)+1\"", u"F5:=\"2*F6(X)\"", u"F6:=\"F5(X)-1\""})
        Answer(e);
    const char* entries[] = {
        "F4(2)",
        "F5(1)",
        "SLOPE(F4(X),1)",
        "SLOPE(F5(X),1)",
        "EXTREMUM(F6(X),1)",
        "FNROOT(F4(X),X,1)",
        "\xE2\x88\x82(F5(X),X=3)",
        "ROOT(F4,1)",
    };
    for (const char* entry : entries) {
        const std::string got = Answer(std::string(entry));
        EXPECT_EQ(got.rfind("ER:", 0), 0u) << entry << " answered " << got;
    }
    // At Home the recursion ends as a program's does.
    EXPECT_EQ(Answer(u"F4(2)"), "ER: Insufficient memory");
    EXPECT_EQ(Answer(u"F5(1)"), "ER: Insufficient memory");
    EXPECT_EQ(Answer(u"FNROOT(F4(X),X,1)"), "ER: Insufficient memory");
    // A function may still call itself on a road that ends.
    Answer(u"F7:=\"IFTE(X\u22640,1,X*F7(X-1))\"");
    EXPECT_EQ(Answer(u"F7(5)"), "120");
}

TEST_F(FunctionAppFunctions, TheNumericViewTabulatesAFunctionDefinedThroughOthers) {
    for (const char16_t* e :
         {u"F4:=\"F4(X)+1\"", u"CHECK(3)", u"CHECK(4)", u"NumStart:=0", u"NumStep:=1"})
        Answer(e);
    ASSERT_TRUE(SysOpenAppView(2, nullptr));
    ABCNumView* view = GraphCurrentNumView();
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->GetColumnCount(), 1);
    EXPECT_EQ(Ascii(view->GetColumnHeader(0).c_str()), "F3");
    const double f3[3] = {-4, -3 + 0.8414709848078965, 0.9092974268256817};  // X^2-4+sin X
    for (int row = 0; row < 3; ++row) {
        const TDecimal v = view->RowValue(row);
        EXPECT_NEAR(Number(view->ComputeCell(0, v)), f3[row], 1e-11) << row;
        // F4 calls itself: its cells are undefined, and each is over at once.
        if (view->GetColumnCount() > 1) {
            EXPECT_TRUE(std::isnan(Number(view->ComputeCell(1, v))));
        }
    }
}

}  // namespace
