// giac's answers that begin with a negation (-e^(...), -x^2, -2^x, -COS(X)^2, ...) keep giac's
// meaning once the calculator reads them (it reads -a^b as (-a)^b, so the inputs below write
// -(X^2) where they mean it): each derivative and
// antiderivative is evaluated at points spread over an interval and compared with the value of
// the closed form worked by hand.

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include "cas/tests/cas_fixture.h"
#include "decimal/dec_core.h"
#include "language/eval.h"
#include "language/obj_access.h"
#include "language/parse.h"

namespace {

struct TShape {
    const char16_t* expression;
    std::function<double(double)> expected;  // f' for a derivative, F for an antiderivative
};

class CasNegationShapes : public cas_test::TCasParseFixture {
protected:
    // The calculator's value of the expression at X = x; NaN when it is no real.
    double ValueAt(TQVObj* expression, double x) {
        char entry[64];
        std::snprintf(entry, sizeof entry, "X:=%.12g", x);
        Enter(entry);
        TQVObj* value = EvalObject(expression);
        ObjAddRef(value);
        TDecimal d{};
        double out = NAN;
        if (ObjGetReal(value, &d)) out = std::strtod(Plain(value).c_str(), nullptr);
        ObjRelease(value);
        return out;
    }
    static std::string Plain(const TQVObj* value) {
        std::string s = cas_test::Text(value);
        if (!s.empty() && s[0] == '.') s = "0" + s;
        if (s.rfind("-.", 0) == 0) s = "-0" + s.substr(1);
        return s;
    }
    // Checks the answer at points drawn from [lo, hi]; an antiderivative by its differences.
    void Check(const TShape& shape, bool integral, double lo, double hi) {
        TQVObj* answer = integral ? CasIntegralText(Parse(shape.expression), Parse(u"X"))
                                  : CasDerivativeText(Parse(shape.expression), Parse(u"X"));
        ObjAddRef(answer);
        const std::string shown = cas_test::Text(answer);
        std::mt19937 random(20261218);
        std::uniform_real_distribution<double> draw(lo, hi);
        const double base = integral ? ValueAt(answer, lo) : 0;
        for (int i = 0; i < 6; ++i) {
            const double x = draw(random);
            double got = ValueAt(answer, x);
            double want = shape.expected(x);
            if (integral) got -= base, want -= shape.expected(lo);
            EXPECT_NEAR(got, want, 1e-8 * std::max(1.0, std::fabs(want)))
                << WStrToUtf8(shape.expression) << " -> " << shown << " at X=" << x;
        }
        ObjRelease(answer);
    }
};

TEST_F(CasNegationShapes, DerivativesBeginningWithANegationKeepGiacsMeaning) {
    const TShape shapes[] = {
        // powers of e
        {u"e^(-X)", [](double x) { return -std::exp(-x); }},
        {u"e^(-2*X)", [](double x) { return -2 * std::exp(-2 * x); }},
        {u"e^(-(X^2))", [](double x) { return -2 * x * std::exp(-x * x); }},
        {u"X*e^(-(X^2))", [](double x) { return (1 - 2 * x * x) * std::exp(-x * x); }},
        {u"-X*e^(-(X^2))", [](double x) { return (2 * x * x - 1) * std::exp(-x * x); }},
        {u"e^(-X)*SIN(X)", [](double x) { return std::exp(-x) * (std::cos(x) - std::sin(x)); }},
        {u"1/e^X", [](double x) { return -std::exp(-x); }},
        // powers of names
        {u"1/X", [](double x) { return -1 / (x * x); }},
        {u"1/X^3", [](double x) { return -3 / std::pow(x, 4); }},
        {u"-(X^3)", [](double x) { return -3 * x * x; }},
        {u"1/√(X)", [](double x) { return -0.5 / std::pow(x, 1.5); }},
        // powers of numbers
        {u"2^(-X)", [](double x) { return -std::log(2.0) * std::pow(2.0, -x); }},
        {u"10^(-X)", [](double x) { return -std::log(10.0) * std::pow(10.0, -x); }},
        // powers of calls and plain calls
        {u"COS(X)^2", [](double x) { return -std::sin(2 * x); }},
        {u"COS(X)^3", [](double x) { return -3 * std::cos(x) * std::cos(x) * std::sin(x); }},
        {u"1/SIN(X)", [](double x) { return -std::cos(x) / (std::sin(x) * std::sin(x)); }},
        {u"COS(X)", [](double x) { return -std::sin(x); }},
        {u"LN(COS(X))", [](double x) { return -std::tan(x); }},
        {u"ATAN(1/X)", [](double x) { return -1 / (x * x + 1); }},
    };
    for (const TShape& shape : shapes) Check(shape, false, 0.2, 1.4);
}

TEST_F(CasNegationShapes, AntiderivativesBeginningWithANegationKeepGiacsMeaning) {
    const TShape shapes[] = {
        {u"e^(-X)", [](double x) { return -std::exp(-x); }},
        {u"e^(-2*X)", [](double x) { return -std::exp(-2 * x) / 2; }},
        {u"X*e^(-(X^2))", [](double x) { return -std::exp(-x * x) / 2; }},
        {u"X^2*e^(-X)", [](double x) { return -(x * x + 2 * x + 2) * std::exp(-x); }},
        {u"e^(-X)*COS(X)", [](double x) { return std::exp(-x) * (std::sin(x) - std::cos(x)) / 2; }},
        {u"SIN(X)", [](double x) { return -std::cos(x); }},
        {u"SIN(X)^3", [](double x) { return -std::cos(x) + std::pow(std::cos(x), 3) / 3; }},
        {u"1/X^2", [](double x) { return -1 / x; }},
        {u"2^(-X)", [](double x) { return -std::pow(2.0, -x) / std::log(2.0); }},
        {u"TAN(X)", [](double x) { return -std::log(std::cos(x)); }},
    };
    for (const TShape& shape : shapes) Check(shape, true, 0.2, 1.4);
}

}  // namespace
