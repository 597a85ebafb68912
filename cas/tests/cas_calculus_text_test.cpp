// The grapher's exact derivative and antiderivative: calculator expression in, calculator
// expression out, through giac's text.

#include "cas/tests/cas_fixture.h"
#include "language/eval.h"
#include "language/parse.h"
#include "system/sys_settings.h"

namespace {

class CasCalculusText : public cas_test::TCasParseFixture {
protected:
    std::string Derivative(const char16_t* expression) {
        TQVObj* r = CasDerivativeText(Parse(expression), Parse(u"X"));
        std::string out = cas_test::Text(r);
        ObjFreeIfUnused(r);
        return out;
    }
    std::string Integral(const char16_t* expression) {
        TQVObj* r = CasIntegralText(Parse(expression), Parse(u"X"));
        std::string out = cas_test::Text(r);
        ObjFreeIfUnused(r);
        return out;
    }
};

TEST_F(CasCalculusText, DerivativesComeBackAsCalculatorExpressions) {
    EXPECT_EQ(Derivative(u"X^2"), "2*X");
    EXPECT_EQ(Derivative(u"SIN(X)"), "COS(X)");
    EXPECT_EQ(Derivative(u"3*X^3-X"), "9*X^2-1");
}

TEST_F(CasCalculusText, NegationAndPowersKeepTheirMeaningBothWays) {
    // The calculator reads -X^2 as (-X)^2: its derivative is 2*X; -(X^2) gives -2*X. giac's
    // antiderivative of X^2*e^(-X) is -(X^2+2X+2)*e^(-X), whose value at X = 3 is
    // -17/e^3 = -.846380162254 (worked by hand).
    EXPECT_EQ(Enter("X:=3"), "3");
    struct {
        const char16_t* expression;
        bool integral;
        const char* at3;
    } cases[] = {
        {u"-X^2", false, "6"},
        {u"-(X^2)", false, "-6"},
        {u"-X^2*X", false, "27"},
        {u"-(X^3)+X", false, "-26"},
        {u"X^2*e^(-X)", true, "-.846380162254"},
    };
    for (const auto& c : cases) {
        TQVObj* r = c.integral ? CasIntegralText(Parse(c.expression), Parse(u"X"))
                               : CasDerivativeText(Parse(c.expression), Parse(u"X"));
        ObjAddRef(r);
        TQVObj* value = EvalObject(r);
        EXPECT_EQ(cas_test::Text(value), c.at3) << cas_test::Text(r);
        ObjFreeIfUnused(value);
        ObjRelease(r);
    }
}

TEST_F(CasCalculusText, AntiderivativesOrErrorZeroWithoutAClosedForm) {
    EXPECT_EQ(Integral(u"X^2"), "X^3/3");
    EXPECT_EQ(Integral(u"COS(X)"), "SIN(X)");
    TQVObj* none = CasIntegralText(Parse(u"e^(X^2)"), Parse(u"X"));
    EXPECT_EQ(none, ObjErrorObject(0));
}

TEST_F(CasCalculusText, AnIntegralGiacLeavesUnevaluatedHasNoClosedForm) {
    // giac answers integrate(X^X,X) and integrate(SIN(SIN(X)),X) as they were asked.
    EXPECT_EQ(CasIntegralText(Parse(u"X^X"), Parse(u"X")), ObjErrorObject(0));
    EXPECT_EQ(CasIntegralText(Parse(u"SIN(SIN(X))"), Parse(u"X")), ObjErrorObject(0));
}

TEST_F(CasCalculusText, ConstantsCrossAtFullPrecisionWhateverTheDisplayFormat) {
    // Fixed 2 with a comma would print 0.123456789 as 0,12; the derivative of
    // 0.123456789*X^2 at X = 2 is 0.493827156 and the antiderivative of 0.123456789*X at
    // X = 2 is 0.246913578 (worked by hand).
    TQVObj* square = Parse(u"0.123456789*X^2");
    TQVObj* line = Parse(u"0.123456789*X");
    TQVObj* x = Parse(u"X");
    SysSettings().m_numberFormat = 1;
    SysSettings().m_digits = 2;
    SysSettings().m_decimalComma = 1;
    TQVObj* d = CasDerivativeText(square, x);
    TQVObj* a = CasIntegralText(line, x);
    ObjAddRef(d);
    ObjAddRef(a);
    SysSettings().m_numberFormat = 0;
    SysSettings().m_decimalComma = 0;
    EXPECT_EQ(Enter("X:=2"), "2");
    for (auto [obj, expected] : {std::pair{d, ".493827156"}, std::pair{a, ".246913578"}}) {
        TQVObj* value = EvalObject(obj);
        EXPECT_EQ(cas_test::Text(value), expected) << cas_test::Text(obj);
        ObjFreeIfUnused(value);
    }
    ObjRelease(d);
    ObjRelease(a);
}

TEST_F(CasCalculusText, HomeVariablesStayNamesInTheAnswer) {
    EXPECT_EQ(Enter("A:=5"), "5");
    EXPECT_EQ(Derivative(u"A*X^2"), "2*A*X");
}

TEST_F(CasCalculusText, TheAnswerIsAnExpressionTheCalculatorEvaluates) {
    TQVObj* d = CasDerivativeText(Parse(u"X^3"), Parse(u"X"));
    ObjAddRef(d);
    ASSERT_EQ(d->m_type, k_objCall);
    EXPECT_EQ(Enter("X:=2"), "2");
    TQVObj* value = EvalObject(d);
    EXPECT_EQ(cas_test::Text(value), "12");
    ObjFreeIfUnused(value);
    ObjRelease(d);
}

}  // namespace
