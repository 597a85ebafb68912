// Pixel position table and row fills of the packed grey format.
#include "toolkit/pixel_format.h"

namespace {

// For x = 7 this gives byte 2 and shift 2. The shift of -1 pushes the low bit of the third pixel's
// grey out of the byte, which has just two bits left for it.
constexpr TPixelPos MakePos(int x) {
    return TPixelPos{static_cast<uint8_t>(x / 3),
                     static_cast<int8_t>(x % 3 == 0 ? 5 : x % 3 == 1 ? 2 : -1)};
}

constexpr auto BuildTable() {
    // The array is wrapped in a struct because a function cannot return a bare array.
    struct T {
        TPixelPos e[k_maxBitmapWidth];
    } t{};
    for (int x = 0; x < k_maxBitmapWidth; ++x) t.e[x] = MakePos(x);
    return t;
}

constexpr auto k_table = BuildTable();

}  // namespace

// The entries are compile-time constants, so the table is ready before any dynamic initialisation
// runs.
const TPixelPos k_pixelPos[k_maxBitmapWidth] = {
#define QV_P(x) k_table.e[x]
#define QV_P8(b) QV_P(b), QV_P(b + 1), QV_P(b + 2), QV_P(b + 3), QV_P(b + 4), QV_P(b + 5), QV_P(b + 6), QV_P(b + 7)
#define QV_P64(b) QV_P8(b), QV_P8(b + 8), QV_P8(b + 16), QV_P8(b + 24), QV_P8(b + 32), QV_P8(b + 40), QV_P8(b + 48), QV_P8(b + 56)
    QV_P64(0), QV_P64(64), QV_P64(128), QV_P64(192)
#undef QV_P64
#undef QV_P8
#undef QV_P
};

const uint32_t k_uniformRecolour[4] = {0x00000000u, 0x49494949u, 0x92929292u, 0xFFFFFFFFu};

void FillSpan(uint8_t* row, int x0, int x1, int g) {
    if (x1 < x0) return;
    uint8_t rep = ReplicatedByte(g);
    int b0 = x0 / 3, b1 = x1 / 3;
    // Within a single byte the pixels are merged one by one, so that neighbours outside the span
    // survive.
    if (b0 == b1) {
        for (int x = x0; x <= x1; ++x) MergeByte(row, x, rep);
        return;
    }
    int x = x0;
    // Both ends are trimmed to byte borders and the bytes between are written whole. For x0 = 2
    // and x1 = 9, pixels 2 and 9 are merged and bytes 1 and 2 are filled.
    for (; x % 3 != 0; ++x) MergeByte(row, x, rep);
    int full0 = x / 3;
    int last = x1;
    for (; (last + 1) % 3 != 0; --last) MergeByte(row, last, rep);
    for (int b = full0; b <= last / 3 && 3 * b + 2 <= last; ++b) row[b] = rep;
}
