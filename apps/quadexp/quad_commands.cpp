// DELTA and SOLVE of the Quadratic Explorer.

#include "apps/quadexp/quad_commands.h"

#include "apps/explorer_common/explorer_common.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/obj.h"
#include "language/obj_new.h"

namespace quadexapp {

namespace {

// b² - 4·a·c, rounded at each step as the calculator's operators do.
TDecStatus Delta(const TDecimal* v, TDecimal& out) {
    TDecimal bb, ac, four, fourAc;
    DecFromInt32(4, four);
    TDecStatus s = DecMul(v[1], v[1], bb);
    if (s > 1) return s;
    if ((s = DecMul(v[0], v[2], ac)) > 1) return s;
    if ((s = DecMul(four, ac, fourAc)) > 1) return s;
    return DecSub(bb, fourAc, out);
}

}  // namespace

TQVObj* CmdQuadDelta(const TCmdRecord*, TQVObj** args, int count) {
    TDecimal v[3];
    if (!ExpRealArgs(args, count, 3, v)) return ObjErrorObject(k_errInvalidInput);
    TDecimal out;
    TDecStatus s = Delta(v, out);
    return ObjFromDecResult(s, out);
}

TQVObj* CmdQuadSolve(const TCmdRecord*, TQVObj** args, int count) {
    TDecimal v[3];
    if (!ExpRealArgs(args, count, 3, v)) return ObjErrorObject(k_errInvalidInput);
    TDecimal out;
    if (DecIsZero(v[0])) {
        // b·x + c = 0.
        if (DecIsZero(v[1])) return ObjErrorObject(k_errInvalidInput);
        TDecimal negC = v[2];
        DecNegateInPlace(negC);
        return ObjFromDecResult(DecDiv(negC, v[1], out), out);
    }
    TDecimal delta, root, twoA, negB = v[1], two;
    TDecStatus s = Delta(v, delta);
    if (s > 1) return ObjErrorObject(s);
    if ((s = DecSqrt(delta, root)) > 1) return ObjErrorObject(s);
    DecFromInt32(2, two);
    DecMul(two, v[0], twoA);
    DecNegateInPlace(negB);
    if (DecIsZero(root)) return ObjFromDecResult(DecDiv(negB, twoA, out), out);
    TDecimal sum, difference, x1, x2;
    DecAdd(negB, root, sum);
    DecSub(negB, root, difference);
    TDecStatus s1 = DecDiv(sum, twoA, x1), s2 = DecDiv(difference, twoA, x2);
    if (s1 > 1) return ObjErrorObject(s1);
    if (s2 > 1) return ObjErrorObject(s2);
    TQVObj* items[2] = {ObjNewReal(x1, 0), ObjNewReal(x2, 0)};
    return ObjNewListFrom(items, 2);
}

}  // namespace quadexapp
