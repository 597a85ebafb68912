// Cross-check of the operators and elementary functions, evaluated from calculator text,
// against Python decimal (the four operations, square roots) and mpmath (the transcendental
// functions and real powers) references in data/eval_reference.txt.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "language/eval_host.h"
#include "language/obj_access.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"

namespace {

int s_mode = 0;

// The difference of two 12-digit values in units of the last digit of the larger one.
int64_t UnitsApart(const TDecimal& a, const TDecimal& b) {
    if (DecEqual(a, b)) return 0;
    TDecimal diff{}, scaled{};
    DecSub(a, b, diff);
    TDecimal unit = DecMagnitudeLess(a, b) ? b : a;
    unit.m_exp -= 11;
    unit.m_mant = k_decMantOne;
    unit.m_kind = 1;
    DecDiv(diff, unit, scaled);
    return DecToInt64(scaled) < 0 ? -DecToInt64(scaled) : DecToInt64(scaled);
}

TEST(EvalReference, OperatorsAndFunctionsMatchTheReferences) {
    TEvalHost host{};
    host.m_angleMode = [] { return s_mode; };
    EvalSetHost(host);
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/eval_reference.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0, exactMisses = 0, functionMisses = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t bar1 = line.find('|'), bar2 = line.rfind('|');
        s_mode = std::stoi(line.substr(0, bar1));
        std::string expr = line.substr(bar1 + 1, bar2 - bar1 - 1);
        std::string want = line.substr(bar2 + 1);
        TDecimal expected{};
        ASSERT_TRUE(DecStatusOk(DecParse(want.c_str(), expected, nullptr, true, '.', 0))) << line;
        DecNormalize(0, expected);
        std::u16string text = U16(expr);
        TQVObj* v = ParseAndEvaluate(text.c_str());
        TDecimal got{};
        bool real = ObjGetReal(v, &got);
        ObjFreeIfUnused(v);
        ++cases;
        EXPECT_TRUE(real) << line;
        if (!real) continue;
        // The four operations and square roots are correctly rounded; the transcendental
        // kernels may be one unit off in the last digit.
        bool exact = expr.find('(') == std::string::npos || expr[0] == '(' ||
                     expr.rfind("\xE2\x88\x9A", 0) == 0;
        exact = exact && expr.find('^') == std::string::npos;
        int64_t apart = UnitsApart(got, expected);
        if (exact) {
            exactMisses += apart != 0;
            EXPECT_EQ(apart, 0) << line;
        } else {
            functionMisses += apart > 1;
            EXPECT_LE(apart, 1) << line;
        }
    }
    EvalResetHost();
    EXPECT_GT(cases, 1500);
    EXPECT_EQ(exactMisses, 0);
    EXPECT_EQ(functionMisses, 0);
}

}  // namespace
