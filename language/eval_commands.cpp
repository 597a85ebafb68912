// Evaluation support rows: list literals (EVALLIST, evaluated item by item through the
// frame) and the constant rows (e, π, i, MAXREAL, MINREAL).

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
        if (!ObjIsList(source)) return ObjErrorObject(k_errBadArgumentType);
        if (ObjItemCount(source) == 0) return source;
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
