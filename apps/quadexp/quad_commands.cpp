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
    TDecimal delta, root;
    TDecStatus s = Delta(v, delta);
    if (s > 1) return ObjErrorObject(s);
    if ((s = DecSqrt(delta, root)) > 1) return ObjErrorObject(s);
    if (DecIsZero(root)) {
        TDecimal two, twoA, negB = v[1];
        DecFromInt32(2, two);
        DecMul(two, v[0], twoA);
        DecNegateInPlace(negB);
        return ObjFromDecResult(DecDiv(negB, twoA, out), out);
    }
    // -b ± √Δ cancels for the root of the sign opposite to b's when 4ac is small beside b²:
    // q = -(b + sign(b)·√Δ) / 2 adds like signs, and the roots are q / a and c / q. The root
    // with +√Δ comes first, as the textbook formula lists them.
    const bool bNegative = v[1].m_kind == k_decKindNegative;
    TDecimal sum, q, half, x1, x2;
    if (bNegative) DecNegateInPlace(root);
    DecAdd(v[1], root, sum);
    DecFromInt32(2, half);
    if ((s = DecDiv(sum, half, q)) > 1) return ObjErrorObject(s);
    DecNegateInPlace(q);
    TDecimal& byA = bNegative ? x1 : x2;
    TDecimal& ofC = bNegative ? x2 : x1;
    TDecStatus s1 = DecDiv(q, v[0], byA), s2 = DecDiv(v[2], q, ofC);
    if (s1 > 1) return ObjErrorObject(s1);
    if (s2 > 1) return ObjErrorObject(s2);
    TQVObj* items[2] = {ObjNewReal(x1, 0), ObjNewReal(x2, 0)};
    return ObjNewListFrom(items, 2);
}

}  // namespace quadexapp
