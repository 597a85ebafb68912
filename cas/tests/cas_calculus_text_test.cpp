// The grapher's exact derivative and antiderivative: calculator expression in, calculator
// expression out, through giac's text.

#include "cas/tests/cas_fixture.h"
#include "language/eval.h"
#include "language/parse.h"

namespace {

using cas_test::TCasFixture;

class CasCalculusText : public TCasFixture {
protected:
    TQVObj* Parse(const char16_t* text) {
        TQVObj* obj = ParseText(text, nullptr, false, nullptr, nullptr);
        ObjAddRef(obj);
        m_held.push_back(obj);
        return obj;
    }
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
    void TearDown() override {
        for (TQVObj* obj : m_held) ObjRelease(obj);
        TCasFixture::TearDown();
    }
    std::vector<TQVObj*> m_held;
};

TEST_F(CasCalculusText, DerivativesComeBackAsCalculatorExpressions) {
    EXPECT_EQ(Derivative(u"X^2"), "2*X");
    EXPECT_EQ(Derivative(u"SIN(X)"), "COS(X)");
    EXPECT_EQ(Derivative(u"3*X^3-X"), "9*X^2-1");
}

TEST_F(CasCalculusText, AntiderivativesOrErrorZeroWithoutAClosedForm) {
    EXPECT_EQ(Integral(u"X^2"), "X^3/3");
    EXPECT_EQ(Integral(u"COS(X)"), "SIN(X)");
    TQVObj* none = CasIntegralText(Parse(u"e^(X^2)"), Parse(u"X"));
    EXPECT_EQ(none, ObjErrorObject(0));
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
