/*
 * Turns a frame snapshot into a four-colour indexed picture and draws it scaled to a target
 * rectangle. The picture is built afresh for each paint, so new skin colours need no other update.
 */
#include "host/window/frame_image.h"

#include <QPainter>

#include "toolkit/desktop.h"
#include "toolkit/pixel_format.h"

// Swaps the byte order: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QRgb HostSkinColour(uint32_t bgr) {
    return qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

QImage HostFrameToImage(const TFrameSnapshot& frame, uint32_t foreBgr, uint32_t backBgr) {
    QImage image(k_screenWidth, k_screenHeight, QImage::Format_Indexed8);
    // The order matters, as pixels are indices into this table: 0 is the background, 3 the
    // foreground.
    image.setColorTable({HostSkinColour(backBgr), qRgb(0xAA, 0xAA, 0xAA), qRgb(0x55, 0x55, 0x55),
                         HostSkinColour(foreBgr)});
    for (int y = 0; y < k_screenHeight; ++y) {
        const uint8_t* row = frame.pixels + y * k_frameBytesPerRow;
        uchar* out = image.scanLine(y);
        // Halving the grey level gives the index, so level 6 becomes 3; a level above 7 would fall
        // outside the table.
        for (int x = 0; x < k_screenWidth; ++x) out[x] = static_cast<uchar>(TakeGrey(row, x) >> 1);
    }
    return image;
}

void HostPaintBitmapToDC(QPainter& painter, const QRect& target, const TFrameSnapshot& frame,
                         uint32_t foreBgr, uint32_t backBgr) {
    painter.drawImage(target, HostFrameToImage(frame, foreBgr, backBgr));
}
