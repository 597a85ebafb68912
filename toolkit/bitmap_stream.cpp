// Bitmap pixels through the view-state stream's 2-bit pixel runs.

#include "toolkit/bitmap_stream.h"

#include "toolkit/bitmap.h"

namespace {

// Moves a bitmap rectangle through the stream using callbacks that take the bitmap as an untyped
// pointer.
int GetPixel(void* bitmap, int x, int y) { return static_cast<Cbitmap*>(bitmap)->GetPixel(x, y); }
void SetPixel(void* bitmap, int x, int y, int grey) {
    static_cast<Cbitmap*>(bitmap)->SetPixel(x, y, grey);
}

}  // namespace

void GfxStreamRegion(TSerialStream& stream, Cbitmap* bitmap, int x0, int y0, int x1, int y1) {
    if (x1 < x0 || y1 < y0) return;
    // Measuring needs only the pixel count; both corners are included, so (2, 3) to (5, 4) counts
    // 8.
    if (stream.IsMeasuring()) {
        ArchSkipPixels(stream, static_cast<std::size_t>(x1 - x0 + 1) * (y1 - y0 + 1));
        return;
    }
    static const TPixelAccess k_access = {GetPixel, SetPixel};
    ArchBitmapRegion(stream, k_access, bitmap, x0, y0, x1, y1, true);
}
