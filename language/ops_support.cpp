// Results of the operator routines from decimal and matrix statuses.

#include "language/ops_support.h"

#include "decimal/dec_core.h"

namespace {

TDecimal Rounded(TDecStatus status, const TDecimal& value) {
    TDecimal rounded = value;
    DecNormalize(status, rounded);
    rounded.m_flags = 0;
    return rounded;
}

}  // namespace

TQVObj* OpsReal(TDecStatus status, const TDecimal& value, uint8_t flags) {
    if (!DecStatusOk(status)) return ObjErrorObject(status);
    return ObjNewReal(Rounded(status, value), flags);
}

TQVObj* OpsRealInto(TDecStatus status, const TDecimal& value, uint8_t flags, TQVObj* place) {
    if (!DecStatusOk(status)) return ObjErrorObject(status);
    ObjWriteReal(place, Rounded(status, value), flags);
    return place;
}

TQVObj* OpsComplex(TDecStatus status, const TDecComplex& value) {
    if (!DecStatusOk(status)) return ObjErrorObject(status);
    // Raw results keep their guard digits: round each part once, with the status as its
    // sticky digit, before the object takes them.
    TDecComplex parts = value;
    DecNormalize(status, parts.m_re);
    DecNormalize(status, parts.m_im);
    parts.m_re.m_flags = 0;
    parts.m_im.m_flags = 0;
    return ObjNewComplex(parts, 0);
}

TQVObj* OpsMatrix(TDecStatus status, TQVObj* matrix) {
    if (!DecStatusOk(status)) return ObjErrorObject(status);
    return matrix ? matrix : ObjErrorObject(k_errInsufficientMemory);
}

TQVObj* OpsUnitUnsupported() { return ObjErrorObject(k_errBadArgumentType); }
