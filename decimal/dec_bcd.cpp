// BCD mantissa primitives: whole-word decimal add and subtract, digit shifts with rounding,
// long division, the 32-digit subtraction of the trigonometric reduction and small helpers.
#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"

using namespace dec_internal;

namespace {

constexpr uint64_t k_sixes = 0x6666666666666666ULL;
constexpr uint64_t k_nibbleLowBits = 0x1111111111111110ULL;  // bit 4k for k = 1..15

// A 6 in every nibble k-1 whose bit 4k is set in `marks`.
constexpr uint64_t SixesBelow(uint64_t marks) { return (marks >> 2) | (marks >> 3); }

}  // namespace

uint64_t DecBcdAdd(uint64_t a, uint64_t b) {
    // Bias every nibble by 6 so that a decimal carry is a binary carry, then take the 6 back
    // from the nibbles that did not carry. Nibble 15's carry is the lost bit 64.
    const uint64_t biased = a + k_sixes;
    const uint64_t sum = biased + b;
    const uint64_t carriesIn = sum ^ biased ^ b;
    uint64_t noCarry = ~carriesIn & k_nibbleLowBits;
    uint64_t fix = SixesBelow(noCarry);
    if (sum >= biased) fix += 0x6000000000000000ULL;  // nibble 15 made no carry
    return sum - fix;
}

uint64_t DecBcdSub(uint64_t a, uint64_t b) {
    const uint64_t diff = b - a;
    const uint64_t borrowsIn = (b ^ a ^ diff) & k_nibbleLowBits;
    return diff - SixesBelow(borrowsIn);
}

uint64_t DecBcdShiftRightRound(uint64_t m, int n) {
    if (n <= 0) return m;
    if (n > 16) return 0;
    const bool up = ((m >> (4 * (n - 1))) & 0xF) >= 5;
    const uint64_t shifted = n == 16 ? 0 : m >> (4 * n);
    return up ? DecBcdAdd(shifted, 1) : shifted;
}

uint64_t DecBcdShiftRightCeil(uint64_t m, int n) {
    bool dropped = false;
    const uint64_t shifted = ShiftRightTrunc(m, n, dropped);
    return dropped ? DecBcdAdd(shifted, 1) : shifted;
}

uint64_t DecBcdLongDivide(uint64_t& remainder, uint64_t divisor) {
    uint64_t quotient = 0;
    uint64_t rem = remainder;
    for (int round = 0; round < 15; ++round) {
        unsigned digit = 0;
        while (rem >= divisor) {  // BCD words order like their values
            rem = DecBcdSub(divisor, rem);
            ++digit;
        }
        quotient = quotient << 4 | digit;
        rem <<= 4;
    }
    remainder = rem;
    return quotient;
}

int DecBcd32SubNoBorrow(const uint64_t y[2], uint64_t x[2]) {
    uint64_t low;
    uint64_t borrow = 0;
    if (x[0] >= y[0]) {
        low = DecBcdSub(y[0], x[0]);
    } else {  // x0 + 10^16 - y0 through the nines' complement
        low = DecBcdAdd(DecBcdAdd(0x9999999999999999ULL - y[0], x[0]), 1);
        borrow = 1;
    }
    if (x[1] < y[1] || (x[1] == y[1] && borrow)) return 1;
    x[1] = DecBcdSub(DecBcdAdd(y[1], borrow), x[1]);
    x[0] = low;
    return 0;
}

uint64_t DecMantMulDigit(uint64_t m, unsigned bits) {
    uint64_t result = 0;
    for (unsigned bit = 1; bit <= 8; bit <<= 1) {
        if (bits & bit) result = DecBcdAdd(result, m);
        m = DecBcdAdd(m, m);
    }
    return result;
}

int DecMantDigitCount(uint64_t m) {
    if (m == 0) return 0;
    return 16 - __builtin_ctzll(m) / 4;
}

uint32_t DecUIntToBcd(uint32_t n) {
    if (n >= 100000000U) return 0xFFFFFFFFU;
    return static_cast<uint32_t>(BinToBcd(n));
}
