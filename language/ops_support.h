// Shared pieces of the operator and elementary-function routines: the type-pair dispatch key,
// results from decimal statuses, the complex fallback and the settings they read.
#pragma once

#include "decimal/dec_types.h"
#include "language/eval_host.h"
#include "language/obj.h"
#include "language/obj_new.h"

// The dispatch key of two arguments: type of the second x 256 + type of the first.
constexpr int OpsKey(int first, int second) { return second * 256 + first; }
inline int OpsKey(const TQVObj* a, const TQVObj* b) { return OpsKey(a->m_type, b->m_type); }

inline bool OpsIsRealOrInteger(const TQVObj* o) { return ObjIsReal(o) || ObjIsInteger(o); }
inline bool OpsIsNumber(const TQVObj* o) { return OpsIsRealOrInteger(o) || ObjIsComplex(o); }

inline int OpsAngleMode() { return EvalHost().m_angleMode(); }
inline bool OpsComplexResults() { return EvalHost().m_complexResults(); }

// A real result of a status (0 and 1 are success), with the given flag bits.
TQVObj* OpsReal(TDecStatus status, const TDecimal& value, uint8_t flags = 0);
// The same value written into `place`, a real that only its holder holds: place, or the error.
TQVObj* OpsRealInto(TDecStatus status, const TDecimal& value, uint8_t flags, TQVObj* place);
// A complex result of a status; each part is rounded.
TQVObj* OpsComplex(TDecStatus status, const TDecComplex& value);
// A matrix result of a numerics status.
TQVObj* OpsMatrix(TDecStatus status, TQVObj* matrix);
// The answer outside the real domain: the complex value when complex results are on, else
// error 24.
template <typename F>
TQVObj* OpsComplexFallback(F compute) {
    if (!OpsComplexResults()) return ObjErrorObject(k_errInvalidInput);
    return compute();
}
// The answer of operators that have no meaning for unit operands: error 47.
TQVObj* OpsUnitUnsupported();
// The flag bits a real result of two real operands carries: the first operand's display bits.
inline uint8_t OpsFirstFlags(const TQVObj* a) {
    return ObjIsReal(a) ? uint8_t(a->m_flags & k_objFlagDms) : 0;
}
