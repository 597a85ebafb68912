/*
 * Draws calculator frames as Qt pictures and checks single pixels. Each test packs grey levels
 * into a zeroed TFrameSnapshot with PutGrey, converts it with HostFrameToImage or paints it
 * through HostPaintBitmapToDC, and compares the result with literal colours. Pixels that are not
 * set stay at level 0, the background colour.
 */
#include "host/window/frame_image.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "toolkit/desktop.h"
#include "toolkit/pixel_format.h"

namespace {

TEST(FrameImage, GreyLevelsPairUpOnTheFourColours) {
    TFrameSnapshot frame{};
    // Levels 0..7 on the first eight pixels of row 5.
    for (int x = 0; x < 8; ++x) PutGrey(frame.pixels + 5 * k_frameBytesPerRow, x, x);
    // Red sits in the low byte of these colours: 0x0000FF comes back as qRgb(255, 0, 0) for levels
    // 6 and 7. The middle greys are fixed and not mixed from the two colours.
    QImage image = HostFrameToImage(frame, 0x0000FF, 0xFFFFFF);
    ASSERT_EQ(image.size(), QSize(256, 127));
    const QRgb expect[8] = {qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(0xAA, 0xAA, 0xAA),
                            qRgb(0xAA, 0xAA, 0xAA), qRgb(0x55, 0x55, 0x55), qRgb(0x55, 0x55, 0x55),
                            qRgb(255, 0, 0),       qRgb(255, 0, 0)};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(image.pixel(x, 5), expect[x]) << "pixel " << x;
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

}  // namespace

namespace {

TEST(FrameImage, PaintedStretchedWithoutSmoothing) {
    TFrameSnapshot frame{};
    PutGrey(frame.pixels, 0, 7);  // the top-left pixel dark, its neighbour background
    QImage out(512, 254, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    // The target is exactly twice 256 x 127, so each frame pixel must cover a 2 x 2 block with no
    // blended edge.
    HostPaintBitmapToDC(painter, QRect(0, 0, 512, 254), frame, 0x000000, 0xFFFFFF);
    painter.end();
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(out.pixel(1, 1), qRgb(0, 0, 0));  // the same screen pixel, doubled
    EXPECT_EQ(out.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(511, 253), qRgb(255, 255, 255));
}

}  // namespace
