// The Linear Solver's data block byte by byte: the stored matrix layout of the default
// system, the cells after a store, the shape conversions in place and the shapes refused.

#include "apps/linsolver/linsolver_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "decimal/num_value.h"
#include "language/num_matrix.h"
#include "language/obj.h"

namespace {

// These tests pin the byte layout of the Linear Solver's data block and the rules for changing its
// shape. Each test takes the defaults or sets up a local block, then reads it back as raw bytes,
// as decimals or through the equation count. That count is 2 or 3 for a valid block and 0 for a
// broken header.
std::vector<std::uint8_t> Bytes(const std::uint8_t* block, int from, int count) {
    return std::vector<std::uint8_t>(block + from, block + from + count);
}

TEST(LinBlock, TheDefaultIsTheThreeByFourZeroMatrixInTheStoredLayout) {
    const std::uint8_t* d = LinBlockDefaults();
    // Type 4, flags, count, extra; kind 2, rows 3, columns 4 (little-endian words).
    EXPECT_EQ(Bytes(d, 0, 16),
              (std::vector<std::uint8_t>{4, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}));
    // Twelve cells of 8 bytes each make 96, so header and cells take 112 bytes.
    EXPECT_EQ(Bytes(d, 16, 96), std::vector<std::uint8_t>(96, 0));
    EXPECT_EQ(LinBlockEquations(d), 3);
}

TEST(LinBlock, CellsArePackedRowByRowAfterTheHeader) {
    std::uint8_t block[k_linBlockBytes];
    LinBlockInit(block, 2);
    TQVObj* m = NumNewMatrix(k_matMatrix, 2, 3, k_matFillZero, false);
    ObjAddRef(m);
    for (int k = 0; k < 6; ++k) m->SetMatrixCell(k / 3, k % 3, num::FromInt(k + 1));
    ASSERT_TRUE(LinBlockStoreMatrix(block, m));
    // The matrix is released before the block is read, so the cells checked below are the block's
    // own copy.
    ObjRelease(m);
    EXPECT_EQ(Bytes(block, 8, 8), (std::vector<std::uint8_t>{2, 0, 0, 0, 3, 0, 0, 0}));
    // The packed 1: low word 0, high word 0x01000000; cell 6 (1-based) at byte 56.
    EXPECT_EQ(Bytes(block, 16, 8), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 1}));
    TDecimal d;
    // Cell numbers here start at 0, so 5 is row 1, column 2 of the 2 x 3 shape, which the loop
    // filled with 6.
    LinBlockCell(block, 5, d);
    EXPECT_TRUE(num::Eq(d, num::FromInt(6)));
}

TEST(LinBlock, ShapeConversionsMoveTheCellsInPlace) {
    std::uint8_t block[k_linBlockBytes];
    LinBlockInit(block, 3);
    for (int k = 0; k < 12; ++k) LinBlockSetCell(block, k, num::FromInt(k + 1));
    LinBlockToTwo(block);
    ASSERT_EQ(LinBlockEquations(block), 2);
    // Rows 1 2 3 4 and 5 6 7 8 lose their third column, so 3 and 7 go and the rest close up.
    const int two[6] = {1, 2, 4, 5, 6, 8};
    for (int k = 0; k < 6; ++k) {
        TDecimal d;
        LinBlockCell(block, k, d);
        EXPECT_TRUE(num::Eq(d, num::FromInt(two[k]))) << k;
    }
    LinBlockToThree(block);
    ASSERT_EQ(LinBlockEquations(block), 3);
    // The dropped column comes back as zeros, while 9 to 12 return because the 2 x 3 form left the
    // third row's bytes alone.
    const int three[12] = {1, 2, 0, 4, 5, 6, 0, 8, 9, 10, 11, 12};
    for (int k = 0; k < 12; ++k) {
        TDecimal d;
        LinBlockCell(block, k, d);
        EXPECT_TRUE(num::Eq(d, num::FromInt(three[k]))) << k;
    }
}

TEST(LinBlock, OnlyTheTwoShapesAreValid) {
    std::uint8_t block[k_linBlockBytes];
    const struct {
        int at;
        std::uint8_t value;
    } broken[] = {{0, 0}, {1, 0x10}, {4, 1}, {8, 4}, {8, 1}, {12, 5}};
    // A fresh block each time means just one header byte is wrong: type, flags, kind, rows (4 or
    // 1) or columns.
    for (const auto& b : broken) {
        LinBlockInit(block, 3);
        block[b.at] = b.value;
        EXPECT_EQ(LinBlockEquations(block), 0) << b.at;
        EXPECT_EQ(LinBlockMatrix(block), nullptr);
    }
    TQVObj* square = NumNewMatrix(k_matMatrix, 3, 3, k_matFillZero, false);
    ObjAddRef(square);
    LinBlockInit(block, 2);
    // A 3 x 3 matrix has no constant column, and the refusal must leave the block at two
    // equations.
    EXPECT_FALSE(LinBlockStoreMatrix(block, square));
    EXPECT_EQ(LinBlockEquations(block), 2);
    ObjRelease(square);
}

}  // namespace
