/*
 * Writes a picture to disk in the format its path's ending names. GIF goes through the program's
 * own encoder as palette indices, the other formats through Qt's image writer. Both write into one
 * QSaveFile, so an existing target is replaced only by the final commit, and a failure before it
 * leaves the old file as it was.
 */
#include "host/window/image_save.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <vector>

#include "host/window/gif_writer.h"

namespace {

constexpr int k_jpegQuality = 95;  // screen pictures are sharp-edged: keep the edges clean

bool EndsWith(const QString& path, const char* ending) {
    return path.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

// The picture as GIF bytes; false when it has more colours than a GIF palette holds after
// conversion or the encoder refuses it.
bool EncodeGif(const QImage& image, QByteArray& bytes) {
    // A picture that is already indexed keeps its palette and indices; others are reduced to at
    // most 256 colours, without error diffusion.
    const QImage indexed =
        image.format() == QImage::Format_Indexed8
            ? image
            : image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (indexed.isNull() || indexed.colorCount() < 1 || indexed.colorCount() > 256) return false;
    std::vector<uint32_t> palette;
    // The mask drops the alpha byte: 0xFF102030 becomes 0x102030.
    for (QRgb colour : indexed.colorTable()) palette.push_back(colour & 0xFFFFFF);
    std::vector<uint8_t> indices;
    indices.reserve(static_cast<size_t>(indexed.width()) * static_cast<size_t>(indexed.height()));
    // Copied row by row because scan lines may be padded: at 32-bit alignment a row 131 pixels
    // wide takes 132 bytes, and the extra one must not end up among the indices.
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        indices.insert(indices.end(), row, row + indexed.width());
    }
    std::vector<uint8_t> out;
    TGifPicture picture{indexed.width(), indexed.height(), palette, indices};
    if (GifEncode(picture, out) != TGifStatus::Ok) return false;
    bytes =
        QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size()));
    return true;
}

const char* QtFormatName(TScreenshotFormat format) {
    switch (format) {
        case TScreenshotFormat::Png:
            return "png";
        case TScreenshotFormat::Jpeg:
            return "jpeg";
        case TScreenshotFormat::Tiff:
            return "tiff";
        case TScreenshotFormat::Gif:
        case TScreenshotFormat::Bmp:
            break;
    }
    return "bmp";
}

}  // namespace

TScreenshotFormat ScreenshotFormatForPath(const QString& path) {
    // Only the last letters count, no dot is required: "shotjpg" is a JPEG too.
    if (EndsWith(path, "jpeg") || EndsWith(path, "jpg")) return TScreenshotFormat::Jpeg;
    if (EndsWith(path, "tiff") || EndsWith(path, "tif")) return TScreenshotFormat::Tiff;
    if (EndsWith(path, "gif")) return TScreenshotFormat::Gif;
    if (EndsWith(path, "png")) return TScreenshotFormat::Png;
    return TScreenshotFormat::Bmp;
}

bool ScreenshotSave(const QImage& image, const QString& path) {
    if (image.isNull()) return false;
    const TScreenshotFormat format = ScreenshotFormatForPath(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    bool written = false;
    // Qt's image writer has no GIF support, hence the separate branch. A short write counts as a
    // failure, like a refused encoding.
    if (format == TScreenshotFormat::Gif) {
        QByteArray bytes;
        written = EncodeGif(image, bytes) && file.write(bytes) == bytes.size();
    } else {
        QImageWriter writer(&file, QtFormatName(format));
        if (format == TScreenshotFormat::Jpeg) writer.setQuality(k_jpegQuality);
        // RGB32 has no alpha channel, so each of these formats receives opaque pixels.
        written = writer.write(image.convertToFormat(QImage::Format_RGB32));
    }
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
