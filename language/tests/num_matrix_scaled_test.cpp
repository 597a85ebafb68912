// Matrices with large and small entries against exact rational results: inverses, A/B and
// A^-n keep every cell at any scale, a matrix singular to 12 digits answers status 4, integer
// matrices have their exact determinant, the solver searches its pivots; and the long loops
// answer the break key.
#include <gtest/gtest.h>

#include "language/eval_host.h"
#include "language/tests/num_matrix_test_support.h"

using numtest::Dec;
using numtest::Text;

namespace {

// Units of the 12th digit allowed against the exact result (elimination in 12 digits).
int Tolerance(const TQVObj* a) { return 20 * a->Rows() * a->Rows() * a->Rows(); }

// Every cell of m against the expected list; a cell expected 0 must be exactly 0.
void ExpectCells(const TQVObj* m, const std::string& expectedList, int tolerance,
                 const std::string& what) {
    const auto expected = numtest::Decs(expectedList);
    ASSERT_EQ(expected.size(), static_cast<size_t>(m->Rows() * m->Columns())) << what;
    for (int32_t i = 0; i < m->Rows() * m->Columns(); ++i) {
        TDecimal v{};
        m->GetMatrixCell(i / m->Columns(), i % m->Columns(), v);
        EXPECT_TRUE(numtest::Near(v, expected[i], tolerance))
            << what << " cell " << i << ": " << Text(v) << " expected " << Text(expected[i]);
    }
}

// "A B" or "A n": the two space-separated arguments of a fixture line.
std::pair<std::string, std::string> TwoArgs(const std::string& args) {
    const size_t space = args.find(' ');
    return {args.substr(0, space), args.substr(space + 1)};
}

}  // namespace

TEST(NumMatrixScaled, InversesKeepCellsAtEveryScale) {
    const auto lines = numtest::FixtureLines("num_matrix_scaled.txt", "inv");
    ASSERT_GE(lines.size(), 20u);
    for (const auto& line : lines) {
        numtest::TMatrices held;
        TQVObj* a = held.Make(line.m_args);
        TQVObj* inv = nullptr;
        const TDecStatus st = NumMatrixInverse(a, &inv, true);
        held.Keep(inv);
        if (line.m_expected == "singular") {
            EXPECT_EQ(st, k_decStatusDivideByZero) << line.m_args;
            EXPECT_EQ(inv, nullptr) << line.m_args;
            continue;
        }
        ASSERT_EQ(st, 0) << line.m_args;
        ExpectCells(inv, line.m_expected, Tolerance(a), line.m_args);
    }
}

TEST(NumMatrixScaled, DivisionAndNegativePowersKeepCells) {
    const auto divs = numtest::FixtureLines("num_matrix_scaled.txt", "div");
    ASSERT_GE(divs.size(), 4u);
    for (const auto& line : divs) {
        numtest::TMatrices held;
        const auto [ta, tb] = TwoArgs(line.m_args);
        TQVObj* a = held.Make(ta);
        TQVObj* b = held.Make(tb);
        TQVObj* q = nullptr;
        ASSERT_EQ(NumMatrixDivide(a, b, &q, true), 0) << line.m_args;
        held.Keep(q);
        ExpectCells(q, line.m_expected, 2 * Tolerance(a), line.m_args);
    }
    const auto pows = numtest::FixtureLines("num_matrix_scaled.txt", "pow");
    ASSERT_GE(pows.size(), 10u);
    for (const auto& line : pows) {
        numtest::TMatrices held;
        const auto [ta, tn] = TwoArgs(line.m_args);
        TQVObj* a = held.Make(ta);
        TQVObj* p = nullptr;
        ASSERT_EQ(NumMatrixPower(a, Dec(tn), &p, true), 0) << line.m_args;
        held.Keep(p);
        ExpectCells(p, line.m_expected, Tolerance(a), line.m_args);
    }
}

// A 1 x 1 matrix of a large value: the operator 1/M goes through the inverse.
TEST(NumMatrixScaled, ScalarInverseOfALargeCell) {
    numtest::TMatrices held;
    TQVObj* inv = nullptr;
    ASSERT_EQ(NumMatrixInverse(held.Make("1000000"), &inv, true), 0);
    held.Keep(inv);
    TDecimal v{};
    inv->GetMatrixCell(0, 0, v);
    EXPECT_EQ(Text(v), "1.00000000000E-6");
}

TEST(NumMatrixScaled, IntegerDeterminantsAreExact) {
    const auto lines = numtest::FixtureLines("num_matrix_scaled.txt", "detx");
    ASSERT_GE(lines.size(), 20u);
    for (const auto& line : lines) {
        numtest::TMatrices held;
        TDecimal d{};
        ASSERT_EQ(NumMatrixDet(held.Make(line.m_args), d, true), 0) << line.m_args;
        EXPECT_EQ(Text(d), line.m_expected) << line.m_args;
    }
    // Beyond 128-bit minors the elimination in decimals stays close.
    for (const auto& line : numtest::FixtureLines("num_matrix_scaled.txt", "det")) {
        numtest::TMatrices held;
        TQVObj* a = held.Make(line.m_args);
        TDecimal d{};
        ASSERT_EQ(NumMatrixDet(a, d, true), 0) << line.m_args;
        EXPECT_TRUE(numtest::Near(d, Dec(line.m_expected), Tolerance(a)))
            << line.m_args << ": " << Text(d) << " expected " << line.m_expected;
    }
}

TEST(NumMatrixScaled, SingularToTwelveDigitsHasDeterminantZero) {
    numtest::TMatrices held;
    TDecimal d{};
    ASSERT_EQ(NumMatrixDet(held.Make("1,2,3;4,5,6;7,8,9"), d, true), 0);
    EXPECT_TRUE(DecIsZero(d)) << Text(d);
    ASSERT_EQ(NumMatrixDet(held.Make("1.5,2.5,3.5;4.5,5.5,6.5;7.5,8.5,9.5"), d, true), 0);
    EXPECT_TRUE(DecIsZero(d)) << Text(d);
}

TEST(NumMatrixScaled, SolverSearchesItsPivots) {
    const auto lines = numtest::FixtureLines("num_matrix_scaled.txt", "rref");
    ASSERT_GE(lines.size(), 3u);
    for (const auto& line : lines) {
        numtest::TMatrices held;
        TQVObj* system = held.Make(line.m_args);
        TQVObj* reduced = nullptr;
        ASSERT_EQ(NumMatrixRref(system, &reduced, true), 0) << line.m_args;
        held.Keep(reduced);
        const auto expected = numtest::Decs(line.m_expected);
        const int32_t n = system->Rows();
        for (int32_t r = 0; r < n; ++r) {
            TDecimal v{};
            reduced->GetMatrixCell(r, n, v);
            // An exact zero among solutions of order 1 comes out as rounding noise of 12
            // digits (the system's cells are too far apart in scale to be cleaned).
            const bool ok = DecIsZero(expected[r])
                                ? DecMagnitudeLessEq(v, Dec("1E-10"))
                                : numtest::Near(v, expected[r], Tolerance(system));
            EXPECT_TRUE(ok) << line.m_args << " x" << r << ": " << Text(v) << " expected "
                            << Text(expected[r]);
        }
    }
}

// ---- The break key ---------------------------------------------------------------------------

namespace {

// The break key goes down after a number of polls, so that each loop is interrupted inside.
int s_pollsLeft = 0;
bool BreakAfterPolls() { return --s_pollsLeft < 0; }

struct TBreakKeyGuard {
    explicit TBreakKeyGuard(int polls) {
        s_pollsLeft = polls;
        TEvalHost host{};
        host.m_breakKeyDown = BreakAfterPolls;
        EvalSetHost(host);
    }
    ~TBreakKeyGuard() { EvalResetHost(); }
};

// An n x n matrix, well conditioned and not integer (so that the determinant eliminates).
TQVObj* Sample(numtest::TMatrices& held, int n) {
    std::string text;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            text += (c ? "," : "") + std::string(r == c ? "10.5" : (r + c) % 3 ? "0.25" : "-1.5");
        }
        if (r + 1 < n) text += ";";
    }
    return held.Make(text);
}

}  // namespace

TEST(NumMatrixScaled, LongLoopsAnswerTheBreakKey) {
    numtest::TMatrices held;
    TQVObj* a = Sample(held, 12);
    for (int polls : {0, 3, 11}) {
        TBreakKeyGuard key(polls);
        TQVObj* out = nullptr;
        EXPECT_EQ(NumMatrixMul(a, a, &out, true), k_decStatusUserAbort) << polls;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(NumMatrixInverse(a, &out, true), k_decStatusUserAbort) << polls;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(NumMatrixDivide(a, a, &out, true), k_decStatusUserAbort) << polls;
        EXPECT_EQ(out, nullptr);
        TDecimal d{};
        EXPECT_EQ(NumMatrixDet(a, d, true), k_decStatusUserAbort) << polls;
        // A huge exponent runs one squaring per binary digit; the key ends it.
        EXPECT_EQ(NumMatrixPower(a, Dec("2147483647"), &out, true), k_decStatusUserAbort) << polls;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(NumMatrixPower(a, Dec("-5"), &out, true), k_decStatusUserAbort) << polls;
        EXPECT_EQ(out, nullptr);
    }
    // The exact determinant of an integer matrix answers too.
    TBreakKeyGuard key(2);
    TDecimal d{};
    EXPECT_EQ(NumMatrixDet(held.Make("1,2,3,4;5,6,7,8;9,1,2,3;4,5,6,8"), d, true),
              k_decStatusUserAbort);
    // A caller's own stop test replaces the key.
    TQVObj* out = nullptr;
    EXPECT_EQ(NumMatrixPower(
                  a, Dec("3"), &out, true, [](void*) { return false; }, nullptr),
              0);
    held.Keep(out);
}

TEST(NumMatrixScaled, WithoutTheBreakKeyTheLoopsFinish) {
    numtest::TMatrices held;
    TQVObj* a = Sample(held, 12);
    TBreakKeyGuard key(1 << 30);
    TQVObj* inv = nullptr;
    ASSERT_EQ(NumMatrixInverse(a, &inv, true), 0);
    held.Keep(inv);
    TQVObj* one = nullptr;
    ASSERT_EQ(NumMatrixMul(a, inv, &one, true), 0);
    held.Keep(one);
    for (int32_t r = 0; r < 12; ++r) {
        for (int32_t c = 0; c < 12; ++c) {
            TDecimal v{}, d{};
            one->GetMatrixCell(r, c, v);
            DecSub(v, Dec(r == c ? "1" : "0"), d);
            EXPECT_TRUE(DecMagnitudeLessEq(d, Dec("1E-10"))) << r << "," << c << ": " << Text(v);
        }
    }
    TDecimal det{};
    EXPECT_EQ(NumMatrixDet(a, det, true), 0);
    TQVObj* p = nullptr;
    EXPECT_EQ(NumMatrixPower(a, Dec("-3"), &p, true), 0);
    held.Keep(p);
}
