// The reduction's reading, the commands and the variables of the Linear Solver.
#include "apps/linsolver/linsolver_core.h"

#include "apps/linsolver/linsolver_block.h"
#include "decimal/dec_intparts.h"
#include "language/cmd_table.h"
#include "language/cmd_variables.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"

namespace {

// Solves augmented systems for the commands and for the app variables. The commands build or
// accept a matrix and pass it to SolveMatrix, which turns the outcome of LinSolveCore into a list
// or an error. The variables go through TStored, which copies the app's block into a matrix for
// the length of one call; only LinSetSystem writes back to the block. References are counted by
// hand, so a result that outlives its matrix needs a reference before that matrix is released.
constexpr int k_linSolverIndex = 9;

TQVObj* Error(int code) { return ObjErrorObject(code); }

bool CellZero(const TQVObj* m, int r, int c) {
    TDecimal d;
    m->GetMatrixCell(r, c, d);
    return DecIsZero(d);
}

// The list of the n values.
TQVObj* ValueList(const TDecimal* values, int n) {
    TQVObj* list = ObjNewList(n);
    // A failed allocation comes back as an error object, which is passed on as the result.
    if (ObjIsError(list)) return list;
    for (int k = 0; k < n; ++k) {
        TQVObj* item = ObjNewReal(values[k], 0);
        // The list owns one reference to each item, taken before the item goes into its slot.
        ObjAddRef(item);
        ObjItems(list)[k] = item;
    }
    return list;
}

// The list of the solution, or the error of the outcome.
TQVObj* SolveMatrix(const TQVObj* system) {
    int n = system->Rows();
    // The values array has room for 16 results, so a larger system is refused before it is solved.
    if (n > k_linMaxEquations) return Error(k_errInvalidInput);
    TDecimal values[k_linMaxEquations];
    switch (LinSolveCore(system, values)) {
        case k_linOneSolution:
            return ValueList(values, n);
        case k_linNoSolution:
            return Error(k_errNoSolution);
        default:
            return Error(k_errManySolutions);
    }
}

// A block matrix to work on and the block it came from (write access marks the app changed).
struct TStored {
    std::uint8_t* block = nullptr;
    TQVObj* matrix = nullptr;  // one reference held
    explicit TStored(const TCmdRecord* record) {
        block = LinSolverBlock(SysAppRecordOwner(record), true);
        // LinSolverBlock has already checked the shape, so a null matrix beside a valid block
        // means that memory ran out. The callers choose their error code by this.
        matrix = block ? LinBlockMatrix(block) : nullptr;
        ObjAddRef(matrix);
    }
    ~TStored() { ObjRelease(matrix); }
};

// Index arguments inside the stored shape: 1-2 integers, row 1..rows, column 1..columns.
bool InsideShape(const TQVObj* m, TQVObj** args, int count) {
    if (count < 1 || count > 2) return false;
    // The column defaults to 1, which is inside both shapes, so a single argument checks the row
    // alone.
    std::int64_t i = 0, j = 1;
    if (!ObjGetInt64(args[0], &i, false) || i < 1 || i > m->Rows()) return false;
    if (count == 2 && (!ObjGetInt64(args[1], &j, false) || j < 1 || j > m->Columns())) return false;
    return true;
}

}  // namespace

// Reads the answer from the fully reduced matrix. A coefficient in the last row means that every
// row has a pivot, so the last column is the solution: x + y = 3, x - y = 1 reduces to 1 0 2 / 0 1
// 1 and gives 2 and 1. The out array is written only in that case, and needs one place for each
// row.
int LinSolveCore(const TQVObj* system, TDecimal* out) {
    TQVObj* reduced = nullptr;
    NumMatrixRref(system, &reduced, true);
    if (!reduced) return k_linManySolutions;
    ObjAddRef(reduced);
    const int rows = reduced->Rows(), columns = reduced->Columns(), n = columns - 1;
    int outcome = k_linManySolutions;
    bool lastRowHasCoefficient = false;
    for (int c = 0; rows > 0 && c < n; ++c)
        lastRowHasCoefficient |= !CellZero(reduced, rows - 1, c);
    if (columns > 1 && lastRowHasCoefficient) {
        for (int r = 0; r < rows; ++r) reduced->GetMatrixCell(r, n, out[r]);
        outcome = k_linOneSolution;
    } else {
        // Looks for a row that says zero equals something. x + y = 2, 2x + 2y = 5 leaves such a
        // row and has no solution; with 4 in place of 5 the row is all zero and the outcome stays
        // many solutions.
        for (int r = rows - 1; r >= 0 && outcome != k_linNoSolution; --r) {
            bool coefficientsZero = true;
            for (int c = 0; c < n; ++c) coefficientsZero &= CellZero(reduced, r, c);
            if (coefficientsZero && !CellZero(reduced, r, n)) outcome = k_linNoSolution;
        }
    }
    ObjRelease(reduced);
    return outcome;
}

std::uint8_t* LinSolverBlock(TAppInstance* app, bool write) {
    // App index, data size and stored shape must all fit before the block is handed out, so
    // callers can count on 2 or 3 equations.
    if (!app || app->m_header.m_appIndex != k_linSolverIndex) return nullptr;
    std::uint8_t* block = write ? SysAppGetDataForWrite(app) : SysAppGetData(app);
    if (!block || app->m_dataSize != k_linBlockBytes || !LinBlockEquations(block)) return nullptr;
    return block;
}

TQVObj* LinSolveCommand(const TCmdRecord* record, TQVObj** args, int count) {
    // A record that allows one argument takes a whole matrix; the others take the cells as
    // separate numbers, row by row.
    if (record && record->m_maxArgs == 1) {
        if (count != 1) return Error(k_errInvalidInput);
        const TQVObj* m = args[0];
        if (!ObjIsMatrix(m) || m->IsComplexMatrix() || m->DimensionKind() != k_matMatrix ||
            m->Columns() != m->Rows() + 1)
            return Error(k_errInvalidInput);
        return SolveMatrix(m);
    }
    // Finds the largest n with n * (n + 1) <= count. Six arguments give n = 2 and twelve give n =
    // 3; seven also stop at 2, but 2 * 3 is not 7, so they are refused.
    int n = 0;
    while ((n + 1) * (n + 2) <= count) ++n;
    if (n < 1 || n * (n + 1) != count) return Error(k_errInvalidInput);
    if (n > k_linMaxEquations) return Error(k_errInvalidInput);
    TQVObj* m = NumNewMatrix(k_matMatrix, n, n + 1, k_matFillZero, false);
    if (!m) return Error(k_errInsufficientMemory);
    ObjAddRef(m);
    for (int k = 0; k < count; ++k) {
        TDecimal d;
        if (!ObjGetReal(args[k], &d)) return ObjReleaseAndReturn(Error(k_errBadArgumentType), m);
        // Splits the flat index into row and column: with n = 2, argument 4 goes to row 1, column
        // 1, counted from zero.
        m->SetMatrixCell(k / (n + 1), k % (n + 1), d);
    }
    return ObjReleaseAndReturn(SolveMatrix(m), m);
}

TQVObj* LinGetSystem(const TCmdRecord* record, TQVObj** args, int count) {
    TStored stored(record);
    if (!stored.matrix) return Error(stored.block ? k_errInsufficientMemory : k_errInvalidInput);
    if (count <= 0) {
        TQVObj* copy = stored.matrix;
        // The extra reference keeps the matrix alive through the release. Clearing the member
        // stops the TStored destructor from releasing it again, and ObjDropRef hands the matrix
        // over without a held reference.
        ObjAddRef(copy);
        ObjRelease(stored.matrix);
        stored.matrix = nullptr;
        ObjDropRef(copy);
        return copy;
    }
    TQVObj* part = CmdIndexMatrix(stored.matrix, args, count);
    // Taken before the matrix is released, so the part stays valid even if it shares that matrix.
    ObjAddRef(part);
    ObjRelease(stored.matrix);
    stored.matrix = nullptr;
    ObjDropRef(part);
    return part;
}

TQVObj* LinSetSystem(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) {
    TStored stored(record);
    if (!stored.matrix) return Error(stored.block ? k_errInsufficientMemory : k_errInvalidInput);
    if (count <= 0) {
        // Without indexes the value replaces the whole system, and may change its shape between 2
        // x 3 and 3 x 4.
        if (!LinBlockStoreMatrix(stored.block, value)) return Error(k_errInvalidInput);
        return value;
    }
    // The block holds twelve cells at most: an element or row outside the stored shape would
    // grow the matrix past it, so it is refused before anything changes.
    if (!InsideShape(stored.matrix, args, count)) return Error(k_errInvalidInput);
    TQVObj* slot = stored.matrix;
    // The store call receives the address of slot, so slot holds its own reference beside the one
    // that TStored releases. Both are needed afterwards, to compare the shapes.
    ObjAddRef(slot);
    TQVObj* result = CmdStoreMatrixElement(&slot, value, args, count);
    TQVObj* outcome = value;
    // The block is written only when the store succeeded and the shape is unchanged; any other
    // outcome leaves it as it was.
    if (ObjIsError(result)) {
        outcome = result;
    } else if (!ObjIsMatrix(slot) || slot->Rows() != stored.matrix->Rows() ||
               slot->Columns() != stored.matrix->Columns() ||
               !LinBlockStoreMatrix(stored.block, slot)) {
        outcome = Error(k_errInvalidInput);
    }
    ObjRelease(slot);
    return outcome;
}

TQVObj* LinGetSolution(const TCmdRecord* record, TQVObj** args, int count) {
    TStored stored(record);
    if (!stored.matrix) return Error(stored.block ? k_errInsufficientMemory : k_errInvalidInput);
    const int n = stored.matrix->Rows();
    TDecimal values[k_linMaxEquations];
    int outcome = LinSolveCore(stored.matrix, values);
    if (outcome == k_linManySolutions) return Error(k_errManySolutions);
    if (outcome == k_linNoSolution) return Error(k_errNoSolution);
    if (count <= 0) return ValueList(values, n);
    std::int64_t k = 0;
    // The index is 1-based, up to the number of equations. It is checked after solving, so an
    // unsolvable system reports its own error first.
    if (count != 1 || !ObjGetInt64(args[0], &k, false) || k < 1 || k > n)
        return Error(k_errInvalidInput);
    return ObjNewReal(values[k - 1], 0);
}

TQVObj* LinSetSolution(const TCmdRecord*, TQVObj*, TQVObj**, int) {
    // The solution is derived from the system and cannot be assigned.
    return Error(k_errInvalidInput);
}
