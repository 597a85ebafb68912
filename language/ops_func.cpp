// The circular, hyperbolic, logarithmic and exponential functions over reals (in the current
// angle mode), integers (as reals) and complex numbers, with the complex fallback outside
// the real domain.

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "language/obj_access.h"
#include "language/ops_routines.h"
#include "language/ops_support.h"
#include "language/unit_routines.h"

namespace {

// Evaluates the elementary functions through one dispatcher, Elementary, which the commands
// generated at the end call with their TFunc tag. Units go to AngleUnit and complex numbers to
// ComplexKernel; reals and integers go to RealKernel when InRealDomain accepts them, and otherwise
// to the complex kernel by way of OpsComplexFallback. The kernels return a status and fill an
// output, which OpsReal or OpsComplex turns into a result or error object. A new function needs a
// tag, a case in both kernels, a domain case if its real domain is bounded, and a macro row.
enum class TFunc {
    Sin,
    Cos,
    Tan,
    Cot,
    Asin,
    Acos,
    Atan,
    Acot,
    Sinh,
    Cosh,
    Tanh,
    Asinh,
    Acosh,
    Atanh,
    Ln,
    Log,
    Exp,
    Alog,
    Expm1,
    Lnp1,
};

// The user's angle mode reaches the real kernel alone, so ASIN of 2, when it falls back to
// complex, is in radians even in another mode.
constexpr int k_complexMode = 0;  // complex kernels take and give angles in radians
const TDecimal& One() { return DecConstTable[k_decConstOne]; }

TDecStatus ComplexKernel(TFunc f, const TDecComplex& z, TDecComplex& out) {
    switch (f) {
        case TFunc::Sin:
            return DecComplexSin(z, out, k_complexMode);
        case TFunc::Cos:
            return DecComplexCos(z, out, k_complexMode);
        case TFunc::Tan:
            // Tangent and cotangent share a kernel; the last argument chooses, true for tangent.
            return DecComplexTanCot(z, out, k_complexMode, true);
        case TFunc::Cot:
            return DecComplexTanCot(z, out, k_complexMode, false);
        case TFunc::Asin:
            return DecComplexAsin(z, out, k_complexMode);
        case TFunc::Acos:
            return DecComplexAcos(z, out, k_complexMode);
        case TFunc::Atan:
            return DecComplexAtan(z, out, k_complexMode);
        case TFunc::Acot:
            return DecComplexAcot(z, out, k_complexMode);
        case TFunc::Sinh:
            return DecComplexSinh(z, out, k_complexMode);
        case TFunc::Cosh:
            return DecComplexCosh(z, out, k_complexMode);
        case TFunc::Tanh:
            return DecComplexTanh(z, out, k_complexMode);
        case TFunc::Asinh:
            return DecComplexAsinh(z, out, k_complexMode);
        case TFunc::Acosh:
            return DecComplexAcosh(z, out, k_complexMode);
        case TFunc::Atanh:
            return DecComplexAtanh(z, out, k_complexMode);
        case TFunc::Ln:
            return DecComplexLn(z, out, k_complexMode);
        case TFunc::Log:
            return DecComplexLog10(z, out, k_complexMode);
        case TFunc::Exp:
            return DecComplexExp(z, out, k_complexMode);
        case TFunc::Alog:
            return DecComplexAlog(z, out, k_complexMode);
        case TFunc::Expm1: {
            TDecStatus s = DecComplexExp(z, out, k_complexMode);
            if (!DecStatusOk(s)) return s;
            // The difference overwrites the exponential in place. It stays unrounded here, and
            // OpsComplex later rounds each part once.
            return DecComplexSubRealRaw(out, One(), out);
        }
        case TFunc::Lnp1: {
            // Builds 1 + z in a temporary because z belongs to the caller: z = 0 gives w = 1 and a
            // logarithm of 0.
            TDecComplex w{};
            TDecStatus s = DecComplexAddRealRaw(z, One(), w);
            if (!DecStatusOk(s)) return s;
            return DecComplexLn(w, out, k_complexMode);
        }
    }
    return k_decStatusInvalidInput;
}

// Whether x lies in the function's real domain.
bool InRealDomain(TFunc f, const TDecimal& x) {
    switch (f) {
        case TFunc::Asin:
        case TFunc::Acos:
        case TFunc::Atanh:
            // The magnitude test covers both ends at once: -1 and 1 stay real, 1.5 and -1.5 do
            // not. ATANH of 1 therefore reaches the real kernel, whose status decides the outcome.
            return DecMagnitudeLessEq(x, One());
        case TFunc::Acosh:
            return DecLessEq(One(), x);
        case TFunc::Ln:
        case TFunc::Log:
            // A negative m_kind sends the argument to the complex kernel; CmdOpSqrt splits its
            // operands by the same test.
            return x.m_kind >= 0;
        case TFunc::Lnp1: {
            // ln(1 + x) is real down to x = -1 (whose logarithm is the kernel's own error).
            TDecimal minusOne = DecConstTable[k_decConstMinusOne];
            return DecLessEq(minusOne, x);
        }
        default:
            // Functions with no case above always take the real kernel, so a pole such as COT at 0
            // is left to the kernel's status.
            return true;
    }
}

// The mode matters to the circular functions and their inverses; the hyperbolic, logarithmic and
// exponential cases ignore it. The caller must have checked the domain with InRealDomain where the
// function has one.
TDecStatus RealKernel(TFunc f, const TDecimal& x, TDecimal& out, int mode) {
    switch (f) {
        case TFunc::Sin:
            return DecSin(x, out, mode);
        case TFunc::Cos:
            return DecCos(x, out, mode);
        case TFunc::Tan:
            return DecTan(x, out, mode);
        case TFunc::Cot:
            return DecTrigKernel(x, out, k_decTrigCot, mode);
        case TFunc::Asin:
            // The inverse kernel is told which function to invert, so the sine code here means
            // arcsine, and the tangent code below means arctangent.
            return DecArcTrigKernel(x, out, k_decTrigSin, mode);
        case TFunc::Acos:
            return DecAcos(x, out, mode);
        case TFunc::Atan:
            return DecArcTrigKernel(x, out, k_decTrigTan, mode);
        case TFunc::Acot:
            return DecAcot(x, out, mode);
        case TFunc::Sinh:
            // One kernel serves both functions through two output pointers; null marks the one not
            // wanted.
            return DecSinhCosh(x, &out, nullptr);
        case TFunc::Cosh:
            return DecSinhCosh(x, nullptr, &out);
        case TFunc::Tanh:
            return DecTanh(x, out);
        case TFunc::Asinh:
            return DecAsinh(x, out);
        case TFunc::Acosh:
            return DecAcosh(x, out);
        case TFunc::Atanh:
            return DecAtanh(x, out);
        case TFunc::Ln:
            return DecLn(x, out);
        case TFunc::Log:
            return DecLog10(x, out);
        case TFunc::Exp:
            return DecExp(x, &out, nullptr);
        case TFunc::Alog:
            return DecPow(DecConstTable[k_decConstTen], x, out);
        case TFunc::Expm1:
            // The second output of DecExp is e^x - 1. Subtracting 1 from a rounded e^x would lose
            // a tiny x: at 1E-20 the exponential rounds to 1 and the difference to 0.
            return DecExp(x, nullptr, &out);
        case TFunc::Lnp1:
            return DecLnp1(x, out);
    }
    return k_decStatusInvalidInput;
}

// SIN, COS, TAN and COT of an angle unit: the angle in radians whatever the angle mode.
TQVObj* AngleUnit(TFunc f, const TQVObj* x) {
    // Other functions are refused before any conversion, since an angle is meaningful here just
    // for these four.
    if (f != TFunc::Sin && f != TFunc::Cos && f != TFunc::Tan && f != TFunc::Cot) {
        return OpsUnitUnsupported();
    }
    TDecComplex z{}, zout{};
    bool complex = false;
    // A non-null return is the error object to pass on; null means z holds the angle and complex
    // says which kernel to use.
    if (TQVObj* error = UnitAngleInRadians(x, z, complex)) return error;
    if (complex) return OpsComplex(ComplexKernel(f, z, zout), zout);
    TDecimal out{};
    // The angle is already in radians, so the mode is fixed. With the user's mode, 90 degrees,
    // converted to about 1.5708, would be taken as 1.5708 degrees.
    return OpsReal(RealKernel(f, z.m_re, out, k_decAngleRadians), out);
}

// Sorts the argument by kind, then by domain. An integer takes the same path as a real and gives a
// real result.
TQVObj* Elementary(TFunc f, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* x = args[0];
    TDecComplex z{}, zout{};
    if (ObjIsUnit(x)) return AngleUnit(f, x);
    if (ObjIsComplex(x)) return OpsComplex(ComplexKernel(f, *ObjComplex(x), zout), zout);
    if (!OpsIsRealOrInteger(x)) return ObjErrorObject(k_errBadArgumentType);
    ObjGetComplex(x, &z);  // the imaginary part +0
    if (!InRealDomain(f, z.m_re)) {
        // The complex evaluation is passed as a callable, so it runs only if OpsComplexFallback
        // calls it.
        return OpsComplexFallback([&] { return OpsComplex(ComplexKernel(f, z, zout), zout); });
    }
    TDecimal out{};
    return OpsReal(RealKernel(f, z.m_re, out, OpsAngleMode()), out);
}

}  // namespace

// Stamps out one command with the evaluator's signature; the record is unused. The second argument
// is a TFunc enumerator, so a misspelt one fails to compile, but a wrong existing one silently
// gives another function.
#define QV_ELEMENTARY(name, id)                                 \
    TQVObj* name(const TCmdRecord*, TQVObj** args, int count) { \
        return Elementary(TFunc::id, args, count);              \
    }

QV_ELEMENTARY(CmdOpSin, Sin)
QV_ELEMENTARY(CmdOpCos, Cos)
QV_ELEMENTARY(CmdOpTan, Tan)
QV_ELEMENTARY(CmdOpCot, Cot)
QV_ELEMENTARY(CmdOpAsin, Asin)
QV_ELEMENTARY(CmdOpAcos, Acos)
QV_ELEMENTARY(CmdOpAtan, Atan)
QV_ELEMENTARY(CmdOpAcot, Acot)
QV_ELEMENTARY(CmdOpSinh, Sinh)
QV_ELEMENTARY(CmdOpCosh, Cosh)
QV_ELEMENTARY(CmdOpTanh, Tanh)
QV_ELEMENTARY(CmdOpAsinh, Asinh)
QV_ELEMENTARY(CmdOpAcosh, Acosh)
QV_ELEMENTARY(CmdOpAtanh, Atanh)
QV_ELEMENTARY(CmdOpLn, Ln)
QV_ELEMENTARY(CmdOpLog, Log)
QV_ELEMENTARY(CmdOpExp, Exp)
QV_ELEMENTARY(CmdOpAlog, Alog)
QV_ELEMENTARY(CmdOpExpm1, Expm1)
QV_ELEMENTARY(CmdOpLnp1, Lnp1)

#undef QV_ELEMENTARY
