// Evaluation support: list literals (EVALLIST, evaluated item by item through the
// frame), the constant rows (e, π, i, MAXREAL, MINREAL) and calls of user functions.

#include "language/cmd_routines.h"
#include "language/eval_teller.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/ops_routines.h"

// The frame's argument slot takes a new list of the unevaluated items, whose slots are
// replaced one by one by their values; the frame holds it, so an error loses nothing.
TQVObj* CmdEvalList(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    EvalTellerT<uint32_t> teller(args, count);
    if (!teller.IsReentry()) {
        TQVObj* source = args[0];
        // Anything but a list comes back as it is; an empty list gives a new empty list.
        if (!ObjIsList(source)) return source;
        if (ObjItemCount(source) == 0) return ObjNewList(0);
        TQVObj* result = ObjNewListFrom(ObjItems(source), ObjItemCount(source));
        if (ObjIsError(result)) return result;
        teller.SetSlot(0, result);
        return teller.Run(ObjItems(result)[0]);
    }
    TQVObj* result = args[0];
    uint32_t& index = teller.Data();
    ObjSetItemRelease(result, int(index), teller.TakeSlot());
    if (++index < ObjItemCount(result)) return teller.Run(ObjItems(result)[index]);
    return result;
}

TQVObj* CmdConstant(const TCmdRecord* record, TQVObj**, int) {
    const void* value = record->m_parameter.m_pointer;
    bool imaginary = record->m_name[0] == u'i' || record->m_name[0] == u'\uE003';
    if (imaginary) return ObjNewComplex(*static_cast<const TDecComplex*>(value), 0);
    TDecimal d = *static_cast<const TDecimal*>(value);
    d.m_flags = 0;
    return ObjNewReal(d, 0);
}

namespace {

TCmdEvaluate s_userFunctionRoutine = StmtCallUserFunction;
constexpr int k_debugRow = 235;

}  // namespace

void EvalSetUserFunctionRoutine(TCmdEvaluate routine) {
    s_userFunctionRoutine = routine ? routine : StmtCallUserFunction;
}

const TCmdRecord* EvalUserFunctionRecord(TQVObj* function, TEvalProgram* program) {
    int n = ObjUfnParamCount(function);
    return ObjNewCmdRecord(ObjUfnName(function), s_userFunctionRoutine, nullptr, n, n, program,
                           function);
}

TQVObj* EvalCallUserFunction(TQVObj* function, TEvalProgram* program, TQVObj* const* args,
                             int count, bool debug) {
    if (!ObjIsUserFunction(function)) return ObjErrorObject(0);
    const TCmdRecord* record = EvalUserFunctionRecord(function, program);
    if (!record) return ObjErrorObject(k_errInsufficientMemory);
    TQVObj* call = ObjNewCall(record, args, count);
    if (!ObjIsError(call) && debug) {
        TQVObj* wrapped = ObjNewCall(&k_cmdTable[k_debugRow], &call, 1);
        if (ObjIsError(wrapped)) ObjFreeIfUnused(call);
        call = wrapped;
    }
    if (ObjIsError(call)) {
        CmdReleaseRecord(record);
        return call;
    }
    ObjAddRef(call);
    TQVObj* result = EvalObject(call);
    ObjAddRef(result);
    ObjRelease(call);
    CmdReleaseRecord(record);
    ObjDropRef(result);
    return result;
}
