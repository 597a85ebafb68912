// Multiplication, division, square root, halving and doubling. The mantissa products, quotients
// and roots are found in binary (exact integer arithmetic on the 15-digit mantissas): each is
// the digit-serial result of the BCD method, the top digits truncated plus a sticky status.
// The rounded product, quotient and root of twelve-digit operands skip those steps: one binary
// computation gives the same rounded record and status directly.
#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace dec_internal;

namespace {

constexpr uint64_t k_pow7 = 10000000ULL;
constexpr uint64_t k_pow14 = 100000000000000ULL;
constexpr uint64_t k_pow16 = 10000000000000000ULL;  // one past the largest 16-digit word

int8_t ProductKind(const TDecimal& a, const TDecimal& b) {
    return IsNegativeKind(a.m_kind) != IsNegativeKind(b.m_kind) ? k_decKindNegative
                                                                 : k_decKindPositive;
}

// floor(sqrt(mant x scale)) for mant < 10^15 and scale 10^14 or 10^15. The double's root is
// within a unit of the true one (the product loses at most 2^-53 of itself, the root half
// that, on a root below 2^50); exact integer corrections then land on the floor, so no
// division is needed.
uint64_t ISqrtScaled(uint64_t mant, uint64_t scale) {
    const UInt128 n = static_cast<UInt128>(mant) * scale;
    uint64_t x = static_cast<uint64_t>(__builtin_sqrt(static_cast<double>(mant) * static_cast<double>(scale)));
    while (static_cast<UInt128>(x) * x > n) --x;
    while (static_cast<UInt128>(x + 1) * (x + 1) <= n) ++x;
    return x;
}

// Binary r < 10^12 to its twelve BCD digits, four at a time. The three groups are found from
// r side by side (r / 10^8, and r / 10^4 with r / 10^8 taken out) rather than one after the
// other, which shortens the chain of dependent multiplications.
inline uint64_t BinToBcd12(uint64_t r) {
    const uint64_t top = r / 100000000ULL;
    const uint64_t upper = r / 10000;
    const uint64_t middle = upper - top * 10000;
    const uint64_t low = r - upper * 10000;
    return static_cast<uint64_t>(k_bcd4Table[top]) << 32 |
           static_cast<uint64_t>(k_bcd4Table[middle]) << 16 | k_bcd4Table[low];
}

// A finite value whose leading digit sits in nibble 14 and whose guard digits are zero: the
// values every rounded operation produces, and the ones the rounding fast paths take.
constexpr uint64_t k_twelveDigitMask = k_decMantCarryNibble | k_decMantGuardMask;
constexpr bool IsTwelveDigit(uint64_t m) { return (m & k_twelveDigitMask) == 0 && (m >> 56) != 0; }

constexpr uint64_t k_pow11 = 100000000000ULL;
constexpr uint64_t k_pow12 = 1000000000000ULL;

// The twelve digits of a mantissa (nibbles 14..3) as two binary six-digit halves, the high
// half in the upper 32-bit lane: the pairwise conversion of BcdToBin without its last step.
inline uint64_t SixDigitLanes(uint64_t m) {
    uint64_t w = ((m >> 4) & 0x00FFFFFF00000000ULL) | ((m >> 12) & 0x0000000000FFFFFFULL);
    w = (w & 0x0F0F0F0F0F0F0F0FULL) + ((w >> 4) & 0x0F0F0F0F0F0F0F0FULL) * 10;
    w = (w & 0x00FF00FF00FF00FFULL) + ((w >> 8) & 0x00FF00FF00FF00FFULL) * 100;
    return (w & 0x0000FFFF0000FFFFULL) + ((w >> 16) & 0x0000FFFF0000FFFFULL) * 10000;
}

// Added to both lanes, sets a lane's top bit exactly when the lane is 10^6 or more (only
// digits outside 0-9 make it so; a lane stays below 2^31 and cannot carry into the next).
constexpr uint64_t k_laneBias = (0x80000000ULL - 1000000ULL) * 0x100000001ULL;
constexpr uint64_t k_laneTops = 0x8000000080000000ULL;

// The exact product P of two twelve-digit mantissas' integers as hi x 10^12 + x, from their
// six-digit halves: x = mid x 10^6 + lo < 2.1 x 10^18. False when a digit outside 0-9 takes
// either integer to 10^12 or more.
inline bool SplitProduct(uint64_t ma, uint64_t mb, uint64_t& hi, uint64_t& x) {
    const uint64_t la = SixDigitLanes(ma), lb = SixDigitLanes(mb);
    if (((la + k_laneBias) | (lb + k_laneBias)) & k_laneTops) return false;
    const uint64_t ah = la >> 32, al = la & 0xFFFFFFFFULL;
    const uint64_t bh = lb >> 32, bl = lb & 0xFFFFFFFFULL;
    x = (ah * bl + al * bh) * 1000000ULL + al * bl;
    hi = ah * bh;
    return true;
}

// The inverse of an odd n modulo 2^64 (Newton's iteration, each step doubling the bits).
constexpr uint64_t InverseMod64(uint64_t n) {
    uint64_t x = n;
    for (int i = 0; i < 5; ++i) x *= 2 - n * x;
    return x;
}

// x is a multiple of 10^k = 2^k 5^k exactly when x times the inverse of 5^k (modulo 2^64),
// rotated right by k bits, is at most (2^64 - 1) / 10^k: for multiples of 5^k the product is
// x / 5^k, and the rotation leaves it that small only when its low k bits were zero; for any
// other x the product lies above (2^64 - 1) / 5^k.
template <int k, uint64_t pow5>
constexpr bool MultipleOfPow10(uint64_t x) {
    constexpr uint64_t inverse = InverseMod64(pow5);
    constexpr uint64_t limit = ~0ULL / (pow5 << k);
    const uint64_t y = x * inverse;
    return ((y >> k) | (y << (64 - k))) <= limit;
}

// DecNormalize(DecMulRaw(a, b)) for two twelve-digit operands whose result stays inside the
// user range; false leaves out untouched for the general path. With the operands' integers
// A and B (10^11 <= A, B < 10^12) and P = A x B, the general path keeps floor(P / 10^8) and
// the sticky bit of P mod 10^8, shifts a carry digit out when P >= 10^23 (its dropped digit
// joining the sticky bit), and rounds the guard digits half to even. That is half-to-even
// rounding of P / 10^11 (or of P / 10^12 with a carry) to the integer Q, up exactly when the
// remainder R is above half the divisor or equal to it with Q odd; the status is inexact
// when the step rounds up or a non-zero digit lies below the guard digits (P not a multiple
// of 10^8, or of 10^9 with a carry). Guard digits alone dropped by rounding down leave it 0.
inline bool MulRoundedFast(const TDecimal& a, const TDecimal& b, TDecimal& out,
                           TDecStatus& status) {
    const uint64_t ma = a.m_mant, mb = b.m_mant;
    const int64_t exp = int64_t{a.m_exp} + b.m_exp;
    // The result's exponent is exp or exp + 1 (a carry digit or a rounding up to ten, never
    // both: a product with a carry digit is at most 99.9999999998000000000001): at most 499.
    if (!IsFiniteKind(a.m_kind) || !IsFiniteKind(b.m_kind) || !IsTwelveDigit(ma) ||
        !IsTwelveDigit(mb) || exp < k_decExpMin || exp > k_decExpMax - 1)
        return false;
    uint64_t hi, x;
    if (!SplitProduct(ma, mb, hi, x)) return false;
    // Both scales at once from x, so that neither waits for the other.
    const uint64_t t11 = x / k_pow11, t12 = x / k_pow12;
    const uint64_t q11 = hi * 10 + t11, r11 = x - t11 * k_pow11;  // P / 10^11, P mod 10^11
    const uint64_t q12 = hi + t12, r12 = x - t12 * k_pow12;       // P / 10^12, P mod 10^12
    const bool carry = q12 >= k_pow11;                            // P >= 10^23
    const uint64_t q = carry ? q12 : q11;
    const uint64_t rest = carry ? r12 : r11;
    const uint64_t half = carry ? k_pow12 / 2 : k_pow11 / 2;
    const bool up = rest + (q & 1) > half;
    // P mod 10^8 (10^9) is x mod 10^8 (10^9): hi x 10^12 is a multiple of both.
    const bool exactBelow = carry ? MultipleOfPow10<9, 1953125>(x) : MultipleOfPow10<8, 390625>(x);
    status = up || !exactBelow ? k_decStatusInexact : k_decStatusOk;
    uint64_t r = q + (up ? 1 : 0);
    int32_t e = static_cast<int32_t>(exp) + (carry ? 1 : 0);
    if (r == k_pow12) {  // 999999999999 rounded up
        r = k_pow11;
        ++e;
    }
    DecSetValue(out, ProductKind(a, b), e, BinToBcd12(r) << 12);
    return true;
}

// DecAlignLeading(DecMulMantissa(a, b)) for two twelve-digit operands whose exponent sum leaves
// the result inside the raw range; false leaves out untouched for the general path. With the
// operands' integers A and B and P = A x B (10^22 <= P < 10^24), the general path keeps
// floor(P / 10^8) with the sticky bit of P mod 10^8, then shifts a carry digit out when
// P >= 10^23, the dropped digit joining the sticky bit: the result is floor(P / 10^8) or
// floor(P / 10^9), its leading digit in nibble 14, and the status is inexact exactly when P
// is not a multiple of 10^8 (10^9 with a carry). The lane test keeps the integers below 10^12
// (a digit outside 0-9 weighs the same in both paths' conversions).
inline bool MulRawFast(const TDecimal& a, const TDecimal& b, TDecimal& out, TDecStatus& status) {
    const uint64_t ma = a.m_mant, mb = b.m_mant;
    const int64_t exp = int64_t{a.m_exp} + b.m_exp;
    if (!IsTwelveDigit(ma) || !IsTwelveDigit(mb) || exp < k_decRawExpMin ||
        exp > k_decRawExpMax - 1)
        return false;
    uint64_t hi, x;
    if (!SplitProduct(ma, mb, hi, x)) return false;
    // Both scales at once: whether P has a carry digit varies from value to value.
    const uint64_t q8 = hi * 10000 + x / 100000000ULL;  // P / 10^8
    const uint64_t q9 = hi * 1000 + x / 1000000000ULL;  // P / 10^9
    const bool carry = q8 >= k_pow15;                   // P >= 10^23
    // P mod 10^8 (10^9) is x mod 10^8 (10^9): hi x 10^12 is a multiple of both.
    const bool exact = carry ? MultipleOfPow10<9, 1953125>(x) : MultipleOfPow10<8, 390625>(x);
    status = exact ? k_decStatusOk : k_decStatusInexact;
    DecSetValue(out, ProductKind(a, b), static_cast<int32_t>(exp) + (carry ? 1 : 0),
                BinToBcd(carry ? q9 : q8));
    return true;
}

// DecNormalize(DecDivRaw(a, b)) for two twelve-digit operands whose quotient stays inside the
// user range; false leaves out untouched for the general path. With the operands' integers A
// and B the general path divides A' = A (or 10 A when b's mantissa is the larger, the
// exponent one lower) by B: the quotient's 15 digits q = floor(A' x 10^14 / B) and the sticky
// bit of the remainder (the guard digits' zeros scale both by 1000, which changes neither).
// Nibble 14 of q is its leading digit exactly when 10^14 <= q < 10^15 (always, for valid
// digits: 1 <= A' / B < 10), so the aligning step leaves it alone, and the rounding step
// rounds the guard digits g = q mod 1000 half to even: up when g > 500, or g = 500 with the
// sticky bit or the kept part odd. The status is inexact when it rounds up or the remainder
// is not zero; guard digits dropped alone by rounding down leave it 0. Digits outside 0-9
// give the same q (both paths convert nibbles by the same weights) and the same comparison
// (of the raw mantissas); a q outside the range is left to the general path.
inline bool DivRoundedFast(const TDecimal& a, const TDecimal& b, TDecimal& out,
                           TDecStatus& status) {
    const uint64_t ma = a.m_mant, mb = b.m_mant;
    if (!IsFiniteKind(a.m_kind) || !IsFiniteKind(b.m_kind) || !IsTwelveDigit(ma) ||
        !IsTwelveDigit(mb))
        return false;
    // Which mantissa is larger varies from value to value: the scale and the exponent's
    // adjustment come from tables indexed by the comparison rather than from a branch.
    static constexpr uint64_t k_dividendScale[2] = {k_pow14, k_pow15};
    const unsigned smaller = mb > ma ? 1 : 0;
    // The result's exponent is exp or exp + 1 (a rounding up to ten): at most 499.
    const int64_t exp = int64_t{a.m_exp} - b.m_exp - smaller;
    if (exp < k_decExpMin || exp > k_decExpMax - 1) return false;
    const uint64_t divisor = BcdToBin(mb >> 12);
    // A' x 10^14 < 1.7 x 10^27: its high word is far below the divisor (at least 10^11), so
    // the quotient fits one narrow division.
    const UInt128 dividend = static_cast<UInt128>(BcdToBin(ma >> 12)) * k_dividendScale[smaller];
    uint64_t rest;
    const uint64_t q = DivNarrow(dividend, divisor, rest);
    if (q - k_pow14 >= k_pow15 - k_pow14) return false;
    const uint64_t kept = q / 1000;
    const uint64_t guard = q - kept * 1000;
    const bool sticky = rest != 0;
    // up = (guard + tie-breaker > 500) as a number: the direction varies from value to value,
    // and a branch on it would be mispredicted half the time.
    const uint64_t up = (500 - (guard + ((sticky || (kept & 1)) ? 1 : 0))) >> 63;
    status = (up != 0) || sticky ? k_decStatusInexact : k_decStatusOk;
    uint64_t r = kept + up;
    int32_t e = static_cast<int32_t>(exp);
    if (r == k_pow12) {  // 999999999999 rounded up
        r = k_pow11;
        ++e;
    }
    DecSetValue(out, ProductKind(a, b), e, BinToBcd12(r) << 12);
    return true;
}

// The square root of a positive double, without the library call a negative one would need
// for errno.
inline double SqrtDouble(double v) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(v)));
#else
    return __builtin_sqrt(v);
#endif
}

// DecNormalize(DecSqrtRaw(x)) for a positive twelve-digit x inside the user range. With x's
// integer A, the root's twelve digits are those of y = sqrt(S), S = A x 10^11 (even exponent)
// or A x 10^12 (odd), 10^11 <= y < 10^12 - 1/2. The general path keeps floor(1000 y) and
// rounds its three guard digits half to even with a sticky bit. y is never a midpoint
// (S = (k + 1/2)^2 is not an integer), so with the guard digits at 500 y's fraction lies
// above 1/2 and the sticky bit is set: the rounding is up exactly when the fraction is above
// 1/2, r = floor(y + 1/2), the r with r^2 - r < S <= r^2 + r. The sticky bit is clear only for
// an integer 1000 y, that is an integer y (10^6 S = n^2 makes n a multiple of 1000): the
// status is exact when S = r^2 and inexact otherwise.
inline bool SqrtRoundedFast(const TDecimal& x, TDecimal& out, TDecStatus& status) {
    const uint64_t m = x.m_mant;
    // Kinds 1 and 3 are the positive finite ones; floor(exp / 2) must lie in -499..499.
    if ((x.m_kind | 2) != 3 || !IsTwelveDigit(m) || static_cast<uint32_t>(x.m_exp) + 998U > 1997U)
        return false;
    const uint64_t a = BcdToBin(m >> 12);
    if (a >= k_pow12) return false;  // digits outside 0-9
    // The scales by the exponent's parity from tables: the parity varies from value to value,
    // and a branch on it would be mispredicted half the time.
    static constexpr double k_scaleDouble[2] = {1e11, 1e12};
    static constexpr uint64_t k_scale[2] = {k_pow11, k_pow12};
    const unsigned odd = static_cast<unsigned>(x.m_exp) & 1;
    // The double's root is within 2 x 10^-4 of y (A and the scale are exact doubles; the
    // product and the root each round once), so r is at most one from the rounded root; the
    // exact test below then corrects it. S - r^2 is small, so its low 64 bits are exact.
    const double root = SqrtDouble(static_cast<double>(a) * k_scaleDouble[odd]);
    uint64_t r = static_cast<uint64_t>(static_cast<int64_t>(root + 0.5));
    const uint64_t s = a * k_scale[odd];  // S modulo 2^64
    const auto diff = static_cast<int64_t>(s - r * r);
    if (diff > static_cast<int64_t>(r)) {
        ++r;
    } else if (diff <= -static_cast<int64_t>(r)) {
        --r;
    }
    status = s == r * r ? k_decStatusOk : k_decStatusInexact;
    DecSetValue(out, k_decKindPositive, x.m_exp >> 1, BinToBcd12(r) << 12);
    return true;
}

}  // namespace

TDecStatus DecMulMantissa(const TDecimal& x, const TDecimal& y, TDecimal& out) {
    if (x.m_mant == 0 || y.m_mant == 0) {
        DecSetZero(out, k_decFlagNormalized);
        return k_decStatusOk;
    }
    // The digit-serial method keeps floor(A x B / 10^14) of the 15-digit integer mantissas.
    // With A = A1 x 10^7 + A0 and B likewise (A1 the digits of nibbles 14..7, A0 of 6..0), every
    // partial product fits 64 bits and every division is by a constant.
    const uint64_t am = x.m_mant & ~k_decMantCarryNibble;
    const uint64_t a1 = Bcd8ToBin(am >> 28), a0 = Bcd8ToBin(am & 0x0FFFFFFFULL);
    const uint64_t b1 = Bcd8ToBin(y.m_mant >> 28), b0 = Bcd8ToBin(y.m_mant & 0x0FFFFFFFULL);
    const uint64_t mid = a1 * b0 + a0 * b1;  // < 2 x 10^15
    const uint64_t low = (mid % k_pow7) * k_pow7 + a0 * b0;  // < 2 x 10^14
    const uint64_t q = a1 * b1 + mid / k_pow7 + low / k_pow14;
    const bool sticky = low % k_pow14 != 0;
    DecSetValue(out, ProductKind(x, y), x.m_exp + y.m_exp, BinToBcd(q));
    return sticky ? k_decStatusInexact : k_decStatusOk;
}

TDecStatus DecMulFinite(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    TDecStatus status;
    if (MulRawFast(a, b, out, status)) return status;
    return DecAlignLeading(DecMulMantissa(a, b, out), out);
}

TDecStatus DecMulRaw(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind)) return DecMulFinite(a, b, out);
    if (a.m_kind == k_decKindNaN || b.m_kind == k_decKindNaN) {
        DecSetNaN(out);
        return k_decStatusOk;
    }
    if ((IsFiniteKind(a.m_kind) && a.m_mant == 0) || (IsFiniteKind(b.m_kind) && b.m_mant == 0)) {
        DecSetNaN(out);
        return k_decStatusInfTimesZero;
    }
    DecSetInf(out, IsNegativeKind(a.m_kind) != IsNegativeKind(b.m_kind));
    return k_decStatusOk;
}

TDecStatus DecDivFinite(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    if (b.m_mant == 0) {
        if (a.m_mant == 0) {
            DecSetNaN(out);
            return k_decStatusZeroByZero;
        }
        DecSetInf(out, IsNegativeKind(a.m_kind));
        return k_decStatusDivideByZero;
    }
    if (a.m_mant == 0) {
        DecSetZero(out, k_decFlagNormalized);
        return k_decStatusOk;
    }
    uint64_t dividend = BcdToBin(a.m_mant);
    const uint64_t divisor = BcdToBin(b.m_mant);
    int32_t exp = a.m_exp - b.m_exp;
    if (b.m_mant > a.m_mant) {  // so that the first quotient digit is 1 to 9
        dividend *= 10;
        exp -= 1;
    }
    // 15 quotient digits: floor(dividend x 10^14 / divisor); the rest gives the sticky status.
    // With normalised mantissas the quotient is below 10^15: one narrow division. Raw operands
    // with leading zeros can overflow it; they take the wide division, and a quotient of more
    // than 16 digits keeps its top 16, the digits cut off joining the sticky bit.
    const UInt128 scaled = static_cast<UInt128>(dividend) * k_pow14;
    uint64_t q;
    bool sticky;
    if (static_cast<uint64_t>(scaled >> 64) < divisor) {
        uint64_t rest;
        q = DivNarrow(scaled, divisor, rest);
        sticky = rest != 0;
    } else {
        UInt128 wide = scaled / divisor;
        sticky = scaled != wide * divisor;
        while (wide >= k_pow16) {
            sticky = sticky || wide % 10 != 0;
            wide /= 10;
            ++exp;
        }
        q = static_cast<uint64_t>(wide);
    }
    DecSetValue(out, ProductKind(a, b), exp, BinToBcd(q));
    return DecAlignLeading(sticky ? k_decStatusInexact : k_decStatusOk, out);
}

TDecStatus DecDivRaw(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    if (IsFiniteKind(a.m_kind) && IsFiniteKind(b.m_kind)) return DecDivFinite(a, b, out);
    if (a.m_kind == k_decKindNaN || b.m_kind == k_decKindNaN) {
        DecSetNaN(out);
        return k_decStatusOk;
    }
    if (!IsFiniteKind(a.m_kind) && !IsFiniteKind(b.m_kind)) {
        DecSetNaN(out);
        return k_decStatusInfByInf;
    }
    if (IsFiniteKind(b.m_kind)) {
        DecSetInf(out, IsNegativeKind(a.m_kind) != IsNegativeKind(b.m_kind));
    } else {
        DecSetZero(out, k_decFlagNormalized);
    }
    return k_decStatusOk;
}

TDecStatus DecSqrtRaw(const TDecimal& x, TDecimal& out) {
    if (x.m_kind == k_decKindNaN || x.m_kind == k_decKindPosInf ||
        (IsFiniteKind(x.m_kind) && x.m_mant == 0)) {
        DecCopyValue(out, x);
        return k_decStatusOk;
    }
    if (IsNegativeKind(x.m_kind)) {
        DecSetNaN(out);
        return k_decStatusSqrtNegative;
    }
    // The root of m x 10^e with m = M / 10^14 is sqrt(M x 10^14) (e even) or sqrt(M x 10^15)
    // (e odd) units of the 15th digit, at exponent floor(e / 2). The digit method forms 5M and,
    // for an even exponent, drops its last digit: an odd M loses its lowest unit, as sticky.
    uint64_t mant = BcdToBin(x.m_mant);
    const bool evenExp = (x.m_exp & 1) == 0;
    bool sticky = false;
    if (evenExp && (mant & 1)) {
        sticky = true;
        mant -= 1;
    }
    const uint64_t scale = evenExp ? k_pow14 : k_pow15;
    const uint64_t root = ISqrtScaled(mant, scale);
    if (static_cast<UInt128>(root) * root != static_cast<UInt128>(mant) * scale) sticky = true;
    DecSetValue(out, k_decKindPositive, x.m_exp >> 1, BinToBcd(root));
    return sticky ? k_decStatusInexact : k_decStatusOk;
}

TDecStatus DecHalveRaw(const TDecimal& x, TDecimal& out) {
    if (x.m_mant == 0) {
        DecCopyValue(out, x);
        return k_decStatusOk;
    }
    const uint64_t five = DecMantMulDigit(x.m_mant, 5);
    int32_t exp = x.m_exp;
    uint64_t mant = five;
    TDecStatus status = k_decStatusOk;
    if (five >> 60) {  // m >= 2: x / 2 = 5m / 10 keeps the exponent
        if (five & 0xF) status = k_decStatusInexact;
        mant = five >> 4;
    } else {
        exp -= 1;
    }
    if (exp < k_decRawExpMin) {
        DecSetZero(out, k_decFlagNormalized);
        return status;
    }
    DecSetValue(out, IsNegativeKind(x.m_kind) ? k_decKindNegative : k_decKindPositive, exp, mant);
    return status;
}

TDecStatus DecDoubleRaw(const TDecimal& x, TDecimal& out) {
    if (x.m_mant == 0) {
        DecCopyValue(out, x);
        return k_decStatusOk;
    }
    uint64_t mant = DecBcdAdd(x.m_mant, x.m_mant);
    int32_t exp = x.m_exp;
    TDecStatus status = k_decStatusOk;
    if (mant >> 60) {
        if (mant & 0xF) status = k_decStatusInexact;
        mant >>= 4;
        exp += 1;
        if (exp > k_decRawExpMax) {
            DecSetInf(out, IsNegativeKind(x.m_kind));
            return status;
        }
    }
    DecSetValue(out, IsNegativeKind(x.m_kind) ? k_decKindNegative : k_decKindPositive, exp, mant);
    return status;
}

namespace {

// Halving and doubling of any kind: NaN gives the canonical NaN, infinities stay.
TDecStatus ScaleAnyKind(const TDecimal& x, TDecimal& out,
                        TDecStatus (*raw)(const TDecimal&, TDecimal&)) {
    if (x.m_kind == k_decKindNaN) {
        DecSetNaN(out);
        return k_decStatusOk;
    }
    if (!IsFiniteKind(x.m_kind)) {
        DecCopyValue(out, x);
        return k_decStatusOk;
    }
    return raw(x, out);
}

}  // namespace

TDecStatus DecHalve(const TDecimal& x, TDecimal& out) { return ScaleAnyKind(x, out, DecHalveRaw); }

TDecStatus DecDouble(const TDecimal& x, TDecimal& out) { return ScaleAnyKind(x, out, DecDoubleRaw); }

namespace {

// The general paths of the rounded product, quotient and root, out of line so that the fast
// paths need no registers saved.
[[gnu::noinline]] TDecStatus MulRoundedGeneral(const TDecimal& a, const TDecimal& b,
                                               TDecimal& out) {
    return DecNormalize(DecMulRaw(a, b, out), out);
}

[[gnu::noinline]] TDecStatus DivRoundedGeneral(const TDecimal& a, const TDecimal& b,
                                               TDecimal& out) {
    return DecNormalize(DecDivRaw(a, b, out), out);
}

[[gnu::noinline]] TDecStatus SqrtRoundedGeneral(const TDecimal& x, TDecimal& out) {
    return DecNormalize(DecSqrtRaw(x, out), out);
}

}  // namespace

TDecStatus DecMul(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    TDecStatus status;
    if (MulRoundedFast(a, b, out, status)) return status;
    return MulRoundedGeneral(a, b, out);
}

TDecStatus DecDiv(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    TDecStatus status;
    if (DivRoundedFast(a, b, out, status)) return status;
    return DivRoundedGeneral(a, b, out);
}

TDecStatus DecSqrt(const TDecimal& x, TDecimal& out) {
    TDecStatus status;
    if (SqrtRoundedFast(x, out, status)) return status;
    return SqrtRoundedGeneral(x, out);
}

TDecStatus DecMulFiniteRound(const TDecimal& a, const TDecimal& b, TDecimal& out) {
    TDecStatus status;
    if (MulRoundedFast(a, b, out, status)) return status;
    return DecNormalize(DecMulFinite(a, b, out), out);
}
