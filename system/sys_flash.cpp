// The error signal and the flashed notices: 30 x 30 pictures drawn here, shown centred on
// the desktop for up to half a second.

#include <memory>

#include "system/key_handler.h"
#include "toolkit/bitmap.h"
#include "toolkit/desktop.h"

namespace {

constexpr int k_size = 30;
constexpr int k_white = 0, k_light = 2, k_grey = 4, k_dark = 7;

// A white panel with a dark frame and a grey shadow along its right and bottom edges.
std::unique_ptr<Cbitmap> Panel() {
    std::unique_ptr<Cbitmap> b = Cbitmap::CbitmapRoot(k_size, k_size);
    b->DrawRect(0, 0, k_size, k_size, k_white, k_white);
    b->DrawRect(0, 0, k_size - 2, k_size - 2, k_dark, k_white);
    b->DrawRect(k_size - 2, 2, 2, k_size - 2, k_grey, k_grey);
    b->DrawRect(2, k_size - 2, k_size - 2, 2, k_grey, k_grey);
    return b;
}

std::unique_ptr<Cbitmap> ErrorSign() {
    std::unique_ptr<Cbitmap> b = Panel();
    // A light warning triangle, apex up, with a dark exclamation mark.
    for (int y = 6; y <= 22; ++y) {
        int half = (y - 6) * 10 / 16;
        b->DrawHLine(14 - half, 14 + half, y, k_light);
    }
    b->DrawRect(13, 10, 2, 8, k_dark, k_dark);
    b->DrawRect(13, 19, 2, 2, k_dark, k_dark);
    return b;
}

std::unique_ptr<Cbitmap> CopyNotice() {
    std::unique_ptr<Cbitmap> b = Panel();
    b->DrawRect(6, 5, 12, 15, k_dark, k_white);   // back page
    b->DrawRect(10, 9, 12, 15, k_dark, k_white);  // front page
    for (int y = 12; y <= 20; y += 4) b->DrawHLine(12, 19, y, k_dark);
    return b;
}

}  // namespace

void SysFlashBitmap(Cbitmap* bitmap) {
    if (!g_desktop || !bitmap) return;
    int w = bitmap->Width(), h = bitmap->Height();
    int x = (g_desktop->Width() - w) / 2, y = (g_desktop->Height() - h) / 2;
    std::unique_ptr<Cbitmap> under = Cbitmap::CbitmapRoot(w, h);
    // The copies go straight to the frame buffer, over whatever windows are there.
    g_desktop->SetClipping(false);
    under->Blit(0, 0, w, h, g_desktop, x, y, w, h, -1);
    g_desktop->Blit(x, y, w, h, bitmap, 0, 0, w, h, -1);
    g_desktop->SetClipping(true);
    g_desktop->PublishFrame();
    SysWaitKeyTimeout(500);
    g_desktop->SetClipping(false);
    g_desktop->Blit(x, y, w, h, under.get(), 0, 0, w, h, -1);
    g_desktop->SetClipping(true);
    g_desktop->PublishFrame();
}

void SysBeep() {
    std::unique_ptr<Cbitmap> sign = ErrorSign();
    SysFlashBitmap(sign.get());
}

void SysFlashCopyNotice() {
    std::unique_ptr<Cbitmap> notice = CopyNotice();
    SysFlashBitmap(notice.get());
}
