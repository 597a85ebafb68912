// The root finder: its statuses on functions with a root, an extremum, a constant, a pole, a
// gap or no defined value, the progress callback, and roots against an independent solver.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "decimal/num_raw.h"
#include "decimal/num_solve.h"
#include "decimal/tests/num_test_support.h"

using numtest::Dec;
using numtest::Poly;
using numtest::Text;

namespace {

// A test function: f(x) as a C++ callable, with a log of the points asked for.
struct TFn {
    explicit TFn(std::function<TDecimal(const TDecimal&)> f, int stopAfter = -1)
        : m_f(std::move(f)), m_stopAfter(stopAfter) {}
    std::function<TDecimal(const TDecimal&)> m_f;
    // Points in the order the solver asked for them; the size is the number of evaluations.
    std::vector<TDecimal> m_calls;
    int m_stopAfter;  // progress calls before asking to stop (-1 never)
};

// The point is logged before the function runs, so points where it is undefined count too.
void Call(const TDecimal& x, void* user, TDecimal& out) {
    auto* fn = static_cast<TFn*>(user);
    fn->m_calls.push_back(x);
    out = fn->m_f(x);
}

// Looks only at the count: with m_stopAfter = 3, counts up to 3 go on and 4 asks to stop.
bool Progress(const TDecimal&, const TDecimal&, const TDecimal&, const TDecimal&, void* user,
              int32_t count) {
    auto* fn = static_cast<TFn*>(user);
    return fn->m_stopAfter >= 0 && count > fn->m_stopAfter;
}

// Poly takes integer coefficients only, so an offset such as 0.5 has to be added here.
TDecimal Shift(const TDecimal& x, const char* by) {
    TDecimal r{};
    DecAdd(x, Dec(by), r);
    return r;
}

// A test function returns this where it has no value; the gap and bad-guess cases depend on it.
TDecimal Nan() {
    TDecimal v{};
    DecSetNaN(v);
    return v;
}

// The keys are the function names used in the fixture's "root" lines. Each call builds a new map,
// so a caller may copy one entry out of the temporary.
std::map<std::string, std::function<TDecimal(const TDecimal&)>> Named() {
    return {
        {"square", [](const TDecimal& x) { return Poly(x, {1, 0, 0}); }},
        {"cubic", [](const TDecimal& x) { return Poly(x, {1, 0, -2, -5}); }},
        {"quartic", [](const TDecimal& x) { return Poly(x, {1, -3, 0, 1, -7}); }},
        {"recip", [](const TDecimal& x) {
             TDecimal r{};
             DecDiv(NumConst(k_decConstOne), x, r);
             return r;
         }},
        {"recip1px2", [](const TDecimal& x) {
             // The denominator is at least 1, so this one is defined everywhere and has no root.
             TDecimal r{};
             DecDiv(NumConst(k_decConstOne), Poly(x, {1, 0, 1}), r);
             return r;
         }},
    };
}

// What the two points mean depends on the status: a root, the two sides of a gap or pole, the ends
// of the number range for a constant, or the ordered guesses when no value was defined.
struct TRootResult {
    TDecStatus m_status;
    TDecimal m_root{};
    TDecimal m_other{};
};

// The same TFn serves as user data for both callbacks. Without progress the callback is null and
// m_stopAfter has no effect.
TRootResult Solve(TFn& fn, const char* g1, const char* g2, bool withProgress = true) {
    TRootResult res;
    res.m_status = NumSolveRoot(Dec(g1), Dec(g2), Call, withProgress ? Progress : nullptr, &fn,
                                res.m_root, res.m_other);
    return res;
}

}  // namespace

TEST(NumSolveRoot, StatusesOfTheSearchPhases) {
    struct TCase {
        const char* m_name;
        std::function<TDecimal(const TDecimal&)> m_f;
        const char* m_g1;
        const char* m_g2;
        TDecStatus m_status;
    };
    // The guess -5 is undefined and 10 gives 7; the root 3 lies between them, so the search has to
    // recover from the bad end.
    const auto fromFinite = [](const TDecimal& x) {  // x - 3 for x > 0, undefined elsewhere
        return DecIsPositive(x) ? Poly(x, {1, -3}) : Nan();
    };
    // f(-2) = -1.5 and f(3) = 3.5 differ in sign, but the zero at -0.5 lies inside the undefined
    // stretch, so no root can be reported.
    const auto gapped = [](const TDecimal& x) {  // x + 0.5 outside (-1, 1), undefined inside
        return DecMagnitudeLess(x, NumConst(k_decConstOne)) ? Nan() : Shift(x, "0.5");
    };
    // f(0) = -1 and f(4) = 1/11, so the bracket has a sign change but no root.
    const auto pole = [](const TDecimal& x) {  // 1 / (3x - 1): no decimal hits the pole
        TDecimal r{};
        DecDiv(NumConst(k_decConstOne), Poly(x, {3, -1}), r);
        return r;
    };
    const std::vector<TCase> cases = {
        {"root of x^2-2", [](const TDecimal& x) { return Poly(x, {1, 0, -2}); }, "1", "2", 0},
        {"constant", [](const TDecimal&) { return num::FromInt(7); }, "1", "2", k_numStatusConstant},
        {"minimum of x^2+1", [](const TDecimal& x) { return Poly(x, {1, 0, 1}); }, "1", "2",
         k_numStatusExtremum},
        {"pole of 1/(3x-1)", pole, "0", "4", k_numStatusPole},
        {"1/x is undefined at 0 itself: a gap", Named()["recip"], "-1", "2", k_numStatusGap},
        {"never defined", [](const TDecimal&) { return Nan(); }, "1", "2", k_numStatusBadGuess},
        {"undefined first guess", fromFinite, "-5", "10", 0},
        {"gap between -1 and 1", gapped, "-2", "3", k_numStatusGap},
        {"flat near the guesses, root far left",
         [](const TDecimal& x) {
             // Both guesses give 1000, just as a constant would. Only points below -1000 show the
             // slope that leads to the root at -2000.
             return DecLess(x, num::FromInt(-1000)) ? Shift(x, "2000") : num::FromInt(1000);
         },
         "1", "2", 0},
        {"exact root at a guess", [](const TDecimal& x) { return Poly(x, {1, -4}); }, "4", "9", 0},
    };
    for (const auto& c : cases) {
        TFn fn{c.m_f};
        const TRootResult res = Solve(fn, c.m_g1, c.m_g2);
        EXPECT_EQ(res.m_status, c.m_status) << c.m_name << ": root " << Text(res.m_root);
    }
}

TEST(NumSolveRoot, OutputsOfEachStatus) {
    TFn sqrt2{[](const TDecimal& x) { return Poly(x, {1, 0, -2}); }};
    TRootResult res = Solve(sqrt2, "1", "2");
    EXPECT_EQ(Text(res.m_root), "1.41421356237E0");

    TFn constant{[](const TDecimal&) { return num::FromInt(7); }};
    res = Solve(constant, "1", "2");
    // A constant gives no position to report, so the outputs are the largest finite decimals of
    // either sign.
    EXPECT_EQ(Text(res.m_root), "-9.99999999999E499");
    EXPECT_EQ(Text(res.m_other), "9.99999999999E499");
    EXPECT_EQ(res.m_root.m_kind, k_decKindNegative);

    TFn bad{[](const TDecimal&) { return Nan(); }};
    // The guesses go in as 2, 1 and are expected back in ascending order.
    res = Solve(bad, "2", "1");
    EXPECT_EQ(Text(res.m_root), "1.00000000000E0");
    EXPECT_EQ(Text(res.m_other), "2.00000000000E0");

    TFn minimum{[](const TDecimal& x) { return Poly(x, {1, 0, 1}); }};
    res = Solve(minimum, "1", "2");
    // The bound is loose because the function is flat around its minimum at 0: to twelve digits,
    // x^2 + 1 is already 1 at x = 1E-6.
    EXPECT_TRUE(DecMagnitudeLess(res.m_root, Dec("1E-3"))) << Text(res.m_root);
    EXPECT_TRUE(DecMagnitudeLess(res.m_other, Dec("1E-3"))) << Text(res.m_other);

    TFn gap{[](const TDecimal& x) {
        return DecMagnitudeLess(x, NumConst(k_decConstOne)) ? Nan() : Shift(x, "0.5");
    }};
    res = Solve(gap, "-2", "3");
    // The two defined points closest to the gap, the one of smaller |f| first.
    EXPECT_EQ(Text(res.m_root), "-1.00000000000E0");
    // |f(-1)| = 0.5 is below |f(1)| = 1.5, hence -1 as the root output.
    EXPECT_EQ(Text(res.m_other), "1.00000000000E0");

    TFn pole{[](const TDecimal& x) {
        TDecimal r{};
        DecDiv(NumConst(k_decConstOne), Poly(x, {3, -1}), r);
        return r;
    }};
    res = Solve(pole, "0", "4");
    // The adjacent decimals around the pole at 1/3.
    const std::set<std::string> pair = {Text(res.m_root), Text(res.m_other)};
    EXPECT_EQ(pair, (std::set<std::string>{"3.33333333333E-1", "3.33333333334E-1"}));
}

TEST(NumSolveRoot, JumpAtZeroEndsWithoutRepeatingTheEnd) {
    // -1E400 left of 0, x + 1 from 0 on: tiny candidates near the end 0 must not be snapped
    // onto 0 itself (the bracket would never shrink); the search ends at the jump.
    TFn jump{[](const TDecimal& x) {
        return num::IsNeg(x) ? DecMakeConst(-1, 400, k_decMantOne) : Shift(x, "1");
    }};
    const TRootResult res = Solve(jump, "-1", "5");
    // The sign change at the jump counts as a root, although f(0) is 1.
    EXPECT_EQ(res.m_status, 0);
    EXPECT_TRUE(DecIsZero(res.m_root)) << Text(res.m_root);
    // A bracket that stopped shrinking would show up as a runaway number of evaluations.
    EXPECT_LT(jump.m_calls.size(), 1000u);
}

TEST(NumSolveRoot, EqualGuessesMoveTheSeventhDigit) {
    // The second guess differs by one in the seventh digit: 5 becomes 5.000001, and in 1.2345678
    // the 7 becomes 6. Zero has no digit to move, so 1 is used.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"5", "5.00000100000E0"}, {"0", "1.00000000000E0"}, {"1.2345678", "1.23456680000E0"},
        {"-3", "-3.00000100000E0"}};
    for (const auto& [guess, second] : cases) {
        TFn fn{[](const TDecimal& x) { return Poly(x, {1, 0, 1}); }};
        Solve(fn, guess, guess);
        // Must be an ASSERT, since the next check indexes the first two logged points.
        ASSERT_GE(fn.m_calls.size(), 2u);
        // Either order passes, because the solver may evaluate the moved guess first. The status
        // is ignored: x^2 + 1 has no root.
        EXPECT_EQ(Text(fn.m_calls[1]) == second || Text(fn.m_calls[0]) == second, true)
            << guess << " gave " << Text(fn.m_calls[0]) << ", " << Text(fn.m_calls[1]);
    }
}

TEST(NumSolveRoot, ProgressCallbackStopsTheSearch) {
    // Covers a stop at the first positive count and one after the search has gone on for a while.
    for (int stopAfter : {0, 3}) {
        TFn fn{Named()["cubic"], stopAfter};
        const TRootResult res = Solve(fn, "0", "10");
        EXPECT_EQ(res.m_status, k_decStatusUserAbort) << stopAfter;
    }
    TFn fn{Named()["cubic"]};
    // A null progress callback is allowed, and the same search then runs to its root.
    EXPECT_EQ(Solve(fn, "0", "10", false).m_status, 0);
}

TEST(NumSolveRoot, RootsMatchTheReference) {
    auto named = Named();
    const auto lines = numtest::FixtureLines("num_solve_reference.txt", "root");
    // Guards against a missing or empty fixture, with which the loop would check nothing.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        // Function name, then the two guesses.
        const auto args = numtest::Split(line.m_args, ' ');
        TFn fn{named.at(args[0])};
        const TRootResult res = Solve(fn, args[1].c_str(), args[2].c_str());
        EXPECT_EQ(res.m_status, 0) << line.m_args;
        // One unit of the 12th digit: for a root near 2 the difference may be at most 1E-11.
        EXPECT_TRUE(numtest::Near(res.m_root, Dec(line.m_expected), 1))
            << line.m_args << ": " << Text(res.m_root) << " expected " << line.m_expected;
    }
}
