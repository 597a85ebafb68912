// Sine and cosine rounded to twelve digits against the kernel followed by DecNormalize (called
// itself as the oracle): the series road must give the same record and status wherever it
// decides, in every angle mode, for ordinary angles, unrounded fifteen-digit ones, huge ones,
// and angles where its margin matters (near the table's angles, the eighth turn, the special
// degree angles, tiny angles whose cosine rounds to 1).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_core_internal.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "decimal/tests/dec_test_support.h"

namespace {

using dec_test::Dec;

std::string Show(const TDecimal& x) {
    char s[80];
    std::snprintf(s, sizeof s, "flags %d kind %d exp %d mant %016llx", x.m_flags, x.m_kind, x.m_exp,
                  static_cast<unsigned long long>(x.m_mant));
    return s;
}

// Both functions of x in the mode through both roads; false after the first difference.
bool SameBothWays(const TDecimal& x, int mode) {
    for (const int selector : {k_decTrigSin, k_decTrigCos}) {
        TDecimal fast{}, oracle{};
        const TDecStatus s =
            selector == k_decTrigSin ? DecSin(x, fast, mode) : DecCos(x, fast, mode);
        const TDecStatus o = DecNormalize(DecTrigKernel(x, oracle, selector, mode), oracle);
        EXPECT_EQ(s, o) << Show(x) << " mode " << mode << " selector " << selector;
        EXPECT_EQ(std::memcmp(&fast, &oracle, sizeof fast), 0)
            << Show(x) << " mode " << mode << " selector " << selector << ": " << Show(fast)
            << " / " << Show(oracle);
        if (s != o || std::memcmp(&fast, &oracle, sizeof fast) != 0) return false;
    }
    return true;
}

TEST(TrigRoundedDifferential, RandomAnglesInEveryMode) {
    uint64_t state = 3939;
    for (int i = 0; i < 1000000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // 1 to 15 digits (13 to 15 stand for unrounded results of earlier steps).
        const int digits = 1 + int((state >> 60) % 15);
        uint64_t unit = 1;
        for (int d = 1; d < digits; ++d) unit *= 10;
        uint64_t mant = unit + (state >> 8) % (9 * unit);
        for (int d = digits; d < 15; ++d) mant *= 10;
        TDecimal x{};
        DecSetValue(x, (state & 1) ? k_decKindNegative : k_decKindPositive,
                    int32_t((state >> 3) % 18) - 11, dec_internal::BinToBcd(mant));
        ASSERT_TRUE(SameBothWays(x, int((state >> 1) % 4)));
    }
}

// c plus step units of its fifteenth digit, through the raw addition.
TDecimal Near(const TDecimal& c, int step) {
    TDecimal unit{}, delta{}, x{};
    DecSetValue(unit, k_decKindPositive, c.m_exp - 14, k_decMantOne);
    DecFromInt32(step, delta);
    DecMulFinite(delta, unit, delta);
    DecAddSubRaw(c, delta, x, false);
    return x;
}

TEST(TrigRoundedDifferential, AnglesWhereTheMarginMatters) {
    std::vector<TDecimal> angles;
    // Around the table's angles atan(10^-k), the eighth and quarter turns, one radian.
    for (const char* t : {"0.0996686524911620", "0.00999966668666524", "0.000999999666666867",
                          "0.0000999999996666667", "0.00000999999999666667", "0.785398163397448",
                          "1.5707963267949", "1", "0.1", "0.01", "0.001", "0.0001", "0.00000001",
                          "0.000000010000001", "3.14159265358979", "6.28318530717959"}) {
        for (int step = -300; step <= 300; ++step) angles.push_back(Near(Dec(t), step));
    }
    // Special degree angles and their neighbours in the last digits, huge arguments.
    for (const char* t : {"30",
                          "45",
                          "60",
                          "90",
                          "120",
                          "135",
                          "150",
                          "180",
                          "270",
                          "360",
                          "1E20",
                          "1E400",
                          "9.99999999999E499",
                          "123456789012",
                          "1E-7",
                          "2E-8",
                          "3.6E3",
                          "50",
                          "100",
                          "200",
                          "0.3",
                          "45.3",
                          "30.0000000001"}) {
        for (int step = -40; step <= 40; ++step) {
            angles.push_back(Near(Dec(t), step));
            angles.push_back(Near(Dec(t), step * 1000));
        }
    }
    for (const TDecimal& x : angles) {
        for (int mode = 0; mode < 4; ++mode) {
            ASSERT_TRUE(SameBothWays(x, mode));
            TDecimal negative = x;
            DecNegateInPlace(negative);
            ASSERT_TRUE(SameBothWays(negative, mode));
        }
    }
}

TEST(TrigRoundedDifferential, SpecialValuesPassThrough) {
    for (const char* t : {"0", "NaN", "+Inf", "-Inf", "1E-499", "-1E-20"}) {
        for (int mode = 0; mode < 4; ++mode) EXPECT_TRUE(SameBothWays(Dec(t), mode)) << t;
    }
}

}  // namespace
