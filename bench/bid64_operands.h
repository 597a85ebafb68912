// The operands the side-by-side benchmark and its instruction-count driver share:
// values made from the same text for this library and for BID64, 4,096 of each
// kind so that the branch predictor cannot learn the sequence.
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

constexpr int k_batch = 4096;
constexpr _IDEC_round k_nearestEven = 0;

// One operand in both forms, made from the same 12-digit text.
struct TOperand {
    std::string text;
    TDecimal ours;
    BID_UINT64 bid;
};

inline uint64_t NextState(uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state;
}

inline TOperand FromText(const char* text) {
    TOperand o;
    o.text = text;
    DecParse(text, o.ours, nullptr, true, '.', 0);
    DecNormalize(0, o.ours);
    _IDEC_flags flags = 0;
    o.bid = bid64_from_string(const_cast<char*>(text), k_nearestEven, &flags);
    return o;
}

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

// Angles as users key them: 1 to 12 significant digits, sizes from 0.001 to a
// few hundred (the same numbers serve radians, degrees and grads).
inline const std::vector<TOperand>& UserAngles() {
    static const std::vector<TOperand> v = [] {
        std::vector<TOperand> out;
        uint64_t state = 11;
        for (int i = 0; i < k_batch; ++i) {
            const uint64_t r = NextState(state);
            const int digits = 1 + int((r >> 8) % 12);
            uint64_t m = 1;
            for (int d = 1; d < digits; ++d) m *= 10;
            const uint64_t mant = m + (r >> 20) % (9 * m);
            const int exp = -3 + int((r >> 4) % 6);  // leading digit 1E-3 .. 1E2
            char text[48];
            std::snprintf(text, sizeof text, "%s%lluE%d", (r & 2) ? "-" : "",
                          (unsigned long long)mant, exp - (digits - 1));
            out.push_back(FromText(text));
        }
        return out;
    }();
    return v;
}

// Integer powers x^n, n from -20 to 20, of 12-digit bases from 0.1 to 100.
inline const std::vector<TOperand>& IntegerExponents() {
    static const std::vector<TOperand> v = [] {
        std::vector<TOperand> out;
        uint64_t state = 17;
        for (int i = 0; i < k_batch; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", int((NextState(state) >> 33) % 41) - 20);
            out.push_back(FromText(text));
        }
        return out;
    }();
    return v;
}
inline const std::vector<TOperand>& PowerBases() {
    static const std::vector<TOperand> v = Operands(18, -1, 1, false);
    return v;
}
// Logarithm arguments: 12 digits, 1E-50 to 1E50.
inline const std::vector<TOperand>& LogArguments() {
    static const std::vector<TOperand> v = Operands(12, -50, 49, false);
    return v;
}

// Numbers as text, as users type them and as results come out: 1 to 12
// significant digits, exponents over BID64's range (half of them within
// +-15, where the choice between positional and scientific text falls),
// positional text for exponents -6 to 11, E-notation otherwise.
inline const std::vector<TOperand>& TextOperands() {
    static const std::vector<TOperand> v = [] {
        std::vector<TOperand> out;
        uint64_t state = 13;
        for (int i = 0; i < k_batch; ++i) {
            const uint64_t r = NextState(state);
            const int digits = 1 + int((r >> 8) % 12);
            char mant[16];
            uint64_t bits = r >> 16;
            mant[0] = char('1' + bits % 9);
            bits /= 9;
            for (int d = 1; d < digits; ++d) {
                if (d % 6 == 0) bits = NextState(state) >> 16;
                mant[d] = char('0' + bits % 10);
                bits /= 10;
            }
            mant[digits] = 0;
            const uint64_t e = NextState(state) >> 20;
            const int exp = (e & 1) ? -15 + int((e >> 1) % 31) : -380 + int((e >> 1) % 761);
            const char* sign = (e & 0x100000) ? "-" : "";
            char text[80];
            if (exp >= 0 && exp <= 11) {
                // Point after exp + 1 digits (zeros added when the digits run out).
                std::string t(mant);
                if (int(t.size()) < exp + 1) t.append(size_t(exp + 1 - int(t.size())), '0');
                if (int(t.size()) > exp + 1) t.insert(size_t(exp + 1), 1, '.');
                std::snprintf(text, sizeof text, "%s%s", sign, t.c_str());
            } else if (exp < 0 && exp >= -6) {
                std::snprintf(text, sizeof text, "%s0.%s%s", sign,
                              std::string(size_t(-exp - 1), '0').c_str(), mant);
            } else if (digits == 1) {
                std::snprintf(text, sizeof text, "%s%sE%d", sign, mant, exp);
            } else {
                std::snprintf(text, sizeof text, "%s%c.%sE%d", sign, mant[0], mant + 1, exp);
            }
            out.push_back(FromText(text));
        }
        return out;
    }();
    return v;
}

}  // namespace bid64bench
