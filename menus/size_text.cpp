// The size text and the memory box.

#include "menus/size_text.h"

#include <algorithm>
#include <memory>

#include "system/sys_apps.h"
#include "toolkit/bitmap.h"
#include "toolkit/font.h"

namespace {

// Draws the free memory into one bitmap, created on first use and then reused, and hands it to a
// title bar with its packed width and position. The bitmap stays owned here, so callers must not
// delete it.
constexpr int k_boxWidth = 34;
constexpr int k_boxHeight = 14;
constexpr int k_boxGrey = 7;
constexpr int k_rightMargin = 2;
constexpr int k_textX = 2;
constexpr int k_textWidth = 30;

std::unique_ptr<Cbitmap> s_box;

std::u16string Decimal(std::int64_t n) {
    std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

void DrawBox() {
    if (!s_box) s_box = Cbitmap::CbitmapRoot(k_boxWidth, k_boxHeight);
    s_box->DrawRect(0, 0, k_boxWidth, k_boxHeight, k_boxGrey, k_boxGrey);
    std::u16string text = Decimal(SysFreeMemory() / 1024) + u"Kb";
    // Centred on 30 pixels; a figure wider than that may take the box's last two.
    int advance = 0;
    GfxMeasureText(text.c_str(), &advance, nullptr, 1, 1 << 20, 127);
    // The field is 30 to 32 pixels wide: a 25-pixel figure gets 30, a 40-pixel one is held to 32.
    int width = std::min(std::max(advance, k_textWidth), k_boxWidth - k_textX);
    uint32_t format =
        FmtFont(1) | FmtTextLevel(0) | FmtMost(127) | k_fmtCentre | std::uint32_t(width);
    s_box->DrawText(TDrawText{text.c_str(), k_textX, k_textX, format, nullptr});
}

}  // namespace

std::int32_t CatMemoryBoxIcon(Cbitmap** image, int index, int width) {
    if (index > 0) return -1;
    DrawBox();
    *image = s_box.get();
    int x = width - k_boxWidth - k_rightMargin;
    // Width in the high half, x in the low: a 256-pixel bar gives x = 220. The mask keeps a
    // negative x from spilling into the width.
    return (k_boxWidth << 16) | (x & 0xFFFF);
}

Cbitmap* CatMemoryBox() { return s_box.get(); }
