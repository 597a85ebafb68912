// Drawing in bands of rows gives the picture that one drawing gives: the skin's three-byte
// picture unscaled and the screen's grey levels at every scale the layout can choose, onto
// the window's pixel format, placed off the origin.
#include "host/window/band_draw.h"

#include <gtest/gtest.h>

#include <random>

#include "host/window/tests/window_fixture.h"

namespace {

QImage Random(int w, int h, QImage::Format format) {
    QImage image(w, h, format);
    std::mt19937 random(3);
    if (format == QImage::Format_Indexed8) {
        image.setColorTable({qRgb(200, 210, 190), qRgb(0xAA, 0xAA, 0xAA), qRgb(0x55, 0x55, 0x55),
                             qRgb(10, 20, 30)});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.scanLine(y)[x] = uchar(random() % 4);
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < image.bytesPerLine(); ++x) image.scanLine(y)[x] = uchar(random());
    }
    return image;
}

void ExpectSameDrawing(const QImage& image, const QRect& target, const char* what) {
    const QSize canvas(target.right() + 9, target.bottom() + 9);
    QImage once(canvas, QImage::Format_RGB32), banded(canvas, QImage::Format_RGB32);
    once.fill(Qt::black);
    banded.fill(Qt::black);
    {
        QPainter p(&once);
        p.drawImage(target, image, image.rect());
    }
    {
        QPainter p(&banded);
        HostDrawImageInBands(p, target, image, image.rect());
        EXPECT_FALSE(p.hasClipping()) << what;
    }
    EXPECT_EQ(once, banded) << what << " " << target.width() << "x" << target.height();
}

TEST(BandDraw, TheSkinPictureIsDrawnAsInOneGo) {
    window_test::App();
    const QImage picture = Random(600, 940, QImage::Format_RGB888);
    ExpectSameDrawing(picture, picture.rect(), "the skin");
    ExpectSameDrawing(picture, picture.rect().translated(3, 5), "the skin moved");
    const QImage odd = Random(97, 33, QImage::Format_RGB888);
    ExpectSameDrawing(odd, odd.rect(), "one band and a row");
}

TEST(BandDraw, TheScreenIsDrawnAsInOneGoAtEveryScale) {
    window_test::App();
    const QImage screen = Random(256, 127, QImage::Format_Indexed8);
    // The layout keeps the screen's proportions: widths from the screen's own to a wide
    // maximized window.
    for (int width = 256; width <= 1400; width += 37) {
        const float scale = float(width) / 256.0f;
        const QRect target(0, 11, int(256.0f * scale), int(127.0f * scale));
        ExpectSameDrawing(screen, target, "the screen");
    }
}

}  // namespace
