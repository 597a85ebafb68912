// The variable rows' routines: hand-offs to the system's registered routines.

#include "language/cmd_variables.h"

#include "language/cmd_routines.h"
#include "language/obj_new.h"

namespace {

// Static storage starts with every member null, so a row called before registration takes the
// fallback in Get or Store instead of jumping through a null pointer.
TCmdVariableHost s_host{};

TQVObj* Get(TCmdEvaluate f, const TCmdRecord* record, TQVObj** args, int count) {
    return f ? f(record, args, count) : CmdUndefinedNative(record, args, count);
}

// Mirrors Get for assignments, with its own fallback because a store routine also takes the value.
TQVObj* Store(TCmdStore f, const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) {
    return f ? f(record, value, args, count) : CmdStoreUndefinedNative(record, value, args, count);
}

}  // namespace

// The whole structure is copied, so the caller's need not outlive the call. A second registration
// replaces the first completely: members left null in it go back to the fallback, as nothing is
// merged.
void CmdSetVariableHost(const TCmdVariableHost& host) { s_host = host; }

// The host member is read on each call, not when the table is built, so a later registration takes
// effect without touching the rows.
#define QV_VARIABLE_ROW(getName, storeName, getMember, storeMember)                        \
    TQVObj* getName(const TCmdRecord* record, TQVObj** args, int count) {                  \
        return Get(s_host.getMember, record, args, count);                                 \
    }                                                                                      \
    TQVObj* storeName(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) { \
        return Store(s_host.storeMember, record, value, args, count);                      \
    }

QV_VARIABLE_ROW(CmdGetHomeVar, CmdStoreHomeVar, m_getHomeVar, m_storeHomeVar)
QV_VARIABLE_ROW(CmdGetAns, CmdStoreAns, m_getAns, m_storeAns)
QV_VARIABLE_ROW(CmdGetZVar, CmdStoreZVar, m_getZVar, m_storeZVar)
QV_VARIABLE_ROW(CmdGetMatrixVar, CmdStoreMatrixVar, m_getMatrixVar, m_storeMatrixVar)
QV_VARIABLE_ROW(CmdGetListVar, CmdStoreListVar, m_getListVar, m_storeListVar)
QV_VARIABLE_ROW(CmdGetHAngle, CmdSetHAngle, m_getHAngle, m_setHAngle)
QV_VARIABLE_ROW(CmdGetHDigits, CmdSetHDigits, m_getHDigits, m_setHDigits)
QV_VARIABLE_ROW(CmdGetHFormat, CmdSetHFormat, m_getHFormat, m_setHFormat)
QV_VARIABLE_ROW(CmdGetHComplex, CmdSetHComplex, m_getHComplex, m_setHComplex)
QV_VARIABLE_ROW(CmdGetLanguage, CmdSetLanguage, m_getLanguage, m_setLanguage)

#undef QV_VARIABLE_ROW

TQVObj* CmdGraphicRef(const TCmdRecord* record, TQVObj**, int) {
    // The new call carries the record itself and no arguments; whatever the caller passed is
    // ignored.
    TQVObj* call = ObjNewCall(record, nullptr, 0);
    return call ? call : ObjErrorObject(k_errInsufficientMemory);
}
