// The four operations over reals, 40-bit integers, complex numbers, matrices, strings (the
// sum) and units, by the type pair of their arguments.

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "language/num_matrix_ops.h"
#include "language/obj_access.h"
#include "language/ops_routines.h"
#include "language/ops_support.h"
#include "language/to_text.h"
#include "language/unit_routines.h"

namespace {

// Computes the sum, difference, product and quotient of two objects by choosing a routine from
// their types. The operator commands enter through Binary, which checks the count and hands unit
// operands to the unit routines with the whole argument array; other pairs go on to Arith, which
// CmdAdd and CmdMultiply enter directly. Arith joins text for a sum with a string and otherwise
// switches on the type pair. OpsRealArithInto is a separate entry for two reals that shares
// RealArithValue with the ordinary path, so both compute the same value.
enum class TArith { Add, Sub, Mul, Div };

// Leaves the raw result and its status together for the caller, which must pass both on to OpsReal
// or OpsRealInto. Integers arrive here too, when paired with a real, and are read as decimals.
TDecStatus RealArithValue(TArith op, const TQVObj* a, const TQVObj* b, TDecimal& out) {
    TDecimal x{}, y{};
    ObjGetReal(a, &x);
    ObjGetReal(b, &y);
    switch (op) {
        case TArith::Add:
            return DecAddSubRaw(x, y, out, false);
        case TArith::Sub:
            return DecAddSubRaw(x, y, out, true);
        case TArith::Mul:
            return DecMulRaw(x, y, out);
        default:
            return DecDivRaw(x, y, out);
    }
}

TQVObj* RealArith(TArith op, const TQVObj* a, const TQVObj* b) {
    TDecimal out{};
    TDecStatus status = RealArithValue(op, a, b, out);
    // The flags are taken from the first operand alone, so the order of the operands matters here
    // even for a sum.
    return OpsReal(status, out, OpsFirstFlags(a));
}

TQVObj* IntegerArith(TArith op, const TQVObj* a, const TQVObj* b) {
    // Two's-complement wrapping in unsigned arithmetic; the object keeps the low 40 bits.
    uint64_t x = uint64_t(ObjIntegerValue(a)), y = uint64_t(ObjIntegerValue(b));
    switch (op) {
        case TArith::Add:
            return ObjNewInt64(int64_t(x + y));
        case TArith::Sub:
            return ObjNewInt64(int64_t(x - y));
        case TArith::Mul:
            // Wrapping at 64 bits does not disturb the low 40 bits: 2^20 times 2^20 is 2^40, whose
            // low 40 bits are 0.
            return ObjNewInt64(int64_t(x * y));
        default:
            // Tested first because integer division by zero is undefined in C++. The decimal
            // status doubles as the error code.
            if (y == 0) return ObjErrorObject(k_decStatusDivideByZero);
            // Divides the signed values, not x and y, whose unsigned quotient would be wrong for
            // negatives. The quotient is cut toward zero: -7 / 2 gives -3.
            return ObjNewInt64(ObjIntegerValue(a) / ObjIntegerValue(b));  // 40-bit: no overflow
    }
}

// Real and integer operands are widened to complex first, so one routine serves each mixed pair.
TQVObj* ComplexArith(TArith op, const TQVObj* a, const TQVObj* b) {
    TDecComplex x{}, y{}, out{};
    ObjGetComplex(a, &x);
    ObjGetComplex(b, &y);
    TDecStatus status;
    switch (op) {
        case TArith::Add:
        case TArith::Sub: {
            // Each part rounds with its own sticky digit: the raw pair would share one status
            // between them and misround a part that sits on a tie.
            const bool sub = op == TArith::Sub;
            const TDecStatus re =
                sub ? DecSub(x.m_re, y.m_re, out.m_re) : DecAdd(x.m_re, y.m_re, out.m_re);
            const TDecStatus im =
                sub ? DecSub(x.m_im, y.m_im, out.m_im) : DecAdd(x.m_im, y.m_im, out.m_im);
            // A failure of the real part wins; otherwise the imaginary part's status stands for
            // both.
            status = DecStatusOk(re) ? im : re;
            break;
        }
        case TArith::Mul:
            status = DecComplexMulRaw(x, y, out);
            break;
        default:
            status = DecComplexDivRaw(x, y, out);
            break;
    }
    return OpsComplex(status, out);
}

// A matrix with a real, integer or complex scalar in either order.
TQVObj* MatrixScalar(TArith op, const TQVObj* a, const TQVObj* b) {
    // The order matters only for division, because scaling gives the same matrix from either side.
    bool matrixFirst = ObjIsMatrix(a);
    const TQVObj* m = matrixFirst ? a : b;
    const TQVObj* s = matrixFirst ? b : a;
    TQVObj* result = nullptr;
    TDecStatus status;
    // Selects which of the two readings of the scalar below is used; the other is ignored.
    bool complex = ObjIsComplex(s);
    TDecimal x{};
    TDecComplex z{};
    ObjGetReal(s, &x);
    ObjGetComplex(s, &z);
    if (op == TArith::Mul) {
        status = complex ? NumMatrixScaleComplex(m, z, &result) : NumMatrixScale(m, x, &result);
    } else if (op == TArith::Div && matrixFirst) {
        status = complex ? NumMatrixDivComplex(m, z, &result) : NumMatrixDivScalar(m, x, &result);
    } else if (op == TArith::Div) {
        // A number divided by a matrix: the inverse scaled by the number.
        TQVObj* inverse = nullptr;
        // For example, 6 divided by the 1 x 1 matrix [2] becomes 6 times [0.5], which is [3].
        status = NumMatrixInverse(m, &inverse, true);
        if (!DecStatusOk(status)) return ObjErrorObject(status);
        status = complex ? NumMatrixScaleComplex(inverse, z, &result)
                         : NumMatrixScale(inverse, x, &result);
        // The inverse is only an intermediate, so it is let go whether or not the scaling
        // succeeded; status still carries the outcome.
        ObjFreeIfUnused(inverse);
    } else {
        // Reached by sums and differences: a scalar is not spread over the cells of a matrix.
        return ObjErrorObject(k_errBadArgumentType);
    }
    return OpsMatrix(status, result);
}

// The operands keep their order, since neither the product nor the quotient of matrices commutes.
// The routine's status and result go to OpsMatrix together.
TQVObj* MatrixMatrix(TArith op, const TQVObj* a, const TQVObj* b) {
    TQVObj* result = nullptr;
    TDecStatus status;
    switch (op) {
        case TArith::Add:
            status = NumMatrixAdd(a, b, &result);
            break;
        case TArith::Sub:
            status = NumMatrixSub(a, b, &result);
            break;
        case TArith::Mul:
            status = NumMatrixMul(a, b, &result, true);
            break;
        default:
            status = NumMatrixDivide(a, b, &result, true);
            break;
    }
    return OpsMatrix(status, result);
}

// A string and any other object: the other's text joined on its side.
TQVObj* JoinText(const TQVObj* a, const TQVObj* b) {
    // Two strings need no conversion and no temporary object.
    if (ObjIsString(a) && ObjIsString(b)) return ObjNewStringConcat(a, b);
    const TQVObj* other = ObjIsString(a) ? b : a;
    size_t length = 0;
    char16_t* text = ObjToText(other, -1, -1, -1, &length);
    if (!text) return ObjErrorObject(k_errInsufficientMemory);
    // Longer than any string may be: the constructor refuses it (no int overflow here).
    int n = length > size_t(k_objStringMaxChars) ? k_objStringMaxChars + 1 : int(length);
    TQVObj* otherString = ObjNewStringFromText(text, n, false);
    // Freed before the error test, so that the early return does not leak the text.
    ObjFreeText(text);
    if (ObjIsError(otherString)) return otherString;
    // Keeps the operand order: "n=" plus 5 joins as "n=5", and 5 plus "n" as "5n".
    TQVObj* joined =
        ObjIsString(a) ? ObjNewStringConcat(a, otherString) : ObjNewStringConcat(otherString, b);
    // The temporary string is needed only for the join, and is released even when the join gave an
    // error object.
    ObjFreeIfUnused(otherString);
    return joined;
}

TQVObj* Arith(TArith op, const TQVObj* a, const TQVObj* b) {
    // Comes before the unit test, so a string plus a unit joins as text instead of being refused.
    if (op == TArith::Add && (ObjIsString(a) || ObjIsString(b))) return JoinText(a, b);
    // Unit operands need an evaluator frame: the operator rows route them (UnitArith).
    if (ObjIsUnit(a) || ObjIsUnit(b)) return ObjErrorObject(k_errBadArgumentType);
    // The key depends on the order of the types, so mixed pairs are listed both ways. An integer
    // with a real is computed as a real; only two integers stay in integer arithmetic.
    switch (OpsKey(a, b)) {
        case OpsKey(k_objReal, k_objReal):
        case OpsKey(k_objInteger, k_objReal):
        case OpsKey(k_objReal, k_objInteger):
            return RealArith(op, a, b);
        case OpsKey(k_objInteger, k_objInteger):
            return IntegerArith(op, a, b);
        case OpsKey(k_objComplex, k_objReal):
        case OpsKey(k_objComplex, k_objInteger):
        case OpsKey(k_objReal, k_objComplex):
        case OpsKey(k_objInteger, k_objComplex):
        case OpsKey(k_objComplex, k_objComplex):
            return ComplexArith(op, a, b);
        case OpsKey(k_objMatrix, k_objReal):
        case OpsKey(k_objMatrix, k_objInteger):
        case OpsKey(k_objReal, k_objMatrix):
        case OpsKey(k_objInteger, k_objMatrix):
        case OpsKey(k_objMatrix, k_objComplex):
        case OpsKey(k_objComplex, k_objMatrix):
            return MatrixScalar(op, a, b);
        case OpsKey(k_objMatrix, k_objMatrix):
            return MatrixMatrix(op, a, b);
        default:
            return ObjErrorObject(k_errBadArgumentType);
    }
}

// A unit operand: the unit routines, which compute the value through the evaluator.
TQVObj* UnitArith(TArith op, TQVObj** args, int count) {
    bool bothUnits = ObjIsUnit(args[0]) && ObjIsUnit(args[1]);
    switch (op) {
        case TArith::Add:
        case TArith::Sub:
            // A sum or difference goes here even when just one operand is a unit; the routine
            // deals with that case.
            return CmdUnitAddSub(args, count, op == TArith::Sub);
        case TArith::Mul:
            return bothUnits ? CmdUnitMulDiv(args, count, false) : CmdUnitScale(args, count, false);
        default:
            if (bothUnits) return CmdUnitMulDiv(args, count, true);
            // A unit over a number only scales its value, while a number over a unit puts the unit
            // in the denominator and takes a routine of its own.
            return ObjIsUnit(args[0]) ? CmdUnitScale(args, count, true)
                                      : CmdUnitDivideNumber(args, count);
    }
}

TQVObj* Binary(TArith op, TQVObj** args, int count) {
    // Must come first, as the tests below read both arguments.
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    // Mirrors the text test in Arith, so that a string plus a unit bypasses the unit routines. For
    // the other operations a unit paired with a string still goes to UnitArith.
    bool text = op == TArith::Add && (ObjIsString(args[0]) || ObjIsString(args[1]));
    if (!text && (ObjIsUnit(args[0]) || ObjIsUnit(args[1]))) return UnitArith(op, args, count);
    return Arith(op, args[0], args[1]);
}

}  // namespace

TQVObj* CmdPlus(const TCmdRecord*, TQVObj** args, int count) {
    return Binary(TArith::Add, args, count);
}
TQVObj* CmdOpMinus(const TCmdRecord*, TQVObj** args, int count) {
    return Binary(TArith::Sub, args, count);
}
TQVObj* CmdOpTimes(const TCmdRecord*, TQVObj** args, int count) {
    return Binary(TArith::Mul, args, count);
}
TQVObj* CmdOpDivide(const TCmdRecord*, TQVObj** args, int count) {
    return Binary(TArith::Div, args, count);
}

// Null means the case is not handled here, either because an operand is not a real (integers
// included) or because the routine is not one of the four; it does not signal an arithmetic
// failure.
TQVObj* OpsRealArithInto(TCmdEvaluate routine, const TQVObj* a, const TQVObj* b, TQVObj* place) {
    if (!ObjIsReal(a) || !ObjIsReal(b)) return nullptr;
    TArith op;
    // The operation is recognised by the address of its command function, so a new operator needs
    // its own branch here.
    if (routine == CmdPlus)
        op = TArith::Add;
    else if (routine == CmdOpMinus)
        op = TArith::Sub;
    else if (routine == CmdOpTimes)
        op = TArith::Mul;
    else if (routine == CmdOpDivide)
        op = TArith::Div;
    else
        return nullptr;
    TDecimal out{};
    TDecStatus status = RealArithValue(op, a, b, out);
    return OpsRealInto(status, out, OpsFirstFlags(a), place);
}

// These two skip Binary and have no evaluator frame to offer, so a unit operand gives the argument
// type error, unless a sum joins it to a string.
TQVObj* CmdAdd(TQVObj* a, TQVObj* b) { return Arith(TArith::Add, a, b); }
TQVObj* CmdMultiply(TQVObj* a, TQVObj* b) { return Arith(TArith::Mul, a, b); }
