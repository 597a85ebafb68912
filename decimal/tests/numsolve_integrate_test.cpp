// The integrator: the cases that must not sample, the tolerance clamps, non-finite samples,
// constants, a function that never settles, and integrals against an independent quadrature.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "decimal/num_raw.h"
#include "decimal/num_solve.h"
#include "decimal/tests/num_test_support.h"

using numtest::Dec;
using numtest::Poly;
using numtest::Text;

namespace {

// Runs NumIntegrate on C++ callables and checks its status, value, error estimate and number of
// samples. A test wraps its integrand in a TFn, whose address goes through the integrator as the
// user pointer; Call and Stop cast it back and count in it. The TFn must outlive the call, and a
// new one is needed wherever a count is compared, because the counters are never reset.
struct TFn {
    explicit TFn(std::function<TDecimal(const TDecimal&)> f, int stopAfterTests = -1)
        : m_f(std::move(f)), m_stopAfterTests(stopAfterTests) {}
    std::function<TDecimal(const TDecimal&)> m_f;
    int m_calls = 0;
    // Stop tests to let pass before asking to stop; a negative value never stops.
    int m_stopAfterTests;
    int m_stopTests = 0;
};

void Call(const TDecimal& x, void* user, TDecimal& out) {
    auto* fn = static_cast<TFn*>(user);
    ++fn->m_calls;
    out = fn->m_f(x);
}

bool Stop(void* user) {
    auto* fn = static_cast<TFn*>(user);
    // With a limit of 5, tests 1 to 5 return false and the sixth returns true. A negative limit
    // short-circuits, so m_stopTests stays 0.
    return fn->m_stopAfterTests >= 0 && ++fn->m_stopTests > fn->m_stopAfterTests;
}

TDecimal Recip(const TDecimal& x) {
    TDecimal r{};
    DecDiv(NumConst(k_decConstOne), x, r);
    return r;
}

struct TResult {
    TDecStatus m_status;
    TDecimal m_value{};
    TDecimal m_error{};
};

// The TFn's own stop limit takes effect only with stop = true; otherwise the integrator gets a
// null stop callback.
TResult Integrate(TFn& fn, const char* tol, const char* a, const char* b, bool stop = false) {
    TResult res;
    res.m_status = NumIntegrate(Call, &fn, Dec(tol), Dec(a), Dec(b), res.m_value, &res.m_error,
                                stop ? Stop : nullptr);
    return res;
}

}  // namespace

TEST(NumIntegrate, EqualBoundsDoNotSample) {
    TFn fn{[](const TDecimal& x) { return x; }};
    const TResult res = Integrate(fn, "1E-6", "2.5", "2.5");
    EXPECT_EQ(res.m_status, 0);
    EXPECT_EQ(fn.m_calls, 0);
    EXPECT_TRUE(DecIsZero(res.m_value));
    EXPECT_TRUE(DecIsZero(res.m_error));
}

TEST(NumIntegrate, ToleranceIsClampedToOneAndToTwelveDigits) {
    const auto square = [](const TDecimal& x) { return Poly(x, {1, 0, 0}); };
    // One TFn per run keeps the sample counts comparable. Equal counts show that 1E-20 ends at the
    // same refinement as 1E-12, and 5 at the same one as 1.
    TFn fine{square}, twelve{square}, huge{square}, one{square};
    const TResult rFine = Integrate(fine, "1E-20", "0", "3");
    const TResult rTwelve = Integrate(twelve, "1E-12", "0", "3");
    EXPECT_EQ(fine.m_calls, twelve.m_calls);
    EXPECT_EQ(Text(rFine.m_value), Text(rTwelve.m_value));
    EXPECT_EQ(Text(rFine.m_error), Text(rTwelve.m_error));
    const TResult rHuge = Integrate(huge, "5", "0", "3");
    const TResult rOne = Integrate(one, "1", "0", "3");
    EXPECT_EQ(huge.m_calls, one.m_calls);
    EXPECT_EQ(Text(rHuge.m_error), Text(rOne.m_error));
}

TEST(NumIntegrate, NonFiniteSampleGivesStatus31) {
    TFn atMid{Recip};  // 1/x is infinite at the midpoint of [-1, 1]
    EXPECT_EQ(Integrate(atMid, "1E-6", "-1", "1").m_status, k_decStatusInfiniteResult);
    // The midpoint is the first sample, so the run must end right there.
    EXPECT_EQ(atMid.m_calls, 1);
    // Finite below 0.9, so the midpoint 0.5 passes and the infinity turns up only in a later
    // refinement.
    TFn later{[](const TDecimal& x) {
        TDecimal v = x;
        if (DecLess(x, Dec("0.9"))) return v;
        DecSetInf(v, false);
        return v;
    }};
    EXPECT_EQ(Integrate(later, "1E-6", "0", "1").m_status, k_decStatusInfiniteResult);
    EXPECT_GT(later.m_calls, 1);
}

TEST(NumIntegrate, ConstantIsExactAndConvergesAtLevelThree) {
    TFn fn{[](const TDecimal&) { return Dec("2.5"); }};
    const TResult res = Integrate(fn, "1E-12", "-1", "3");
    EXPECT_EQ(res.m_status, 0);
    // 2.5 times the width 3 - (-1) = 4 gives 10.
    EXPECT_EQ(Text(res.m_value), "1.00000000000E1");
    // New samples double with each level: 15 in all for levels 0 to 3.
    EXPECT_EQ(fn.m_calls, 1 + 2 + 4 + 8);
    EXPECT_FALSE(num::IsNeg(res.m_error));
}

TEST(NumIntegrate, UnsettledFunctionSamplesEveryLevelAndNegatesTheEstimate) {
    int flip = 0;
    // The value follows the call order (-1, 0, 1, -1, ...) and not x, so successive estimates have
    // nothing to settle on.
    TFn fn{[&flip](const TDecimal&) { return num::FromInt((flip++ % 3) - 1); }};
    const TResult res = Integrate(fn, "1E-12", "0", "1");
    EXPECT_EQ(res.m_status, 0);
    // 65535 = 1 + 2 + 4 + ... + 32768, sixteen full levels. The status is still 0, so a caller
    // learns of the missing convergence only from the sign of the error.
    EXPECT_EQ(fn.m_calls, 65535);
    EXPECT_TRUE(num::IsNeg(res.m_error)) << Text(res.m_error);
}

TEST(NumIntegrate, StopTestEndsTheComputation) {
    int flip = 0;
    TFn fn{[&flip](const TDecimal&) { return num::FromInt((flip++ % 3) - 1); }, 5};
    const TResult res = Integrate(fn, "1E-12", "0", "1", true);
    EXPECT_EQ(res.m_status, k_decStatusUserAbort);
    EXPECT_LT(fn.m_calls, 65535);
}

TEST(NumIntegrate, IntegralsMatchTheReference) {
    std::map<std::string, std::function<TDecimal(const TDecimal&)>> named = {
        {"square", [](const TDecimal& x) { return Poly(x, {1, 0, 0}); }},
        {"cubic", [](const TDecimal& x) { return Poly(x, {1, 0, -2, -5}); }},
        {"quartic", [](const TDecimal& x) { return Poly(x, {1, -3, 0, 1, -7}); }},
        {"recip", Recip},
        {"recip1px2", [](const TDecimal& x) { return Recip(Poly(x, {1, 0, 1})); }},
    };
    const auto lines = numtest::FixtureLines("num_solve_reference.txt", "integral");
    // A fixture file that can't be opened yields no lines, and the loop below would then pass
    // without checking anything.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        const auto args = numtest::Split(line.m_args, ' ');
        // The first word names the integrand, the next two are the bounds; at() throws on a name
        // missing from the map.
        TFn fn{named.at(args[0])};
        const TResult res = Integrate(fn, "1E-12", args[1].c_str(), args[2].c_str());
        EXPECT_EQ(res.m_status, 0) << line.m_args;
        // For an expected value of 9, 20 units of the 12th digit allow a difference of 2E-10.
        EXPECT_TRUE(numtest::Near(res.m_value, Dec(line.m_expected), 20))
            << line.m_args << ": " << Text(res.m_value) << " expected " << line.m_expected;
        EXPECT_FALSE(num::IsNeg(res.m_error)) << line.m_args;
    }
}
