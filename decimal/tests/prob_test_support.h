// Test helpers of the probability, inference and finance routines: fixture files of the form
// "op args -> expected..." and comparison with a reference in units of its last digit.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/dec_types.h"
#include "decimal/num_arith.h"

namespace prob_test {

struct TFixtureCase {
    std::string m_op;
    std::vector<std::string> m_args;
    std::vector<std::string> m_expected;
    int m_line = 0;
};

inline std::vector<TFixtureCase> ReadFixture(const std::string& name) {
    std::vector<TFixtureCase> cases;
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/" + name);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        TFixtureCase c;
        c.m_line = line;
        words >> c.m_op;
        std::string w;
        bool results = false;
        while (words >> w) {
            if (w == "->") results = true;
            else (results ? c.m_expected : c.m_args).push_back(w);
        }
        cases.push_back(c);
    }
    return cases;
}

inline TDecimal D(const std::string& text) { return num::Lit(text); }

// The 15 digits of a mantissa (nibbles 14..0) as an integer.
inline int64_t Digits15(uint64_t mant) {
    int64_t v = 0;
    for (int n = 14; n >= 0; --n) v = v * 10 + int64_t((mant >> (4 * n)) & 0xF);
    return v;
}

inline constexpr int64_t k_far = INT64_MAX;

// |got - expected| in thousandths of a unit of the expected value's twelfth digit; got may
// carry guard digits or an extended exponent. Special values must match exactly (0 or far);
// an expected zero accepts only zero.
inline int64_t MilliUlps(const TDecimal& got, const TDecimal& expected) {
    if (!num::IsFinite(expected) || !num::IsFinite(got))
        return got.m_kind == expected.m_kind ? 0 : k_far;
    bool gotZero = got.m_mant == 0, expZero = expected.m_mant == 0;
    if (gotZero || expZero) return gotZero && expZero ? 0 : k_far;
    if ((got.m_kind < 0) != (expected.m_kind < 0)) return k_far;
    int64_t e = Digits15(expected.m_mant), g = Digits15(got.m_mant);
    int shift = got.m_exp - expected.m_exp;
    if (shift == 1) g *= 10;
    else if (shift == -1) g /= 10;
    else if (shift != 0) return k_far;
    return g > e ? g - e : e - g;
}

// "op a b c" for messages.
inline std::string Describe(const TFixtureCase& c) {
    std::string s = "line " + std::to_string(c.m_line) + ": " + c.m_op;
    for (const std::string& a : c.m_args) s += " " + a;
    return s;
}

}  // namespace prob_test
