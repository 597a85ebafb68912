// The tangent's rotation registers as the earlier method made them, the reference of the
// rotation and kernel differential tests.
#pragma once

#include <cstdint>

#include "decimal/dec_real_fixed.h"

namespace trig_earlier {

// The rotation as it was before its speed work: counts by subtraction on the whole register,
// rotations that divide by compile-time powers of ten.
inline decfixed::TTanRotation TanRotation(decfixed::u128 theta) {
    using namespace decfixed;
    unsigned q[8] = {};
    int first = 8;
    for (int k = 1; k <= 7; ++k) {
        const u128 a = AtanUnits(k);
        while (theta >= a) {
            theta -= a;
            ++q[k];
        }
        if (q[k] != 0 && first == 8) first = k;
    }
    const int s = first - 1;
    uint64_t x = k_pow10[18];
    uint64_t y = static_cast<uint64_t>(DivU64(theta, k_pow10[16 - s]));
    for (int k = 7; k >= first; --k) {
        if (q[k] == 0) continue;
        WithPow10(s + k, [&](auto dy) {
            WithPow10(k - s, [&](auto dx) {
                for (unsigned i = 0; i < q[k]; ++i) {
                    const uint64_t xOld = x;
                    x -= y / k_pow10[dy];
                    y += xOld / k_pow10[dx];
                }
            });
        });
    }
    x -= 1;
    return {x, y, s};
}

}  // namespace trig_earlier
