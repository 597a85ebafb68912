// Pixel regions through the save-under stream, as display levels packed
// four to a byte.
#include "toolkit/picture_stream.h"

#include "toolkit/bitmap.h"
#include "toolkit/pixel_format.h"

// Moves a rectangle's pixels through the byte stream row by row, the first pixel in the low bits
// of a byte. Measure just adds up the size, Write appends and Read consumes from m_readPos. A
// region starts on a fresh byte, so reads must ask for the same sizes in the order they were
// written.
void TPictureStream::BitmapRegion(Cbitmap* bmp, int x0, int y0, int x1, int y1) {
    if (x1 < x0 || y1 < y0) return;
    size_t count = static_cast<size_t>(x1 - x0 + 1) * (y1 - y0 + 1);
    // Rounds up to whole bytes: 5 pixels take (5 + 3) / 4 = 2.
    size_t bytes = (count + 3) / 4;
    if (m_mode == Mode::Measure) {
        m_measured += bytes;
        return;
    }
    size_t i = 0;
    if (m_mode == Mode::Write) {
        size_t base = m_bytes.size();
        m_bytes.resize(base + bytes, 0);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x, ++i) {
                int g = bmp->GetPixel(x, y);
                // A negative grey is stored as level 0. The low bit is lost: grey 5 becomes level
                // 2 and reads back as 4.
                int level = g < 0 ? 0 : g >> 1;
                m_bytes[base + i / 4] |= static_cast<uint8_t>(level << (2 * (i % 4)));
            }
        }
        return;
    }
    // A stream that is too short leaves both the bitmap and the read position untouched.
    if (m_readPos + bytes > m_bytes.size()) return;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x, ++i) {
            int level = (m_bytes[m_readPos + i / 4] >> (2 * (i % 4))) & 3;
            bmp->SetPixel(x, y, LevelGrey(level));
        }
    }
    m_readPos += bytes;
}
