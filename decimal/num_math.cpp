// Binds the numeric library's fits to the real-function kernels.
#include "decimal/num_math.h"

#include "decimal/dec_real_func.h"

// Forwards the logarithm, exponential, power, sine and cosine to the decimal kernels, fixing the
// options callers do not choose, such as the infinity rules for powers, and handing each kernel's
// status back unchanged.
TDecStatus NumLnRaw(const TDecimal& x, TDecimal& out) { return DecLn(x, out); }

TDecStatus NumExpRaw(const TDecimal& x, TDecimal& out) { return DecExpRaw(x, &out, nullptr); }

TDecStatus NumPowRaw(const TDecimal& x, const TDecimal& y, TDecimal& out) {
    return DecPowRaw(x, y, out, k_decPowInfinityRules);
}

TDecStatus NumSinRaw(const TDecimal& x, TDecimal& out, int angleMode) {
    return DecTrigKernel(x, out, k_decTrigSin, angleMode);
}

TDecStatus NumCosRaw(const TDecimal& x, TDecimal& out, int angleMode) {
    return DecTrigKernel(x, out, k_decTrigCos, angleMode);
}
