// The direct reader of plain 24-bit bitmaps against Qt's own bitmap reader of the same bytes
// (the road every skin picture took before): what the direct reader takes must come out
// pixel for pixel, format and resolution the same; every other file is left to Qt.
#include "host/window/skin_bmp.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <cstdint>
#include <random>

#include "host/window/tests/window_fixture.h"

namespace {

QImage QtRead(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

void Put16(QByteArray& b, int at, uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void Put32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

struct TBmpShape {
    int width = 5, height = 3;  // a negative height: rows top-down
    uint32_t infoSize = 40;
    uint32_t gap = 0;  // bytes between the headers and the pixels
    int32_t dotsX = 3780, dotsY = 3780;
    uint16_t bits = 24, planes = 1;
    uint32_t compression = 0;
    int cut = 0;  // bytes missing at the end
};

// A bitmap written field by field, random pixels, rows padded to four bytes.
QByteArray Bmp(const TBmpShape& s, unsigned seed = 1) {
    const int rows = s.height < 0 ? -s.height : s.height;
    const int stride = (s.width * 3 + 3) & ~3;
    const uint32_t offset = 14 + s.infoSize + s.gap;
    QByteArray b(int(offset) + stride * rows, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, offset);
    Put32(b, 14, s.infoSize);
    Put32(b, 18, uint32_t(s.width));
    Put32(b, 22, uint32_t(s.height));
    Put16(b, 26, s.planes);
    Put16(b, 28, s.bits);
    Put32(b, 30, s.compression);
    Put32(b, 34, uint32_t(stride * rows));
    Put32(b, 38, uint32_t(s.dotsX));
    Put32(b, 42, uint32_t(s.dotsY));
    std::mt19937 random(seed);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < s.width * 3; ++x) b[int(offset) + y * stride + x] = char(random());
    b.chop(s.cut);
    return b;
}

void ExpectSameAsQt(const QByteArray& bytes, const char* what) {
    const QImage direct = SkinDecodePlainBmp(bytes);
    ASSERT_FALSE(direct.isNull()) << what;
    const QImage qt = QtRead(bytes);
    ASSERT_FALSE(qt.isNull()) << what;
    EXPECT_EQ(direct.format(), QImage::Format_RGB888) << what;
    EXPECT_EQ(direct, qt.convertToFormat(QImage::Format_RGB888)) << what;
    EXPECT_EQ(direct.dotsPerMeterX(), qt.dotsPerMeterX()) << what;
    EXPECT_EQ(direct.dotsPerMeterY(), qt.dotsPerMeterY()) << what;
}

TEST(SkinBmp, PlainBitmapsReadAsQtReadsThem) {
    window_test::App();
    struct Case {
        const char* what;
        TBmpShape shape;
    } cases[] = {
        {"one pixel", {1, 1}},
        {"rows padded by 1", {1, 4}},
        {"rows padded by 2", {2, 3}},
        {"rows padded by 3", {3, 2}},
        {"no padding", {4, 5}},
        {"top-down rows", {7, -6}},
        {"a version 4 header", {6, 3, 108}},
        {"a version 5 header", {6, 3, 124}},
        {"bytes between headers and pixels", {5, 4, 40, 16}},
        {"no resolution", {5, 4, 40, 0, 0, 0}},
        {"another resolution", {5, 4, 40, 0, 2835, 5000}},
        {"the skin's size", {600, 940}},
    };
    for (const Case& c : cases) ExpectSameAsQt(Bmp(c.shape), c.what);
}

TEST(SkinBmp, ABitmapWrittenByQtReadsBack) {
    window_test::App();
    QImage picture(37, 21, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, random() | 0xFF000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "BMP"));
    ASSERT_TRUE(SkinIsPlainBmp(bytes));
    ExpectSameAsQt(bytes, "saved by Qt");
    EXPECT_EQ(SkinDecodePlainBmp(bytes), picture.convertToFormat(QImage::Format_RGB888));
}

TEST(SkinBmp, OtherFilesAreLeftToQt) {
    window_test::App();
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"32 bits a pixel", Bmp({4, 4, 40, 0, 3780, 3780, 32})},
        {"8 bits a pixel", Bmp({4, 4, 40, 0, 3780, 3780, 8})},
        {"compressed", Bmp({4, 4, 40, 0, 3780, 3780, 24, 1, 1})},
        {"two planes", Bmp({4, 4, 40, 0, 3780, 3780, 24, 2})},
        {"a core header", Bmp({4, 4, 12})},
        {"no width", Bmp({0, 4})},
        {"no height", Bmp({4, 0})},
        {"one byte short", Bmp({5, 4, 40, 0, 3780, 3780, 24, 1, 0, 1})},
        {"only the headers", Bmp({5, 4}).left(54)},
        {"not a bitmap", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(60, 'x')},
    };
    for (const Case& c : cases) EXPECT_TRUE(SkinDecodePlainBmp(c.bytes).isNull()) << c.what;
    // The header check alone takes a file whose pixels turn out to be missing: the decoder
    // still refuses it.
    EXPECT_TRUE(SkinIsPlainBmp(Bmp({5, 4, 40, 0, 3780, 3780, 24, 1, 0, 1})));
}

}  // namespace
