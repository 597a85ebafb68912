// Matrix and vector cells: reading and writing packed cells as real or complex values,
// creating, cloning and copying matrix objects, swapping rows and columns.

#include <algorithm>

#include "decimal/dec_core.h"
#include "language/num_matrix.h"
#include "language/obj.h"

namespace {

// A real cell is one packed value. A complex cell is two, with the real part first and the
// imaginary part k_packed bytes after it.
constexpr size_t k_packed = sizeof(TPackedDecimal);

// Going through memcpy keeps the read valid at any byte address and free of aliasing trouble.
TPackedDecimal LoadPacked(const uint8_t* p) {
    TPackedDecimal v;
    std::memcpy(&v, p, k_packed);
    return v;
}
void StorePacked(uint8_t* p, const TPackedDecimal& v) { std::memcpy(p, &v, k_packed); }

void PositiveZero(TDecimal& out) { DecSetZero(out, k_decFlagNormalized); }

}  // namespace

// The header keeps kind, rows and columns as 32-bit integers at bytes 4, 8 and 12, the same places
// NumNewMatrix writes.
int32_t TQVObj::DimensionKind() const { return ObjLoad<int32_t>(this, 4); }
int32_t TQVObj::Rows() const { return ObjLoad<int32_t>(this, 8); }
int32_t TQVObj::Columns() const { return ObjLoad<int32_t>(this, 12); }

uint8_t* TQVObj::CellPtr(int32_t row, int32_t column) {
    // Cells lie row by row: in a 2 x 3 matrix, cell (1, 2) has index 1 * 3 + 2 = 5. Indices count
    // from 0 and are not range-checked, so callers must keep them inside the matrix.
    size_t index = size_t(row) * size_t(Columns()) + size_t(column);
    return Bytes() + objlayout::k_matrixCellsOffset + index * CellBytes();
}
const uint8_t* TQVObj::CellPtr(int32_t row, int32_t column) const {
    return const_cast<TQVObj*>(this)->CellPtr(row, column);
}

size_t TQVObj::MatrixByteSize() const {
    return objlayout::k_matrixCellsOffset + size_t(Rows()) * size_t(Columns()) * CellBytes();
}
size_t ObjMatrixByteSize(const TQVObj* m) { return m->MatrixByteSize(); }

void TQVObj::GetMatrixCell(int32_t row, int32_t column, TDecimal& out) const {
    DecUnpack(LoadPacked(CellPtr(row, column)), out);
}

void TQVObj::SetMatrixCell(int32_t row, int32_t column, const TDecimal& value) {
    uint8_t* cell = CellPtr(row, column);
    StorePacked(cell, DecPack(value));
    // A real value written into a complex matrix must clear the imaginary half, or the cell would
    // keep the old one.
    if (IsComplexMatrix()) StorePacked(cell + k_packed, DecPackedZero);
}

// The two words are stored as given, without a pass through DecPack, so they must already form a
// packed value.
void TQVObj::SetMatrixCellPacked(int32_t row, int32_t column, uint32_t low, uint32_t high) {
    uint8_t* cell = CellPtr(row, column);
    StorePacked(cell, TPackedDecimal{low, high});
    if (IsComplexMatrix()) StorePacked(cell + k_packed, DecPackedZero);
}

// A vector has one row, so item i is cell (0, i). On a matrix, i runs on past the first row in row
// order.
void TQVObj::GetVectorItem(int32_t i, TDecimal& out) const { GetMatrixCell(0, i, out); }
void TQVObj::SetVectorItem(int32_t i, const TDecimal& value) { SetMatrixCell(0, i, value); }

TDecComplex TQVObj::GetCellComplex(int32_t row, int32_t column) const {
    TDecComplex z{};
    const uint8_t* cell = CellPtr(row, column);
    DecUnpack(LoadPacked(cell), z.m_re);
    if (IsComplexMatrix()) {
        DecUnpack(LoadPacked(cell + k_packed), z.m_im);
    } else {
        // A real matrix stores no imaginary part; the bytes after this cell belong to the next
        // one, so the zero is made here.
        PositiveZero(z.m_im);
    }
    return z;
}

// The matrix must be complex. Both halves are written without a test, and in a real matrix the
// second would land on the next cell. MapCells and NumVectorCross choose between this and
// SetMatrixCell for that reason.
void TQVObj::SetCellComplex(int32_t row, int32_t column, const TDecComplex& value) {
    uint8_t* cell = CellPtr(row, column);
    StorePacked(cell, DecPack(value.m_re));
    StorePacked(cell + k_packed, DecPack(value.m_im));
}

TDecComplex TQVObj::GetItemComplex(int32_t i) const { return GetCellComplex(0, i); }
void TQVObj::SetItemComplex(int32_t i, const TDecComplex& value) { SetCellComplex(0, i, value); }

void TQVObj::GetComplexCellPacked(int32_t row, int32_t column, TPackedDecimal out[2]) const {
    const uint8_t* cell = CellPtr(row, column);
    out[0] = LoadPacked(cell);
    out[1] = IsComplexMatrix() ? LoadPacked(cell + k_packed) : DecPackedZero;
}

void TQVObj::SetComplexCellPacked(int32_t row, int32_t column, const TPackedDecimal pair[2]) {
    uint8_t* cell = CellPtr(row, column);
    StorePacked(cell, pair[0]);
    StorePacked(cell + k_packed, pair[1]);
}

void TQVObj::GetComplexItemPacked(int32_t i, TPackedDecimal out[2]) const {
    GetComplexCellPacked(0, i, out);
}
void TQVObj::SetComplexItemPacked(int32_t i, const TPackedDecimal pair[2]) {
    SetComplexCellPacked(0, i, pair);
}

// The pointer leads straight into the object's storage: element 0 is the real part, and element 1
// is the imaginary part only in a complex matrix.
TPackedDecimal* TQVObj::ComplexCellPtr(int32_t row, int32_t column) {
    return reinterpret_cast<TPackedDecimal*>(CellPtr(row, column));
}
TPackedDecimal* TQVObj::ComplexItemPtr(int32_t i) { return ComplexCellPtr(0, i); }

void TQVObj::CopyCellFrom(int32_t row, int32_t column, const TQVObj& source, int32_t sourceRow,
                          int32_t sourceColumn) {
    TPackedDecimal pair[2];
    // Both halves are read before anything is written, and a real source supplies a zero imaginary
    // part, so the two matrices may differ in cell type.
    source.GetComplexCellPacked(sourceRow, sourceColumn, pair);
    uint8_t* cell = CellPtr(row, column);
    StorePacked(cell, pair[0]);  // a complex source into a real target keeps the real part
    if (IsComplexMatrix()) StorePacked(cell + k_packed, pair[1]);
}

void TQVObj::CopyItemFrom(int32_t i, const TQVObj& source, int32_t sourceI) {
    CopyCellFrom(0, i, source, 0, sourceI);
}

void TQVObj::ClearCells() {
    std::memset(Bytes() + objlayout::k_matrixCellsOffset, 0,
                MatrixByteSize() - objlayout::k_matrixCellsOffset);
}

void TQVObj::SwapRows(int32_t a, int32_t b) {
    // Besides saving work, this keeps to the rule of std::swap_ranges that its two ranges must not
    // overlap.
    if (a == b) return;
    std::swap_ranges(CellPtr(a, 0), CellPtr(a, 0) + size_t(Columns()) * CellBytes(), CellPtr(b, 0));
}

void TQVObj::SwapColumns(int32_t a, int32_t b) {
    if (a == b) return;
    // A column is not contiguous, so its cells are exchanged one row at a time, both halves
    // together when complex.
    for (int32_t r = 0; r < Rows(); ++r) {
        std::swap_ranges(CellPtr(r, a), CellPtr(r, a) + CellBytes(), CellPtr(r, b));
    }
}

TQVObj* NumNewMatrix(int32_t kind, int32_t rows, int32_t columns, int fill, bool complex) {
    if (kind == k_matVector) rows = 1;
    // An empty size becomes one cell, and a fill of none is raised to zero while identity stays,
    // giving a single one. This test precedes the negative one, so 0 x -3 also yields 1 x 1.
    if (columns == 0 || rows == 0) {
        rows = columns = 1;
        fill = std::max(fill, k_matFillZero);
    }
    if (rows < 0 || columns < 0) return nullptr;
    int64_t cells = int64_t(rows) * int64_t(columns);  // both below 2^31: no overflow
    // The limit itself is allowed: 4096 x 4096 is exactly 2^24 cells and passes, 4096 x 4097 is
    // refused.
    if (cells > k_numMatrixMaxCells) return nullptr;
    size_t cellBytes = complex ? 2 * k_packed : k_packed;
    TQVObj* m = ObjAlloc(objlayout::k_matrixCellsOffset + size_t(cells) * cellBytes);
    if (!m) return nullptr;
    m->m_type = k_objMatrix;
    // Flags and dimensions must be set before ClearCells and CellPtr run, because those compute
    // sizes and addresses from them.
    m->m_flags = complex ? (k_objFlagHeap | k_objFlagComplexCells) : k_objFlagHeap;
    ObjStore<int32_t>(m, 4, kind);
    ObjStore<int32_t>(m, 8, rows);
    ObjStore<int32_t>(m, 12, columns);
    if (fill >= k_matFillZero) m->ClearCells();  // ObjAlloc hands out zeroed bodies anyway
    if (fill == k_matFillIdentity) {
        // The diagonal ends at the shorter side, so a 2 x 3 matrix gets ones at (0, 0) and (1, 1).
        // Only the real half is written; the imaginary half is already zero.
        for (int32_t d = 0; d < std::min(rows, columns); ++d) {
            StorePacked(m->CellPtr(d, d), DecPackedOne);
        }
    }
    return m;
}

TQVObj* NumMatrixClone(const TQVObj* m) {
    // No fill is requested because NumMatrixCopy overwrites every cell.
    TQVObj* copy = NumNewMatrix(m->DimensionKind(), m->Rows(), m->Columns(), k_matFillNone,
                                m->IsComplexMatrix());
    if (!copy) return nullptr;
    NumMatrixCopy(copy, m);
    return copy;
}

void NumMatrixCopy(TQVObj* target, const TQVObj* source) {
    // The heap flag describes the target's own storage, so it survives the copy while the other
    // flags come from the source.
    uint8_t heap = target->m_flags & k_objFlagHeap;
    target->m_type = source->m_type;
    target->m_flags = static_cast<uint8_t>((source->m_flags & ~k_objFlagHeap) | heap);
    target->m_extra = source->m_extra;
    std::memcpy(target->Bytes() + 4, source->Bytes() + 4, source->MatrixByteSize() - 4);
}

void NumMatrixSetIdentity(TQVObj* m) {
    m->ClearCells();
    for (int32_t d = 0; d < std::min(m->Rows(), m->Columns()); ++d) {
        StorePacked(m->CellPtr(d, d), DecPackedOne);
    }
}
