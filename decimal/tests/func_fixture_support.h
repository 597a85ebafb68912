// Test helpers for the function fixtures: reading "op [mode] args -> results" lines, the
// distance of a result from its reference in units of the twelfth digit, and the per-function
// tally of correctly rounded results.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/dec_real_func.h"
#include "decimal/tests/dec_test_support.h"

namespace func_test {

struct TFixtureCase {
    std::string m_op;
    int m_mode = 0;
    std::vector<TDecimal> m_args;
    std::vector<TDecimal> m_expected;
    int m_line = 0;
    std::string m_text;
};

inline int ModeOf(const std::string& word) {
    if (word == "rad") return k_decAngleRadians;
    if (word == "deg") return k_decAngleDegrees;
    if (word == "grad") return k_decAngleGrads;
    if (word == "hms") return k_decAngleHms;
    return -1;
}

inline std::vector<TFixtureCase> ReadFixture(const std::string& name) {
    std::vector<TFixtureCase> cases;
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/" + name);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        TFixtureCase c;
        c.m_line = number;
        c.m_text = line;
        std::istringstream words(line);
        words >> c.m_op;
        std::string w;
        bool results = false;
        bool first = true;
        while (words >> w) {
            if (w == "->") {
                results = true;
                continue;
            }
            if (first && !results && ModeOf(w) >= 0) {
                c.m_mode = ModeOf(w);
                first = false;
                continue;
            }
            first = false;
            (results ? c.m_expected : c.m_args).push_back(dec_test::Dec(w));
        }
        cases.push_back(c);
    }
    return cases;
}

// Digits of a normalised finite value as an integer of 12 digits.
inline int64_t Digits12(const TDecimal& x) {
    int64_t v = 0;
    for (int n = 14; n >= 3; --n) v = v * 10 + ((x.m_mant >> (4 * n)) & 15);
    return v;
}

// |actual - expected| in units of the expected value's twelfth digit (a large number when the
// kinds differ or the result is not finite).
inline int64_t UlpDistance(const TDecimal& actual, const TDecimal& expected) {
    constexpr int64_t k_far = 1000000000;
    if (actual.m_kind != expected.m_kind) {
        if (actual.m_mant == 0 && expected.m_mant == 0) return 0;
        return k_far;
    }
    if (actual.m_kind != 1 && actual.m_kind != -1)
        return actual.m_kind == expected.m_kind ? 0 : k_far;
    if (expected.m_mant == 0 || actual.m_mant == 0)
        return expected.m_mant == actual.m_mant ? 0 : k_far;
    const int de = actual.m_exp - expected.m_exp;
    const int64_t a = Digits12(actual);
    const int64_t e = Digits12(expected);
    if (de == 0) return a > e ? a - e : e - a;
    if (de == 1) return a * 10 - e;
    if (de == -1) return (e * 10 - a + 9) / 10;
    return k_far;
}

// Correctly rounded share per function, printed at the end of a fixture test.
class CTally {
public:
    void Add(const std::string& op, int64_t ulps) {
        TCount& c = m_counts[op];
        ++c.m_total;
        if (ulps == 0) ++c.m_exact;
        if (ulps <= 1) ++c.m_within;
    }
    void Print(const char* title) const {
        std::printf("%s: function, cases, correctly rounded, within 1 unit of the 12th digit\n",
                    title);
        for (const auto& [op, c] : m_counts) {
            const int exact = c.m_exact * 10000 / c.m_total;
            const int within = c.m_within * 10000 / c.m_total;
            std::printf("  %-8s %5d  %3d.%02d%%  %3d.%02d%%\n", op.c_str(), c.m_total, exact / 100,
                        exact % 100, within / 100, within % 100);
        }
    }

private:
    struct TCount {
        int m_total = 0;
        int m_exact = 0;
        int m_within = 0;
    };
    std::map<std::string, TCount> m_counts;
};

}  // namespace func_test
