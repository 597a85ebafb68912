// The triangle pictures, drawn with the toolkit's lines and small font.
#include "apps/triangle/tri_pictures.h"

#include <memory>

#include "toolkit/bitmap.h"
#include "toolkit/font.h"

namespace {

constexpr int k_size = 64;

struct TPoint {
    int x, y;
};

void Letter(Cbitmap& b, const char16_t* text, int x, int y) {
    b.DrawText(TDrawText{text, x, y, FmtFont(1) | FmtTextLevel(3) | FmtMost(127) | 12, nullptr});
}

// The vertices of α, β and δ, the places of the six letters, and the right-angle mark.
std::unique_ptr<Cbitmap> Draw(bool right) {
    std::unique_ptr<Cbitmap> b = Cbitmap::CbitmapRoot(k_size, k_size);
    b->DrawRect(0, 0, k_size, k_size, 0, 0);
    const TPoint alpha = right ? TPoint{50, 47} : TPoint{55, 47};
    const TPoint beta = right ? TPoint{11, 8} : TPoint{3, 47};
    const TPoint delta = right ? TPoint{11, 47} : TPoint{22, 9};
    b->DrawLine(alpha.x, alpha.y, beta.x, beta.y, 7);
    b->DrawLine(beta.x, beta.y, delta.x, delta.y, 7);
    b->DrawLine(delta.x, delta.y, alpha.x, alpha.y, 7);
    if (right) {
        // A (opposite α) is the left leg, B (opposite β) the base, C the hypotenuse.
        b->DrawHLine(delta.x, delta.x + 5, delta.y - 5, 7);
        b->DrawVLine(delta.x + 5, delta.y - 5, delta.y, 7);
        Letter(*b, u"A", 2, 22);
        Letter(*b, u"B", 27, 49);
        Letter(*b, u"C", 33, 17);
        Letter(*b, u"\u03B1", 32, 36);
        Letter(*b, u"\u03B2", 15, 18);
        Letter(*b, u"\u03B4", 18, 34);
    } else {
        // A (opposite α) is the left side, B (opposite β) the right side, C the base.
        Letter(*b, u"A", 3, 20);
        Letter(*b, u"B", 42, 20);
        Letter(*b, u"C", 26, 49);
        Letter(*b, u"\u03B1", 39, 36);
        Letter(*b, u"\u03B2", 11, 34);
        Letter(*b, u"\u03B4", 20, 17);
    }
    return b;
}

}  // namespace

Cbitmap* TriPicture(bool right) {
    static std::unique_ptr<Cbitmap> pictures[2] = {Draw(false), Draw(true)};
    return pictures[right ? 1 : 0].get();
}
