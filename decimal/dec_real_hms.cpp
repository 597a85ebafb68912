// Conversions between decimal degrees (or hours) and the H.MMSS form: H, two digits of
// minutes and the seconds with their fraction after the point (10.3045 is 10 deg 30' 45").
#include "decimal/dec_core.h"
#include "decimal/dec_func_tables.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"

namespace {

const TDecimal& Hundred() { return DecTrigConstTable[k_decTrig100]; }

// The two digits of r at the given place after the point (place 2: minutes, 4: seconds).
int DigitPair(const TDecimal& r, int place) {
    TDecimal t;
    DecFracPart(r, t);
    TDecimal scale;
    DecFromInt32(place == 2 ? 100 : 10000, scale);
    DecMulFinite(t, scale, t);
    DecIntPart(t, t);
    return DecToInt32(t) % 100;
}

// Two digits at the place (4 seconds, 2 minutes) that read 60 or more wrap to 00 and carry,
// as repeated additions of one unit of their place would.
void CarrySixty(TDecimal& r, int place) {
    const int pair = DigitPair(r, place);
    if (pair < 60) return;
    TDecimal add;
    DecFromInt32(100 - pair, add);
    DecMulFinite(add, DecTrigConstTable[place == 4 ? k_decTrigE4 : k_decTrigE2], add);
    DecAddSubFinite(r, add, r, false);
}

// |x| split into its integer part and fraction; returns whether x is negative.
bool SplitAbs(const TDecimal& x, TDecimal& whole, TDecimal& fraction) {
    TDecimal ax = x;
    DecAbsInPlace(ax);
    DecIntPart(ax, whole);
    DecFracPart(ax, fraction);
    return x.m_kind < 0;
}

}  // namespace

TDecStatus DecHmsToSeconds(TDecimal& out, const TDecimal& x) {
    if (!DecIsFinite(x)) {
        DecCopyValue(out, x);
        return 0;
    }
    TDecimal h;
    TDecimal f;
    const bool negative = SplitAbs(x, h, f);
    DecMulFinite(f, Hundred(), f);  // MM.SSss
    TDecimal mm;
    DecIntPart(f, mm);
    DecFracPart(f, f);
    DecMulFinite(f, Hundred(), f);  // SS.ss
    TDecimal r;
    DecMulFinite(h, DecConstTable[k_decConstSixty], r);
    DecAddSubFinite(r, mm, r, false);
    DecMulFinite(r, DecConstTable[k_decConstSixty], r);
    const TDecStatus status = DecAddSubFinite(r, f, r, false);
    if (negative && r.m_mant != 0) r.m_kind = k_decKindNegative;
    DecCopyValue(out, r);
    return status;
}

TDecStatus DecFromHms(TDecimal& out, const TDecimal& x) {
    TDecimal s;
    DecHmsToSeconds(s, x);
    if (!DecIsFinite(s)) {
        DecCopyValue(out, s);
        return 0;
    }
    return DecDivFinite(s, DecConstTable[k_decConstThirtySixHundred], out);
}

TDecStatus DecToHms(TDecimal& out, const TDecimal& x) {
    if (!DecIsFinite(x)) {
        DecCopyValue(out, x);
        return 0;
    }
    TDecimal h;
    TDecimal s;
    const bool negative = SplitAbs(x, h, s);
    DecMulFinite(s, DecConstTable[k_decConstThirtySixHundred], s);
    DecRoundToDigits(s, s, 11, k_decRoundSignificant);
    // w whole seconds and f their fraction; a fraction within 1E-7 of the next second carries.
    TDecimal w;
    TDecimal f;
    DecIntPart(s, w);
    DecFracPart(s, f);
    if (f.m_mant != 0 && f.m_exp < -8) DecSetZero(f, k_decFlagNormalized);
    if (f.m_mant != 0 && (f.m_mant >> 32) == 0x09999999ULL) {
        DecSetZero(f, k_decFlagNormalized);
        DecAddSubFinite(w, DecConstTable[k_decConstOne], w, false);
    }
    const int32_t ws = DecToInt32(w);
    TDecimal v;
    DecFromInt32(ws / 60 * 100 + ws % 60, v);  // MMSS
    DecAddSubFinite(v, f, v, false);
    DecDivFinite(v, Hundred(), v);
    DecDivFinite(v, Hundred(), v);
    TDecimal r;
    DecAddSubFinite(h, v, r, false);
    CarrySixty(r, 4);
    CarrySixty(r, 2);
    if (negative && r.m_mant != 0) r.m_kind = k_decKindNegative;
    DecCopyValue(out, r);
    return 1;
}
