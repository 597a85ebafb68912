// Changing Mn for the matrix editor and catalog: a cell store that grows the matrix and
// makes it complex when it must, all or nothing, and the VECT toggle.

#include <cstring>

#include "decimal/dec_intparts.h"
#include "decimal/dec_types.h"
#include "editors/list_var_store.h"
#include "editors/matrix_editor.h"
#include "language/obj.h"
#include "language/obj_edit.h"
#include "platform/le_bytes.h"
#include "system/sys_vars.h"

namespace matedit {
namespace {

// Puts `original` back into slot n (the failed change is dropped).
void PutBack(int n, TQVObj* original) {
    TQVObj** slot = SysMatrixVarSlot(n);
    if (*slot == original) return;
    ObjAddRef(original);
    ObjRelease(*slot);
    *slot = original;
}

int Grow(int n, int row, int column) {
    TQVObj* m = SysGetMatrixVar(n);
    if (m->DimensionKind() == k_matVector) {
        if (column != 0 || row > m->Columns()) return k_errInvalidInput;
        return row == m->Columns() ? SysMatrixVarInsert(n, 1, 0, 0, 0) : 0;
    }
    if (row > m->Rows() || column > m->Columns()) return k_errInvalidInput;
    if (row == m->Rows()) {
        if (int status = SysMatrixVarInsert(n, 1, 0, 0, 0); status > 1) return status;
    }
    if (column == SysGetMatrixVar(n)->Columns()) {
        if (int status = SysMatrixVarInsert(n, 0, 0, 1, 0); status > 1) return status;
    }
    return 0;
}

}  // namespace

int MatrixStoreCell(int n, int row, int column, const TDecComplex& value) {
    TQVObj* original = SysGetMatrixVar(n);
    ObjAddRef(original);
    int status = Grow(n, row, column);
    if (status <= 1 && !DecIsZero(value.m_im) && !SysGetMatrixVar(n)->IsComplexMatrix())
        status = SysMatrixVarToComplex(n);
    TQVObj* m = status <= 1 ? EditOwnedMatrixVar(n) : nullptr;
    if (!m) {
        PutBack(n, original);
        ObjRelease(original);
        return status > 1 ? status : k_errInsufficientMemory;
    }
    const bool vector = m->DimensionKind() == k_matVector;
    if (m->IsComplexMatrix()) {
        if (vector) {
            m->SetItemComplex(row, value);
        } else {
            m->SetCellComplex(row, column, value);
        }
    } else if (vector) {
        m->SetVectorItem(row, value.m_re);
    } else {
        m->SetMatrixCell(row, column, value.m_re);
    }
    ObjRelease(original);
    return 0;
}

int MatrixToggleVector(int n) {
    TQVObj* m = SysGetMatrixVar(n);
    TQVObj* copy = ObjClone(m);
    if (!copy || ObjIsError(copy)) return k_errInsufficientMemory;
    const bool vector = m->DimensionKind() == k_matVector;
    // A vector's length is its column word (its row word may be 0); the new vector's row
    // word is 1 and its column word holds every cell.
    const std::int32_t cells = vector ? m->Columns() : m->Rows() * m->Columns();
    PutU32LE(copy->Bytes() + 4, std::uint32_t(vector ? k_matMatrix : k_matVector));
    PutU32LE(copy->Bytes() + 8, std::uint32_t(vector ? cells : 1));
    PutU32LE(copy->Bytes() + 12, std::uint32_t(vector ? 1 : cells));
    TQVObj** slot = SysMatrixVarSlot(n);
    ObjAddRef(copy);
    ObjRelease(*slot);
    *slot = copy;
    return 0;
}

}  // namespace matedit
