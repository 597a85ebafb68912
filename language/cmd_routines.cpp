// The shared answer of unwritten rows and the routines of `(`, `QUOTE` and `+`.

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/cmd_routines.h"
#include "language/obj_access.h"
#include "language/obj_new.h"

namespace {

TQVObj* AddReals(const TQVObj* left, const TQVObj* right) {
    TDecimal a{}, b{}, sum{};
    ObjGetReal(left, &a);
    ObjGetReal(right, &b);
    TDecStatus status = DecAdd(a, b, sum);
    if (!DecStatusOk(status)) return ObjErrorObject(status);
    uint8_t flags = ObjIsReal(left) ? left->m_flags : 0;
    return ObjNewReal(sum, flags);
}

TQVObj* AddComplex(const TQVObj* left, const TQVObj* right) {
    TDecComplex a{}, b{}, sum{};
    ObjGetComplex(left, &a);
    ObjGetComplex(right, &b);
    TDecStatus re = DecAdd(a.m_re, b.m_re, sum.m_re);
    if (!DecStatusOk(re)) return ObjErrorObject(re);
    TDecStatus im = DecAdd(a.m_im, b.m_im, sum.m_im);
    if (!DecStatusOk(im)) return ObjErrorObject(im);
    const TQVObj* shown = ObjIsComplex(left) ? left : right;
    return ObjNewComplex(sum, shown->m_flags & (k_objFlagDms | k_objFlagPolar));
}

bool IsRealOrInteger(const TQVObj* o) { return ObjIsReal(o) || ObjIsInteger(o); }
bool IsNumber(const TQVObj* o) { return IsRealOrInteger(o) || ObjIsComplex(o); }

}  // namespace

TQVObj* CmdUndefinedNative(const TCmdRecord*, TQVObj**, int) {
    return ObjErrorObject(k_errUndefinedNativeCall);
}

TQVObj* CmdStoreUndefinedNative(const TCmdRecord*, TQVObj*, TQVObj**, int) {
    return ObjErrorObject(k_errUndefinedNativeCall);
}

TQVObj* CmdQuote(const TCmdRecord*, TQVObj** args, int count) {
    if (count < 1) return ObjErrorObject(k_errBadArgumentCount);
    return args[0];
}

TQVObj* CmdPlus(const TCmdRecord* record, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* a = args[0];
    const TQVObj* b = args[1];
    if (ObjIsInteger(a) && ObjIsInteger(b)) {
        return ObjNewInt64(ObjIntegerValue(a) + ObjIntegerValue(b));
    }
    if (IsRealOrInteger(a) && IsRealOrInteger(b)) return AddReals(a, b);
    if (IsNumber(a) && IsNumber(b)) return AddComplex(a, b);
    if (ObjIsString(a) && ObjIsString(b)) return ObjNewStringConcat(a, b);
    // A string with another object joins the object's text (the printer's ObjToText), the
    // matrix sum is the matrix numerics' and the unit sum the units'; until those exist the
    // row answers like an unwritten one.
    if (ObjIsString(a) || ObjIsString(b) || (ObjIsMatrix(a) && ObjIsMatrix(b)) ||
        (ObjIsUnit(a) && ObjIsUnit(b))) {
        return CmdUndefinedNative(record, args, count);
    }
    return ObjErrorObject(k_errBadArgumentType);
}
