// The value expressions of unit operations and their two passes through the evaluator.

#include "language/unit_eval.h"

#include <iterator>

#include "language/eval_teller.h"
#include "language/obj_new.h"

namespace {

// Builds operator calls on unit values and runs them through an EvalTeller, whose later re-entry
// is recognised and read from the same arguments. Errors pass through the builders, which free
// operands nobody holds, so calls can be nested without checks in between. The names are indexed
// by TUnitOp and must stay in its order.
const char16_t* const k_opNames[] = {u"+",      u"-",      u"*",      u"/",      u"^",
                                     u"\uE004", u"\u221A", u"\u00B2", u"convert"};

void FreeUnheld(TQVObj* o) {
    if (o && ObjRefCount(o) == 0) ObjFreeIfUnused(o);
}

}  // namespace

// Looks each name up once; a null result is not kept, so it is tried again.
const TCmdRecord* UnitOpRecord(TUnitOp op) {
    static const TCmdRecord* records[std::size(k_opNames)] = {};
    const TCmdRecord*& r = records[int(op)];
    if (!r) r = CmdFindByName(k_opNames[int(op)]);
    return r;
}

// A null b makes a one-operand call. A null a or record gives the out-of-memory error.
TQVObj* UnitCall(TUnitOp op, TQVObj* a, TQVObj* b) {
    const TCmdRecord* record = UnitOpRecord(op);
    bool failed = !record || !a || ObjIsError(a) || (b && ObjIsError(b));
    TQVObj* call = nullptr;
    if (!failed) {
        TQVObj* args[2] = {a, b};
        call = ObjNewCall(record, args, b ? 2 : 1);
        failed = ObjIsError(call);
    }
    if (!failed) return call;
    TQVObj* error = call && ObjIsError(call) ? call
                    : a && ObjIsError(a)     ? a
                    : b && ObjIsError(b)     ? b
                                             : ObjErrorObject(k_errInsufficientMemory);
    // The error being returned may be an operand itself and must survive.
    if (a != error) FreeUnheld(a);
    if (b != error) FreeUnheld(b);
    return error;
}

TQVObj* UnitReal(const TDecimal& d) { return ObjNewReal(d, 0); }

TQVObj* CmdUnitEvalValues(TQVObj* expr, TQVObj** args, int count) {
    if (ObjIsError(expr)) return expr;
    EvalTeller teller(args, count);
    TQVObj* carrier = teller.Run(expr);
    // A failed run leaves the expression to be freed here.
    if (ObjIsError(carrier)) FreeUnheld(expr);
    return carrier;
}

bool CmdUnitIsResume(TQVObj** args, int count) {
    EvalTeller teller(args, count);
    return teller.IsReentry();
}

// Meant for the second pass, once CmdUnitIsResume has returned true.
TQVObj* CmdUnitResume(TQVObj** args, int count) {
    EvalTeller teller(args, count);
    return teller.TakeSlot();
}

TQVObj* UnitNew(const char16_t* name, int nameLength, const uint8_t* factors, int bytes,
                TQVObj* value) {
    if (ObjIsError(value)) return value;
    // Read beforehand, because value may be gone after a failed ObjNewUnit.
    bool valueIsUnit = ObjIsUnit(value);  // ObjNewUnit frees it itself
    TQVObj* unit = ObjNewUnit(name, nameLength, factors, bytes, value);
    if (ObjIsError(unit) && !valueIsUnit) FreeUnheld(value);
    return unit;
}
