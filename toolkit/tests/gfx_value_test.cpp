// Decimal values to pixels.
#include <gtest/gtest.h>

#include "decimal/dec_intparts.h"
#include "toolkit/gfx_value.h"

namespace {

// Maps integers, turned into decimals by Int, from a range onto a number of pixels and checks
// truncation, a reversed range and results too large for an int.
TDecimal Int(int v) {
    TDecimal d;
    return DecFromInt32(v, d);
}

TEST(GfxValueToPixel, ScalesAndTruncatesTowardZero) {
    // -10 in 0..100 over 256 pixels is -25.6 and gives -25; results beyond int stop at its limits.
    struct Case {
        int lo, hi, v, n, pixel;
    } cases[] = {{0, 100, 25, 256, 64}, {0, 100, 100, 256, 256}, {0, 100, -10, 256, -25},
                 {-50, 50, 0, 255, 127}, {10, 0, 5, 100, 50}, {0, 3, 1, 10, 3},
                 {0, 1, 100000000, 100, 2147483647}, {0, 1, -100000000, 100, -2147483647 - 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(GfxValueToPixel(Int(c.lo), Int(c.hi), Int(c.v), c.n), c.pixel)
            << c.lo << ".." << c.hi << " v=" << c.v << " n=" << c.n;
    }
}

}  // namespace
