// The general indexers: reading and storing elements of lists, vectors and matrices held in
// a slot, with growth and copy-on-write.

#include <algorithm>

#include "decimal/dec_intparts.h"
#include "language/cmd_variables.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"
#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/obj_support.h"

namespace {

constexpr int64_t k_maxIndex = 65536;

TQVObj* Error(int code) { return ObjErrorObject(code); }

// The slot takes a reference to `obj` and releases its old object.
void Replace(TQVObj** slot, TQVObj* obj) {
    ObjAddRef(obj);
    ObjRelease(*slot);
    *slot = obj;
}

bool IsVector(const TQVObj* m) { return m->DimensionKind() == k_matVector; }

// A first index: integral (else 47), non-zero and within +-65536 (else 24). 0 when valid.
int CheckFirstIndex(const TQVObj* arg, int64_t* i) {
    if (!ObjGetInt64(arg, i, false)) return k_errBadArgumentType;
    if (*i == 0 || *i < -k_maxIndex || *i > k_maxIndex) return k_errInvalidInput;
    return 0;
}

TQVObj* CellObject(const TQVObj* m, int32_t row, int32_t column) {
    if (m->IsComplexMatrix()) return ObjNewComplex(m->GetCellComplex(row, column), 0);
    TDecimal d;
    m->GetMatrixCell(row, column, d);
    return ObjNewReal(d, 0);
}

// A complex-celled copy of a real matrix (count 0), or null.
TQVObj* ComplexCopy(const TQVObj* m) {
    TQVObj* c = NumNewMatrix(m->DimensionKind(), m->Rows(), m->Columns(), k_matFillNone, true);
    if (!c) return nullptr;
    for (int32_t r = 0; r < m->Rows(); ++r) {
        for (int32_t k = 0; k < m->Columns(); ++k) c->SetCellComplex(r, k, m->GetCellComplex(r, k));
    }
    return c;
}

// Makes the slot's matrix complex-celled (a new copy). 0 or an error code.
int MakeSlotComplex(TQVObj** slot) {
    if ((*slot)->IsComplexMatrix()) return 0;
    TQVObj* c = ComplexCopy(*slot);
    if (!c) return k_errInsufficientMemory;
    Replace(slot, c);
    return 0;
}

// Makes the slot's matrix private to it: a copy unless only the slot holds it.
int MakeSlotWritable(TQVObj** slot) {
    if (ObjIsExclusive(*slot)) return 0;
    TQVObj* c = NumMatrixClone(*slot);
    if (!c) return k_errInsufficientMemory;
    Replace(slot, c);
    return 0;
}

// Grows the slot's matrix to at least rows x columns (a vector: `columns` elements), new
// cells zero. The result may hold at most k_cmdMatrixVarMaxCells cells whichever way it
// grows (error 38 and nothing changed); without growth the matrix is made private.
int GrowSlot(TQVObj** slot, int64_t rows, int64_t columns) {
    const TQVObj* m = *slot;
    int64_t addRows = IsVector(m) ? 0 : std::max<int64_t>(0, rows - m->Rows());
    int64_t addColumns = std::max<int64_t>(0, columns - m->Columns());
    if (addRows == 0 && addColumns == 0) return MakeSlotWritable(slot);
    int64_t cells = (m->Rows() + addRows) * (m->Columns() + addColumns);
    if (cells > k_cmdMatrixVarMaxCells) return k_errInsufficientMemory;
    TQVObj* grown = nullptr;
    TDecStatus status;
    if (IsVector(m)) {
        status = NumMatrixInsert(m, int32_t(addColumns), 0, 0, 0, &grown);
    } else {
        status = NumMatrixInsert(m, int32_t(addRows), 0, int32_t(addColumns), 0, &grown);
    }
    if (!grown || ObjIsError(grown)) {
        int code = grown ? ObjErrorCode(grown) : k_errInsufficientMemory;
        ObjFreeIfUnused(grown);
        return code;
    }
    (void)status;
    Replace(slot, grown);
    return 0;
}

// The value as a complex number (else 47); a non-zero imaginary part turns the slot complex.
int PrepareCellValue(TQVObj** slot, const TQVObj* value, TDecComplex* z) {
    if (!ObjGetComplex(value, z)) return k_errBadArgumentType;
    if (!DecIsZero(z->m_im)) return MakeSlotComplex(slot);
    return 0;
}

void SetCell(TQVObj* m, int32_t row, int32_t column, const TDecComplex& z) {
    if (m->IsComplexMatrix())
        m->SetCellComplex(row, column, z);
    else
        m->SetMatrixCell(row, column, z.m_re);
}

// One index on a two-dimensional matrix: row i (i > 0) or column |i| takes the elements of
// a vector or one-row matrix, zeros after them.
int StoreLine(TQVObj** slot, const TQVObj* value, int64_t i) {
    if (!ObjIsMatrix(value) || (!IsVector(value) && value->Rows() != 1))
        return k_errBadArgumentType;
    int32_t n = value->Columns();
    if (value->IsComplexMatrix()) {
        if (int code = MakeSlotComplex(slot)) return code;
    }
    bool row = i > 0;
    int64_t line = row ? i : -i;
    int code = row ? GrowSlot(slot, line, n) : GrowSlot(slot, n, line);
    if (code) return code;
    TQVObj* m = *slot;
    int32_t length = row ? m->Columns() : m->Rows();
    for (int32_t k = 0; k < length; ++k) {
        // Cells past the value's end become zeros (an all-zero record would be NaN).
        TDecComplex z;
        DecSetZero(z.m_re);
        DecSetZero(z.m_im);
        if (k < n) z = value->GetCellComplex(0, k);
        if (row)
            SetCell(m, int32_t(line - 1), k, z);
        else
            SetCell(m, k, int32_t(line - 1), z);
    }
    return 0;
}

}  // namespace

TQVObj* CmdIndexMatrix(TQVObj* matrix, TQVObj** args, int count) {
    if (count <= 0) return matrix;
    int64_t i = 0;
    if (int code = CheckFirstIndex(args[0], &i)) return Error(code);
    if (count == 1) {
        if (IsVector(matrix)) {
            if (i < 0 || i > matrix->Columns()) return Error(k_errInvalidInput);
            return CellObject(matrix, 0, int32_t(i - 1));
        }
        bool row = i > 0;
        int64_t line = row ? i : -i;
        if (line > (row ? matrix->Rows() : matrix->Columns())) return Error(k_errInvalidInput);
        int32_t n = row ? matrix->Columns() : matrix->Rows();
        TQVObj* v =
            NumNewMatrixLimited(1, n, k_matVector, k_matFillNone, matrix->IsComplexMatrix());
        if (!v) return Error(k_errInsufficientMemory);
        for (int32_t k = 0; k < n; ++k) {
            if (row)
                v->CopyCellFrom(0, k, *matrix, int32_t(line - 1), k);
            else
                v->CopyCellFrom(0, k, *matrix, k, int32_t(line - 1));
        }
        return v;
    }
    int64_t j = 0;
    if (!ObjGetInt64(args[1], &j, false)) return Error(k_errBadArgumentType);
    if (IsVector(matrix)) return Error(k_errBadArgumentCount);
    if (j < 1 || i < 0 || i > matrix->Rows() || j > matrix->Columns())
        return Error(k_errInvalidInput);
    return CellObject(matrix, int32_t(i - 1), int32_t(j - 1));
}

TQVObj* CmdStoreMatrixElement(TQVObj** slot, TQVObj* value, TQVObj** args, int count) {
    if (count <= 0) {
        if (ObjIsMatrix(value)) {
            Replace(slot, value);
            return *slot;
        }
        TDecComplex z;
        if (!ObjGetComplex(value, &z)) return Error(k_errBadArgumentType);
        bool complex = !DecIsZero(z.m_im);
        TQVObj* m = NumNewMatrix(k_matMatrix, 1, 1, k_matFillZero, complex);
        if (!m) return Error(k_errInsufficientMemory);
        SetCell(m, 0, 0, z);
        Replace(slot, m);
        return *slot;
    }
    int64_t i = 0;
    if (int code = CheckFirstIndex(args[0], &i)) return Error(code);
    TDecComplex z{};
    int code = 0;
    if (count >= 2) {
        int64_t j = 0;
        if (!ObjGetInt64(args[1], &j, false)) return Error(k_errBadArgumentType);
        if (i < 0 || j < 1 || j > k_maxIndex) return Error(k_errInvalidInput);
        if (IsVector(*slot)) return Error(k_errBadArgumentCount);
        if (!ObjGetComplex(value, &z)) return Error(k_errBadArgumentType);
        if (i >= 1 && i <= (*slot)->Rows() && j <= (*slot)->Columns()) {
            // No growth: at most a private copy of the same cells is made before the cell
            // changes, so a matrix that only this slot holds is written in place.
            code = MakeSlotWritable(slot);
            if (!code && !DecIsZero(z.m_im)) code = MakeSlotComplex(slot);
            if (code) return Error(code);
            SetCell(*slot, int32_t(i - 1), int32_t(j - 1), z);
            return *slot;
        }
        // Nothing changes unless the whole store can succeed: the growth is checked first.
        TQVObj* keep = *slot;
        ObjAddRef(keep);
        code = GrowSlot(slot, i, j);
        if (!code && !DecIsZero(z.m_im)) code = MakeSlotComplex(slot);
        if (code) {
            Replace(slot, keep);
            ObjRelease(keep);
            return Error(code);
        }
        ObjRelease(keep);
        SetCell(*slot, int32_t(i - 1), int32_t(j - 1), z);
        return *slot;
    }
    if (IsVector(*slot)) {
        if (i < 0) return Error(k_errInvalidInput);
        if ((code = PrepareCellValue(slot, value, &z)) || (code = GrowSlot(slot, 1, i)))
            return Error(code);
        SetCell(*slot, 0, int32_t(i - 1), z);
        return *slot;
    }
    if ((code = StoreLine(slot, value, i))) return Error(code);
    return *slot;
}

TQVObj* CmdIndexList(int count, TQVObj** args, TQVObj* list) {
    if (count <= 0) return list;
    if (count > 1) return Error(k_errBadArgumentCount);
    int64_t i = 0;
    if (!ObjGetInt64(args[0], &i, false)) return Error(k_errBadArgumentType);
    if (i < 1 || i > ObjItemCount(list)) return Error(k_errInvalidInput);
    return ObjItems(list)[i - 1];
}

TQVObj* CmdStoreListElement(int count, TQVObj** slot, TQVObj* value, TQVObj** args) {
    if (count <= 0) {
        if (ObjIsList(value)) {
            Replace(slot, value);
            return *slot;
        }
        TQVObj* one = ObjNewListFrom(&value, 1);
        if (!one || ObjIsError(one)) return one ? one : Error(k_errInsufficientMemory);
        Replace(slot, one);
        return *slot;
    }
    if (count > 1) return Error(k_errBadArgumentCount);
    int64_t i = 0;
    if (!ObjGetInt64(args[0], &i, false) || i < 0 || i > k_maxIndex)
        return Error(k_errBadArgumentType);
    int64_t n = ObjItemCount(*slot);
    if (i == 0) i = n + 1;
    if (i > n) {
        if (i > k_objListMaxItems) return Error(k_errInsufficientMemory);
        // A list only the slot holds grows within its room; otherwise (or without room) a
        // copy with room to spare replaces it, so that appending item after item copies the
        // list a logarithmic number of times.
        if (!ObjIsExclusive(*slot) || !ObjListExtendInPlace(*slot, int(i))) {
            TQVObj* grown = ObjListInsertSlots(*slot, int(i - n), 0);
            if (!grown || ObjIsError(grown)) return grown ? grown : Error(k_errInsufficientMemory);
            Replace(slot, grown);
        }
    } else if (!ObjIsExclusive(*slot)) {
        TQVObj* copy = ObjClone(*slot);
        if (!copy || ObjIsError(copy)) return copy ? copy : Error(k_errInsufficientMemory);
        Replace(slot, copy);
    }
    TQVObj* stored = ObjSetItemNoCycle(*slot, int(i - 1), value);
    if (ObjIsError(stored)) return stored;
    return *slot;
}

TQVObj* CmdIndexObject(int count, TQVObj* object, TQVObj** args) {
    if (ObjIsList(object)) return CmdIndexList(count, args, object);
    if (ObjIsMatrix(object)) return CmdIndexMatrix(object, args, count);
    return count <= 0 ? object : Error(k_errInvalidInput);
}

TQVObj* CmdStoreIntoObject(int count, TQVObj** args, TQVObj* value, TQVObj** slot) {
    if (*slot && ObjIsList(*slot)) return CmdStoreListElement(count, slot, value, args);
    if (*slot && ObjIsMatrix(*slot)) return CmdStoreMatrixElement(slot, value, args, count);
    if (count > 0) return Error(k_errInvalidInput);
    Replace(slot, value);
    return *slot;
}
