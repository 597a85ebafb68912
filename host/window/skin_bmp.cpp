// Plain 24-bit bitmaps: a 14-byte file header, an information header of 40 bytes or one of
// its longer versions, then rows of blue, green, red bytes padded to four bytes, bottom row
// first (top row first when the height is negative).

#include "host/window/skin_bmp.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int k_fileHeaderBytes = 14;
// Information header sizes whose 24-bit uncompressed pixels mean the same thing.
constexpr uint32_t k_infoSizes[] = {40, 52, 56, 108, 124};
// Larger pictures go to Qt's reader, which has its own limits.
constexpr int32_t k_maxSide = 16384;

uint32_t U32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
uint16_t U16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(b[0] | b[1] << 8);
}

struct THeader {
    uint32_t offset = 0;
    int32_t width = 0, height = 0;
    bool topDown = false;
    int32_t dotsX = 0, dotsY = 0;
};

bool ReadHeader(const char* p, qsizetype size, THeader& h) {
    if (size < k_skinBmpHeaderBytes) return false;
    if (p[0] != 'B' || p[1] != 'M') return false;
    const char* info = p + k_fileHeaderBytes;
    const uint32_t infoSize = U32(info);
    bool knownSize = false;
    for (uint32_t s : k_infoSizes) knownSize |= s == infoSize;
    if (!knownSize) return false;
    h.offset = U32(p + 10);
    h.width = int32_t(U32(info + 4));
    const int32_t height = int32_t(U32(info + 8));
    if (U16(info + 12) != 1 || U16(info + 14) != 24 || U32(info + 16) != 0) return false;
    if (h.width <= 0 || h.width > k_maxSide || height == 0 || height < -k_maxSide ||
        height > k_maxSide)
        return false;
    h.topDown = height < 0;
    h.height = h.topDown ? -height : height;
    h.dotsX = int32_t(U32(info + 24));
    h.dotsY = int32_t(U32(info + 28));
    // The pixels follow the headers; an offset into them is left to Qt's reader.
    return h.offset >= k_fileHeaderBytes + infoSize;
}

}  // namespace

bool SkinIsPlainBmp(const QByteArray& head) {
    THeader h;
    return ReadHeader(head.constData(), head.size(), h);
}

QImage SkinDecodePlainBmp(const QByteArray& file) {
    return SkinDecodePlainBmp(file.constData(), file.size());
}

QImage SkinDecodePlainBmp(const char* file, qsizetype size) {
    THeader h;
    if (!ReadHeader(file, size, h)) return QImage();
    const qsizetype stride = (qsizetype(h.width) * 3 + 3) & ~qsizetype(3);
    if (qsizetype(h.offset) + stride * h.height > size) return QImage();
    QImage picture(h.width, h.height, QImage::Format_RGB888);
    if (picture.isNull()) return QImage();
    const char* pixels = file + h.offset;
    for (int y = 0; y < h.height; ++y) {
        const char* src = pixels + stride * (h.topDown ? y : h.height - 1 - y);
        uchar* dst = picture.scanLine(y);
        for (int x = 0; x < h.width; ++x, src += 3, dst += 3) {
            dst[0] = uchar(src[2]);
            dst[1] = uchar(src[1]);
            dst[2] = uchar(src[0]);
        }
    }
    picture.setDotsPerMeterX(h.dotsX);
    picture.setDotsPerMeterY(h.dotsY);
    return picture;
}
