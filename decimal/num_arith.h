// Value-style wrappers for the probability, inference and finance routines: the values and
// raw steps of num_value.h with the transcendental kernels added.
#pragma once

#include "decimal/dec_real_func.h"
#include "decimal/num_random_gamma.h"
#include "decimal/num_value.h"

namespace num {

// ---- Transcendental kernels: unrounded, with the NaN and infinity rules -------------------

// ln x; status 9 for 0 (-Inf), 10 for x < 0 (NaN).
inline TDecStatus LnS(const TDecimal& x, TDecimal& out) { return DecLn(x, out); }
inline TDecimal Ln(const TDecimal& x) {
    TDecimal r{};
    DecLn(x, r);
    return r;
}
// ln(1 + x) without cancellation for small x.
inline TDecStatus Ln1pS(const TDecimal& x, TDecimal& out) { return DecLnp1Raw(x, out); }
inline TDecimal Ln1p(const TDecimal& x) {
    TDecimal r{};
    DecLnp1Raw(x, r);
    return r;
}
inline TDecimal Exp(const TDecimal& x) {
    TDecimal r{};
    DecExpValueRaw(x, r);
    return r;
}
// e^x and e^x - 1 from one kernel run (either output may be null).
inline TDecStatus ExpBoth(const TDecimal& x, TDecimal* ex, TDecimal* exm1) {
    return DecExpRaw(x, ex, exm1);
}
inline TDecimal Expm1(const TDecimal& x) {
    TDecimal r{};
    DecExpRaw(x, nullptr, &r);
    return r;
}
// x^y with the infinity rules (mode 1).
inline TDecStatus PowS(const TDecimal& x, const TDecimal& y, TDecimal& out) {
    return DecPowRaw(x, y, out, 1);
}
inline TDecimal Pow(const TDecimal& x, const TDecimal& y) {
    TDecimal r{};
    DecPowRaw(x, y, r, 1);
    return r;
}
// sin x in radians, unrounded.
inline TDecimal SinRad(const TDecimal& x) {
    TDecimal r{};
    DecTrigKernel(x, r, 3, 0);
    return r;
}

// gamma(x) and ln|gamma(x)|, unrounded.
inline TDecimal Gamma(const TDecimal& x) {
    TDecimal r{};
    NumGamma(x, r);
    return r;
}
inline TDecimal LnGamma(const TDecimal& x) {
    TDecimal r{};
    NumLnGamma(x, r);
    return r;
}

}  // namespace num
