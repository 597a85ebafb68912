// Pixel runs of TSerialStream: two bits a pixel, four to a byte, aligned to
// the end of the run so that the first byte holds the odd pixels. In pixel
// mode the stream's count is the number of pixels left (or counted).

#include <algorithm>

#include "platform/view_state_stream.h"

namespace {

// Bits of the next pixel within the cursor's byte: pixel k of n sits at
// 2 x ((n - 1 - k) mod 4), and n - k is the count still left.
int PixelShift(const TSerialStream& s) { return static_cast<int>(2 * ((s.m_count - 1) % 4)); }

// Past one pixel: a new byte starts when the pixels left are a multiple of 4.
void Advance(TSerialStream& s) {
    --s.m_count;
    if (s.m_count != 0 && s.m_count % 4 == 0) {
        ++s.m_cursor;
        if (!s.IsReading()) *s.m_cursor = 0;
    }
}

// One pixel through the stream: `level` 0-3 in, the stored level out.
// Returns false when the stream is (or now becomes) broken.
bool TransferLevel(TSerialStream& s, int& level) {
    if (s.IsMeasuring()) {
        ++s.m_count;
        return true;
    }
    if (s.m_cursor == nullptr) return false;
    if (s.m_count == 0) {
        s.Break();
        return false;
    }
    const int shift = PixelShift(s);
    if (s.IsReading()) {
        level = (*s.m_cursor >> shift) & 3;
    } else {
        *s.m_cursor = static_cast<std::uint8_t>(*s.m_cursor | (level & 3) << shift);
    }
    Advance(s);
    return true;
}

}  // namespace

bool ArchBitWriter(TSerialStream& s, std::vector<std::uint8_t>& out) {
    const std::size_t pixels = s.m_count;
    out.clear();
    if (pixels == 0 || pixels > k_maxPixelRun) {
        s.Break();
        return false;
    }
    out.assign((pixels + 3) / 4 + 2, 0);
    out[0] = static_cast<std::uint8_t>(pixels >> 8);
    out[1] = static_cast<std::uint8_t>(pixels);
    s = {out.data() + 2, TSerialMode::k_write, pixels};
    return true;
}

void ArchBitReader(TSerialStream& s, const std::uint8_t* run, std::size_t size) {
    s = TSerialStream::Reader(nullptr, 0);
    if (run == nullptr || size < 3) return;
    const std::size_t pixels = std::size_t{run[0]} << 8 | run[1];
    if (pixels == 0 || (pixels + 3) / 4 > size - 2) return;
    s = TSerialStream::Reader(run + 2, pixels);
}

void ArchBitmapRegion(TSerialStream& s, const TPixelAccess& access, void* bitmap, int x0, int y0,
                      int x1, int y1, bool apply) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int level = 0;
            if (s.m_mode == TSerialMode::k_write)
                level = std::clamp(access.getPixel(bitmap, x, y), 0, 7) >> 1;
            if (!TransferLevel(s, level)) return;
            if (s.IsReading() && apply) access.setPixel(bitmap, x, y, (level * 19) >> 3);
        }
    }
}

void ArchSkipPixels(TSerialStream& s, std::size_t n) {
    if (s.IsMeasuring()) {
        s.m_count += n;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        int level = 0;
        if (!TransferLevel(s, level)) return;
    }
}
