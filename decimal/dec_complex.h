// Complex arithmetic and functions on TDecComplex pairs, built on the real raw layer. The
// routines do not round (callers normalise each part) unless named as rounding; bytes 0-2 of an
// output's real part (type, flags and reference count of a complex object) are never written.
#pragma once

#include "decimal/dec_types.h"

// ---- Arithmetic (outputs may coincide with inputs; the larger part status is returned) -----

TDecStatus DecComplexAddRaw(const TDecComplex& a, const TDecComplex& b, TDecComplex& out);
TDecStatus DecComplexSubRaw(const TDecComplex& a, const TDecComplex& b, TDecComplex& out);
TDecStatus DecComplexMulRaw(const TDecComplex& a, const TDecComplex& b, TDecComplex& out);
TDecStatus DecComplexDivRaw(const TDecComplex& a, const TDecComplex& b, TDecComplex& out);
TDecStatus DecComplexDivRealRaw(const TDecComplex& z, const TDecimal& x, TDecComplex& out);
TDecStatus DecRealDivComplexRaw(const TDecimal& x, const TDecComplex& z, TDecComplex& out);
TDecStatus DecComplexAddRealRaw(const TDecComplex& z, const TDecimal& x, TDecComplex& out);
TDecStatus DecComplexSubRealRaw(const TDecComplex& z, const TDecimal& x, TDecComplex& out);
TDecStatus DecComplexScaleRaw(const TDecComplex& z, const TDecimal& x, TDecComplex& out);
void DecComplexNegateInPlace(TDecComplex& z);
bool DecComplexIsZero(const TDecComplex& z);
bool DecComplexEqual(const TDecComplex& a, const TDecComplex& b);
TDecStatus DecComplexMulI(const TDecComplex& z, TDecComplex& out);       // (-b, a)
TDecStatus DecComplexMulMinusI(const TDecComplex& z, TDecComplex& out);  // (b, -a)

// ---- Modulus, argument and polar forms (the angle mode applies to the argument only) -------

TDecStatus DecComplexAbsRaw(const TDecComplex& z, TDecimal& out);
TDecStatus DecComplexArg(const TDecComplex& z, TDecimal& out, int mode);
TDecStatus DecComplexFromPolar(const TDecimal& r, const TDecimal& theta, TDecComplex& out,
                               int mode);
TDecStatus DecComplexToPolar(const TDecComplex& z, TDecComplex& out, int mode);
// The polar conversions with both parts normalised.
TDecStatus DecComplexOpA(const TDecimal& r, const TDecimal& theta, TDecComplex& out, int mode);
TDecStatus DecComplexOpB(const TDecComplex& z, TDecComplex& out, int mode);

// ---- Exponential, logarithms, powers and roots ---------------------------------------------

TDecStatus DecComplexExp(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexAlog(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexLn(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexLog10(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexPow(const TDecComplex& z, const TDecComplex& w, TDecComplex& out, int mode);
TDecStatus DecComplexPowReal(const TDecComplex& z, const TDecimal& x, TDecComplex& out, int mode);
TDecStatus DecRealPowComplex(const TDecimal& x, const TDecComplex& w, TDecComplex& out, int mode);
TDecStatus DecComplexRoot(const TDecComplex& z, const TDecComplex& w, TDecComplex& out, int mode);
TDecStatus DecComplexSqrt(const TDecComplex& z, TDecComplex& out);

// ---- Circular and hyperbolic functions and their inverses ----------------------------------

TDecStatus DecComplexSin(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexCos(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexTanCot(const TDecComplex& z, TDecComplex& out, int mode, bool tangent);
TDecStatus DecComplexSinh(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexCosh(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexTanh(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexAtan(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexAcot(const TDecComplex& z, TDecComplex& out, int mode);
// Either output may be null.
TDecStatus DecComplexAcosAsin(const TDecComplex& z, TDecComplex* acosOut, TDecComplex* asinOut,
                              int mode);
TDecStatus DecComplexAcos(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexAsin(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexAtanh(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexAsinh(const TDecComplex& z, TDecComplex& out, int mode);
TDecStatus DecComplexAcosh(const TDecComplex& z, TDecComplex& out, int mode);
