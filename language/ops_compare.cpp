// The relations: order of reals, integers and strings; equality of every kind (ObjEqual) and
// its opposite.

#include <utility>
#include <vector>

#include "decimal/dec_complex.h"
#include "decimal/dec_intparts.h"
#include "language/num_matrix_ops.h"
#include "language/obj_access.h"
#include "language/ops_routines.h"
#include "language/ops_support.h"
#include "language/unit_routines.h"

namespace {

// Answers the relational operators on two objects with a 1 or 0 object, or with an error object.
// The four orderings share Compare, which picks a method by operand kind and takes the relation
// asked for as a TOrder. Equality runs through ObjEqual, which keeps a stack of node pairs, lets
// EqualNode judge one pair at a time and answers 1, 0 or a negated error code. CmdOpEqual wraps
// that answer in an object, while CmdOpNotEqual settles integers and reals itself before turning
// to ObjEqual.
enum class TOrder { Less, LessEq, Greater, GreaterEq };

// -1, 0 or 1 by UTF-16 code units; a proper prefix is smaller.
int CompareStrings(const TQVObj* a, const TQVObj* b) {
    int na = ObjStringLength(a), nb = ObjStringLength(b);
    for (int i = 0; i < na && i < nb; ++i) {
        char16_t x = ObjStringText(a)[i], y = ObjStringText(b)[i];
        if (x != y) return x < y ? -1 : 1;
    }
    // With no difference in the shared part the length decides: "AB" against "ABC" gives -1, but
    // "B" against "ABC" has already returned 1 at the first unit.
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

// Reads a three-way sign as the answer to one relation; LessEq with sign 0 holds. GreaterEq is the
// default branch, so a new enumerator without its own case would act as GreaterEq.
bool Holds(TOrder order, int sign) {
    switch (order) {
        case TOrder::Less:
            return sign < 0;
        case TOrder::LessEq:
            return sign <= 0;
        case TOrder::Greater:
            return sign > 0;
        default:
            return sign >= 0;
    }
}

TQVObj* Compare(TOrder order, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* a = args[0];
    const TQVObj* b = args[1];
    if (ObjIsUnit(a) || ObjIsUnit(b)) {
        // Less (-2), equal (-1) or greater (0), as the signs -1, 0 and 1.
        int outcome = CmdUnitCompare(a, b);
        // Errors must leave before the shift by one below, or a positive code would read as
        // "greater".
        if (outcome > 0) return ObjErrorObject(outcome);
        return ObjNewRealFromInt(Holds(order, outcome + 1) ? 1 : 0);
    }
    if (ObjIsInteger(a) && ObjIsInteger(b)) {
        int64_t x = ObjIntegerValue(a), y = ObjIntegerValue(b);
        // The sign comes from comparisons, since x - y could overflow for operands far apart. Two
        // integers give an integer object, where units and reals give a real.
        return ObjNewInt64(Holds(order, x < y ? -1 : (x > y ? 1 : 0)) ? 1 : 0);
    }
    if (ObjIsString(a) && ObjIsString(b)) {
        return Holds(order, CompareStrings(a, b)) ? ObjStaticOne() : ObjStaticZero();
    }
    if (!OpsIsRealOrInteger(a) || !OpsIsRealOrInteger(b)) {
        return ObjErrorObject(k_errBadArgumentType);
    }
    TDecimal x{}, y{};
    ObjGetReal(a, &x);
    ObjGetReal(b, &y);
    bool result;
    switch (order) {
        case TOrder::Less:
            result = DecLess(x, y);
            break;
        case TOrder::LessEq:
            result = DecLessEq(x, y);
            break;
        case TOrder::Greater:
            // x > y is asked as y < x with the operands swapped. Negating x <= y instead would
            // differ for an unordered pair such as one with a NaN.
            result = DecLess(y, x);
            break;
        default:
            result = DecLessEq(y, x);
            break;
    }
    return ObjNewRealFromInt(result ? 1 : 0);
}

// Lets two NaNs count as equal even where DecEqual denies it. EqualNode applies this to reals;
// complex pairs go to DecComplexEqual instead.
bool RealsEqual(const TDecimal& x, const TDecimal& y) {
    return DecEqual(x, y) || (DecIsNaNExp1(x) && DecIsNaNExp1(y));
}

// Prefix and name are matched separately, so prefix "A" with name "BC" differs from prefix "AB"
// with name "C". Equal lengths are established first, which keeps both loops inside both texts.
int EqualIdentifiers(const TQVObj* a, const TQVObj* b) {
    int p = ObjIdentPrefixLength(a), n = ObjIdentNameLength(a);
    if (p != ObjIdentPrefixLength(b) || n != ObjIdentNameLength(b)) return 0;
    for (int i = 0; i < p; ++i) {
        if (ObjIdentPrefix(a)[i] != ObjIdentPrefix(b)[i]) return 0;
    }
    for (int i = 0; i < n; ++i) {
        if (ObjIdentName(a)[i] != ObjIdentName(b)[i]) return 0;
    }
    return 1;
}

using TEqualPairs = std::vector<std::pair<const TQVObj*, const TQVObj*>>;

// Equality of two nodes without their children: 1, 0 or minus an error code. Two calls that
// agree in record and argument count are equal here; their auxiliary objects and arguments
// are queued (auxiliary first, then the arguments in order).
int EqualNode(const TQVObj* a, const TQVObj* b, TEqualPairs& pending) {
    if (!a || !b) return a == b ? 1 : 0;
    // Numbers are matched by value before the type check below, so an integer 2 and a real 2 can
    // be equal although their types differ.
    if (OpsIsRealOrInteger(a) && OpsIsRealOrInteger(b)) {
        if (ObjIsInteger(a) && ObjIsInteger(b)) return ObjIntegerValue(a) == ObjIntegerValue(b);
        TDecimal x{}, y{};
        ObjGetReal(a, &x);
        ObjGetReal(b, &y);
        return RealsEqual(x, y) ? 1 : 0;
    }
    if (OpsIsNumber(a) && OpsIsNumber(b)) {
        TDecComplex x{}, y{};
        ObjGetComplex(a, &x);
        ObjGetComplex(b, &y);
        return DecComplexEqual(x, y) ? 1 : 0;
    }
    if (ObjIsUnit(a) || ObjIsUnit(b)) {
        int outcome = CmdUnitCompare(a, b);
        // Maps the unit outcome to this function's codes: -1 becomes 1, -2 and 0 become 0, and an
        // error code 5 becomes -5.
        return outcome > 0 ? -outcome : (outcome == -1 ? 1 : 0);
    }
    // Different kinds are an error, not "unequal". This also holds for arguments inside two calls,
    // where it ends the whole comparison.
    if (a->m_type != b->m_type) return -int(k_errBadArgumentType);
    switch (a->m_type) {
        case k_objString:
            return CompareStrings(a, b) == 0 ? 1 : 0;
        case k_objMatrix:
            return NumMatrixEqual(a, b) ? 1 : 0;
        case k_objIdentifier:
            return EqualIdentifiers(a, b);
        case k_objCall: {
            int n = ObjCallArgCount(a);
            if (ObjCallRecord(a) != ObjCallRecord(b) || n != ObjCallArgCount(b)) return 0;
            // The stack is popped from its end, so arguments go in last to first: for three, the
            // pushes are 2, 1, 0, auxiliary and the visits auxiliary, 0, 1, 2.
            for (int i = n; i-- > 0;) pending.emplace_back(ObjCallArgs(a)[i], ObjCallArgs(b)[i]);
            pending.emplace_back(ObjCallAux(a), ObjCallAux(b));
            return 1;
        }
        default:
            return -int(k_errBadArgumentType);
    }
}

}  // namespace

// Depth first with a heap stack of pairs, in the order a recursive comparison would take,
// so the first difference or error met is the answer, and a tree of any depth is compared.
int ObjEqual(const TQVObj* a, const TQVObj* b) {
    TEqualPairs pending;
    int e = EqualNode(a, b, pending);
    while (e == 1 && !pending.empty()) {
        // The pair is copied, not referenced: pop_back destroys the element, and EqualNode may
        // grow the vector.
        auto [x, y] = pending.back();
        pending.pop_back();
        e = EqualNode(x, y, pending);
    }
    return e;
}

TQVObj* CmdOpLess(const TCmdRecord*, TQVObj** args, int count) {
    return Compare(TOrder::Less, args, count);
}
TQVObj* CmdOpLessEq(const TCmdRecord*, TQVObj** args, int count) {
    return Compare(TOrder::LessEq, args, count);
}
TQVObj* CmdOpGreater(const TCmdRecord*, TQVObj** args, int count) {
    return Compare(TOrder::Greater, args, count);
}
TQVObj* CmdOpGreaterEq(const TCmdRecord*, TQVObj** args, int count) {
    return Compare(TOrder::GreaterEq, args, count);
}

TQVObj* CmdOpEqual(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    int e = ObjEqual(args[0], args[1]);
    if (e < 0) return ObjErrorObject(-e);
    // The answer is a real even for two integers, unlike in CmdOpNotEqual.
    return ObjNewRealFromInt(e);
}

// The opposite with its own table: NaN is unequal to nothing; two integers give an integer.
TQVObj* CmdOpNotEqual(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* a = args[0];
    const TQVObj* b = args[1];
    if (ObjIsInteger(a) && ObjIsInteger(b)) {
        return ObjNewInt64(ObjIntegerValue(a) != ObjIntegerValue(b) ? 1 : 0);
    }
    if (OpsIsRealOrInteger(a) && OpsIsRealOrInteger(b)) {
        TDecimal x{}, y{};
        ObjGetReal(a, &x);
        ObjGetReal(b, &y);
        return ObjNewRealFromInt(DecNotEqual(x, y) ? 1 : 0);
    }
    // Narrower than ObjEqual: two identifiers or two calls are refused here with a type error,
    // though ObjEqual can compare them. One unit operand is enough to pass.
    bool comparable = (OpsIsNumber(a) && OpsIsNumber(b)) || (ObjIsString(a) && ObjIsString(b)) ||
                      (ObjIsMatrix(a) && ObjIsMatrix(b)) || ObjIsUnit(a) || ObjIsUnit(b);
    if (!comparable) return ObjErrorObject(k_errBadArgumentType);
    int e = ObjEqual(a, b);
    if (e < 0) return ObjErrorObject(-e);
    return ObjNewRealFromInt(e == 1 ? 0 : 1);
}
