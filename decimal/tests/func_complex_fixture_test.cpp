// The complex functions against mpmath references in all four quadrants and on the branch
// cuts: each part within one unit of its twelfth digit, or, for a part that cancels to a tiny
// value beside the other, within one unit of the larger part's twelfth digit; the shares of
// correctly rounded parts are printed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/tests/func_fixture_support.h"

namespace {

using func_test::TFixtureCase;
using TUnary = TDecStatus (*)(const TDecComplex&, TDecComplex&, int);
using TBinary = TDecStatus (*)(const TDecComplex&, const TDecComplex&, TDecComplex&);

TDecComplex Pair(const TFixtureCase& c, size_t i) {
    return TDecComplex{c.m_args[i], c.m_args[i + 1]};
}

TDecStatus Acos(const TDecComplex& z, TDecComplex& r, int m) { return DecComplexAcos(z, r, m); }
TDecStatus Asin(const TDecComplex& z, TDecComplex& r, int m) { return DecComplexAsin(z, r, m); }
TDecStatus Tan(const TDecComplex& z, TDecComplex& r, int m) {
    return DecComplexTanCot(z, r, m, true);
}
TDecStatus Cot(const TDecComplex& z, TDecComplex& r, int m) {
    return DecComplexTanCot(z, r, m, false);
}

const std::map<std::string, TUnary>& UnaryOps() {
    static const std::map<std::string, TUnary> ops = {
        {"cln", DecComplexLn},
        {"clog", DecComplexLog10},
        {"cexp", DecComplexExp},
        {"calog", DecComplexAlog},
        {"csin", DecComplexSin},
        {"ccos", DecComplexCos},
        {"ctan", Tan},
        {"csinh", DecComplexSinh},
        {"ccosh", DecComplexCosh},
        {"ctanh", DecComplexTanh},
        {"casin", Asin},
        {"cacos", Acos},
        {"catan", DecComplexAtan},
        {"casinh", DecComplexAsinh},
        {"cacosh", DecComplexAcosh},
        {"catanh", DecComplexAtanh},
        {"ccot", Cot},
        {"cacot", DecComplexAcot},
    };
    return ops;
}

const std::map<std::string, TBinary>& BinaryOps() {
    static const std::map<std::string, TBinary> ops = {
        {"cadd", DecComplexAddRaw},
        {"csub", DecComplexSubRaw},
        {"cmul", DecComplexMulRaw},
        {"cdiv", DecComplexDivRaw},
    };
    return ops;
}

TDecStatus RunComplex(const TFixtureCase& c, TDecComplex& r) {
    if (c.m_op == "csqrt") return DecComplexSqrt(Pair(c, 0), r);
    if (c.m_op == "cpow") return DecComplexPow(Pair(c, 0), Pair(c, 2), r, k_decAngleRadians);
    if (auto u = UnaryOps().find(c.m_op); u != UnaryOps().end()) {
        return u->second(Pair(c, 0), r, k_decAngleRadians);
    }
    return BinaryOps().at(c.m_op)(Pair(c, 0), Pair(c, 2), r);
}

// The larger part of a reference value, in units of the other part's twelfth digit.
int64_t UlpsBesideLarger(const TDecimal& actual, const TDecimal& expected, const TDecimal& other) {
    if (other.m_mant == 0 || (expected.m_mant != 0 && expected.m_exp >= other.m_exp)) return -1;
    // Compare on the scale of the larger part: shift both to its exponent.
    TDecimal a = actual, e = expected, diff{};
    DecSubRaw(a, e, diff);
    if (diff.m_mant == 0) return 0;
    const int gap = other.m_exp - diff.m_exp;
    if (gap < 0) return 1000000000;
    if (gap >= 12) return 0;
    int64_t d = func_test::Digits12(diff);
    for (int i = 0; i < gap; ++i) d /= 10;
    return d;
}

TEST(FuncComplexFixture, AllQuadrantsAndBranchCuts) {
    const auto cases = func_test::ReadFixture("func_complex.txt");
    ASSERT_FALSE(cases.empty());
    func_test::CTally parts;     // each part on its own scale
    func_test::CTally normwise;  // each part on the scale of the larger part
    int failures = 0;
    for (const auto& c : cases) {
        TDecComplex r{};
        TDecStatus status = RunComplex(c, r);
        DecNormalize(status, r.m_re);
        DecNormalize(status, r.m_im);
        const TDecimal* got[2] = {&r.m_re, &r.m_im};
        for (int p = 0; p < 2; ++p) {
            const TDecimal& expected = c.m_expected[p];
            const TDecimal& other = c.m_expected[1 - p];
            const int64_t ulps = func_test::UlpDistance(*got[p], expected);
            int64_t beside = UlpsBesideLarger(*got[p], expected, other);
            if (beside < 0) beside = ulps;
            parts.Add(c.m_op, ulps);
            normwise.Add(c.m_op, beside);
            if ((beside > 1 || !DecStatusOk(status)) && ++failures <= 40) {
                ADD_FAILURE() << "func_complex.txt:" << c.m_line << " " << c.m_text << "  got "
                              << dec_test::Text(r.m_re) << " " << dec_test::Text(r.m_im)
                              << " status " << status << " (part " << p << ": " << ulps
                              << " units)";
            }
        }
    }
    parts.Print("func_complex.txt, each part on its own twelfth digit");
    normwise.Print("func_complex.txt, each part on the larger part's twelfth digit");
    EXPECT_EQ(failures, 0);
}

}  // namespace
