// The degrees-minutes-seconds form of the formatters: d°m′s.fff″ with the
// seconds rounded to 11 significant digits and near-whole seconds carried.
#include <cstdint>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "decimal/dec_text_internal.h"

namespace {

// Counted over all of the seconds, up to 3600, so the places left for the fraction shrink as the
// whole part grows: 1845 s keeps seven.
constexpr int k_secondsDigits = 11;            // significant digits kept of the seconds
constexpr int32_t k_fractionExpMin = -8;       // smaller fractions of a second are dropped
constexpr uint64_t k_sevenNines = 0x09999999;  // nibbles 14..8 of a fraction that carries

// Only degrees carries the sign of x; the other parts are magnitudes.
struct TDmsParts {
    TDecimal degrees;
    int32_t minutes;
    int32_t seconds;
    TDecimal fraction;  // of a second, below 1
};

// Turns the fractional degrees into one count of seconds, rounds that once, then divides it up:
// 0.5125 gives 1845 s, so 30 minutes and 45 seconds.
TDmsParts SplitDegrees(const TDecimal& x) {
    TDmsParts parts;
    DecIntPart(x, parts.degrees);
    // Drops any degrees-minutes-seconds mark, which DecFormatInto would otherwise act on as it
    // does on the flag.
    parts.degrees.m_flags = k_decFlagNormalized;
    TDecimal s;
    DecFracPart(x, s);
    DecAbsInPlace(s);
    DecMul(s, DecConstTable[k_decConstThirtySixHundred], s);
    DecRoundTo(s, k_secondsDigits, s, 1);
    TDecimal whole;
    DecIntPart(s, whole);
    const int32_t wholeSeconds = DecToInt32(whole);
    DecFracPart(s, parts.fraction);
    if (DecIsZero(parts.fraction) || parts.fraction.m_exp < k_fractionExpMin)
        DecSetZero(parts.fraction);
    parts.minutes = wholeSeconds / 60;
    parts.seconds = wholeSeconds % 60;
    // A fraction of .9999999... is a rounding artefact of a whole second.
    if (!DecIsZero(parts.fraction) && (parts.fraction.m_mant >> 32) == k_sevenNines) {
        DecSetZero(parts.fraction);
        if (++parts.seconds == 60) {
            parts.seconds = 0;
            if (++parts.minutes == 60) {
                parts.minutes = 0;
                const bool negative = x.m_kind < 0;
                // Degrees are signed while the seconds were made positive, so the carry must move
                // away from zero: -12 becomes -13.
                DecAdd(parts.degrees, DecConstTable[negative ? k_decConstMinusOne : k_decConstOne],
                       parts.degrees);
            }
        }
    }
    return parts;
}

}  // namespace

// The layout budgets bind the degrees alone; minutes and seconds are appended without being
// counted.
bool DecFormatDmsInto(const TDecimal& x, TDecTextWriter& w, uint32_t chars, uint32_t layout,
                      uint32_t flags) {
    const TDmsParts parts = SplitDegrees(x);
    const uint32_t partFlags = flags & ~k_decFmtDms;
    // Zero degrees cannot show the sign of x: -0.5125 reads −0°30′45. The test uses the degrees
    // after the carry.
    if (x.m_kind < 0 && DecIsZero(parts.degrees)) w.Put(k_decTextMinus);
    if (!DecFormatInto(parts.degrees, w, chars, layout, partFlags)) return false;
    const bool hasFraction = !DecIsZero(parts.fraction);
    // Each mark is written only when a further part follows, so 12.5 reads 12°30.
    if (parts.minutes != 0 || parts.seconds != 0 || hasFraction) {
        w.Put(k_decTextDegree);
        w.PutUInt(static_cast<uint32_t>(parts.minutes));
    }
    // Minutes are already out by now, even when zero, which keeps the seconds in their place.
    if (parts.seconds != 0 || hasFraction) {
        w.Put(k_decTextMinute);
        w.PutUInt(static_cast<uint32_t>(parts.seconds));
    }
    if (hasFraction) {
        w.Put(chars & 0xFF);
        const TDecimal& f = parts.fraction;
        // An exponent of -3 puts two zeros ahead of the digits: 0.0025 gives 0025.
        for (int32_t i = -1; i > f.m_exp; --i) w.Put(U'0');
        const int digits = DecSignificantDigits(f.m_mant);
        for (int i = 0; i < digits; ++i)
            w.Put(U'0' + static_cast<char32_t>((f.m_mant >> (56 - 4 * i)) & 0xF));
        w.Put(k_decTextSecond);
    }
    return w.Ok();
}
