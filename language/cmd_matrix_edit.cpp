// The matrix editing commands. A command whose matrix is held by nothing but its variable
// (count 1) changes it in place where the size stays; otherwise it works on a copy and stores
// the copy back into the variable through the evaluator, so that no other holder (Ans,
// another variable, a list item) ever sees the change.

#include "language/cmd_matrix_edit.h"

#include "language/eval_host.h"

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_random_gamma.h"
#include "language/eval_teller.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"
#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/obj_support.h"

namespace {

TQVObj* Error(int code) { return ObjErrorObject(code); }

// The state a command leaves behind after sending its store call to the evaluator.
// CmdMatrixArgument compares with it on the next entry, so that the stored value is returned and
// the change is not applied a second time.
constexpr uint8_t k_passStored = 2;
constexpr int64_t k_maxIndex = 65536;


// An index argument: integral, 1..high (and at most 65536); 0 or error code 24.
int Index(const TQVObj* o, int64_t high, int32_t* out) {
    // The range is checked on the 64-bit value before it is narrowed, so a large number cannot
    // wrap into a valid index. `out` is written only on success.
    int64_t v = 0;
    if (!ObjGetInt64(o, &v, false) || v < 1 || v > k_maxIndex || v > high) return k_errInvalidInput;
    *out = int32_t(v);
    return 0;
}

bool IsVector(const TQVObj* m) { return m->DimensionKind() == k_matVector; }

// These change only the size fields in the object header; the cells stay where they are. A caller
// that shrinks a matrix must pack the cells for the new width itself, as RemoveInPlace does.
void SetRows(TQVObj* m, int32_t rows) { ObjStore<int32_t>(m, 8, rows); }
void SetColumns(TQVObj* m, int32_t columns) { ObjStore<int32_t>(m, 12, columns); }

// A fresh finished matrix below the cell limit, or null.
TQVObj* NewMatrix(int32_t kind, int32_t rows, int32_t columns, bool complex) {
    TQVObj* m = NumNewMatrixLimited(rows, columns, kind, k_matFillZero, complex);
    return m ? ObjFinishMatrix(m) : nullptr;
}

// In a real matrix the imaginary part of `z` is dropped without notice. Callers therefore turn the
// matrix complex first whenever the value they write has a nonzero imaginary part.
void SetCell(TQVObj* m, int32_t r, int32_t c, const TDecComplex& z) {
    if (m->IsComplexMatrix())
        m->SetCellComplex(r, c, z);
    else
        m->SetMatrixCell(r, c, z.m_re);
}

// One status covers both parts, because the raw complex operations return a single status for the
// whole number.
void RoundParts(TDecStatus status, TDecComplex& z) {
    DecNormalize(status, z.m_re);
    DecNormalize(status, z.m_im);
}

// The matrix a command changes, with one reference of the command's own: the variable's
// matrix itself when nothing else holds it, else a private clone (null when memory runs out).
TQVObj* Writable(TQVObj* m, bool inPlaceAllowed) {
    // Only a count of exactly 1 allows work in place. A count of 0 is a passing value that no
    // variable holds, so it is cloned as well, and Finish or Refuse then frees the original. After
    // the added reference a matrix changed in place has count 2, a clone count 1.
    TQVObj* work = inPlaceAllowed && ObjRefCount(m) == 1 ? m : NumMatrixClone(m);
    ObjAddRef(work);
    return work;
}

// The end of a command: the matrix changed in place is returned, a new one stored back. The
// command's own reference to `work` ends here; `m` (the variable's value) is freed when it
// was only a passing object.
TQVObj* Finish(EvalTeller& teller, TQVObj** args, TQVObj* m, TQVObj* work) {
    // Comparing pointers is enough to tell the two endings apart. A matrix changed in place is
    // already the variable's value, so only the extra reference is taken off, without freeing, and
    // no store call is needed.
    if (work == m) {
        ObjDropRef(work);
        return m;
    }
    // `m` must not be read after this point, so a command has to copy everything it needs from it
    // before calling Finish.
    ObjFreeIfUnused(m);
    return CmdMatrixStoreBack(teller, args, work);
}

// A refusal before any work: the variable's matrix stays as it was (a matrix that was only
// passing through, held by nobody, is freed).
TQVObj* Refuse(TQVObj* m, int code) {
    ObjFreeIfUnused(m);
    return Error(code);
}

// A failure after the command took its own reference to `work`.
TQVObj* Fail(TQVObj* m, TQVObj* work, int code) {
    // A private copy dies with its last reference, while the variable's own matrix merely loses
    // the extra one and goes back to the count it came with. Refuse then deals with `m` in both
    // cases.
    if (work != m)
        ObjRelease(work);
    else
        ObjDropRef(work);
    return Refuse(m, code);
}

// ---- ADDCOL, ADDROW ----

TQVObj* AddLine(EvalTeller& teller, TQVObj** args, TQVObj* m, bool column) {
    // Inserting changes the size, so a new matrix is made here even when the variable is the only
    // holder. For a vector the value is a single number and `column` plays no part; for a matrix
    // the value is a vector that fills the new row or column.
    int32_t rows = m->Rows(), columns = m->Columns();
    int32_t k = 0;
    TQVObj* value = args[1];
    TQVObj* made = nullptr;
    TDecStatus status = 0;
    TDecComplex z{};
    bool vector = IsVector(m);
    if (vector) {
        if (!ObjGetComplex(value, &z)) return Refuse(m, k_errBadArgumentType);
        // The position may be one past the end, which appends: in a vector of 4 elements, 5 is
        // accepted and 6 refused.
        if (Index(args[2], int64_t(columns) + 1, &k)) return Refuse(m, k_errInvalidInput);
        if (int64_t(columns) + 1 >= k_numMatrixLimitedCells) return Refuse(m, k_errInsufficientMemory);
        status = NumMatrixInsert(m, k - 1, k, 0, 0, &made);
    } else {
        if (!ObjIsMatrix(value)) return Refuse(m, k_errBadArgumentType);
        // A one-row matrix in place of a vector gets a different error from other matrices: 1x3
        // gives the invalid input code, 2x3 the bad type code.
        if (!IsVector(value)) return Refuse(m, value->Rows() == 1 ? k_errInvalidInput : k_errBadArgumentType);
        int64_t high = (column ? columns : rows) + 1;
        if (Index(args[2], high, &k)) return Refuse(m, k_errInvalidInput);
        // The bool adds the new line to the right dimension. For a 3x4 matrix ADDCOL tests
        // (3+0)*(4+1) = 15 cells and ADDROW (3+1)*(4+0) = 16. The product is formed in 64 bits and
        // tested before anything is allocated.
        if ((int64_t(rows) + !column) * (int64_t(columns) + column) >= k_numMatrixLimitedCells) {
            return Refuse(m, k_errInsufficientMemory);
        }
        status = column ? NumMatrixInsert(m, 0, 0, k - 1, k, &made) : NumMatrixInsert(m, k - 1, k, 0, 0, &made);
    }
    if (!DecStatusOk(status)) return Refuse(m, status);
    // The reference has to be taken before the conversion below, since ObjMatrixToComplex releases
    // the matrix it replaces in the slot.
    ObjAddRef(made);
    bool complex = vector ? !DecIsZero(z.m_im) : value->IsComplexMatrix();
    // Without the conversion a complex value would be put into real cells. When it fails, `made`
    // still points to the unconverted matrix, which Fail then releases.
    if (complex && !made->IsComplexMatrix() && ObjMatrixToComplex(&made)) {
        return Fail(m, made, k_errInsufficientMemory);
    }
    if (vector) {
        SetCell(made, 0, k - 1, z);
    } else {
        // The lengths need not agree. Surplus elements are ignored, and with too few the remaining
        // new cells keep what NumMatrixInsert put there: a vector of 2 added as a column to 3 rows
        // writes rows 0 and 1 only.
        int32_t n = value->Columns(), length = column ? rows : columns;
        for (int32_t i = 0; i < n && i < length; ++i) {
            if (column)
                made->CopyCellFrom(i, k - 1, *value, 0, i);
            else
                made->CopyCellFrom(k - 1, i, *value, 0, i);
        }
    }
    return Finish(teller, args, m, made);
}

// ---- DELCOL, DELROW ----

// Removes a row or column of a matrix nothing else holds, moving the later cells up.
void RemoveInPlace(TQVObj* m, int32_t k, bool column) {
    int32_t rows = m->Rows(), columns = m->Columns();
    size_t cell = m->CellBytes();
    // A matrix never shrinks to nothing: deleting its only row or column leaves a single cleared
    // cell. The size is set before clearing, so that ClearCells works on the 1x1 matrix.
    if ((column ? columns : rows) == 1) {
        SetRows(m, 1);
        SetColumns(m, 1);
        m->ClearCells();
        return;
    }
    uint8_t* cells = m->Bytes() + objlayout::k_matrixCellsOffset;
    // `to` is the byte offset of the next kept cell and never passes the cell being read, so a
    // single forward pass loses nothing. Removing column 1 (from 0) of a 2x3 matrix moves cells 0,
    // 2, 3, 5 to 0, 1, 2, 3.
    size_t to = 0;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            if (column ? c == k : r == k) continue;
            std::memmove(cells + to, cells + (size_t(r) * size_t(columns) + size_t(c)) * cell, cell);
            to += cell;
        }
    }
    // The size changes only after the move, and the loop reads the old width from a local, because
    // the source offsets are those of the old layout.
    if (column)
        SetColumns(m, columns - 1);
    else
        SetRows(m, rows - 1);
}

TQVObj* DelLine(EvalTeller& teller, TQVObj** args, TQVObj* m, bool column) {
    int32_t k = 0;
    if (Index(args[1], column ? m->Columns() : m->Rows(), &k)) return Refuse(m, k_errInvalidInput);
    // No extra reference is taken on this path, so `m` is returned directly instead of through
    // Finish. The variable already holds the changed matrix and no store call is made.
    if (ObjRefCount(m) == 1) {
        RemoveInPlace(m, k - 1, column);
        return m;
    }
    TQVObj* made = nullptr;
    TDecStatus status = column ? NumMatrixRemove(m, -1, 0, k - 1, k, &made)
                               : NumMatrixRemove(m, k - 1, k, -1, 0, &made);
    if (!DecStatusOk(status)) return Refuse(m, status);
    ObjAddRef(made);
    return Finish(teller, args, m, made);
}

// ---- SCALE, SCALEADD, SWAPCOL, SWAPROW ----

// The factor of SCALE and SCALEADD, and the working matrix, complex when the factor is.
TQVObj* ScaledWork(TQVObj* m, const TQVObj* factor, TDecComplex& z, int* code) {
    if (!ObjGetComplex(factor, &z)) {
        *code = k_errInvalidInput;
        return nullptr;
    }
    // With a complex factor and a real matrix the conversion replaces `work` by a new object, even
    // when it was the variable's own matrix. The conversion releases the extra reference on `m`,
    // and Finish then sees that `work` differs from `m` and stores it back.
    TQVObj* work = Writable(m, true);
    if (!work || (!DecIsZero(z.m_im) && !work->IsComplexMatrix() && ObjMatrixToComplex(&work))) {
        // Only the reference taken by Writable is undone here; `m` itself is left to the caller's
        // Refuse, which would otherwise act on a freed object.
        if (work && work != m) ObjRelease(work);
        else if (work) ObjDropRef(work);
        *code = k_errInsufficientMemory;
        return nullptr;
    }
    return work;
}

TDecComplex Scaled(const TDecComplex& cell, const TDecComplex& factor) {
    TDecComplex out{};
    // The product is computed raw into `out` and rounded afterwards, so every scaled cell is
    // stored in normalized form.
    RoundParts(DecComplexMulRaw(cell, factor, out), out);
    return out;
}

TQVObj* Swap(EvalTeller& teller, TQVObj** args, TQVObj* m, bool column) {
    int32_t high = column ? m->Columns() : m->Rows();
    int32_t a = 0, b = 0;
    // Both indices are checked before a clone is made. They are limited by the dimension being
    // swapped, so SWAPROW on a one-row vector accepts only 1 and 1.
    if (Index(args[1], high, &a) || Index(args[2], high, &b)) return Refuse(m, k_errInvalidInput);
    TQVObj* work = Writable(m, true);
    if (!work) return Refuse(m, k_errInsufficientMemory);
    if (column)
        work->SwapColumns(a - 1, b - 1);
    else
        work->SwapRows(a - 1, b - 1);
    return Finish(teller, args, m, work);
}

// ---- RANDMAT, REDIM ----

// A size argument: integral and at least 1 (else 24); `limited` also caps it at 65536.
int Size(const TQVObj* o, bool limited, int32_t* out) {
    int64_t v = 0;
    // Even without the cap the value must fit 32 bits. That keeps the cast exact and lets callers
    // multiply two sizes in 64 bits without overflow.
    if (!ObjGetInt64(o, &v, false) || v < 1 || v > (limited ? k_maxIndex : INT32_MAX)) return k_errInvalidInput;
    *out = int32_t(v);
    return 0;
}

TQVObj* RandomMatrix(int32_t kind, int32_t rows, int32_t columns) {
    TQVObj* made = NewMatrix(kind, rows, columns, false);
    if (!made) return nullptr;
    TDecimal two100{}, hundred{};
    DecFromInt32(200, two100);
    DecFromInt32(100, hundred);
    for (int32_t r = 0; r < made->Rows(); ++r) {
        for (int32_t c = 0; c < made->Columns(); ++c) {
            TDecimal x{}, draw{}, scaled{};
            // A draw d becomes d*200 - 100, so 0.25 gives -50. A draw of 0 gives exactly -100,
            // whose magnitude is not below 100, and is drawn again; the loop thus leaves only
            // values strictly between -100 and 100 to be rounded to a whole number.
            do {
                NumRandom(draw, EvalHost().m_randomSeed());
                DecMul(draw, two100, scaled);
                DecSub(scaled, hundred, x);
            } while (!DecMagnitudeLess(x, hundred));
            TDecimal whole{};
            DecRoundTo(x, 0, whole, 0);
            made->SetMatrixCell(r, c, whole);
        }
    }
    return made;
}

// The new size of REDIM: n, {n} (a vector) or {rows, columns}; 0 or the error code.
int RedimSize(const TQVObj* size, int32_t* kind, int32_t* rows, int32_t* columns) {
    *rows = 1;
    if (!ObjIsList(size)) {
        *kind = k_matVector;
        return Size(size, true, columns);
    }
    // {5} means the same as 5, a vector of 5 elements, while {1,5} makes a matrix with one row. An
    // empty list or one with more than two items is refused.
    int n = ObjItemCount(size);
    if (n == 1) {
        *kind = k_matVector;
        return Size(ObjItems(size)[0], true, columns);
    }
    if (n != 2) return k_errInvalidInput;
    *kind = k_matMatrix;
    if (int code = Size(ObjItems(size)[0], true, rows)) return code;
    return Size(ObjItems(size)[1], true, columns);
}

// ---- REPLACE, SUB ----

// A {row, column} start or end of a matrix: integral values of at least 1.
bool CellPair(const TQVObj* o, int64_t* row, int64_t* column) {
    // Only the lower bound is tested here. ReplaceMatrix refuses a start beyond the matrix, while
    // SubMatrix pulls such positions back to the edge.
    if (!ObjIsList(o) || ObjItemCount(o) != 2) return false;
    return ObjGetInt64(ObjItems(o)[0], row, false) && ObjGetInt64(ObjItems(o)[1], column, false) &&
           *row >= 1 && *column >= 1;
}

TQVObj* ReplaceList(TQVObj* list, const TQVObj* startArg, TQVObj* replacement) {
    int64_t start = 0;
    if (!ObjGetInt64(startArg, &start, false) || start < 1 || !ObjIsList(replacement)) {
        return Error(k_errInvalidInput);
    }
    int n = ObjItemCount(list);
    // A start past the end replaces nothing and hands back the same list object, not a copy. The
    // replacement has been checked by then, so one that is not a list is refused even in this
    // case.
    if (start > n) return list;
    TQVObj* result = ObjNewListFrom(ObjItems(list), n);
    if (ObjIsError(result)) return result;
    // The list never grows. In a list of 5 with start 4, a replacement of 3 items writes positions
    // 4 and 5, and its third item is ignored.
    for (int i = 0; i < ObjItemCount(replacement) && start - 1 + i < n; ++i) {
        ObjSetItemRelease(result, int(start - 1 + i), ObjItems(replacement)[i]);
    }
    return result;
}

TQVObj* ReplaceMatrix(TQVObj* m, const TQVObj* startArg, const TQVObj* replacement) {
    int64_t r0 = 1, c0 = 1;
    // For a vector the start is a plain number and r0 stays 1, so the loops below treat it as one
    // row, and only the first row of a replacement matrix can land in it. Unlike in a list, a
    // start outside is an error.
    if (IsVector(m)) {
        if (!ObjGetInt64(startArg, &c0, false) || c0 < 1 || c0 > m->Columns()) return Error(k_errInvalidInput);
    } else if (!CellPair(startArg, &r0, &c0) || r0 > m->Rows() || c0 > m->Columns()) {
        return Error(k_errInvalidInput);
    }
    if (!ObjIsMatrix(replacement)) return Error(k_errBadArgumentType);
    // One complex operand makes the whole result complex, so that cells copied from either side
    // keep their imaginary parts.
    bool complex = m->IsComplexMatrix() || replacement->IsComplexMatrix();
    TQVObj* result = NewMatrix(m->DimensionKind(), m->Rows(), m->Columns(), complex);
    if (!result) return Error(k_errInsufficientMemory);
    for (int32_t r = 0; r < m->Rows(); ++r) {
        for (int32_t c = 0; c < m->Columns(); ++c) result->CopyCellFrom(r, c, *m, r, c);
    }
    // The replacement is laid over the finished copy and clipped at the edges. In a 3x3 matrix a
    // 2x2 replacement at {2,3} changes only (2,3) and (3,3); its second column falls outside.
    for (int32_t r = 0; r < replacement->Rows() && r0 - 1 + r < m->Rows(); ++r) {
        for (int32_t c = 0; c < replacement->Columns() && c0 - 1 + c < m->Columns(); ++c) {
            result->CopyCellFrom(int32_t(r0 - 1 + r), int32_t(c0 - 1 + c), *replacement, r, c);
        }
    }
    return result;
}

TQVObj* SubList(TQVObj* list, const TQVObj* startArg, const TQVObj* endArg) {
    int64_t start = 0, end = 0;
    if (!ObjGetInt64(startArg, &start, false) || !ObjGetInt64(endArg, &end, false) || start < 1 || end < 1) {
        return Error(k_errInvalidInput);
    }
    int n = ObjItemCount(list);
    if (start > n) start = n;
    if (end > n) end = n;
    // The test follows the clamping, so it compares the positions really used. With 5 items, 2 to
    // 9 becomes 2 to 5 and returns 4 items, while 4 to 2 returns an empty list and no error.
    if (end < start) return ObjNewList(0);
    return ObjNewListFrom(ObjItems(list) + (start - 1), int(end - start + 1));
}

TQVObj* SubMatrix(TQVObj* m, const TQVObj* startArg, const TQVObj* endArg) {
    int64_t r0 = 1, c0 = 1, r1 = 1, c1 = 1;
    if (IsVector(m)) {
        if (!ObjGetInt64(startArg, &c0, false) || !ObjGetInt64(endArg, &c1, false) || c0 < 1 || c1 < 1) {
            return Error(k_errInvalidInput);
        }
    } else if (!CellPair(startArg, &r0, &c0) || !CellPair(endArg, &r1, &c1)) {
        return Error(k_errInvalidInput);
    }
    // Both corners are pulled back to the last row and column, the start included: from a 3x3
    // matrix, {2,2} to {9,9} gives a 2x2 result, and {5,5} to {9,9} the single cell (3,3). A
    // reversed range is an error here, not an empty result as with a list.
    r0 = r0 > m->Rows() ? m->Rows() : r0;
    r1 = r1 > m->Rows() ? m->Rows() : r1;
    c0 = c0 > m->Columns() ? m->Columns() : c0;
    c1 = c1 > m->Columns() ? m->Columns() : c1;
    if (r1 < r0 || c1 < c0) return Error(k_errInvalidInput);
    int32_t rows = int32_t(r1 - r0 + 1), columns = int32_t(c1 - c0 + 1);
    TQVObj* result = NewMatrix(m->DimensionKind(), rows, columns, m->IsComplexMatrix());
    if (!result) return Error(k_errInsufficientMemory);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            result->CopyCellFrom(r, c, *m, int32_t(r0 - 1 + r), int32_t(c0 - 1 + c));
        }
    }
    return result;
}

}  // namespace


bool ObjMakeMatrixWritable(TQVObj** slot) {
    // A slot that holds something other than a matrix, or a matrix without a second holder, needs
    // no work and counts as success. True therefore does not mean that a clone was made.
    if (!ObjIsMatrix(*slot) || ObjRefCount(*slot) < 2) return true;
    TQVObj* clone = ObjClone(*slot);
    if (ObjIsError(clone)) return false;
    // The slot's reference moves from the old matrix to the clone. The old one had at least two,
    // so it lives on with its other holders.
    ObjAddRef(clone);
    ObjRelease(*slot);
    *slot = clone;
    return true;
}

int ObjMatrixToComplex(TQVObj** slot) {
    TQVObj* old = *slot;
    // The old matrix must carry a reference that belongs to the slot, because it is released at
    // the end. Until the new matrix exists nothing is changed, so after a failure the caller still
    // owns what it had.
    TQVObj* made = NumNewMatrix(old->DimensionKind(), old->Rows(), old->Columns(), k_matFillZero, true);
    if (!made) return k_errInsufficientMemory;
    made = ObjFinishMatrix(made);
    // The display flag is not part of the cells, so it has to be carried over separately.
    made->m_flags = uint8_t(made->m_flags | (old->m_flags & k_objFlagDms));
    for (int32_t r = 0; r < old->Rows(); ++r) {
        for (int32_t c = 0; c < old->Columns(); ++c) made->CopyCellFrom(r, c, *old, r, c);
    }
    ObjAddRef(made);
    // The release may free the old matrix, so it comes after the last cell has been copied.
    ObjRelease(old);
    *slot = made;
    return 0;
}

bool CmdMatrixArgument(EvalTeller& teller, TQVObj** args, TQVObj** out) {
    // The first entry only asks for the value of the first argument. The caller must return the
    // carrier at once; the evaluator then enters the command again with the value in the slot.
    if (!teller.IsReentry()) {
        *out = teller.Run(args[0]);
        return false;
    }
    TQVObj* value = teller.TakeSlot();
    // The stored state is tested before the type, because on the last pass the slot holds the
    // result of the store call, which is passed on as it is, even when it is an error.
    if (teller.State() == k_passStored) {
        *out = value;
        return false;
    }
    if (!ObjIsMatrix(value)) {
        ObjFreeIfUnused(value);
        *out = Error(k_errInvalidInput);
        return false;
    }
    *out = value;
    return true;
}

TQVObj* CmdMatrixStoreBack(EvalTeller& teller, TQVObj** args, TQVObj* matrix) {
    TQVObj* target = args[0];
    // With no variable to store into, the command's reference is dropped without freeing, and the
    // matrix goes to the caller as a passing value.
    if (ObjIsMatrix(target) || !ObjIsCall(target)) {
        ObjDropRef(matrix);
        return matrix;
    }
    int n = ObjCallArgCount(target);
    // The call is rebuilt from the target's own record and arguments, so the same variable is
    // addressed again. The count is passed as its complement, which is negative even for no
    // arguments: 0 becomes -1 and 2 becomes -3.
    TQVObj* store = ObjNewCall(ObjCallRecord(target), ObjCallArgs(target), ~n);
    if (ObjIsError(store)) {
        ObjRelease(matrix);
        return store;
    }
    store->m_flags |= k_objFlagStoreCall;
    ObjCallAux(store) = ObjCallAux(target);
    // The auxiliary object is now shared by the target and the store call, so it needs a reference
    // for the second holder.
    ObjAddRef(ObjCallAux(store));
    // The matrix is handed to the store call before the command gives up its own reference; in the
    // other order it could be freed in between.
    ObjSetStoreValue(store, matrix);
    ObjRelease(matrix);
    // The frame holds the store call while it runs; the variable is not needed any more.
    teller.SetSlot(0, store);
    TQVObj* carrier = teller.Run(store);
    teller.State() = k_passStored;
    return carrier;
}

namespace {

TQVObj* ScalePass(EvalTeller& teller, TQVObj** args, int, TQVObj* m) {
    int32_t r = 0;
    // The row is checked before ScaledWork runs, so a bad index costs no clone and leaves the
    // matrix untouched.
    if (Index(args[2], m->Rows(), &r)) return Refuse(m, k_errInvalidInput);
    TDecComplex z{};
    int code = 0;
    TQVObj* work = ScaledWork(m, args[1], z, &code);
    if (!work) return Refuse(m, code);
    for (int32_t c = 0; c < work->Columns(); ++c) SetCell(work, r - 1, c, Scaled(work->GetCellComplex(r - 1, c), z));
    return Finish(teller, args, m, work);
}

TQVObj* ScaleAddPass(EvalTeller& teller, TQVObj** args, int, TQVObj* m) {
    int32_t r1 = 0, r2 = 0;
    if (Index(args[2], m->Rows(), &r1) || Index(args[3], m->Rows(), &r2)) return Refuse(m, k_errInvalidInput);
    TDecComplex z{};
    int code = 0;
    TQVObj* work = ScaledWork(m, args[1], z, &code);
    if (!work) return Refuse(m, code);
    // Row r1 becomes factor * r1 + r2, and r2 is only read. With factor 2, rows {1,2} and {3,4}
    // turn r1 into {5,8}. Both cells of a column are read before the write, so r1 equal to r2 also
    // works: each cell is then scaled and its old value added.
    for (int32_t c = 0; c < work->Columns(); ++c) {
        TDecComplex sum{};
        TDecComplex product = Scaled(work->GetCellComplex(r1 - 1, c), z);
        RoundParts(DecComplexAddRaw(product, work->GetCellComplex(r2 - 1, c), sum), sum);
        SetCell(work, r1 - 1, c, sum);
    }
    return Finish(teller, args, m, work);
}

TQVObj* RandmatPass(EvalTeller& teller, TQVObj** args, int count, TQVObj* m) {
    int32_t rows = 1, columns = 0;
    // Two arguments ask for a vector and three for a matrix. The size is always the tail of the
    // list, so the last argument is the column count in both forms. The old matrix gives neither
    // its size nor its kind to the new one.
    int32_t kind = count == 3 ? k_matMatrix : k_matVector;
    int code = count == 3 ? Size(args[1], false, &rows) : 0;
    if (!code) code = Size(args[count - 1], false, &columns);
    if (code) return Refuse(m, code);
    if (int64_t(rows) * columns >= k_numMatrixLimitedCells) return Refuse(m, k_errInsufficientMemory);
    TQVObj* made = RandomMatrix(kind, rows, columns);
    if (!made) return Refuse(m, k_errInsufficientMemory);
    ObjAddRef(made);
    return Finish(teller, args, m, made);
}

TQVObj* RedimPass(EvalTeller& teller, TQVObj** args, int, TQVObj* m) {
    int32_t kind = 0, rows = 0, columns = 0;
    if (int code = RedimSize(args[1], &kind, &rows, &columns)) return Refuse(m, code);
    if (int64_t(rows) * columns >= k_numMatrixLimitedCells) return Refuse(m, k_errInsufficientMemory);
    TQVObj* made = NewMatrix(kind, rows, columns, m->IsComplexMatrix());
    if (!made) return Refuse(m, k_errInsufficientMemory);
    // Cells keep their row and column and are not reflowed: {1,2} over {3,4} resized to {2,3}
    // becomes {1,2,0} over {3,4,0}. The zeros come from the fill of the new matrix, and cells
    // outside the new size are lost.
    for (int32_t r = 0; r < rows && r < m->Rows(); ++r) {
        for (int32_t c = 0; c < columns && c < m->Columns(); ++c) made->CopyCellFrom(r, c, *m, r, c);
    }
    ObjAddRef(made);
    return Finish(teller, args, m, made);
}

// The three passes around a command's work on its matrix.
TQVObj* MatrixCommand(TQVObj** args, int count,
                      TQVObj* (*work)(EvalTeller& teller, TQVObj** args, int count, TQVObj* m)) {
    // The command is entered anew for each pass, and its locals do not survive between them; the
    // progress is kept by the teller. `work` runs only on the pass that delivers a matrix and must
    // end through Finish, Refuse or an equivalent return.
    EvalTeller teller(args, count);
    TQVObj* m = nullptr;
    if (!CmdMatrixArgument(teller, args, &m)) return m;
    return work(teller, args, count, m);
}

// These adapters bind the direction flag, so that each row and column pair shares one routine
// while fitting the function pointer MatrixCommand takes.
TQVObj* AddColPass(EvalTeller& t, TQVObj** a, int, TQVObj* m) { return AddLine(t, a, m, true); }
TQVObj* AddRowPass(EvalTeller& t, TQVObj** a, int, TQVObj* m) { return AddLine(t, a, m, false); }
TQVObj* DelColPass(EvalTeller& t, TQVObj** a, int, TQVObj* m) { return DelLine(t, a, m, true); }
TQVObj* DelRowPass(EvalTeller& t, TQVObj** a, int, TQVObj* m) { return DelLine(t, a, m, false); }
TQVObj* SwapColPass(EvalTeller& t, TQVObj** a, int, TQVObj* m) { return Swap(t, a, m, true); }
TQVObj* SwapRowPass(EvalTeller& t, TQVObj** a, int, TQVObj* m) { return Swap(t, a, m, false); }

}  // namespace

TQVObj* CmdADDCOL(const TCmdRecord*, TQVObj** args, int count) { return MatrixCommand(args, count, AddColPass); }
TQVObj* CmdADDROW(const TCmdRecord*, TQVObj** args, int count) { return MatrixCommand(args, count, AddRowPass); }
TQVObj* CmdDELCOL(const TCmdRecord*, TQVObj** args, int count) { return MatrixCommand(args, count, DelColPass); }
TQVObj* CmdDELROW(const TCmdRecord*, TQVObj** args, int count) { return MatrixCommand(args, count, DelRowPass); }
TQVObj* CmdSWAPCOL(const TCmdRecord*, TQVObj** args, int count) { return MatrixCommand(args, count, SwapColPass); }
TQVObj* CmdSWAPROW(const TCmdRecord*, TQVObj** args, int count) { return MatrixCommand(args, count, SwapRowPass); }
TQVObj* CmdSCALE(const TCmdRecord*, TQVObj** args, int count) { return MatrixCommand(args, count, ScalePass); }
TQVObj* CmdSCALEADD(const TCmdRecord*, TQVObj** args, int count) { return MatrixCommand(args, count, ScaleAddPass); }
TQVObj* CmdRANDMAT(const TCmdRecord*, TQVObj** args, int count) { return MatrixCommand(args, count, RandmatPass); }
TQVObj* CmdREDIM(const TCmdRecord*, TQVObj** args, int count) { return MatrixCommand(args, count, RedimPass); }

// The first argument is used directly as a value, without the passes of MatrixCommand. The result
// is only returned, and no variable is stored to.
TQVObj* CmdREPLACE(const TCmdRecord*, TQVObj** args, int) {
    if (ObjIsList(args[0])) return ReplaceList(args[0], args[1], args[2]);
    if (ObjIsMatrix(args[0])) return ReplaceMatrix(args[0], args[1], args[2]);
    return Error(k_errBadArgumentType);
}

TQVObj* CmdSUB(const TCmdRecord*, TQVObj** args, int) {
    if (ObjIsList(args[0])) return SubList(args[0], args[1], args[2]);
    if (ObjIsMatrix(args[0])) return SubMatrix(args[0], args[1], args[2]);
    return Error(k_errBadArgumentType);
}
