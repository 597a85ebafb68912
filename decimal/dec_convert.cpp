// Conversions between decimals and binary integers: exact or rounded-once in, truncating and
// saturating out.
#include <algorithm>
#include <limits>

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/dec_intparts.h"

using namespace dec_internal;

namespace {

// An integer magnitude below 10^16 as an aligned value of a kind; 0 gives the zero constant.
TDecimal& SetMagnitude(TDecimal& out, bool negative, uint64_t mag, int32_t extraExp) {
    if (mag == 0) {
        DecSetZero(out);
        return out;
    }
    uint64_t mant = BinToBcd(mag);
    const int shift = __builtin_clzll(mant) / 4 - 1;
    DecSetValue(out, negative ? k_decKindNegative : k_decKindPositive, 14 - shift + extraExp,
                mant << (4 * shift));
    return out;
}

// Reduces mag below `limit` (10^15 or 10^14) by whole digits, rounding once: the kept digits
// are truncated and, when non-zero digits were dropped onto a last digit 0, that digit becomes
// 1. The later 12-digit rounding then sees a tie only where the integer holds one.
TDecimal& SetRoundedMagnitude(TDecimal& out, bool negative, uint64_t mag, uint64_t limit) {
    int32_t dropped = 0;
    bool lost = false;
    while (mag >= limit) {
        lost = lost || mag % 10 != 0;
        mag /= 10;
        ++dropped;
    }
    if (lost && mag % 10 == 0) mag += 1;
    return SetMagnitude(out, negative, mag, dropped);
}

// The integer digits of a finite value with exponent 0..19 whose magnitude is below 2^64.
uint64_t IntegerDigits(const TDecimal& x) {
    if (x.m_exp <= 14) return BcdToBin(x.m_mant >> (4 * (14 - x.m_exp)));
    uint64_t v = BcdToBin(x.m_mant);
    for (int32_t i = 14; i < x.m_exp; ++i) v *= 10;
    return v;
}

bool HasFraction(const TDecimal& x) {
    if (x.m_exp < 0) return x.m_mant != 0;
    if (x.m_exp >= 14) return false;
    return (x.m_mant & ((1ULL << (4 * (14 - x.m_exp))) - 1)) != 0;
}

// Saturation test: |x| >= limit, the limit given as exponent and 15-digit BCD mantissa.
bool MagnitudeAtLeast(const TDecimal& x, int32_t exp, uint64_t mant) {
    return x.m_exp > exp || (x.m_exp == exp && x.m_mant >= mant);
}

}  // namespace

TDecimal& DecFromInt32(int32_t v, TDecimal& out) {
    const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(v)) : v;
    return SetMagnitude(out, v < 0, mag, 0);
}

TDecimal& DecFromUInt32(uint32_t v, TDecimal& out) { return SetMagnitude(out, false, v, 0); }

TDecimal& DecFromInt64(int64_t v, TDecimal& out) {
    const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return SetRoundedMagnitude(out, v < 0, mag, k_pow15);
}

TDecimal& DecFromUInt64(uint64_t v, TDecimal& out) {
    return SetRoundedMagnitude(out, false, v, k_pow15 / 10);
}

int32_t DecToInt32(const TDecimal& x) {
    if (x.m_kind == k_decKindNaN) return 0;
    if (MagnitudeAtLeast(x, 9, 0x0214748364800000ULL)) {
        return x.m_kind > 0 ? std::numeric_limits<int32_t>::max()
                            : std::numeric_limits<int32_t>::min();
    }
    if (x.m_exp < 0) return 0;
    const auto mag = static_cast<int64_t>(IntegerDigits(x));
    return static_cast<int32_t>(x.m_kind < 0 ? -mag : mag);
}

int32_t DecToInt32AwayFromZero(const TDecimal& x) {
    if (x.m_kind == k_decKindNaN) return 0;
    if (MagnitudeAtLeast(x, 9, 0x0214748364800000ULL)) {
        return x.m_kind > 0 ? std::numeric_limits<int32_t>::max()
                            : std::numeric_limits<int32_t>::min();
    }
    int64_t mag = x.m_exp < 0 ? 0 : static_cast<int64_t>(IntegerDigits(x));
    if (HasFraction(x)) mag += 1;
    if (x.m_kind < 0) return static_cast<int32_t>(-mag);  // -2147483647.5 gives INT32_MIN exactly
    // 2147483647.5 rounds away to 2^31, which saturates like the values above it.
    return static_cast<int32_t>(std::min<int64_t>(mag, std::numeric_limits<int32_t>::max()));
}

uint16_t DecToUInt16(const TDecimal& x) {
    if (x.m_exp < 0 || x.m_kind < 0 || x.m_kind == k_decKindNaN) return 0;
    if (MagnitudeAtLeast(x, 4, 0x0655350000000000ULL)) return 0xFFFF;
    return static_cast<uint16_t>(IntegerDigits(x));
}

uint64_t DecToUInt64(const TDecimal& x) {
    if (x.m_kind == k_decKindNaN || x.m_exp < 0) return 0;
    if (MagnitudeAtLeast(x, 19, 0x0184467440737096ULL)) return std::numeric_limits<uint64_t>::max();
    return IntegerDigits(x);
}

int64_t DecToInt64(const TDecimal& x) {
    if (x.m_kind == k_decKindNaN || x.m_exp < 0) return 0;
    if (MagnitudeAtLeast(x, 18, 0x0922337203685476ULL)) {
        return x.m_kind > 0 ? std::numeric_limits<int64_t>::max()
                            : std::numeric_limits<int64_t>::min();
    }
    const auto mag = static_cast<int64_t>(IntegerDigits(x));
    return x.m_kind < 0 ? -mag : mag;
}

int32_t NumSubPixelToPixel(const TDecimal& x) {
    TDecimal v = x;
    DecMulRaw(x, k_decOneOver128, v);
    DecAddSubRaw(v, DecConstTable[k_decConstTen], v, true);
    if (v.m_kind == k_decKindNaN || v.m_kind == k_decKindNegInf) {
        return std::numeric_limits<int32_t>::min();
    }
    if (v.m_kind == k_decKindPosInf) return std::numeric_limits<int32_t>::max();
    return v.m_kind < 0 ? DecToInt32AwayFromZero(v) : DecToInt32(v);
}
