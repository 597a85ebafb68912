// The constant tables of the transcendental kernels: atan(10^-k) and ln(1 + 10^-k) as 15-digit
// BCD mantissas, the 32-digit turn, quarter-turn and ln 10 registers, and the trigonometric
// TDecimal constants.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// T_k = atan(10^-k) * 10^k for k = 7, 6, ..., 1; units digit in nibble 15.
inline constexpr uint64_t DecAtanTable[7] = {
    0x0999999999999997ULL, 0x0999999999999667ULL, 0x0999999999966667ULL, 0x0999999996666667ULL,
    0x0999999666666867ULL, 0x0999966668666524ULL, 0x0996686524911620ULL,
};

// L_k = ln(1 + 10^-k) * 10^k for k = 7, 6, ..., 0 (the last is ln 2); units in nibble 15.
inline constexpr uint64_t DecLnTable[8] = {
    0x0999999950000003ULL, 0x0999999500000333ULL, 0x0999995000033333ULL, 0x0999950003333083ULL,
    0x0999500333083533ULL, 0x0995033085316808ULL, 0x0953101798043249ULL, 0x0693147180559945ULL,
};

// 32-digit registers: two BCD words, low word first; the units digit of the constant sits in
// digit 30 (nibble 14 of the high word), so digit 31 is free for a carry.
struct TDecBcd32 {
    uint64_t m_low;
    uint64_t m_high;
};
inline constexpr TDecBcd32 k_decTwoPi32 = {0x6476925286766559ULL, 0x0628318530717958ULL};
inline constexpr TDecBcd32 k_decHalfPi32 = {0x6619231321691639ULL, 0x0157079632679489ULL};
// pi/4 = 0.7853981633974483096156608458199: its first digit in digit 30.
inline constexpr TDecBcd32 k_decQuarterPi32 = {0x3096156608458199ULL, 0x0785398163397448ULL};
// In degrees the register counts hundreds of degrees: 360 and 90 as 3.6 and 0.9.
inline constexpr TDecBcd32 k_dec360Deg32 = {0, 0x0360000000000000ULL};
inline constexpr TDecBcd32 k_dec90Deg32 = {0, 0x0090000000000000ULL};
inline constexpr TDecBcd32 k_decLn10_32 = {0x5684000000000000ULL, 0x0230258509299404ULL};

// Indices of DecTrigConstTable.
enum TDecTrigConstIndex : int {
    k_decTrigE4 = 0,          // 1E-4
    k_decTrigE2 = 1,          // 1E-2
    k_decTrigPiOver180 = 2,   // 1.74532925199433E-2
    k_decTrigNineTenths = 3,  // 0.9
    k_decTrig45 = 4,
    k_decTrig30 = 5,
    k_decTrigPi15 = 6,             // 3.14159265358979
    k_decTrigPi12 = 7,             // 3.14159265359
    k_decTrigHalfPi = 8,           // 1.57079632679490
    k_decTrigQuarterPi = 9,        // 7.85398163397448E-1
    k_decTrigThreeQuarterPi = 10,  // 2.35619449019234
    k_decTrig100 = 11,
    k_decTrig1000 = 12,
    k_decTrigMinus100 = 13,
    k_decTrig135 = 14,
    k_decTrig150 = 15,
    k_decTrig90 = 16,
    k_decTrig200 = 17,
    k_decTrig180 = 18,
    k_decTrigConstCount = 19,
};

inline constexpr TDecimal DecTrigConst(int8_t kind, int32_t exp, uint64_t mant) {
    return TDecimal{0, 0, 0, kind, exp, mant};
}

inline constexpr TDecimal DecTrigConstTable[k_decTrigConstCount] = {
    DecTrigConst(1, -4, 0x0100000000000000ULL), DecTrigConst(1, -2, 0x0100000000000000ULL),
    DecTrigConst(1, -2, 0x0174532925199433ULL), DecTrigConst(1, -1, 0x0900000000000000ULL),
    DecTrigConst(1, 1, 0x0450000000000000ULL),  DecTrigConst(1, 1, 0x0300000000000000ULL),
    DecTrigConst(1, 0, 0x0314159265358979ULL),  DecTrigConst(1, 0, 0x0314159265359000ULL),
    DecTrigConst(1, 0, 0x0157079632679490ULL),  DecTrigConst(1, -1, 0x0785398163397448ULL),
    DecTrigConst(1, 0, 0x0235619449019234ULL),  DecTrigConst(1, 2, 0x0100000000000000ULL),
    DecTrigConst(1, 3, 0x0100000000000000ULL),  DecTrigConst(-1, 2, 0x0100000000000000ULL),
    DecTrigConst(1, 2, 0x0135000000000000ULL),  DecTrigConst(1, 2, 0x0150000000000000ULL),
    DecTrigConst(1, 1, 0x0900000000000000ULL),  DecTrigConst(1, 2, 0x0200000000000000ULL),
    DecTrigConst(1, 2, 0x0180000000000000ULL),
};

// ln 10 to 15 digits: 2.30258509299405.
inline constexpr TDecimal k_decLn10 = DecTrigConst(1, 0, 0x0230258509299405ULL);
