// Powers and roots: '^', the power of ten '₁₀^', NTHROOT, '√', '²' and the reciprocal.

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "decimal/num_random_gamma.h"
#include "language/eval_teller.h"
#include "language/num_matrix_ops.h"
#include "language/obj_access.h"
#include "language/ops_routines.h"
#include "language/ops_support.h"
#include "language/unit_eval.h"
#include "language/unit_routines.h"

namespace {

// Computes powers, roots, reciprocals and factorials by sorting operands by kind and handing them
// to decimal, complex, matrix or unit kernels. Unit operands are tested before the numeric kinds
// and go to the unit routines or are refused. Where a real kernel fails, '^' and NTHROOT try the
// complex one if OpsComplexResults() allows it. CmdOpPowerOfTen is the one command here that keeps
// progress between entries, in its evaluator frame. The constant below is the base that RealPower
// recognizes for the exponential.
constexpr TDecimal k_e = DecMakeConst(1, 0, 0x0271828182846000ULL);
constexpr int k_complexMode = 0;  // complex kernels take their angles in radians

TQVObj* ComplexPower(const TQVObj* a, const TQVObj* b) {
    TDecComplex x{}, y{}, out{};
    ObjGetComplex(a, &x);
    ObjGetComplex(b, &y);
    TDecStatus status;
    // A real operand on one side selects a kernel that takes it as a plain decimal. The last
    // branch also serves two reals, which arrive here when RealPower falls back.
    if (ObjIsComplex(a) && !ObjIsComplex(b))
        status = DecComplexPowReal(x, y.m_re, out, k_complexMode);
    else if (!ObjIsComplex(a) && ObjIsComplex(b))
        status = DecRealPowComplex(x.m_re, y, out, k_complexMode);
    else
        status = DecComplexPow(x, y, out, k_complexMode);
    return OpsComplex(status, out);
}

TQVObj* RealPower(const TQVObj* a, const TQVObj* b) {
    TDecimal x{}, y{}, out{};
    ObjGetReal(a, &x);
    ObjGetReal(b, &y);
    TDecStatus status;
    // The base must equal k_e exactly and both operands must be real objects; a base off by one
    // digit goes through the general power.
    if (ObjIsReal(a) && ObjIsReal(b) && DecEqual(x, k_e))
        status = DecExpRounded(y, out);
    else
        status = DecPowStrict(x, y, out);
    // Any failed status leads to the retry, which starts again from the original objects. If it
    // fails too, the complex kernel's error is the one reported.
    if (!DecStatusOk(status) && OpsComplexResults()) {
        return ComplexPower(a, b);
    }
    return OpsReal(status, out, OpsFirstFlags(a));
}

// Exponentiation by squaring in 64-bit wrapping arithmetic; the object keeps 40 bits.
TQVObj* IntegerPower(const TQVObj* a, const TQVObj* b) {
    int64_t base = ObjIntegerValue(a), exponent = ObjIntegerValue(b);
    // A negative exponent leaves the integers: 2^-3 is computed in decimal and returned as the
    // real 0.125.
    if (exponent < 0) {
        TDecimal x{}, y{}, out{};
        DecFromInt64(base, x);
        DecFromInt64(exponent, y);
        return OpsReal(DecPow(x, y, out), out);
    }
    if (base == 0 && exponent == 0) return ObjErrorObject(k_decStatusUndefinedResult);
    // Unsigned arithmetic makes wrapping well defined; signed overflow would be undefined
    // behavior.
    uint64_t result = 1, square = uint64_t(base);
    // Each pass uses one bit of the exponent. For 3^5 the bits are 1, 0, 1: result 3, then
    // unchanged, then 3 × 81 = 243.
    for (uint64_t e = uint64_t(exponent); e != 0; e >>= 1) {
        if (e & 1) result *= square;
        square *= square;
    }
    return ObjNewInt64(int64_t(result));
}

// The tests widen step by step, so their order matters: integers also pass the real test, and
// reals also pass the number test.
TQVObj* Power(const TQVObj* a, const TQVObj* b) {
    if (ObjIsInteger(a) && ObjIsInteger(b)) return IntegerPower(a, b);
    if (OpsIsRealOrInteger(a) && OpsIsRealOrInteger(b)) return RealPower(a, b);
    if (OpsIsNumber(a) && OpsIsNumber(b)) return ComplexPower(a, b);
    if (ObjIsMatrix(a) && OpsIsRealOrInteger(b)) {
        TDecimal n{};
        ObjGetReal(b, &n);
        TQVObj* result = nullptr;
        TDecStatus status = NumMatrixPower(a, n, &result, true);
        // A successful status with a null matrix becomes the insufficient-memory error inside
        // OpsMatrix.
        return OpsMatrix(status, result);
    }
    return ObjErrorObject(k_errBadArgumentType);
}

}  // namespace

TQVObj* CmdOpPower(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    if (ObjIsUnit(args[0]) || ObjIsUnit(args[1])) {
        return CmdUnitPower(args, count, TUnitPowerMode::Caret);
    }
    return Power(args[0], args[1]);
}

// x ₁₀^ y = x × 10^y: on the frame's first entry y is replaced by 10^y, then the product.
TQVObj* CmdOpPowerOfTen(const TCmdRecord* record, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    EvalTeller teller(args, count);
    // State 0 marks the first entry, when the second argument is still the exponent.
    if (teller.State() == 0) {
        const TDecimal& ten = DecConstTable[k_decConstTen];
        TQVObj* power;
        if (OpsIsRealOrInteger(args[1])) {
            TDecimal y{}, out{};
            ObjGetReal(args[1], &y);
            power = OpsReal(DecPowRaw(ten, y, out, k_decPowInfinityRules), out);
        } else if (ObjIsComplex(args[1])) {
            TDecComplex out{};
            power =
                OpsComplex(DecRealPowComplex(ten, *ObjComplex(args[1]), out, k_complexMode), out);
        } else {
            return ObjErrorObject(k_errBadArgumentType);
        }
        // An error is returned before the frame is changed, so a failed power is never multiplied.
        if (ObjIsError(power)) return power;
        // A unit is scaled by the evaluator in a pass of its own (the unit routines tell
        // their passes by this frame's state), so the product goes out as a call.
        if (ObjIsUnit(args[0])) return teller.Run(UnitCall(TUnitOp::Mul, args[0], power));
        teller.SetSlot(1, power);
        // Records that the exponent has been replaced. Without it, a later entry with y = 2 would
        // take the stored 100 as an exponent and compute 10^100.
        teller.State() = 1;
    } else if (ObjIsUnit(args[0])) {
        // On a later entry with a unit, the product has already been evaluated as a call, so its
        // result is taken from the frame instead of multiplying again.
        return teller.TakeSlot();
    }
    return CmdOpTimes(record, args, count);
}

// n NTHROOT x: x^(1/n).
TQVObj* CmdOpNthRoot(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* n = args[0];
    const TQVObj* x = args[1];
    if (ObjIsUnit(n) || ObjIsUnit(x)) return OpsUnitUnsupported();
    if (!OpsIsNumber(n) || !OpsIsNumber(x)) return ObjErrorObject(k_errBadArgumentType);
    TDecComplex zn{}, zx{}, zout{};
    ObjGetComplex(n, &zn);
    ObjGetComplex(x, &zx);
    if (OpsIsRealOrInteger(n) && OpsIsRealOrInteger(x)) {
        TDecimal out{};
        // The operands arrive as n, x but the kernel takes x first: 3 NTHROOT 8 asks for the cube
        // root of 8, which is 2.
        TDecStatus status = DecNthRoot(zx.m_re, zn.m_re, out);
        if (DecStatusOk(status)) return OpsReal(status, out);
        // Without complex results the kernel's own status is replaced by the invalid-input error.
        if (!OpsComplexResults()) return ObjErrorObject(k_errInvalidInput);
    }
    return OpsComplex(DecComplexRoot(zx, zn, zout, k_complexMode), zout);
}

TQVObj* CmdOpSqrt(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* x = args[0];
    if (ObjIsUnit(x)) return CmdUnitPower(args, count, TUnitPowerMode::Root);
    TDecComplex z{}, out{};
    if (OpsIsRealOrInteger(x)) {
        ObjGetComplex(x, &z);  // the imaginary part +0
        if (z.m_re.m_kind >= 0) {
            TDecimal r{};
            // The raw root keeps its guard digits, and OpsReal rounds it once.
            return OpsReal(DecSqrtRaw(z.m_re, r), r);
        }
        // A negative operand such as -4 has the root 2i, so it is computed only through the
        // complex fallback.
        return OpsComplexFallback([&] { return OpsComplex(DecComplexSqrt(z, out), out); });
    }
    if (!ObjIsComplex(x)) return ObjErrorObject(k_errBadArgumentType);
    return OpsComplex(DecComplexSqrt(*ObjComplex(x), out), out);
}

TQVObj* CmdOpSquare(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    TQVObj* x = args[0];
    if (ObjIsUnit(x)) return CmdUnitPower(args, count, TUnitPowerMode::Square);
    // An integer is squared in decimal and gives a real, so it does not wrap in 64 bits as an
    // integer raised to the power 2 does in IntegerPower.
    if (ObjIsInteger(x)) {
        TDecimal r{}, out{};
        ObjGetReal(x, &r);
        return OpsReal(DecMulRaw(r, r, out), out);
    }
    return CmdMultiply(x, x);
}

TQVObj* CmdOpInverse(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* x = args[0];
    if (ObjIsUnit(x)) return CmdUnitInverse(args, count);
    if (OpsIsRealOrInteger(x)) {
        TDecimal r{}, out{};
        ObjGetReal(x, &r);
        // An integer operand also gives a real: the inverse of 4 is 0.25. Division by zero is left
        // to the kernel's status.
        return OpsReal(DecDivRaw(DecConstTable[k_decConstOne], r, out), out);
    }
    if (ObjIsComplex(x)) {
        TDecComplex out{};
        return OpsComplex(DecRealDivComplexRaw(DecConstTable[k_decConstOne], *ObjComplex(x), out),
                          out);
    }
    if (ObjIsMatrix(x)) {
        TQVObj* result = nullptr;
        TDecStatus status = NumMatrixInverse(x, &result, true);
        return OpsMatrix(status, result);
    }
    return ObjErrorObject(k_errBadArgumentType);
}

// x!: the exact product for non-negative integers, gamma(x + 1) otherwise.
TQVObj* CmdOpFactorial(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    // Units, complex numbers and matrices are refused here. An integer argument gives a real
    // result.
    if (!OpsIsRealOrInteger(args[0])) return ObjErrorObject(k_errBadArgumentType);
    TDecimal x{}, out{};
    ObjGetReal(args[0], &x);
    return OpsReal(NumFactorial(x, out), out);
}
