// Matrix numerics: the noise clean-up, pivot ties, powers, products and their shapes,
// element-wise operations, norms, cross and dot products, insertion and removal, the
// augmented-system reduction and complex cells.
#include <gtest/gtest.h>

#include "language/tests/num_matrix_test_support.h"

using numtest::Cells;
using numtest::Dec;
using numtest::Text;
using numtest::Texts;

namespace {

// Text is used here on a TDecimal, so a packed result is unpacked first.
TDecimal Unpacked(const TPackedDecimal& p) {
    TDecimal v{};
    DecUnpack(p, v);
    return v;
}

}  // namespace

// With threshold -11, a run of nines or zeros followed by further digits near the end counts as
// noise: 1.99999999999 goes up to 2 and 1.00000000012 down to 1, while 1.23456789012 has no such
// run and stays. With k_numNoThreshold the same three values come through unchanged.
TEST(NumMatrixClean, PackCleanSnapsNoiseOnlyWithAThreshold) {
    struct TCase {
        const char* m_value;
        int32_t m_threshold;
        const char* m_stored;
    };
    const TCase cases[] = {
        {"1.99999999999", -11, "2.00000000000E0"},
        {"1.00000000012", -11, "1.00000000000E0"},
        {"1.23456789012", -11, "1.23456789012E0"},
        {"-1.99999999999", -11, "-2.00000000000E0"},
        {"1.9999999", -11, "1.99999990000E0"},       // digits 8-10 are 000 already
        {"1.99999999900", -11, "1.99999999900E0"},  // 999 with nothing after: unchanged
        {"3E-12", -11, "0.00000000000E0"},          // below the threshold
        {"1.99999999999", k_numNoThreshold, "1.99999999999E0"},
        {"1.00000000012", k_numNoThreshold, "1.00000000012E0"},
        {"1.23456789012", k_numNoThreshold, "1.23456789012E0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(Unpacked(DecPackClean(Dec(c.m_value), c.m_threshold))), c.m_stored)
            << c.m_value << " threshold " << c.m_threshold;
        // The in-place form must give the same digits as the packing form above, so both run on
        // every case.
        TDecimal v = Dec(c.m_value);
        DecCleanInPlace(v, c.m_threshold);
        EXPECT_EQ(Text(v), c.m_stored) << c.m_value;
    }
}

// The threshold follows the largest magnitude: 4 has exponent 0 and gives -11, 100 has exponent 2
// and gives -9. 1000000 would give -5 by the same count, but a matrix that large gets no clean-up
// at all, nor does an all-zero one or a call with the flag false.
TEST(NumMatrixClean, ThresholdIsNoneForWideOrZeroMatrices) {
    numtest::TMatrices held;
    EXPECT_EQ(NumMatrixNoiseThreshold(held.Make("1,2;3,4"), true), -11);
    EXPECT_EQ(NumMatrixNoiseThreshold(held.Make("100,2;3,4"), true), -9);
    EXPECT_EQ(NumMatrixNoiseThreshold(held.Make("1,0;0,1000000"), true), k_numNoThreshold);
    EXPECT_EQ(NumMatrixNoiseThreshold(held.Make("0,0;0,0"), true), k_numNoThreshold);
    EXPECT_EQ(NumMatrixNoiseThreshold(held.Make("1,2;3,4"), false), k_numNoThreshold);
    // A cell written 1:100 is 1 + 100i; its imaginary part counts towards the largest magnitude
    // too.
    EXPECT_EQ(NumMatrixNoiseThreshold(held.Make("1:100,2;3,4"), true), -9);
}

TEST(NumMatrixPivot, EqualMagnitudesTakeTheLastRow) {
    numtest::TMatrices held;
    TDecimal pivot{};
    // 1 and -1 tie in column 0 and the later row wins. The pivot comes back with its sign, not as
    // a magnitude.
    EXPECT_EQ(NumMatrixPivotRow(held.Make("1,2;-1,3"), 0, pivot), 1);
    EXPECT_EQ(Text(pivot), "-1.00000000000E0");
    TDecComplex cp{};
    // i, 1 and -i all have modulus 1, so the last row, 2, is taken. The output argument comes
    // before the index here, the reverse of the real version.
    EXPECT_EQ(NumMatrixPivotRowComplex(held.Make("0:1,0;1,0;0:-1,0"), cp, 0), 2);
    TDecimal d{};
    // 1 * 3 - 2 * (-1) = 5: choosing row 1 as pivot must not turn the sign of the determinant.
    EXPECT_EQ(NumMatrixDet(held.Make("1,2;-1,3"), d, true), 0);
    EXPECT_EQ(Text(d), "5.00000000000E0");
}

TEST(NumMatrixSolve, SingularCases) {
    numtest::TMatrices held;
    TQVObj* zero = held.Make("0");
    TQVObj* inv = nullptr;
    // A singular matrix is an error for the inverse and inv stays null, but for the determinant
    // below it is a normal result of 0 with status 0.
    EXPECT_EQ(NumMatrixInverse(zero, &inv, true), k_decStatusDivideByZero);
    EXPECT_EQ(inv, nullptr);
    TDecimal d{};
    EXPECT_EQ(NumMatrixDet(zero, d, true), 0);
    EXPECT_EQ(Text(d), "0.00000000000E0");
    EXPECT_EQ(NumMatrixInverse(held.Make("1,2,3"), &inv, true), k_decStatusInvalidDimension);
    // The matrix is square, but the real determinant refuses complex cells; NumMatrixDetComplex
    // takes those.
    EXPECT_EQ(NumMatrixDet(held.Make("1:1,2;3,4"), d, true), k_decStatusInvalidDimension);
}

TEST(NumMatrixSolve, SingularSystemMovesZeroRowsDown) {
    numtest::TMatrices held;
    // Row 2 = row 0 + row 1: many solutions; the zero row ends up last.
    TQVObj* system = held.Make("1,2,3,4;2,1,1,5;3,3,4,9");
    TQVObj* out = nullptr;
    // This status still comes with a reduced matrix, so the caller has to take and free it as
    // after a success.
    EXPECT_EQ(NumMatrixRref(system, &out, true), k_numStatusManySolutions);
    held.Keep(out);
    ASSERT_NE(out, nullptr);
    const auto cells = Cells(out);
    // Cells 8 to 11 are row 2 of the 3 x 4 result.
    for (int c = 8; c < 12; ++c) EXPECT_EQ(cells[c], "0.00000000000E0") << c;
    // Inconsistent: zero coefficients with a non-zero right-hand side, moved to the bottom.
    TQVObj* none = held.Make("0,0,5;1,1,2");
    TQVObj* out2 = nullptr;
    // An inconsistent system gets the same status as one with many solutions. Only the rows tell
    // them apart: here the last one reads 0 = 5, and its right-hand side is left at 5, not scaled
    // to 1.
    EXPECT_EQ(NumMatrixRref(none, &out2, true), k_numStatusManySolutions);
    held.Keep(out2);
    const auto last = Cells(out2);
    EXPECT_EQ(last[3], "0.00000000000E0");
    EXPECT_EQ(last[4], "0.00000000000E0");
    EXPECT_EQ(last[5], "5.00000000000E0");
    TQVObj* bad = nullptr;
    // A system needs one column more than it has rows; 2 x 2 has no right-hand side.
    EXPECT_EQ(NumMatrixRref(held.Make("1,2;3,4"), &bad, true), k_decStatusInvalidDimension);
}

TEST(NumMatrixPower, IntegerPowers) {
    numtest::TMatrices held;
    // Powers of this matrix hold Fibonacci numbers, which makes the cells easy to check: the 10th
    // has F(11) = 89, F(10) = 55 and F(9) = 34. Its determinant is -1, so negative powers have
    // integer cells as well.
    TQVObj* a = held.Make("1,1;1,0");
    struct TCase {
        const char* m_n;
        TDecStatus m_status;
        std::vector<std::string> m_cells;
    };
    const std::vector<TCase> cases = {
        {"0", 0, Texts("1,0,0,1")},
        {"1", 0, Texts("1,1,1,0")},
        {"10", 0, Texts("89,55,55,34")},
        {"-1", 0, Texts("0,1,1,-1")},
        {"-3", 0, Texts("-1,2,2,-3")},
        {"2.5", k_decStatusInvalidInput, {}},
    };
    for (const auto& c : cases) {
        // Starts at null for each case, so that the call creates the result.
        TQVObj* out = nullptr;
        EXPECT_EQ(NumMatrixPower(a, Dec(c.m_n), &out, true), c.m_status) << c.m_n;
        held.Keep(out);
        if (c.m_status == 0) {
            EXPECT_EQ(Cells(out), c.m_cells) << c.m_n;
        }
    }
    // n = 0 gives the identity even for a singular matrix.
    TQVObj* out = nullptr;
    EXPECT_EQ(NumMatrixPower(held.Make("0,0;0,0"), Dec("0"), &out, true), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("1,0,0,1"));
    // An exponent beyond 2^31 keeps its parity: [[-1]]^1E10 is 1, ^(1E10 + 1) is -1.
    TQVObj* minusOne = held.Make("-1");
    // The exponents are outside the 32-bit range. If 1E10 were clamped to 2147483647, an odd
    // number, the result would be -1 instead of 1. -1E300 also takes the path through the inverse.
    for (const auto& [n, cell] : {std::pair{"1E10", "1"}, std::pair{"10000000001", "-1"},
                                  std::pair{"-1E300", "1"}}) {
        TQVObj* p = nullptr;
        EXPECT_EQ(NumMatrixPower(minusOne, Dec(n), &p, true), 0) << n;
        EXPECT_EQ(Cells(held.Keep(p)), Texts(cell)) << n;
    }
    // A huge exponent is a long loop of squarings: the stop test ends it.
    int asked = 0;
    TQVObj* stopped = nullptr;
    // The lambda captures nothing, so that it can be passed as a plain function pointer, and
    // reaches its counter through the user argument. It answers false three times and true on the
    // fourth call. The count of 4 below shows that it is not asked again after that, and no
    // partial result is handed out.
    EXPECT_EQ(NumMatrixPower(a, Dec("1E499"), &stopped, true,
                             [](void* user) { return ++*static_cast<int*>(user) > 3; }, &asked),
              k_decStatusUserAbort);
    EXPECT_EQ(stopped, nullptr);
    EXPECT_EQ(asked, 4);
    TQVObj* singular = nullptr;
    // A negative power needs the inverse, and 1 * 4 - 2 * 2 = 0, so the inverse's status comes
    // through.
    EXPECT_EQ(NumMatrixPower(held.Make("1,2;2,4"), Dec("-2"), &singular, true),
              k_decStatusDivideByZero);
    // A matrix that is not square is reported here as invalid input, where NumMatrixMul reports an
    // invalid dimension.
    EXPECT_EQ(NumMatrixPower(held.Make("1,2,3;4,5,6"), Dec("2"), &singular, true),
              k_decStatusInvalidInput);
}

// A vector on the right acts as a column and one on the left as a row, and the product is again a
// vector: a x (1,1) adds the columns to 3, 7, 11, and (1,0,1) x a adds rows 0 and 2 to 6, 8. Two
// vectors are refused even at equal length; their product is NumVectorDot's work.
TEST(NumMatrixMul, ShapesAndResults) {
    numtest::TMatrices held;
    TQVObj* a = held.Make("1,2;3,4;5,6");
    TQVObj* b = held.Make("1,0,2;0,1,3");
    TQVObj* v2 = held.Make("1,1", k_matVector);
    TQVObj* v3 = held.Make("1,0,1", k_matVector);
    struct TCase {
        const TQVObj* m_a;
        const TQVObj* m_b;
        TDecStatus m_status;
        int32_t m_kind, m_rows, m_cols;
        std::vector<std::string> m_cells;
    };
    const std::vector<TCase> cases = {
        {a, b, 0, k_matMatrix, 3, 3, Texts("1,2,8,3,4,18,5,6,28")},
        {a, v2, 0, k_matVector, 1, 3, Texts("3,7,11")},
        {v3, a, 0, k_matVector, 1, 2, Texts("6,8")},
        {v2, v2, k_decStatusInvalidDimension, 0, 0, 0, {}},
        {a, a, k_decStatusInvalidDimension, 0, 0, 0, {}},
        {a, v3, k_decStatusInvalidDimension, 0, 0, 0, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        TQVObj* out = nullptr;
        EXPECT_EQ(NumMatrixMul(c.m_a, c.m_b, &out, true), c.m_status) << i;
        held.Keep(out);
        // A refused product leaves out null, so the shape checks below must not run.
        if (c.m_status != 0) continue;
        EXPECT_EQ(out->DimensionKind(), c.m_kind) << i;
        EXPECT_EQ(out->Rows(), c.m_rows) << i;
        EXPECT_EQ(out->Columns(), c.m_cols) << i;
        EXPECT_EQ(Cells(out), c.m_cells) << i;
    }
    // A given result of the wrong shape is refused and left alone.
    TQVObj* wrong = held.Make("0,0;0,0");
    // A non-null result pointer is taken as the matrix to write into, so it must have the right
    // shape already: 3 x 3 is needed and 2 x 2 is given. This is why the tests set out back to
    // null between calls.
    EXPECT_EQ(NumMatrixMul(a, b, &wrong, true), k_decStatusInvalidDimension);
    EXPECT_EQ(Cells(wrong), Texts("0,0,0,0"));
    // B^-1 x A.
    TQVObj* q = nullptr;
    // The dividend A comes first and the divisor B second, though B's inverse stands on the left:
    // 4 / 2 and 6 / 3 give 2, 2.
    EXPECT_EQ(NumMatrixDivide(held.Make("4;6"), held.Make("2,0;0,3"), &q, true), 0);
    EXPECT_EQ(Cells(held.Keep(q)), Texts("2,2"));
}

TEST(NumMatrixElementwise, ArithmeticNormsAndProducts) {
    numtest::TMatrices held;
    TQVObj* a = held.Make("1,-2;3,0");
    TQVObj* b = held.Make("0.5,2;1,1");
    TQVObj* out = nullptr;
    EXPECT_EQ(NumMatrixAdd(a, b, &out), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("1.5,0,4,1"));
    out = nullptr;
    EXPECT_EQ(NumMatrixSub(a, b, &out), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("0.5,-4,2,-1"));
    out = nullptr;
    EXPECT_EQ(NumMatrixNegate(a, &out), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("-1,2,-3,0"));
    out = nullptr;
    EXPECT_EQ(NumMatrixScale(a, Dec("3"), &out), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("3,-6,9,0"));
    out = nullptr;
    EXPECT_EQ(NumMatrixDivScalar(a, Dec("0"), &out), k_decStatusDivideByZero);
    // The refused division created nothing, so the next call can use out without a reset.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(NumMatrixDivScalar(a, Dec("4"), &out), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("0.25,-0.5,0.75,0"));
    out = nullptr;
    EXPECT_EQ(NumMatrixAdd(a, held.Make("1,2,3"), &out), k_decStatusInvalidDimension);

    EXPECT_EQ(Text(NumMatrixNorm(a)), "3.74165738677E0");  // sqrt(14)
    // The largest sum of magnitudes down a column: 1 + 3 = 4 against 2 + 0 = 2. The row norm below
    // does the same along the rows, where both sums are 3.
    EXPECT_EQ(Text(NumMatrixColNorm(a)), "4.00000000000E0");
    EXPECT_EQ(Text(NumMatrixRowNorm(a)), "3.00000000000E0");
    TQVObj* v = held.Make("3,-4", k_matVector);
    // A vector is a single row, so each column holds one item and the larger magnitude, 4, is the
    // column norm; the row norm adds them to 7.
    EXPECT_EQ(Text(NumMatrixColNorm(v)), "4.00000000000E0");
    EXPECT_EQ(Text(NumMatrixRowNorm(v)), "7.00000000000E0");
    // A complex cell counts by its modulus: 3 + 4i gives 5.
    EXPECT_EQ(Text(NumMatrixNorm(held.Make("3:4"))), "5.00000000000E0");

    TDecimal t{};
    EXPECT_EQ(NumMatrixTrace(a, t), 0);
    EXPECT_EQ(Text(t), "1.00000000000E0");
    EXPECT_EQ(NumMatrixTrace(held.Make("1,2,3;4,5,6"), t), k_decStatusInvalidDimension);
}

TEST(NumMatrixElementwise, CrossDotTransposeEqual) {
    numtest::TMatrices held;
    TQVObj* out = nullptr;
    // Vectors of two items are taken as lying in the plane, with a third item of 0: the result is
    // (0, 0, 1 * 4 - 2 * 3). Mixed lengths, further down, are refused and not padded.
    EXPECT_EQ(NumVectorCross(held.Make("1,2", k_matVector), held.Make("3,4", k_matVector), &out), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("0,0,-2"));
    out = nullptr;
    EXPECT_EQ(NumVectorCross(held.Make("1,0,0", k_matVector), held.Make("0,1,0", k_matVector), &out), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("0,0,1"));
    out = nullptr;
    EXPECT_EQ(NumVectorCross(held.Make("1,2", k_matVector), held.Make("1,2,3", k_matVector), &out),
              k_decStatusInvalidDimension);

    TDecimal d{};
    EXPECT_EQ(NumVectorDot(held.Make("1,2,3", k_matVector), held.Make("4,5,6", k_matVector), d), 0);
    EXPECT_EQ(Text(d), "3.20000000000E1");
    // The real dot product refuses a complex argument, even when only one of the two is complex.
    EXPECT_EQ(NumVectorDot(held.Make("1:1", k_matVector), held.Make("1", k_matVector), d),
              k_decStatusInvalidDimension);
    TDecComplex dc{};
    // No conjugation: (1 + i)(1 + i) = 2i.
    EXPECT_EQ(NumVectorDotComplex(held.Make("1:1", k_matVector), held.Make("1:1", k_matVector), dc), 0);
    EXPECT_EQ(Text(dc.m_re), "0.00000000000E0");
    EXPECT_EQ(Text(dc.m_im), "2.00000000000E0");

    TQVObj* tr = nullptr;
    EXPECT_EQ(NumMatrixTranspose(held.Make("1,2,3", k_matVector), &tr), 0);
    held.Keep(tr);
    // A vector has only one row, so its transpose has to become a matrix, 3 x 1.
    EXPECT_EQ(tr->DimensionKind(), k_matMatrix);
    EXPECT_EQ(tr->Rows(), 3);
    EXPECT_EQ(tr->Columns(), 1);

    EXPECT_TRUE(NumMatrixEqual(held.Make("1,2;3,4"), held.Make("1,2;3,4")));
    EXPECT_FALSE(NumMatrixEqual(held.Make("1,2;3,4"), held.Make("1,2;3,5")));
    // Equal cells are not enough: a 1 x 2 matrix and a vector of two items differ in kind.
    EXPECT_FALSE(NumMatrixEqual(held.Make("1,2"), held.Make("1,2", k_matVector)));
    // Real and complex storage may be mixed; a real cell equals a complex one whose imaginary part
    // is 0.
    EXPECT_TRUE(NumMatrixEqual(held.Make("1,2"), held.Make("1:0,2:0")));
    EXPECT_FALSE(NumMatrixEqual(held.Make("1,2"), held.Make("1:1,2:0")));
}

TEST(NumMatrixShape, InsertAndRemove) {
    numtest::TMatrices held;
    TQVObj* a = held.Make("1,2;3,4");
    TQVObj* out = nullptr;
    // One zero row goes in between the two: 2 x 2 becomes 3 x 2, with the old row 1 now at row 2.
    EXPECT_EQ(NumMatrixInsert(a, 1, 2, 0, 0, &out), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("1,2,0,0,3,4"));
    out = nullptr;
    EXPECT_EQ(NumMatrixInsert(a, 0, 0, 1, 0, &out), 0);  // one column appended
    EXPECT_EQ(Cells(held.Keep(out)), Texts("1,2,0,3,4,0"));
    TQVObj* v = held.Make("1,2,3", k_matVector);
    out = nullptr;
    EXPECT_EQ(NumMatrixInsert(v, 0, 2, 0, 0, &out), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("0,0,1,2,3"));
    out = nullptr;
    // A vector has no second dimension to grow, so non-zero values in the last two arguments are
    // refused.
    EXPECT_EQ(NumMatrixInsert(v, 0, 1, 1, 2, &out), k_decStatusInvalidInput);

    out = nullptr;
    // Only row 0 goes; the -1 leaves the columns alone.
    EXPECT_EQ(NumMatrixRemove(a, 0, 1, -1, 0, &out), 0);
    EXPECT_EQ(Cells(held.Keep(out)), Texts("3,4"));
    out = nullptr;
    // A matrix cannot be empty, so removing everything leaves the smallest one, the same shape
    // NumNewMatrix gives for a count of 0.
    EXPECT_EQ(NumMatrixRemove(a, 0, 2, -1, 0, &out), 0);  // every row: a 1 x 1 zero
    held.Keep(out);
    EXPECT_EQ(out->Rows(), 1);
    EXPECT_EQ(out->Columns(), 1);
    EXPECT_EQ(Cells(out), Texts("0"));
    out = nullptr;
    // The request reaches past the end of three items, so everything from index 1 on is removed
    // and no error is given.
    EXPECT_EQ(NumMatrixRemove(v, 1, 9, 0, 0, &out), 0);  // clamped
    EXPECT_EQ(Cells(held.Keep(out)), Texts("1"));
    out = nullptr;
    EXPECT_EQ(NumMatrixRemove(v, 0, 1, 0, 1, &out), k_decStatusInvalidInput);
}

TEST(NumMatrixComplex, InverseDeterminantAndProduct) {
    numtest::TMatrices held;
    TQVObj* a = held.Make("1:1,2;0,1:-1");
    TDecComplex d{};
    EXPECT_EQ(NumMatrixDetComplex(a, d, true), 0);  // (1+i)(1-i) = 2
    EXPECT_EQ(Text(d.m_re), "2.00000000000E0");
    EXPECT_EQ(Text(d.m_im), "0.00000000000E0");
    TQVObj* inv = nullptr;
    EXPECT_EQ(NumMatrixInverse(a, &inv, true), 0);
    held.Keep(inv);
    TQVObj* prod = nullptr;
    // The inverse is [[0.5-0.5i, -1], [0, 0.5+0.5i]]. Its parts are all short decimals, so no
    // rounding enters and the product can be compared with the identity as exact text.
    EXPECT_EQ(NumMatrixMul(a, inv, &prod, true), 0);
    held.Keep(prod);
    // The product keeps complex cells though each imaginary part is 0; Cells writes them as
    // real:imaginary.
    EXPECT_EQ(Cells(prod), (std::vector<std::string>{"1.00000000000E0:0.00000000000E0",
                                                     "0.00000000000E0:0.00000000000E0",
                                                     "0.00000000000E0:0.00000000000E0",
                                                     "1.00000000000E0:0.00000000000E0"}));
    TQVObj* scaled = nullptr;
    // A real matrix times the scalar i has to give a complex result: 1 and 2 become i and 2i.
    EXPECT_EQ(NumMatrixScaleComplex(held.Make("1,2"), {Dec("0"), Dec("1")}, &scaled), 0);
    EXPECT_EQ(Cells(held.Keep(scaled)), (std::vector<std::string>{"0.00000000000E0:1.00000000000E0",
                                                                "0.00000000000E0:2.00000000000E0"}));
}
