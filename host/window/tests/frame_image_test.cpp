#include "host/window/frame_image.h"

#include <gtest/gtest.h>

#include "toolkit/desktop.h"
#include "toolkit/pixel_format.h"

namespace {

TEST(FrameImage, GreyLevelsPairUpOnTheFourColours) {
    TFrameSnapshot frame{};
    // Levels 0..7 on the first eight pixels of row 5.
    for (int x = 0; x < 8; ++x) PutGrey(frame.pixels + 5 * k_frameBytesPerRow, x, x);
    QImage image = HostFrameToImage(frame, 0x0000FF, 0xFFFFFF);
    ASSERT_EQ(image.size(), QSize(256, 127));
    const QRgb expect[8] = {qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(0xAA, 0xAA, 0xAA),
                            qRgb(0xAA, 0xAA, 0xAA), qRgb(0x55, 0x55, 0x55), qRgb(0x55, 0x55, 0x55),
                            qRgb(255, 0, 0),       qRgb(255, 0, 0)};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(image.pixel(x, 5), expect[x]) << "pixel " << x;
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

}  // namespace
