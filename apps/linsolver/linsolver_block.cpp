// The Linear Solver's data block, field by field.
#include "apps/linsolver/linsolver_block.h"

#include <cstring>

#include "decimal/dec_core.h"
#include "language/num_matrix.h"
#include "language/obj.h"
#include "platform/le_bytes.h"

namespace {

// Keeps an augmented system in a flat byte block and converts it between the two shapes and to and
// from matrix objects. The 16 header bytes carry the shape, and the cells follow at 8 bytes each,
// so 16 + 12 * 8 fills the 112 bytes. Cell numbers depend on the shape, because a row is 3 or 4
// cells long; a change of shape therefore has to move cells as well as rewrite the header.
constexpr std::uint32_t k_kindAt = 4, k_rowsAt = 8, k_columnsAt = 12, k_cellsAt = 16;

// Cell 11, the last one, starts at 16 + 88 = 104 and ends with the block. The index is not checked
// here or in the callers that take k.
std::uint32_t CellAt(int k) { return k_cellsAt + 8 * std::uint32_t(k); }

TPackedDecimal Packed(const std::uint8_t* block, int k) {
    return TPackedDecimal{GetU32LE(block + CellAt(k)), GetU32LE(block + CellAt(k) + 4)};
}

void PutPacked(std::uint8_t* block, int k, TPackedDecimal p) {
    PutU32LE(block + CellAt(k), p.m_low);
    PutU32LE(block + CellAt(k) + 4, p.m_high);
}

// Writes the header only. The conversions and LinBlockStoreMatrix rely on the cells staying as
// they are.
void PutShape(std::uint8_t* block, int equations) {
    block[0] = k_objMatrix;
    block[1] = 0;
    block[2] = 0;
    block[3] = 0;
    PutU32LE(block + k_kindAt, std::uint32_t(k_matMatrix));
    PutU32LE(block + k_rowsAt, std::uint32_t(equations));
    PutU32LE(block + k_columnsAt, std::uint32_t(equations + 1));
}

}  // namespace

const std::uint8_t* LinBlockDefaults() {
    // Built on the first call and kept for the life of the program, so callers may hold the
    // pointer.
    static const struct TDefaults {
        std::uint8_t bytes[k_linBlockBytes] = {};
        TDefaults() { LinBlockInit(bytes, 3); }
    } defaults;
    return defaults.bytes;
}

void LinBlockInit(std::uint8_t* block, int equations) {
    std::memset(block, 0, k_linBlockBytes);
    PutShape(block, equations);
}

int LinBlockEquations(const std::uint8_t* block) {
    // A null block, another object type or a non-zero flags byte is refused before the shape is
    // read.
    if (!block || block[0] != k_objMatrix || block[1] != 0) return 0;
    if (GetU32LE(block + k_kindAt) != std::uint32_t(k_matMatrix)) return 0;
    std::uint32_t rows = GetU32LE(block + k_rowsAt), columns = GetU32LE(block + k_columnsAt);
    if ((rows == 2 || rows == 3) && columns == rows + 1) return int(rows);
    return 0;
}

void LinBlockCell(const std::uint8_t* block, int k, TDecimal& out) {
    TPackedDecimal p = Packed(block, k);
    DecUnpack(p, out);
}

void LinBlockSetCell(std::uint8_t* block, int k, const TDecimal& value) {
    PutPacked(block, k, DecPack(value));
}

void LinBlockToTwo(std::uint8_t* block) {
    if (LinBlockEquations(block) != 3) return;
    // Forward: every source index is at or above its target.
    constexpr int k_from[6] = {0, 1, 3, 4, 5, 7};
    // Drops cells 2 and 6, the third coefficients of the first two rows. Target 2 reads cell 3 and
    // target 5 reads cell 7, so no source is overwritten before it is read.
    for (int k = 0; k < 6; ++k) PutPacked(block, k, Packed(block, k_from[k]));
    PutShape(block, 2);
}

void LinBlockToThree(std::uint8_t* block) {
    if (LinBlockEquations(block) != 2) return;
    // Backward: the targets lie at or above their sources (cells 0-5 spread over 0-7).
    TPackedDecimal two[6];
    // All six sources are read first: writing target 3 in place would destroy the old cell 3,
    // which belongs in cell 4. After a trip to 2 x 3 and back the third row returns from cells 8
    // to 11, but the third coefficients of rows one and two are zero.
    for (int k = 0; k < 6; ++k) two[k] = Packed(block, k);
    PutPacked(block, 0, two[0]);
    PutPacked(block, 1, two[1]);
    PutPacked(block, 2, DecPackedZero);
    PutPacked(block, 3, two[2]);
    PutPacked(block, 4, two[3]);
    PutPacked(block, 5, two[4]);
    PutPacked(block, 6, DecPackedZero);
    PutPacked(block, 7, two[5]);
    PutShape(block, 3);
}

TQVObj* LinBlockMatrix(const std::uint8_t* block) {
    int n = LinBlockEquations(block);
    if (!n) return nullptr;
    TQVObj* m = NumNewMatrix(k_matMatrix, n, n + 1, k_matFillZero, false);
    if (!m) return nullptr;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c <= n; ++c) {
            TPackedDecimal p = Packed(block, r * (n + 1) + c);
            m->SetMatrixCellPacked(r, c, p.m_low, p.m_high);
        }
    }
    return m;
}

bool LinBlockStoreMatrix(std::uint8_t* block, const TQVObj* matrix) {
    if (!ObjIsMatrix(matrix) || matrix->IsComplexMatrix() || matrix->DimensionKind() != k_matMatrix)
        return false;
    int n = matrix->Rows();
    // The last test before the first write, so a refused matrix leaves the block untouched.
    // Storing a 2 x 3 matrix leaves cells 6 to 11 as they were.
    if ((n != 2 && n != 3) || matrix->Columns() != n + 1) return false;
    PutShape(block, n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c <= n; ++c) {
            TDecimal d;
            matrix->GetMatrixCell(r, c, d);
            LinBlockSetCell(block, r * (n + 1) + c, d);
        }
    }
    return true;
}
