// Determinants, inverses and linear systems of random integer matrices against exact
// rational results.
#include <gtest/gtest.h>

#include "language/tests/num_matrix_test_support.h"

using numtest::Dec;
using numtest::Text;

namespace {

// Units of the 12th digit allowed: rounding errors of elimination in 12 digits grow with the
// size and the condition of the matrix (the 10 x 10 case has a condition near 8000).
int Tolerance(const TQVObj* a) { return 20 * a->Rows() * a->Rows() * a->Rows(); }

}  // namespace

// Each fixture line gives a matrix in m_args and its exact determinant in m_expected; the result
// must match digit for digit, with no tolerance.
TEST(NumMatrixExact, DeterminantsMatchExactRationals) {
    const auto lines = numtest::FixtureLines("num_matrix_exact.txt", "det");
    // Without a minimum count, a fixture with no matching lines would let the loop run zero times
    // and the test pass.
    ASSERT_GE(lines.size(), 10u);
    for (const auto& line : lines) {
        numtest::TMatrices held;
        TQVObj* a = held.Make(line.m_args);
        TDecimal d{};
        EXPECT_EQ(NumMatrixDet(a, d, true), 0) << line.m_args;
        // Integer matrices: the exact determinant, rounded once.
        EXPECT_EQ(Text(d), line.m_expected) << line.m_args;
    }
}

TEST(NumMatrixExact, InversesMatchExactRationals) {
    const auto lines = numtest::FixtureLines("num_matrix_exact.txt", "inv");
    ASSERT_GE(lines.size(), 10u);
    for (const auto& line : lines) {
        numtest::TMatrices held;
        TQVObj* a = held.Make(line.m_args);
        TQVObj* inv = nullptr;
        const TDecStatus st = NumMatrixInverse(a, &inv, true);
        // Kept before any check, because a failing ASSERT leaves the test at once. For a singular
        // matrix inv is still null here.
        held.Keep(inv);
        if (line.m_expected == "singular") {
            EXPECT_EQ(st, k_decStatusDivideByZero) << line.m_args;
            EXPECT_EQ(inv, nullptr);
            continue;
        }
        ASSERT_EQ(st, 0) << line.m_args;
        const auto expected = numtest::Decs(line.m_expected);
        // Guards the indexing of expected below.
        ASSERT_EQ(expected.size(), static_cast<size_t>(a->Rows() * a->Columns()));
        for (int32_t i = 0; i < a->Rows() * a->Columns(); ++i) {
            TDecimal v{};
            // Expected cells are listed row by row: with 3 columns, i = 5 is row 1, column 2.
            inv->GetMatrixCell(i / a->Columns(), i % a->Columns(), v);
            // The allowance grows with the cube of the size: 20 * 27 = 540 units for a 3 x 3
            // matrix.
            EXPECT_TRUE(numtest::Near(v, expected[i], Tolerance(a)))
                << line.m_args << " cell " << i << ": " << Text(v) << " expected "
                << Text(expected[i]);
        }
    }
}

TEST(NumMatrixExact, SystemsMatchExactSolutions) {
    const auto lines = numtest::FixtureLines("num_matrix_exact.txt", "rref");
    ASSERT_GE(lines.size(), 4u);
    for (const auto& line : lines) {
        numtest::TMatrices held;
        TQVObj* system = held.Make(line.m_args);
        TQVObj* reduced = nullptr;
        const TDecStatus st = NumMatrixRref(system, &reduced, true);
        held.Keep(reduced);
        ASSERT_EQ(st, 0) << line.m_args;
        const auto expected = numtest::Decs(line.m_expected);
        const int32_t n = system->Rows();
        for (int32_t r = 0; r < n; ++r) {
            TDecimal v{};
            // The system has n rows and the right-hand side in column n, which after the reduction
            // holds the solution.
            reduced->GetMatrixCell(r, n, v);
            EXPECT_TRUE(numtest::Near(v, expected[r], Tolerance(system)))
                << line.m_args << " x" << r << ": " << Text(v) << " expected " << Text(expected[r]);
            // The coefficient part must have become the identity exactly. Rounding is allowed in
            // the solution column only, so pivots and cleared cells may not keep a residue such as
            // 1E-12.
            for (int32_t c = 0; c < n; ++c) {
                reduced->GetMatrixCell(r, c, v);
                EXPECT_EQ(Text(v), r == c ? "1.00000000000E0" : "0.00000000000E0");
            }
        }
    }
}
