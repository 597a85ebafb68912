// The overlay sprite, the save-under of pop-ups and the recolouring fills.
#include <gtest/gtest.h>

#include "toolkit/overlay.h"
#include "toolkit/bitmap_stream.h"
#include "toolkit/pixel_format.h"
#include "toolkit/testing/headless_screen.h"

namespace {

TEST(Overlay, ShowsHidesAndMovesWithoutLosingThePicture) {
    auto target = Cbitmap::CbitmapRoot(30, 10);
    target->DrawRect(0, 0, 30, 10, 2, 2);
    auto image = Cbitmap::CbitmapRoot(3, 3);
    image->DrawRect(0, 0, 3, 3, 7, 7);
    const uint32_t blackWhereInk = 0xFF000000u | 0x00E4E4E4u;  // image level 3 -> black, else keep
    TOverlay overlay(target.get(), 3, 3);
    overlay.Place(4, 4, image.get(), blackWhereInk);
    EXPECT_EQ(target->ReadPixel(4, 4), 2);  // placed while hidden: nothing drawn
    overlay.Show();
    EXPECT_EQ(target->ReadPixel(4, 4), 7);
    overlay.Place(10, 4, image.get(), blackWhereInk);  // moves while shown
    EXPECT_EQ(target->ReadPixel(4, 4), 2);
    EXPECT_EQ(target->ReadPixel(10, 4), 7);
    overlay.Hide();
    EXPECT_EQ(target->ReadPixel(10, 4), 2);
    overlay.Show();
    EXPECT_EQ(overlay.Detach(true), image.get());
    EXPECT_EQ(target->ReadPixel(10, 4), 2);
    EXPECT_TRUE(overlay.IsShown());  // a later Place draws at once
    overlay.Place(20, 4, image.get(), blackWhereInk);
    EXPECT_EQ(target->ReadPixel(21, 5), 7);
}

// A window that keeps its own picture, like a plot canvas.
struct Canvas : Cwindow {
    using Cwindow::Cwindow;
    void SaveUnderRect(int x0, int y0, int x1, int y1, TSerialStream& stream) override {
        GfxStreamRegion(stream, this, x0, y0, x1, y1);
    }
    void Paint() override {}  // cannot repaint itself
};

TEST(SaveUnder, PopupGivesBackTheCanvasPicture) {
    THeadlessScreen s;
    Canvas canvas(&s.Desktop(), 0, 0, 100, 100);
    canvas.DrawLine(0, 0, 99, 99, 7);
    auto* popup = new Cwindow(&s.Desktop(), 20, 20, 40, 40);
    popup->Hide();
    popup->Present();
    popup->SaveUnder();
    EXPECT_TRUE(popup->HasSaveUnder());
    popup->background = 4;
    popup->Paint();
    EXPECT_EQ(s.Desktop().ReadPixel(30, 30), 4);
    delete popup;
    EXPECT_EQ(s.Desktop().ReadPixel(30, 30), 7);
    EXPECT_EQ(s.Desktop().ReadPixel(30, 31), 0);
}

TEST(Fills, HatchPatternLineAndMaskColumn) {
    auto b = Cbitmap::CbitmapRoot(12, 4);
    b->FillHatch(0, 0, 12, 4, 0x1, k_uniformRecolour[2]);  // every sixth diagonal
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(b->ReadPixel(x, y), (x + y) % 6 == 0 ? 4 : 0) << x << "," << y;

    auto line = Cbitmap::CbitmapRoot(8, 2);
    line->DrawRect(0, 0, 8, 2, 2, 2);
    line->DrawPatternLine(0, 0, 7, 0, 0xFF74);  // nibbles: even x 4, odd x 7, odd row clear
    EXPECT_EQ(line->ReadPixel(0, 0), 4);
    EXPECT_EQ(line->ReadPixel(1, 0), 7);
    line->DrawPatternLine(0, 1, 7, 1, 0xFF74);
    EXPECT_EQ(line->ReadPixel(0, 1), 2);  // nibble 15 leaves the pixel

    auto col = Cbitmap::CbitmapRoot(3, 10);
    TMaskColumn m{};
    m.maskA[0] = 0x3;  // rows 0 and 1
    m.maskB[0] = 0x2;  // row 1 in both
    for (int i = 0; i < 24; ++i) m.recolour[i] = k_uniformRecolour[1 + i % 3];
    col->DrawMaskColumn(1, m);
    EXPECT_EQ(col->ReadPixel(1, 0), 2);  // phase 0, a only: word 0
    EXPECT_EQ(col->ReadPixel(1, 1), 7);  // phase 1, a and b: word 3 + 2
    EXPECT_EQ(col->ReadPixel(1, 2), 0);
}

}  // namespace
