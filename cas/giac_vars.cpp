// The calculator's variables inside giac: the mode-38 store and recall hook (one routine for
// both in this giac), the known-name test and the host-call hook. A local variable of a CAS
// program hides the calculator's variable of the same name.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cas/cas_vars.h"
#include "cas/giac_internal.h"
#include "decimal/wstr_utf8.h"
#include "language/num_matrix.h"
#include "language/obj.h"

namespace giac {
// These pointers are declared by hand, so their types must match giac's own definitions exactly: a
// variable's type is not part of its linker name, and a mismatch would still link.
extern int (*is_known_name_38)(const char* ns, const char* id);
extern gen (*of_pointer_38)(const void* appptr, const void* varptr, const gen& args);
}  // namespace giac

namespace casg {

namespace {

constexpr const char* k_theta = "\xce\xb8";

// 0-25 for A-Z, 26 for θ, -1 otherwise.
int RealIndex(const char* id) {
    if (id[0] >= 'A' && id[0] <= 'Z' && id[1] == 0) return id[0] - 'A';
    // θ takes two bytes in UTF-8, so the one-letter test above cannot match it and the whole
    // string is compared. An empty name fails both tests and gives -1.
    return std::strcmp(id, k_theta) == 0 ? 26 : -1;
}

// n for "Ln"/"Mn" with the given letter, else -1.
int SlotIndex(const char* id, char letter) {
    // The tests run left to right and stop at the first failure, so a short name is not read past
    // its end. "M3" gives 3, while "M" and "M10" give -1.
    return id[0] == letter && id[1] >= '0' && id[1] <= '9' && id[2] == 0 ? id[1] - '0' : -1;
}

// Walks from the innermost context outwards and stops at the one without a predecessor, so the
// outermost context's own table is not searched. A null context hides nothing.
bool HiddenByLocal(const char* id, const giac::context* ctx) {
    for (const giac::context* p = ctx; p && p->previous; p = p->previous)
        if (p->tabptr && p->tabptr->count(id)) return true;
    return false;
}

// giac's error value: a string of subtype -1 (its own builders throw in this build).
giac::gen Error(const char* message) {
    giac::gen g = giac::string2gen(gettext(message), false);
    g.subtype = -1;
    return g;
}

// Index normalisation shared by lists and matrices: integers, one-based made zero-based.
bool NormaliseIndex(giac::gen& index, bool oneBased) {
    // An index that ListConvert refuses is an error for the caller to report. With oneBased, 3
    // becomes 2 and [2,3] becomes [1,2]; items that are not integers stay as they are, and the
    // callers test for those.
    if (!ListConvert(index)) return false;
    if (!oneBased) return true;
    if (index.type == giac::_INT_) {
        index = giac::gen(index.val - 1);
    } else if (index.type == giac::_VECT) {
        // The items are changed in a copy, because giac values share their vectors and other
        // holders of this index must not see it shifted.
        giac::vecteur items = *index._VECTptr;
        for (giac::gen& item : items)
            if (item.type == giac::_INT_) item = giac::gen(item.val - 1);
        index = giac::gen(items, index.subtype);
    }
    return true;
}

giac::gen Cell(const TQVObj* m, int32_t r, int32_t c) {
    if (m->IsComplexMatrix()) return GenFromComplex(m->GetCellComplex(r, c));
    TDecimal d;
    m->GetMatrixCell(r, c, d);
    return GenFromDecimal(d);
}

// 1 with the value, or -1 with an error value.
int RecallMatrix(giac::gen& value, int n, giac::gen index, bool oneBased) {
    const TQVObj* m = CasVarMatrix(n);
    // 0 means "not handled" and leaves value untouched; StoreRecallHere turns it into false, while
    // both 1 and -1 become true.
    if (!m || m->m_type != k_objMatrix) return 0;
    const bool vector = m->DimensionKind() == k_matVector;
    const int32_t rows = vector ? 1 : m->Rows(), columns = m->Columns();
    if (!NormaliseIndex(index, oneBased)) {
        value = Error("Bad index type");
        return -1;
    }
    // Counts cells row by row in 64 bits, so rows times columns cannot overflow. With 3 columns, k
    // = 4 is row 1, column 1, both zero-based.
    auto cellAt = [&](int64_t k) {
        if (k < 0 || k >= int64_t(rows) * columns) {
            value = Error("Invalid dimension");
            return -1;
        }
        value = Cell(m, int32_t(k / columns), int32_t(k % columns));
        return 1;
    };
    if (index.type == giac::_INT_) return cellAt(index.val);
    if (index.type == giac::_VECT && index._VECTptr->size() == 2 &&
        (*index._VECTptr)[0].type == giac::_INT_ && (*index._VECTptr)[1].type == giac::_INT_) {
        const int i = (*index._VECTptr)[0].val, j = (*index._VECTptr)[1].val;
        // Each coordinate needs its own upper test before the two are joined: in a 2 by 3 matrix,
        // (0,3) would become cell 3, which exists but belongs to row 1.
        if (i >= rows || j >= columns) {
            value = Error("Invalid dimension");
            return -1;
        }
        return cellAt(int64_t(i) * columns + j);
    }
    // An index that is neither an integer nor a pair of integers ends up here and recalls the
    // whole matrix.
    giac::vecteur out;
    for (int32_t r = 0; r < rows; ++r) {
        giac::vecteur row;
        for (int32_t c = 0; c < columns; ++c) row.push_back(Cell(m, r, c));
        // A vector has a single row and is returned as a flat list at once, not as a matrix of one
        // row.
        if (vector) {
            value = giac::gen(row, 0);
            return 1;
        }
        out.push_back(giac::gen(row, 0));
    }
    value = giac::gen(out, giac::_MATRIX__VECT);
    return 1;
}

// Turns a list's stored text back into a giac value. The context is the caller's own, so its mode
// is saved and put back around the parse. An expression that is not allowed comes back as an error
// string, so callers must test for _VECT before using the result as a list.
giac::gen ParseCalcText(const std::u16string& text, const giac::context* ctx) {
    giac::context* c = const_cast<giac::context*>(ctx);
    const int mode = giac::calc_mode(c);
    giac::calc_mode(-38, c);
    giac::gen g(CalcToGiacText(text), c);
    giac::calc_mode(mode, c);
    // A list may hold expressions: what it names must pass the fence like any input.
    return ExpressionAllowed(g) ? g : Error("Bad Argument Value");
}

int RecallHelper(giac::gen& value, giac::gen list, giac::gen index, bool oneBased) {
    if (list.type == giac::_VECT) list.subtype = giac::_LIST__VECT;
    if (!NormaliseIndex(index, oneBased)) {
        value = Error("Bad index type");
        return -1;
    }
    // Without an integer index the whole value is returned, which may also be the error string
    // from ParseCalcText.
    if (index.type != giac::_INT_) {
        value = list;
        return 1;
    }
    // The index is zero-based by now: for {5,6,7}, L1(3) arrives as 2 and gives 7, while L1(0)
    // arrives as -1 and is refused.
    if (list.type != giac::_VECT || index.val < 0 || size_t(index.val) >= list._VECTptr->size()) {
        value = Error("Invalid dimension");
        return -1;
    }
    value = (*list._VECTptr)[index.val];
    return 1;
}

// The name alone decides the kind, and the three forms cannot overlap. A list is parsed from its
// text again at each recall; reals and matrices are read directly. The result is 1, -1 or 0 as in
// RecallMatrix.
int Recall(giac::gen& value, const char* id, const giac::gen& index, bool oneBased,
           const giac::context* ctx) {
    if (int r = RealIndex(id); r >= 0) {
        TDecimal d;
        if (!CasVarGetReal(r, d)) return 0;
        value = GenFromDecimal(d);
        return 1;
    }
    if (int n = SlotIndex(id, 'M'); n >= 0) return RecallMatrix(value, n, index, oneBased);
    if (int n = SlotIndex(id, 'L'); n >= 0)
        return RecallHelper(value, ParseCalcText(CasVarListText(n), ctx), index, oneBased);
    return 0;
}

// The index expression of an element target name(index) or name[index], evaluated.
bool ElementIndex(const giac::gen& target, giac::gen& index, bool& parenthesised,
                  const giac::context* ctx) {
    // When this returns false, index and parenthesised are unchanged and the callers store to the
    // whole variable. For L1(k) with k = 3 the index is 3 and parenthesised is true; for L1[k] it
    // is false.
    if (target.type != giac::_SYMB) return false;
    const giac::gen& args = target._SYMBptr->feuille;
    if (args.type != giac::_VECT || args._VECTptr->size() != 2) return false;
    parenthesised = target._SYMBptr->sommet == giac::at_of;
    index = giac::eval((*args._VECTptr)[1], 1, ctx);
    return true;
}

int StoreReal(giac::gen& out, int r, const giac::gen& value, bool element,
              const giac::context* ctx) {
    TDecimal d;
    // The value read here is not used: the call tests that the variable can be reached before
    // anything is evaluated, and d is overwritten below.
    if (!CasVarGetReal(r, d)) return 0;
    TCasFloat f;
    const giac::gen v = giac::evalf(value, 1, ctx);
    // A real has no elements, so an indexed target is refused along with lists, complex numbers
    // and whatever has no float value.
    if (element || v.type == giac::_VECT || v.type == giac::_CPLX || !GenToFloat(v, f)) {
        out = Error("Bad Argument Type");
        return -1;
    }
    CasFloatToDecimal(f, d);
    CasVarSetReal(r, d);
    // The result is the number after evalf, not the expression given: storing 1/2 answers 0.5.
    out = v;
    return 1;
}

int StoreList(giac::gen& out, int n, giac::gen value, const giac::gen& target,
              const giac::context* ctx) {
    giac::gen index;
    bool parenthesised = false;
    if (ElementIndex(target, index, parenthesised, ctx)) {
        giac::gen list = ParseCalcText(CasVarListText(n), ctx);
        // Text that does not parse to a list, ParseCalcText's error string included, counts as an
        // empty list, and the element store builds a new list from there.
        if (list.type != giac::_VECT) list = giac::gen(giac::vecteur(), giac::_LIST__VECT);
        if (!ListConvert(index)) {
            out = Error("Bad index type");
            return -1;
        }
        // An index given as a list of one item, such as {3}, is unwrapped to that item; longer or
        // empty ones are refused.
        if (index.type == giac::_VECT) {
            if (index._VECTptr->size() != 1) {
                out = Error("Bad Argument Value");
                return -1;
            }
            index = index._VECTptr->front();
        }
        if (index.type != giac::_INT_) {
            out = Error("Bad index type");
            return -1;
        }
        // Only the parenthesised form counts from one, and only in mode 38: there L1(3) gives k =
        // 2 and L1[3] gives k = 3. L1(0) gives -1 and is refused.
        int k = index.val - (parenthesised && giac::calc_mode(ctx) == 38 ? 1 : 0);
        if (k < 0) {
            out = Error("Bad Argument Value");
            return -1;
        }
        // Works on a copy and fills the gap up to k with zeros: {5,6} with k = 4 becomes
        // {5,6,0,0,value}.
        giac::vecteur items = *list._VECTptr;
        while (items.size() < size_t(k) + 1) items.push_back(giac::gen(0));
        items[k] = value;
        value = giac::gen(items, giac::_LIST__VECT);
    }
    if (value.type != giac::_VECT) {
        out = Error("Bad Argument Value");
        return -1;
    }
    // The subtype must be set before printing, since giac chooses the brackets by it, and the
    // printed text is what the calculator keeps and ParseCalcText later reads.
    value.subtype = giac::_LIST__VECT;
    std::u16string text, rest;
    WStrFromUtf8(value.print(ctx), text);
    if (!CasVarSetListText(n, text, rest)) {
        out = giac::undef;
        return -1;
    }
    out = value;
    return 1;
}

// A cell value of Mn: a real, or for a complex matrix also a complex number.
bool CellValue(const giac::gen& v, bool complex, TDecComplex& z, const giac::context* ctx) {
    // Evaluates to a float first, so exact values such as 1/2 are accepted. A complex number is
    // refused for a real matrix rather than cut to its real part. z is written only on success.
    const giac::gen e = giac::evalf(v, 1, ctx);
    TCasFloat re, im = k_casFloatZero;
    if (e.type == giac::_CPLX) {
        if (!complex || !GenToFloat(e._CPLXptr[0], re) || !GenToFloat(e._CPLXptr[1], im))
            return false;
    } else if (e.type == giac::_VECT || e.type == giac::_STRNG || !GenToFloat(e, re)) {
        return false;
    }
    CasFloatToDecimal(re, z.m_re);
    CasFloatToDecimal(im, z.m_im);
    return true;
}

// For a real matrix only m_re is kept; nothing is lost, because CellValue lets no complex number
// through for one.
void SetCell(TQVObj* m, int32_t r, int32_t c, const TDecComplex& z) {
    if (m->IsComplexMatrix())
        m->SetCellComplex(r, c, z);
    else
        m->SetMatrixCell(r, c, z.m_re);
}

// A new matrix of Mn's kind holding the old cells where they fit.
TQVObj* Regrown(const TQVObj* m, int32_t kind, int32_t rows, int32_t columns) {
    // The old matrix is only read. Cells outside its size keep the zero fill, and null means that
    // no new matrix could be made.
    TQVObj* out = NumNewMatrix(kind, rows, columns, k_matFillZero, m->IsComplexMatrix());
    if (!out) return nullptr;
    const int32_t oldRows = m->DimensionKind() == k_matVector ? 1 : m->Rows();
    for (int32_t r = 0; r < oldRows && r < rows; ++r)
        for (int32_t c = 0; c < m->Columns() && c < columns; ++c)
            SetCell(out, r, c, m->GetCellComplex(r, c));
    return out;
}

int StoreMatrixElement(giac::gen& out, int n, const TQVObj* m, const giac::gen& value,
                       giac::gen index, bool parenthesised, const giac::context* ctx) {
    TDecComplex z;
    if (!CellValue(value, m->IsComplexMatrix(), z, ctx)) {
        out = Error("Bad Argument Type");
        return -1;
    }
    const bool vector = m->DimensionKind() == k_matVector;
    // A vector also accepts an index list of one item; it is unwrapped before normalising so that
    // it takes the integer path below.
    if (vector && index.type == giac::_VECT && index._VECTptr->size() == 1)
        index = index._VECTptr->front();
    if (!NormaliseIndex(index,
                        parenthesised && giac::calc_mode(const_cast<giac::context*>(ctx)) == 38)) {
        out = Error("Bad index type");
        return -1;
    }
    const int32_t rows = vector ? 1 : m->Rows(), columns = m->Columns();
    int64_t r = 0, c = 0;
    TQVObj* target = nullptr;
    if (index.type == giac::_INT_) {
        // A single integer counts cells row by row and must hit an existing one; only a pair of
        // indices can enlarge the matrix. With 3 columns, 4 is row 1, column 1.
        if (index.val < 0 || index.val >= int64_t(rows) * columns) {
            out = Error("Invalid dimension");
            return -1;
        }
        r = index.val / columns;
        c = index.val % columns;
        target = Regrown(m, m->DimensionKind(), rows, columns);
    } else if (index.type == giac::_VECT && index._VECTptr->size() == 2 &&
               (*index._VECTptr)[0].type == giac::_INT_ &&
               (*index._VECTptr)[1].type == giac::_INT_) {
        r = (*index._VECTptr)[0].val;
        c = (*index._VECTptr)[1].val;
        // This limit comes before the sizes are computed, so the narrowing to 32 bits and the
        // added 1 cannot overflow.
        if (r < 0 || c < 0 || r >= 65536 || c >= 65536) {
            out = Error("Invalid dimension");
            return -1;
        }
        // The matrix grows just enough and does not shrink: a store at zero-based (3,1) in a 2 by
        // 2 matrix makes it 4 by 2.
        const int32_t newRows = std::max<int32_t>(rows, int32_t(r) + 1);
        const int32_t newColumns = std::max<int32_t>(columns, int32_t(c) + 1);
        // A vector stays a vector while the store is in row 0; a store in a later row turns it
        // into a matrix with the old cells as its first row.
        target = Regrown(m, newRows > 1 ? k_matMatrix : m->DimensionKind(), newRows, newColumns);
    } else {
        out = Error("Bad index type");
        return -1;
    }
    if (!target) {
        out = Error("Invalid dimension");
        return -1;
    }
    SetCell(target, int32_t(r), int32_t(c), z);
    // Mn is replaced only here, after the tests have passed, so a refused store leaves the old
    // matrix as it was.
    CasVarSetMatrix(n, target);
    out = value;
    return 1;
}

int StoreMatrix(giac::gen& out, int n, const giac::gen& value, const giac::gen& target,
                const giac::context* ctx) {
    const TQVObj* m = CasVarMatrix(n);
    if (!m || m->m_type != k_objMatrix) return 0;
    giac::gen index;
    bool parenthesised = false;
    if (ElementIndex(target, index, parenthesised, ctx))
        return StoreMatrixElement(out, n, m, value, index, parenthesised, ctx);
    const giac::gen v = giac::eval(value, 1, ctx);
    if (v.type != giac::_VECT || v._VECTptr->empty()) {
        out = Error("Bad Argument Value");
        return -1;
    }
    const giac::vecteur& items = *v._VECTptr;
    // The first item decides the shape: [1,2,3] becomes a vector of 3 columns, [[1,2],[3,4]] a 2
    // by 2 matrix. The loop then refuses rows of another length, such as in [[1,2],[3]].
    const bool twoD = items.front().type == giac::_VECT;
    const int32_t rows = twoD ? int32_t(items.size()) : 1;
    const int32_t columns = int32_t(twoD ? items.front()._VECTptr->size() : items.size());
    // The cells are converted before the matrix is created, so an unsuitable item leaves no
    // half-filled object to release.
    std::vector<TDecComplex> cells;
    for (int32_t r = 0; r < rows; ++r) {
        const giac::vecteur* row =
            twoD ? (items[r].type == giac::_VECT ? items[r]._VECTptr : nullptr) : &items;
        if (!row || int32_t(row->size()) != columns) {
            out = Error("Bad Argument Type");
            return -1;
        }
        for (const giac::gen& item : *row) {
            TDecComplex z;
            if (!CellValue(item, m->IsComplexMatrix(), z, ctx)) {
                out = Error("Bad Argument Type");
                return -1;
            }
            cells.push_back(z);
        }
    }
    TQVObj* result = NumNewMatrix(twoD ? k_matMatrix : k_matVector, rows, columns, k_matFillZero,
                                  m->IsComplexMatrix());
    if (!result) {
        out = Error("Invalid dimension");
        return -1;
    }
    // The cells were collected row by row, so in a 2 by 3 matrix row 1, column 2 is cells[5].
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) SetCell(result, r, c, cells[size_t(r) * columns + c]);
    CasVarSetMatrix(n, result);
    out = v;
    return 1;
}

int Hook(giac::gen& value, const char* id, const giac::gen& index, bool atOf,
         const giac::context* ctx, const giac::gen* sto) {
    if (!id || HiddenByLocal(id, ctx)) return 0;
    // A null sto means recall. Then index is the bare index and atOf says whether it counts from
    // one.
    if (!sto) return Recall(value, id, index, atOf, ctx);
    // In a store, index is instead the whole target expression, such as L1(3), which ElementIndex
    // takes apart. Undefined or integer 0 means the whole variable; undef is then passed on, and
    // ElementIndex refuses it because it is not symbolic.
    const bool element = !giac::is_undef(index) && !(index.type == giac::_INT_ && index.val == 0);
    if (int r = RealIndex(id); r >= 0) return StoreReal(value, r, *sto, element, ctx);
    if (int n = SlotIndex(id, 'L'); n >= 0)
        return StoreList(value, n, *sto, element ? index : giac::undef, ctx);
    if (int n = SlotIndex(id, 'M'); n >= 0)
        return StoreMatrix(value, n, *sto, element ? index : giac::undef, ctx);
    return 0;
}

bool StoreRecallHere(giac::gen& value, const char* id, const giac::gen& index, bool atOf,
                     const giac::context* ctx, const giac::gen* sto) {
    try {
        // Both success and an error value count as handled; only 0 becomes false.
        return Hook(value, id, index, atOf, ctx, sto) != 0;
    } catch (const std::exception& e) {
        value = Error(e.what());
        return true;
    }
}

// giac calls both from its own thread: the calculator's variables are read and written on the
// calculator thread.
bool StoreRecall(giac::gen& value, const char* /*ns*/, const char* id, giac::gen index, bool atOf,
                 const giac::context* ctx, const giac::gen* sto, bool /*onlyLocal*/) {
    bool handled = false;
    // The lambda may capture by reference because this call waits until it has run, or returns
    // false if the computation was given up before it was taken.
    if (!CallOnCalculatorThread(
            [&] { handled = StoreRecallHere(value, id, index, atOf, ctx, sto); })) {
        // A given-up computation still reports the name as handled, with an error as its value.
        value = Error("Interrupted");
        return true;
    }
    return handled;
}

int KnownName(const char* app, const char* id) {
    int kind = 0;
    // The call's own result can be ignored: if it is refused, or id is null, or a name is not
    // valid UTF-8, kind stays 0, the same answer as for an unknown name.
    CallOnCalculatorThread([&] {
        std::u16string name, owner;
        if (!id || !WStrFromUtf8(id, name)) return;
        if (app && !WStrFromUtf8(app, owner)) return;
        kind = CasFindCalcName(app ? owner.c_str() : nullptr, name.c_str());
    });
    return kind;
}

giac::gen HostCall(const void*, const void*, const giac::gen&) { return giac::gen(0); }

}  // namespace

// These pointers are globals of giac, so one call serves each context. It must come before giac
// evaluates anything that names a calculator variable.
void InstallVariableHooks() {
    giac::storcl_38 = StoreRecall;
    giac::is_known_name_38 = KnownName;
    giac::of_pointer_38 = HostCall;
}

}  // namespace casg
