// The trigonometric fit on exact synthetic data in radians and degrees, and its statuses.
#include "language/num_stat_obj_sine.h"

#include <gtest/gtest.h>

#include "decimal/dec_real_func.h"
#include "decimal/num_raw.h"
#include "decimal/tests/numstat_data.h"

using numtest::Dec;
using numtest::Text;
using numtest::TPairs;
using numtest::Within;

namespace {

// y = 3 sin(b x + c) + 2 at x = 0, step, ..., given out of order (the fit sorts).
TPairs Synthetic(const char* b, const char* c, const char* step, int points, int mode) {
    std::string xs, ys;
    for (int k = 0; k < points; ++k) {
        // Steps of 7 reach every index only while points is not a multiple of 7; with 40 points
        // the order is 0, 7, 14, 21, 28, 35, 2, 9 and so on.
        const int i = (k * 7) % points;  // a permutation of 0 .. points - 1
        TNumRaw r;
        // x is rounded before the sine takes it, so that y belongs to the x written out.
        const TDecimal x = r.Round(r.Mul(num::FromInt(i), Dec(step)));
        TDecimal s{};
        DecSin(r.Add(r.Mul(Dec(b), x), Dec(c)), s, mode);
        const TDecimal y = r.Round(r.Add(r.Mul(num::FromInt(3), s), num::FromInt(2)));
        if (k) {
            xs += ',';
            ys += ',';
        }
        xs += Text(x);
        ys += Text(y);
    }
    return TPairs::From(xs, ys);
}

}  // namespace

TEST(NumStatFitSine, RecoversAmplitudeFrequencyAndOffset) {
    struct TCase {
        int m_mode;
        const char* m_b;
        const char* m_c;
        const char* m_step;
        const char* m_bLow;
        const char* m_bHigh;
    };
    // The 40 samples cover 0.5 * 19.5 = 9.75 radians, about one and a half periods, in the first
    // case and 30 * 78 = 2340 degrees, six and a half periods, in the second.
    const TCase cases[] = {
        {0, "0.5", "1", "0.5", "0.48", "0.52"},
        {1, "30", "20", "2", "29", "31"},
    };
    for (const auto& c : cases) {
        TPairs data = Synthetic(c.m_b, c.m_c, c.m_step, 40, c.m_mode);
        TDecimal res[4];
        EXPECT_EQ(NumStatFitSine(&data, nullptr, data.Count(), numtest::PairAt, numtest::SwapPairs,
                                 res, c.m_mode),
                  0)
            << c.m_mode;
        // Signs are ignored because a sin(b x + c) equals -a sin(-b x - c); res[2], which depends
        // on that choice and on full turns, is not checked.
        EXPECT_TRUE(Within(num::Abs(res[0]), "2.9", "3.1")) << c.m_mode << " a " << Text(res[0]);
        EXPECT_TRUE(Within(num::Abs(res[1]), c.m_bLow, c.m_bHigh))
            << c.m_mode << " b " << Text(res[1]);
        EXPECT_TRUE(Within(res[3], "1.9", "2.1")) << c.m_mode << " d " << Text(res[3]);
        for (int i = 1; i < data.Count(); ++i)
            EXPECT_TRUE(DecLessEq(data.First(i - 1), data.First(i)));
    }
}

TEST(NumStatFitSine, ThreePointsAreTooFew) {
    TPairs data = TPairs::From("1,2,3", "1,0,1");
    TDecimal res[4];
    // Three points cannot settle four unknowns; the refusal still has to leave the first two
    // results at zero.
    EXPECT_EQ(NumStatFitSine(&data, nullptr, 3, numtest::PairAt, numtest::SwapPairs, res, 0),
              k_numStatusInsufficientData);
    EXPECT_TRUE(DecIsZero(res[0]) && DecIsZero(res[1]));
}
