// The matrix commands computed by giac: the argument matrix goes as rows of giac floats, the
// answer comes back as a real, a vector or matrix (round-off residues cleaned against the
// argument's scale where noted), or a list of matrices.

#include <vector>

#include "cas/cas_commands.h"
#include "cas/cas_objects.h"
#include "cas/giac_internal.h"
#include "language/obj.h"
#include "language/obj_new.h"

namespace {

// CmdCasMatrix finds the row of k_commands for its record, checks the argument, then converts it,
// calls giac and converts the answer inside one casg::Guard body. The row's TShape picks the
// converter for the answer. LSQ takes two arguments, so it branches off to LeastSquares before the
// lookup. Failed checks come back as error objects, not as exceptions.
enum class TShape { k_real, k_matrix, k_list2, k_list3 };

struct TMatrixCommand {
    const char16_t* m_row;
    const char* m_giac;
    TShape m_shape;
    bool m_threshold;  // clean the answer against the argument's scale
};

// m_row is matched against the record's name and m_giac is the name CallCommand looks up, so the
// two can differ: POLYROOT calls proot.
const TMatrixCommand k_commands[] = {
    {u"COND", "COND", TShape::k_real, false},
    {u"RANK", "rank", TShape::k_real, false},
    {u"SPECNORM", "SPECNORM", TShape::k_real, false},
    {u"SPECRAD", "SPECRAD", TShape::k_real, false},
    {u"EIGENVAL", "EIGENVAL", TShape::k_matrix, true},
    {u"RREF", "rref", TShape::k_matrix, true},
    {u"SVL", "SVL", TShape::k_matrix, false},
    {u"POLYROOT", "proot", TShape::k_matrix, false},
    {u"EIGENVV", "EIGENVV", TShape::k_list2, true},
    {u"SCHUR", "SCHUR", TShape::k_list2, true},
    {u"LQ", "LQ", TShape::k_list3, false},
    {u"LU", "LU", TShape::k_list3, false},
    {u"QR", "QR", TShape::k_list3, false},
    {u"SVD", "SVD", TShape::k_list3, false},
};

const TMatrixCommand* Find(const char16_t* row) {
    for (const TMatrixCommand& c : k_commands) {
        // Stops at the first difference or at the end of row, so the test after it holds only when
        // both strings ended together: "LQ" against "LU" stops at Q and U, and a mere prefix stops
        // at 0 against a letter.
        const char16_t *a = row, *b = c.m_row;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return &c;
    }
    return nullptr;
}

bool IsArray(const TQVObj* o) { return o->m_type == k_objMatrix; }

// A list of 2 or 3 converted items; the first two must be matrices or vectors.
TQVObj* ListResult(const giac::gen& result, size_t n, int32_t threshold) {
    if (result.type != giac::_VECT || result._VECTptr->size() != n)
        return ObjErrorObject(k_errInvalidInput);
    std::vector<TQVObj*> items;
    for (size_t i = 0; i < n; ++i)
        items.push_back(casg::GenToMatrix((*result._VECTptr)[i], threshold));
    // Until CasListSetItem has put them in the list, the converted items belong to no object, so
    // each early return below has to free them.
    auto release = [&] {
        for (TQVObj* item : items) ObjFreeIfUnused(item);
    };
    if (!IsArray(items[0]) || !IsArray(items[1])) {
        release();
        return ObjErrorObject(k_errInvalidInput);
    }
    TQVObj* list = ObjNewList(static_cast<int>(n));
    // ObjNewList can answer with something other than a list; that object is returned as the
    // result once the items are released.
    if (list->m_type != k_objList) {
        release();
        return list;
    }
    for (size_t i = 0; i < n; ++i) CasListSetItem(list, static_cast<int>(i), items[i]);
    return list;
}

TQVObj* LeastSquares(TQVObj** args) {
    if (!IsArray(args[0]) || !IsArray(args[1])) return ObjErrorObject(k_errBadArgumentType);
    return casg::Guard([&]() -> TQVObj* {
        giac::vecteur pair;
        pair.push_back(giac::gen(casg::GenFromMatrix(args[0], nullptr), 0));
        pair.push_back(giac::gen(casg::GenFromMatrix(args[1], nullptr), 0));
        // The sequence subtype makes giac see two arguments instead of one list holding two
        // matrices.
        giac::gen result = casg::CallCommand("LSQ", giac::gen(pair, giac::_SEQ__VECT));
        return casg::GenToMatrix(result);
    });
}

}  // namespace

TQVObj* CmdCasMatrix(const TCmdRecord* record, TQVObj** args, int /*count*/) {
    const char16_t* row = record->m_name;
    if (row[0] == u'L' && row[1] == u'S' && row[2] == u'Q' && row[3] == 0)
        return LeastSquares(args);
    const TMatrixCommand* command = Find(row);
    if (!command) return ObjErrorObject(k_errUndefinedNativeCall);
    TQVObj* m = args[0];
    if (!IsArray(m)) return ObjErrorObject(k_errBadArgumentType);
    // Of the table's giac names only proot starts with 'p', so this limits POLYROOT to a vector; a
    // new row whose giac name starts with 'p' would get the same check.
    if (command->m_giac[0] == 'p' && m->DimensionKind() != k_matVector)
        return ObjErrorObject(k_errInvalidDimension);
    return casg::Guard([&]() -> TQVObj* {
        int32_t threshold = 0;
        giac::gen argument(casg::GenFromMatrix(m, &threshold), 0);
        // GenFromMatrix has just filled in the argument's scale; rows without clean-up replace it,
        // so the conversions below can pass threshold on unconditionally.
        if (!command->m_threshold) threshold = casg::k_noThreshold;
        giac::gen result = casg::CallCommand(command->m_giac, argument);
        switch (command->m_shape) {
            case TShape::k_real:
                return casg::GenToReal(result);
            case TShape::k_matrix:
                return casg::GenToMatrix(result, threshold);
            case TShape::k_list2:
                return ListResult(result, 2, threshold);
            case TShape::k_list3:
                return ListResult(result, 3, threshold);
        }
        return ObjErrorObject(k_errInvalidInput);
    });
}
