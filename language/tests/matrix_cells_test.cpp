// Matrix cells: creation shapes and fills, real and complex cell access, copies and swaps.

#include "language/num_matrix.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "obj_test_support.h"

namespace {

// The fixture adds nothing to ObjTest; it only gives the cases below their own suite name, and
// gtest builds a fresh one for each of them.
class MatrixCells : public ObjTest {};

// Compares the raw packed words, so the cell must have the same encoding as p, not merely an equal
// value. Only the real part, pair[0], is looked at; an imaginary part in pair[1] goes unnoticed.
bool CellIs(const TQVObj* m, int r, int c, const TPackedDecimal& p) {
    TPackedDecimal pair[2];
    m->GetComplexCellPacked(r, c, pair);
    return pair[0].m_low == p.m_low && pair[0].m_high == p.m_high;
}

// A vector ignores the row count it is given, so 5 x 3 becomes 1 x 3. A count of 0 turns the whole
// shape into 1 x 1, so 0 x 4 does not become 1 x 4, and that single cell is zero even with
// k_matFillNone.
TEST_F(MatrixCells, Shapes) {
    struct Case {
        int32_t kind, rows, columns;
        int fill;
        int32_t wantRows, wantColumns;
        bool zeroed;
    } cases[] = {
        {k_matVector, 5, 3, k_matFillZero, 1, 3, true},
        {k_matVector, 5, 0, k_matFillNone, 1, 1, true},
        {k_matMatrix, 0, 4, k_matFillNone, 1, 1, true},
        {k_matMatrix, 2, 3, k_matFillZero, 2, 3, true},
    };
    for (const Case& c : cases) {
        TQVObj* m = NumNewMatrix(c.kind, c.rows, c.columns, c.fill, false);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_type, k_objMatrix);
        // Compared for equality and not as a bit test: a real matrix must carry no flag besides
        // the heap one.
        EXPECT_EQ(m->m_flags, k_objFlagHeap);
        EXPECT_EQ(m->DimensionKind(), c.kind);
        EXPECT_EQ(m->Rows(), c.wantRows);
        EXPECT_EQ(m->Columns(), c.wantColumns);
        // A 16-byte header and 8 bytes per real cell: the 2 x 3 case takes 16 + 48 = 64 bytes.
        EXPECT_EQ(m->MatrixByteSize(), 16u + 8u * c.wantRows * c.wantColumns);
        if (c.zeroed) {
            EXPECT_TRUE(CellIs(m, 0, 0, DecPackedZero));
        }
        ObjFreeIfUnused(m);
    }
}

TEST_F(MatrixCells, RefusesSizesThatCannotBeHeld) {
    // 65536 x 65536 is 2^32 cells, a count that wraps to 0 in 32 bits; a size worked out that way
    // would pass as a bare header.
    EXPECT_EQ(NumNewMatrix(k_matMatrix, 65536, 65536, k_matFillZero, true), nullptr);
    // A negative count is refused, unlike a count of 0, which gives a 1 x 1 matrix.
    EXPECT_EQ(NumNewMatrix(k_matMatrix, -1, 3, k_matFillZero, false), nullptr);
    // This function takes rows and columns before the kind. 16 x 32 is 512 cells and refused,
    // while 22 x 23 below is 506 and accepted.
    EXPECT_EQ(NumNewMatrixLimited(16, 32, k_matMatrix, k_matFillZero, false), nullptr);
    TQVObj* m = NumNewMatrixLimited(22, 23, k_matMatrix, k_matFillZero, false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Rows() * m->Columns(), 506);
    ObjFreeIfUnused(m);
}

TEST_F(MatrixCells, IdentityFill) {
    TQVObj* m = NumNewMatrix(k_matMatrix, 2, 3, k_matFillIdentity, true);
    EXPECT_EQ(m->m_flags, k_objFlagHeap | k_objFlagComplexCells);
    // Complex cells take 16 bytes, two packed numbers each: 16 + 96 = 112 bytes for 2 x 3.
    EXPECT_EQ(m->MatrixByteSize(), 16u + 16u * 6);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The matrix is wider than tall, so column 2 has no diagonal cell and must be zero in
            // both rows.
            EXPECT_TRUE(CellIs(m, r, c, r == c ? DecPackedOne : DecPackedZero)) << r << c;
        }
    }
    ObjFreeIfUnused(m);
}

TEST_F(MatrixCells, RealAndComplexCells) {
    TQVObj* real = NumNewMatrix(k_matMatrix, 2, 2, k_matFillZero, false);
    TQVObj* complex = NumNewMatrix(k_matMatrix, 2, 2, k_matFillZero, true);
    real->SetMatrixCell(1, 0, Dec(-7));
    // Cell (1, 0) of a 2 x 2 real matrix is at byte 16 + 8 * 2.
    TPackedDecimal packed = DecPack(Dec(-7));
    // Cells lie row by row, and the low word of a packed number comes before the high one.
    EXPECT_EQ(ObjLoad<uint32_t>(real, 32), packed.m_low);
    EXPECT_EQ(ObjLoad<uint32_t>(real, 36), packed.m_high);
    TDecComplex z = real->GetCellComplex(1, 0);
    EXPECT_TRUE(DecEqual(z.m_re, Dec(-7)));
    // A real matrix read through the complex accessor must deliver a complete zero as imaginary
    // part, kind included, not just leave z.m_im alone.
    EXPECT_EQ(z.m_im.m_kind, k_decKindPositive);
    EXPECT_EQ(z.m_im.m_mant, 0u);

    complex->SetCellComplex(0, 1, TDecComplex{Dec(1), Dec(2)});
    complex->SetMatrixCell(1, 1, Dec(5));  // a real into a complex cell: imaginary packed zero
    EXPECT_TRUE(DecEqual(complex->GetCellComplex(0, 1).m_im, Dec(2)));
    TPackedDecimal pair[2];
    complex->GetComplexCellPacked(1, 1, pair);
    // The OR is 0 only when both words are, so packed zero is all bits clear.
    EXPECT_EQ(pair[1].m_low | pair[1].m_high, 0u);

    real->CopyCellFrom(0, 0, *complex, 0, 1);  // a complex source keeps its real part
    TDecimal d{};
    real->GetMatrixCell(0, 0, d);
    EXPECT_TRUE(DecEqual(d, Dec(1)));
    complex->CopyCellFrom(1, 0, *real, 1, 0);
    EXPECT_TRUE(DecEqual(complex->GetCellComplex(1, 0).m_re, Dec(-7)));
    ObjFreeIfUnused(real);
    ObjFreeIfUnused(complex);
}

TEST_F(MatrixCells, SwapsCloneAndIdentity) {
    // No fill is needed, as the loop below stores every cell before one is read.
    TQVObj* m = NumNewMatrix(k_matMatrix, 3, 2, k_matFillNone, false);
    for (int r = 0; r < 3; ++r) {
        // Each value tells where it started: 21 is row 2, column 1.
        for (int c = 0; c < 2; ++c) m->SetMatrixCell(r, c, Dec(10 * r + c));
    }
    TQVObj* copy = NumMatrixClone(m);
    m->SwapRows(1, 1);
    EXPECT_TRUE(ObjDeepEqual(m, copy)) << "equal indices do nothing";
    m->SwapRows(0, 2);
    m->SwapColumns(0, 1);
    TDecimal d{};
    // Row 2 (20, 21) moved to the top, then its columns changed places, so 21 comes first. Cell
    // (2, 1) below holds the 0 that began at (0, 0).
    m->GetMatrixCell(0, 0, d);
    EXPECT_TRUE(DecEqual(d, Dec(21)));
    m->GetMatrixCell(2, 1, d);
    EXPECT_TRUE(DecEqual(d, Dec(0)));
    // The swaps changed m but not the earlier clone, so the two differ until this call makes them
    // equal again.
    NumMatrixCopy(m, copy);
    EXPECT_TRUE(ObjDeepEqual(m, copy));
    NumMatrixSetIdentity(copy);
    EXPECT_TRUE(CellIs(copy, 1, 1, DecPackedOne));
    // In a 3 x 2 identity the last row has no diagonal cell and is all zero.
    EXPECT_TRUE(CellIs(copy, 2, 1, DecPackedZero));
    ObjFreeIfUnused(m);
    ObjFreeIfUnused(copy);
}

TEST_F(MatrixCells, VectorsAndFinishedMatrices) {
    Held v(ObjNewVector(4));
    ASSERT_TRUE(ObjIsMatrix(v.get()));
    v->SetVectorItem(3, Dec(8));
    TDecimal d{};
    v->GetVectorItem(3, d);
    EXPECT_TRUE(DecEqual(d, Dec(8)));
    // The row count is the 32-bit value at byte 8, and a vector has one row. The store below
    // relies on the same offset.
    EXPECT_EQ(ObjLoad<int32_t>(v.get(), 8), 1);

    TQVObj* empty = NumNewMatrix(k_matMatrix, 3, 3, k_matFillZero, false);
    ObjStore<int32_t>(empty, 8, 0);  // a block whose rows dropped to 0
    // ObjFinishMatrix may hand back another object than it was given, so only its result is used
    // from here on.
    Held finished(ObjFinishMatrix(empty));
    EXPECT_EQ(finished->Rows(), 1);
    EXPECT_EQ(finished->Columns(), 1);
    // A null matrix becomes an error object, so a refused creation can be passed straight through.
    EXPECT_TRUE(ObjIsError(ObjFinishMatrix(nullptr)));
}

}  // namespace
