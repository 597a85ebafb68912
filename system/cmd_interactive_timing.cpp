// Time and debug: commands that have their argument evaluated on their behalf and are
// called again with its value.

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/eval_teller.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "language/unit_table.h"
#include "system/cmd_interactive_routines.h"
#include "toolkit/toolkit_links.h"

namespace {


TQVObj* NewTicks(uint32_t ticks) {
    TDecimal t;
    DecFromInt64(static_cast<int64_t>(ticks), t);
    return ObjNewRealNormalized(t);
}

}  // namespace

TQVObj* CmdTicks(const TCmdRecord*, TQVObj**, int) { return NewTicks(TkTicks()); }  // ms since start-up

TQVObj* CmdTime(const TCmdRecord*, TQVObj** args, int count) {
    if (count == 0) return NewTicks(TkTicks());
    EvalTellerT<uint32_t> teller(args, count);
    if (!teller.IsReentry()) {
        TQVObj* carrier = teller.Run(args[0]);
        teller.Data() = TkTicks();
        return carrier;
    }
    const uint32_t elapsed = TkTicks() - teller.Data();
    ObjFreeIfUnused(teller.TakeSlot());  // only the time counts
    TDecimal ms, thousand, seconds;
    DecFromInt64(elapsed, ms);
    DecFromInt32(1000, thousand);
    TDecStatus status = DecDiv(ms, thousand, seconds);
    if (!DecStatusOk(status)) return ObjErrorObject(status);
    const uint8_t factors[3] = {k_unitNoPrefix, k_unitSecond, 1};
    return ObjNewUnit(nullptr, 0, factors, 3, ObjNewRealNormalized(seconds));
}

TQVObj* CmdDebug(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller teller(args, count);
    if (teller.IsReentry()) return teller.TakeSlot();
    teller.Stack()->m_stepFlag = 1;  // the debugger takes over before the next statement
    if (count == 0) return ObjStaticOne();
    return teller.Run(args[0]);
}
