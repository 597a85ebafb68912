// Value-to-pixel mapping on the unrounded decimal operations.
#include "toolkit/gfx_value.h"

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"

// A degenerate range (hi = lo) divides by zero; the decimal result (an
// error value or an infinity) then saturates like every other result.
int GfxValueToPixel(const TDecimal& lo, const TDecimal& hi, const TDecimal& v, int n) {
    TDecimal offset, span, count, scaled, ratio;
    DecSubRaw(v, lo, offset);
    DecSubRaw(hi, lo, span);
    DecFromInt32(n, count);
    DecMulRaw(count, offset, scaled);
    DecDivRaw(scaled, span, ratio);
    return DecToInt32(ratio);
}
