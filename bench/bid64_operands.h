// The operands the side-by-side benchmark and its instruction-count driver share:
// 12-digit values made from the same text for this library and for BID64.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define DECIMAL_CALL_BY_REFERENCE 0
#define DECIMAL_GLOBAL_ROUNDING 0
#define DECIMAL_GLOBAL_EXCEPTION_FLAGS 0
extern "C" {
#include <bid_conf.h>
#include <bid_functions.h>
}

#include "decimal/dec_core.h"
#include "decimal/dec_text.h"

namespace bid64bench {

constexpr int k_batch = 256;
constexpr _IDEC_round k_nearestEven = 0;

// One operand in both forms, made from the same 12-digit text.
struct TOperand {
    std::string text;
    TDecimal ours;
    BID_UINT64 bid;
};

// Deterministic operands: 12 significant digits, exponents in [expLow, expHigh],
// negative ones only when `signed` is set.
inline std::vector<TOperand> Operands(uint64_t seed, int expLow, int expHigh, bool negative) {
    std::vector<TOperand> v(k_batch);
    uint64_t state = seed;
    for (TOperand& o : v) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const uint64_t digits = 100000000000ULL + (state >> 20) % 900000000000ULL;
        const int exp = expLow + int((state >> 8) % uint64_t(expHigh - expLow + 1));
        char text[48];
        std::snprintf(text, sizeof text, "%s%llu.%011lluE%d", negative && (state & 2) ? "-" : "",
                      (unsigned long long)(digits / 100000000000ULL),
                      (unsigned long long)(digits % 100000000000ULL), exp);
        o.text = text;
        DecParse(text, o.ours, nullptr, true, '.', 0);
        DecNormalize(0, o.ours);
        _IDEC_flags flags = 0;
        o.bid = bid64_from_string(text, k_nearestEven, &flags);
    }
    return v;
}

inline const std::vector<TOperand>& Mixed(int which) {
    static const std::vector<TOperand> v[2] = {Operands(1, -20, 20, true),
                                               Operands(2, -20, 20, true)};
    return v[which];
}
inline const std::vector<TOperand>& Positive() {
    static const std::vector<TOperand> v = Operands(3, -20, 20, false);
    return v;
}
inline const std::vector<TOperand>& Angles() {  // radians below 10 in size
    static const std::vector<TOperand> v = Operands(4, -3, 0, true);
    return v;
}
inline const std::vector<TOperand>& Exponents() {  // |x| below 100
    static const std::vector<TOperand> v = Operands(5, -2, 1, true);
    return v;
}
inline const std::vector<TOperand>& Bases() {  // 1 to 10
    static const std::vector<TOperand> v = Operands(6, 0, 0, false);
    return v;
}
inline const std::vector<TOperand>& Powers() {  // |y| below 10
    static const std::vector<TOperand> v = Operands(7, -1, 0, true);
    return v;
}

}  // namespace bid64bench
