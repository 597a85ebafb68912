/*
 * Saves a drawn picture with ScreenshotSave in each supported format and reads the files back. The
 * format comes from the path's ending alone; the checks then look at the bytes on disk, at what
 * Qt's reader recognises in them, and at the pixels. The last test makes saves fail and requires
 * that the folder looks as it did before.
 */
#include "host/window/image_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// Only the text after the last dot counts, in upper or lower case: shot.png.old is not a PNG, and
// the dot in the folder a.b does no harm. An unknown or absent ending falls back to BMP.
TEST(ImageSave, FormatFollowsThePathsEnding) {
    const struct {
        const char* path;
        TScreenshotFormat format;
    } cases[] = {
        {"shot.png", TScreenshotFormat::Png},     {"SHOT.PNG", TScreenshotFormat::Png},
        {"shot.bmp", TScreenshotFormat::Bmp},     {"shot.jpg", TScreenshotFormat::Jpeg},
        {"shot.JPEG", TScreenshotFormat::Jpeg},   {"a.b/shot.jpeg", TScreenshotFormat::Jpeg},
        {"shot.gif", TScreenshotFormat::Gif},     {"shot.Gif", TScreenshotFormat::Gif},
        {"shot.tif", TScreenshotFormat::Tiff},    {"shot.tiff", TScreenshotFormat::Tiff},
        {"shot.txt", TScreenshotFormat::Bmp},     {"shot", TScreenshotFormat::Bmp},
        {"shot.png.old", TScreenshotFormat::Bmp},
    };
    for (const auto& c : cases) EXPECT_EQ(ScreenshotFormatForPath(c.path), c.format) << c.path;
}

// A framed, zoomed screen picture: black frame, white line, four screen colours in bands.
QImage ScreenPicture() {
    const QRgb screen[4] = {qRgb(0xE8, 0xEE, 0xDD), qRgb(0xAA, 0xAA, 0xAA), qRgb(0x55, 0x55, 0x55),
                            qRgb(0x10, 0x18, 0x30)};
    QImage image(90, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 6; y < 54; ++y)
        for (int x = 6; x < 84; ++x) {
            const bool line = x < 8 || x >= 82 || y < 8 || y >= 52;
            // Bands are 10 pixels wide and 12 high: at x = 20, y = 12 the index is (2 + 1) % 4 =
            // 3, the darkest colour. With black and white the picture has six colours, few enough
            // for a GIF palette to hold exactly.
            image.setPixel(x, y, line ? qRgb(255, 255, 255) : screen[(x / 10 + y / 12) % 4]);
        }
    return image;
}

// A file that cannot be opened gives an empty array, so the caller's comparison fails with a
// readable message.
QByteArray Head(const QString& path, int n) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(n) : QByteArray();
}

// Largest difference of one colour channel over the picture.
int LargestDifference(const QImage& a, const QImage& b) {
    // The loops run over the size of a, so both pictures must have the same size; the caller
    // asserts that first.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// The tolerance is 0 for the formats that must keep every pixel and 40 for JPEG, whose compression
// is lossy. The signatures that contain a zero byte are given with their length, since a plain
// string would end there.
TEST(ImageSave, EachFormatReadsBackWithItsSignatureAndPixels) {
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("tiff"))
        << "Qt's image format plugins are missing";
    const struct {
        const char* name;
        const char* readerFormat;  // what Qt's reader finds from the bytes alone
        QByteArray magic;
        int tolerance;
    } cases[] = {
        {"shot.png", "png", QByteArray("\x89PNG\r\n\x1a\n", 8), 0},
        {"shot.PNG", "png", QByteArray("\x89PNG\r\n\x1a\n", 8), 0},
        {"shot.bmp", "bmp", "BM", 0},
        {"shot.data", "bmp", "BM", 0},
        {"shot.gif", "gif", "GIF89a", 0},
        {"shot.jpg", "jpeg", QByteArray("\xFF\xD8\xFF", 3), 40},
        {"shot.jpeg", "jpeg", QByteArray("\xFF\xD8\xFF", 3), 40},
        {"shot.tif", "tiff", QByteArray("II*\0", 4), 0},
        {"shot.tiff", "tiff", QByteArray("II*\0", 4), 0},
    };
    QTemporaryDir dir;
    const QImage picture = ScreenPicture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(ScreenshotSave(picture, path));
        const QByteArray head = Head(path, static_cast<int>(c.magic.size()));
        // TIFF may be written in either byte order.
        if (c.magic.startsWith("II*"))
            EXPECT_TRUE(head == c.magic || head == QByteArray("MM\0*", 4))
                << head.toHex().toStdString();
        else
            EXPECT_EQ(head, c.magic) << head.toHex().toStdString();
        QImageReader reader(path);
        // Makes the reader ignore the file's ending. This matters for shot.data, which must turn
        // out to be a BMP by its content.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray(c.readerFormat));
        // Readers may return other pixel layouts, such as a palette image for GIF, so the picture
        // is brought to the layout of the original.
        const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), picture.size());
        EXPECT_LE(LargestDifference(back, picture), c.tolerance);
    }
}

TEST(ImageSave, AFailedSaveLeavesTheOldFileAndNoLeftovers) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    {
        // The inner block closes the file, so its bytes are on disk before the save is tried.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // An empty image cannot be written. The old content must remain, and the folder listing would
    // reveal a temporary file left behind.
    EXPECT_FALSE(ScreenshotSave(QImage(), path));
    EXPECT_EQ(Head(path, 10), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"shot.png"});

    // A missing folder makes the save fail; it is not created on the way.
    EXPECT_FALSE(ScreenshotSave(ScreenPicture(), dir.filePath("missing/shot.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/shot.png")));

    // A good save replaces the old file whole.
    ASSERT_TRUE(ScreenshotSave(ScreenPicture(), path));
    EXPECT_EQ(Head(path, 4), QByteArray("\x89PNG", 4));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"shot.png"});
}

}  // namespace
