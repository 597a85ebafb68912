// One-argument operators: NEG and ABS (a unit in two passes of its frame), the complex parts
// ARG, CONJ, IM and RE, and NOT.

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/eval_teller.h"
#include "language/num_matrix_ops.h"
#include "language/obj_access.h"
#include "language/ops_routines.h"
#include "language/ops_support.h"

namespace {

// Answers calls of one-argument operators: each routine refuses a wrong argument count, then picks
// its computation by the argument's type and refuses types it has no case for. Where the value
// would not change, some routines hand back the argument object itself instead of a copy. NEG and
// ABS of a unit go through the evaluator, so those routines are entered twice for one call. ARG
// alone reads a setting, the angle mode.
constexpr TDecimal k_pi = DecMakeConst(1, 0, 0x0314159265359000ULL);

// First pass: the row applied to the unit's value is handed to the evaluator; second pass:
// the evaluated value in a new unit with the argument's name and factors.
TQVObj* UnitTwoPass(const TCmdRecord* record, TQVObj** args, int count) {
    // The teller tells the two entries apart, and both read the unit from args[0]. For NEG of a
    // unit with value 5, the first entry hands NEG(5) to the evaluator and the second wraps -5
    // with the old name and factors.
    EvalTeller teller(args, count);
    TQVObj* unit = args[0];
    if (!teller.IsReentry()) {
        TQVObj* value = ObjUnitValue(unit);
        TQVObj* call = ObjNewCall(record, &value, 1);
        if (ObjIsError(call)) return call;
        return teller.Run(call);
    }
    TQVObj* value = teller.TakeSlot();
    // An error from the inner call becomes the answer as it is; it must not be wrapped as a unit's
    // value.
    if (ObjIsError(value)) return value;
    return ObjNewUnit(ObjUnitName(unit), ObjUnitNameLength(unit), ObjUnitFactors(unit),
                      ObjUnitFactorBytes(unit), value);
}

// Null means the count is right, so callers return only a non-null result; args[0] may be read
// only after this check.
TQVObj* OneArgument(int count) {
    return count == 1 ? nullptr : ObjErrorObject(k_errBadArgumentCount);
}

}  // namespace

TQVObj* CmdOpNeg(const TCmdRecord* record, TQVObj** args, int count) {
    if (TQVObj* e = OneArgument(count)) return e;
    TQVObj* x = args[0];
    switch (x->m_type) {
        case k_objReal: {
            TDecimal out{};
            DecNegate(*ObjReal(x), out);
            return ObjNewReal(out, x->m_flags & k_objFlagDms);
        }
        case k_objInteger:
            // Subtracting as unsigned avoids signed overflow: 5 gives -5, and the most negative
            // 64-bit value wraps back to itself.
            return ObjNewInt64(int64_t(0 - uint64_t(ObjIntegerValue(x))));
        case k_objComplex: {
            // The negation works in place, so it is done on a copy and the argument keeps its
            // value. The display bits, including polar form, carry over.
            TDecComplex z = *ObjComplex(x);
            DecComplexNegateInPlace(z);
            return ObjNewComplex(z, x->m_flags & (k_objFlagDms | k_objFlagPolar));
        }
        case k_objMatrix: {
            TQVObj* result = nullptr;
            TDecStatus status = NumMatrixNegate(x, &result);
            return OpsMatrix(status, result);
        }
        case k_objUnit:
            return UnitTwoPass(record, args, count);
        default:
            return ObjErrorObject(k_errBadArgumentType);
    }
}

TQVObj* CmdOpAbs(const TCmdRecord* record, TQVObj** args, int count) {
    if (TQVObj* e = OneArgument(count)) return e;
    TQVObj* x = args[0];
    switch (x->m_type) {
        case k_objReal: {
            // A negative kind marks a negative number, so zero and positive reals come back as the
            // same object with their flags.
            if (ObjReal(x)->m_kind >= 0) return x;
            TDecimal out{};
            DecAbs(*ObjReal(x), out);
            return ObjNewReal(out, x->m_flags & k_objFlagDms);
        }
        case k_objInteger:
            return ObjIntegerValue(x) >= 0 ? x : ObjNewInt64(-ObjIntegerValue(x));
        case k_objComplex: {
            TDecimal out{};
            // OpsReal takes `out` by reference and reads it only once the modulus is computed, so
            // sharing one statement is fine. For 3+4i the result is 5, without display flags.
            return OpsReal(DecComplexAbsRaw(*ObjComplex(x), out), out);
        }
        case k_objMatrix:
            // A matrix gives one real, its norm, not a matrix of absolute values.
            return ObjNewRealNormalized(NumMatrixNorm(x));
        case k_objUnit:
            return UnitTwoPass(record, args, count);
        default:
            return ObjErrorObject(k_errBadArgumentType);
    }
}

// ARG of a real: zero has none (24), positive 0, negative half a turn in the angle mode.
TQVObj* CmdOpArg(const TCmdRecord*, TQVObj** args, int count) {
    if (TQVObj* e = OneArgument(count)) return e;
    TQVObj* x = args[0];
    int mode = OpsAngleMode();
    if (OpsIsRealOrInteger(x)) {
        TDecimal r{};
        // Integers are brought to a decimal here, so both types share the sign tests below.
        ObjGetReal(x, &r);
        if (DecIsZero(r)) return ObjErrorObject(k_errInvalidInput);
        if (r.m_kind > 0) return ObjStaticZero();
        if (mode == 0) return ObjNewReal(k_pi, 0);
        // With -5 as argument, mode 0 has already answered pi, mode 2 gives 200 and other modes
        // give 180.
        return ObjNewRealFromInt(mode == 2 ? 200 : 180);
    }
    if (!ObjIsComplex(x)) return ObjErrorObject(k_errBadArgumentType);
    TDecimal out{};
    return OpsReal(DecComplexArg(*ObjComplex(x), out, mode), out);
}

TQVObj* CmdOpConj(const TCmdRecord*, TQVObj** args, int count) {
    if (TQVObj* e = OneArgument(count)) return e;
    TQVObj* x = args[0];
    if (OpsIsRealOrInteger(x)) return x;
    if (!ObjIsComplex(x)) return ObjErrorObject(k_errBadArgumentType);
    TDecComplex z = *ObjComplex(x);
    // A zero imaginary part is left as it is; otherwise only the copy's sign changes, so 3+4i
    // becomes 3-4i.
    if (!DecIsZero(z.m_im)) DecNegateInPlace(z.m_im);
    return ObjNewComplex(z, x->m_flags & (k_objFlagDms | k_objFlagPolar));
}

TQVObj* CmdOpIm(const TCmdRecord*, TQVObj** args, int count) {
    if (TQVObj* e = OneArgument(count)) return e;
    TQVObj* x = args[0];
    // The zero is a real even when the argument is an integer, whereas RE returns an integer
    // unchanged.
    if (OpsIsRealOrInteger(x)) return ObjNewRealFromInt(0);
    if (!ObjIsComplex(x)) return ObjErrorObject(k_errBadArgumentType);
    return OpsReal(k_decStatusOk, ObjComplex(x)->m_im);
}

TQVObj* CmdOpRe(const TCmdRecord*, TQVObj** args, int count) {
    if (TQVObj* e = OneArgument(count)) return e;
    TQVObj* x = args[0];
    if (OpsIsRealOrInteger(x)) return x;
    if (!ObjIsComplex(x)) return ObjErrorObject(k_errBadArgumentType);
    return OpsReal(k_decStatusOk, ObjComplex(x)->m_re);
}

TQVObj* CmdOpNot(const TCmdRecord*, TQVObj** args, int count) {
    if (TQVObj* e = OneArgument(count)) return e;
    TQVObj* x = args[0];
    // The truth value keeps the argument's number type: a real gives real 1 or 0, an integer gives
    // integer 1 or 0.
    if (ObjIsReal(x)) return ObjNewRealFromInt(DecIsZero(*ObjReal(x)) ? 1 : 0);
    if (ObjIsInteger(x)) return ObjNewInt64(ObjIntegerValue(x) == 0 ? 1 : 0);
    if (!ObjIsString(x)) return ObjErrorObject(k_errBadArgumentType);
    int n = ObjStringLength(x);
    TQVObj* s = ObjNewString(n);
    if (ObjIsError(s)) return s;
    // The complement is computed as an int and cut back to 16 bits, so u'A' (0x0041) becomes
    // 0xFFBE, and a second NOT restores the text.
    for (int i = 0; i < n; ++i) ObjStringText(s)[i] = char16_t(~ObjStringText(x)[i]);
    return s;
}
