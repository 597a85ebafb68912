// SolveForSlope and SolveForYIntercept of the Linear Explorer.

#include "apps/linexp/lin_commands.h"

#include "apps/explorer_common/explorer_common.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/obj.h"
#include "language/obj_new.h"

namespace linexapp {

namespace {
constexpr int k_errInfiniteResult = 31;
}

// Arguments come as x1, x2, y1, y2, so 3, 1, 7, 1 gives 6 / 2 = 3. Equal x values are caught
// before the division and end in the infinite-result error.
TQVObj* CmdSolveForSlope(const TCmdRecord*, TQVObj** args, int count) {
    TDecimal v[4];
    if (!ExpRealArgs(args, count, 4, v)) return ObjErrorObject(k_errInfiniteResult);
    TDecimal dx, dy, out;
    DecSub(v[0], v[1], dx);
    if (DecIsZero(dx)) return ObjErrorObject(k_errInfiniteResult);
    // A status above 1 is returned as the error itself; 0 and 1 let the calculation go on.
    TDecStatus s = DecSub(v[2], v[3], dy);
    if (s > 1) return ObjErrorObject(s);
    return ObjFromDecResult(DecDiv(dy, dx, out), out);
}

// Multiplies m by x first, then subtracts from y: arguments 2, 7, 3 give 7 - 3·2 = 1.
TQVObj* CmdSolveForYIntercept(const TCmdRecord*, TQVObj** args, int count) {
    TDecimal v[3];
    if (!ExpRealArgs(args, count, 3, v)) return ObjErrorObject(k_errInvalidInput);
    TDecimal mx, out;
    TDecStatus s = DecMul(v[2], v[0], mx);
    if (s > 1) return ObjErrorObject(s);
    return ObjFromDecResult(DecSub(v[1], mx, out), out);
}

}  // namespace linexapp
