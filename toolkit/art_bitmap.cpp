// Builds root bitmaps from text-art rows.
#include "toolkit/art_bitmap.h"

// Turns each character into one pixel, so rows must hold h strings of at least w characters;
// unlisted characters give grey 0.
std::unique_ptr<Cbitmap> BitmapFromArt(const char* const* rows, int w, int h) {
    auto bmp = Cbitmap::CbitmapRoot(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            char c = rows[y][x];
            bmp->SetPixel(x, y, c == '#' ? 7 : c == '+' ? 4 : c == '-' ? 2 : 0);
        }
    }
    return bmp;
}
