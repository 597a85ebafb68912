// The regression fits against an independent least-squares computation, their status cases,
// the predictions, and the logistic fit on exact synthetic data.
#include <gtest/gtest.h>

#include <vector>

#include "decimal/dec_real_func.h"
#include "decimal/num_raw.h"
#include "decimal/num_stat.h"
#include "decimal/tests/numstat_data.h"

using numtest::Dec;
using numtest::Text;
using numtest::TPairs;

namespace {

// Results() hands out the addresses of m_v, so the object must outlive the fit that writes through
// them. Slot 0 receives the slope, 1 the intercept, 2 r and 3 r^2. The slots start at zero, which
// lets a test tell a written result from an untouched one.
struct TFit {
    TDecimal m_v[6]{};
    TNumStatFitResults Results() { return {&m_v[0], &m_v[1], &m_v[2], &m_v[3], &m_v[4], &m_v[5]}; }
};

}  // namespace

TEST(NumStatFitLinearFamily, MatchesTheReference) {
    const auto lines = numtest::FixtureLines("num_stat_reference.txt", "fit");
    // Without this count an empty or shortened section would run fewer cases, or none, and still
    // pass.
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& line : lines) {
        // The arguments read "type xs|ys": the first space ends the type, and the bar separates
        // the two columns.
        const size_t sp = line.m_args.find(' ');
        const int type = std::stoi(line.m_args.substr(0, sp));
        const auto parts = numtest::Split(line.m_args.substr(sp + 1), '|');
        TPairs data = TPairs::From(parts[0], parts[1]);
        TFit fit;
        EXPECT_TRUE(DecStatusOk(NumStatFitLinearFamily(&data, nullptr, data.Count(),
                                                       numtest::PairAt, type, fit.Results())))
            << line.m_args;
        const auto expected = numtest::Decs(line.m_expected, ' ');
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(numtest::Near(fit.m_v[i], expected[i], 30))
                << "type " << type << " result " << i << ": " << Text(fit.m_v[i]) << " expected "
                << Text(expected[i]);
        }
    }
}

// Each rejected model gets one value outside its domain: x = 0 for the logarithmic and inverse
// fits, x = -1 for the power fit, y = 0 or -2 for the two exponential forms. The other values are
// usable, so that single point must be enough to refuse the fit.
TEST(NumStatFitLinearFamily, StatusCases) {
    struct TCase {
        const char* m_x;
        const char* m_y;
        int32_t m_type;
        TDecStatus m_status;
    };
    // Two points are the fewest a line accepts. Three points with the same x fail with the same
    // status as a single point, because they leave the slope undefined. Type 6 matches no model
    // and is invalid input even though its data are good.
    const TCase cases[] = {
        {"1", "2", k_numFitLinear, k_numStatusInsufficientData},
        {"1,2", "3,5", k_numFitLinear, 0},
        {"3,3,3", "1,2,3", k_numFitLinear, k_numStatusInsufficientData},
        {"1,2,3", "1,2,3", 6, k_decStatusInvalidInput},
        // Models that cannot apply to the data: an error, never NaN coefficients.
        {"0,1,2", "1,2,3", k_numFitLogarithmic, k_decStatusInvalidInput},
        {"-1,1,2", "1,2,3", k_numFitPower, k_decStatusInvalidInput},
        {"1,2,3", "1,0,3", k_numFitExponential, k_decStatusInvalidInput},
        {"1,2,3", "1,-2,3", k_numFitExponent, k_decStatusInvalidInput},
        {"0,1,2", "1,2,3", k_numFitInverse, k_decStatusInvalidInput},
    };
    for (const auto& c : cases) {
        TPairs data = TPairs::From(c.m_x, c.m_y);
        TFit fit;
        EXPECT_EQ(NumStatFitLinearFamily(&data, nullptr, data.Count(), numtest::PairAt, c.m_type,
                                         fit.Results()),
                  c.m_status)
            << c.m_x << " | " << c.m_y << " type " << c.m_type;
        // After an error the slope and intercept must read zero, so a caller never picks up
        // half-computed coefficients. The slots were zero before the call, so this holds whether
        // the fit clears them or leaves them alone.
        if (!DecStatusOk(c.m_status)) {
            EXPECT_TRUE(DecIsZero(fit.m_v[0]) && DecIsZero(fit.m_v[1])) << c.m_x;
        }
    }
}

TEST(NumStatFitLinearFamily, TwoPointsAndEqualX) {
    // Through (1, 5) and (3, 1) the slope is (1 - 5) / (3 - 1) = -2 and the intercept 5 + 2 * 1 =
    // 7. A falling line that meets both points exactly has r = -1.
    TPairs two = TPairs::From("1,3", "5,1");
    TFit fit;
    EXPECT_EQ(NumStatFitLinearFamily(&two, nullptr, 2, numtest::PairAt, 0, fit.Results()), 0);
    EXPECT_EQ(Text(fit.m_v[0]), "-2.00000000000E0");
    EXPECT_EQ(Text(fit.m_v[1]), "7.00000000000E0");
    EXPECT_EQ(Text(fit.m_v[2]), "-1.00000000000E0");
    // All x equal: no slope, but r = 1 and r^2 are still written.
    TPairs flat = TPairs::From("2,2,2", "1,2,3");
    // A fresh TFit is needed here: the first one already holds r^2 = 1, which would hide a missing
    // write.
    TFit flatFit;
    EXPECT_EQ(NumStatFitLinearFamily(&flat, nullptr, 3, numtest::PairAt, 0, flatFit.Results()),
              k_numStatusInsufficientData);
    EXPECT_EQ(Text(flatFit.m_v[2]), "1.00000000000E0");
    EXPECT_EQ(Text(flatFit.m_v[3]), "1.00000000000E0");
}

TEST(NumStatPredict, ModelsAndTheirInverses) {
    struct TCase {
        int32_t m_type;
        const char* m_m;
        const char* m_b;
        const char* m_x;
        const char* m_y;
    };
    // The rows fix what m and b mean in each model: linear 2 * 3 + 1 = 7; logarithmic 1 + 2 ln 1 =
    // 1; exponential 4 e^(0 * 5) = 4; power 3 * 4^2 = 48; exponent 3 * 2^5 = 96; inverse 1 + 8 / 4
    // = 3. The inputs are chosen so that the results come out as whole numbers.
    const TCase cases[] = {
        {k_numFitLinear, "2", "1", "3", "7.00000000000E0"},
        {k_numFitLogarithmic, "2", "1", "1", "1.00000000000E0"},
        {k_numFitExponential, "0", "4", "5", "4.00000000000E0"},
        {k_numFitPower, "2", "3", "4", "4.80000000000E1"},
        {k_numFitExponent, "2", "3", "5", "9.60000000000E1"},
        {k_numFitInverse, "8", "1", "4", "3.00000000000E0"},
    };
    for (const auto& c : cases) {
        TDecimal y{}, x{};
        EXPECT_TRUE(DecStatusOk(NumStatPredictY(c.m_type, Dec(c.m_m), Dec(c.m_b), Dec(c.m_x), y)));
        EXPECT_EQ(Text(y), c.m_y) << "type " << c.m_type;
        if (c.m_type == k_numFitExponential) continue;  // m = 0 has no inverse
        // The y just predicted goes back in and must lead to the x it came from. Both functions
        // take x before y, so the output is the fourth argument here but the fifth in
        // NumStatPredictY.
        EXPECT_TRUE(DecStatusOk(NumStatPredictX(c.m_type, Dec(c.m_m), Dec(c.m_b), x, y)));
        EXPECT_TRUE(numtest::Near(x, Dec(c.m_x), 1)) << "type " << c.m_type << ": " << Text(x);
    }
    TDecimal out{};
    EXPECT_EQ(NumStatPredictY(6, Dec("1"), Dec("1"), Dec("1"), out), k_decStatusInvalidInput);
    EXPECT_EQ(NumStatPredictX(7, Dec("1"), Dec("1"), out, Dec("1")), k_decStatusInvalidInput);
}

TEST(NumStatFitPolynomial, MatchesTheReference) {
    const auto lines = numtest::FixtureLines("num_stat_reference.txt", "poly");
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        const size_t sp = line.m_args.find(' ');
        int32_t degree = std::stoi(line.m_args.substr(0, sp));
        // The fit takes the degree by pointer and could change it, so the requested value is kept
        // for the comparison and for indexing the expected results.
        const int32_t asked = degree;
        const auto parts = numtest::Split(line.m_args.substr(sp + 1), '|');
        TPairs data = TPairs::From(parts[0], parts[1]);
        TDecimal coefs[5]{}, work[36]{}, r2{};
        EXPECT_EQ(NumStatFitPolynomial(&data, nullptr, data.Count(), numtest::PairAt, coefs,
                                       &degree, work, &r2),
                  0);
        EXPECT_EQ(degree, asked);
        const auto expected = numtest::Decs(line.m_expected, ' ');
        // A polynomial of degree n has n + 1 coefficients, and the reference line puts R^2 right
        // after them. For degree 2, entries 0 to 2 are coefficients and entry 3 is R^2.
        for (int i = 0; i <= asked; ++i) {
            EXPECT_TRUE(numtest::Near(coefs[i], expected[i], 2000))
                << "degree " << asked << " c" << i << ": " << Text(coefs[i]) << " expected "
                << Text(expected[i]);
        }
        EXPECT_TRUE(numtest::Near(r2, expected[asked + 1], 20)) << Text(r2);
    }
}

TEST(NumStatFitPolynomial, StatusCases) {
    TDecimal coefs[5]{}, work[36]{}, r2{};
    TPairs two = TPairs::From("1,2", "1,4");
    // A parabola has three coefficients, so two points cannot determine it.
    int32_t degree = 2;
    EXPECT_EQ(NumStatFitPolynomial(&two, nullptr, 2, numtest::PairAt, coefs, &degree, work, &r2),
              k_numStatusInsufficientData);
    // Four points would be plenty for a straight line, yet degree 1 is refused with the same
    // status: this fit starts at degree 2, and lines belong to NumStatFitLinearFamily.
    degree = 1;
    TPairs many = TPairs::From("1,2,3,4", "1,4,9,16");
    EXPECT_EQ(NumStatFitPolynomial(&many, nullptr, 4, numtest::PairAt, coefs, &degree, work, &r2),
              k_numStatusInsufficientData);
    // Exact data of a parabola: exact coefficients and R^2 = 1.
    degree = 2;
    EXPECT_EQ(NumStatFitPolynomial(&many, nullptr, 4, numtest::PairAt, coefs, &degree, work, &r2),
              0);
    // The fit stores coefficients by ascending power, so for y = x^2 the 1 is in coefs[2] and the
    // constant term in coefs[0]. The constant is held to a small bound rather than to exact zero,
    // which leaves room for rounding in the solution.
    EXPECT_TRUE(numtest::Near(coefs[2], Dec("1"), 1)) << Text(coefs[2]);
    EXPECT_TRUE(DecMagnitudeLess(coefs[0], Dec("1E-9"))) << Text(coefs[0]);
    EXPECT_TRUE(numtest::Near(r2, Dec("1"), 1)) << Text(r2);
}

// A degree above quartic is refused without writing past the five coefficients a quartic
// needs (the sanitizers stop the test at such a write); the five are zeroed.
TEST(NumStatFitPolynomial, DegreeAboveFourWritesNoFurtherThanAQuartic) {
    // Sevens make the clearing visible; cells that started at zero would pass the check below
    // without any write. The vector holds exactly five elements, so a sixth write leaves its heap
    // block.
    std::vector<TDecimal> coefs(5, Dec("7"));
    TDecimal work[36]{}, r2{};
    TPairs many = TPairs::From("1,2,3,4,5,6,7,8", "1,4,9,16,25,36,49,64");
    // 5 is the first degree past the limit, while 1000 would reach far beyond the buffer if it
    // were used as a length.
    for (int32_t asked : {5, 7, 1000}) {
        int32_t degree = asked;
        EXPECT_EQ(NumStatFitPolynomial(&many, nullptr, 8, numtest::PairAt, coefs.data(), &degree,
                                       work, &r2),
                  k_decStatusInvalidInput)
            << asked;
        for (const TDecimal& c : coefs) EXPECT_TRUE(DecIsZero(c)) << asked;
    }
}

TEST(NumPolyEval, HornerAndTheInversePrediction) {
    // Here the highest power comes first, the reverse of the order NumStatFitPolynomial writes, so
    // fitted coefficients must be reversed before they are evaluated with NumPolyEval. The leading
    // argument 3 counts coefficients and is not the degree. At 2.5 the steps are 1, then 1 * 2.5 +
    // 0 = 2.5, then 2.5 * 2.5 - 4 = 2.25.
    const auto coefs = numtest::Decs("1,0,-4");  // x^2 - 4
    TDecimal y{};
    EXPECT_EQ(NumPolyEval(3, coefs.data(), Dec("2.5"), y), 0);
    EXPECT_EQ(Text(y), "2.25000000000E0");
    TDecimal x{};
    EXPECT_EQ(NumStatPredictXByRoot(3, coefs.data(), Dec("5"), x, nullptr, nullptr), 0);
    // x^2 - 4 = 5 has the roots 3 and -3. Either one is a correct answer, so only the magnitude is
    // compared.
    EXPECT_EQ(Text(num::Abs(x)), "3.00000000000E0");
    // A callback that returns true asks the search to stop, which must be reported as a user abort
    // and not as a found root.
    const auto stop = [](void*) { return true; };
    EXPECT_EQ(NumStatPredictXByRoot(3, coefs.data(), Dec("5"), x, stop, nullptr),
              k_decStatusUserAbort);
}

TEST(NumStatFitLogistic, RecoversSyntheticParameters) {
    // y = 100 / (1 + 50 e^(-0.8 x)), x = 0 .. 12, rounded to 12 digits.
    std::string xs, ys;
    for (int i = 0; i <= 12; ++i) {
        TDecimal e{}, y{};
        TNumRaw r;
        // e receives e^(-0.8 i). At i = 0 it is 1 and y = 100 / 51, about 1.96; as i grows it
        // vanishes and y approaches 100.
        DecExpRaw(r.Mul(Dec("-0.8"), num::FromInt(i)), &e, nullptr);
        y = r.Round(
            r.Div(num::FromInt(100), r.Add(NumConst(k_decConstOne), r.Mul(num::FromInt(50), e))));
        if (i) {
            xs += ',';
            ys += ',';
        }
        xs += std::to_string(i);
        ys += Text(y);
    }
    TPairs data = TPairs::From(xs, ys);
    TDecimal res[4]{};
    EXPECT_EQ(NumStatFitLogistic(&data, nullptr, data.Count(), numtest::PairAt, res), 0);
    // The model is L / (1 + b e^(c x)) with res holding L, b, c in that order, so c carries the
    // minus sign. The ranges lie loosely around the generating values 100, 50 and -0.8: the test
    // asks for the right curve, not for exact digits.
    EXPECT_TRUE(numtest::Within(res[0], "90", "110")) << "L " << Text(res[0]);
    EXPECT_TRUE(numtest::Within(res[2], "-1", "-0.6")) << "c " << Text(res[2]);
    EXPECT_TRUE(numtest::Within(res[1], "20", "80")) << "b " << Text(res[1]);
    EXPECT_TRUE(DecIsZero(res[3]));
    TDecimal at{};
    EXPECT_TRUE(DecStatusOk(NumStatPredictLogistic(res, Dec("6"), at)));
    EXPECT_TRUE(numtest::Within(at, "70", "95")) << Text(at);  // the data's 84.6 at x = 6
}

TEST(NumStatFitLogistic, StatusCases) {
    TDecimal res[4]{};
    // Five points are supplied so that the count cannot be the reason for the refusal; only the
    // first y, 0.1, differs from the plain sequence 1 to 5.
    TPairs low = TPairs::From("1,2,3,4,5", "0.1,2,3,4,5");
    EXPECT_EQ(NumStatFitLogistic(&low, nullptr, 5, numtest::PairAt, res), k_decStatusInvalidInput);
    // Three points are no more than the three parameters L, b and c, and are reported as too few.
    TPairs few = TPairs::From("1,2,3", "1,2,3");
    EXPECT_EQ(NumStatFitLogistic(&few, nullptr, 3, numtest::PairAt, res),
              k_numStatusInsufficientData);
}
