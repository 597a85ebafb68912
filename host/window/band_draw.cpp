#include "host/window/band_draw.h"

namespace {

// The window's own controls cut a row in at most two pieces (the screen lies inside the
// picture), so 32 rows stay below Qt's threshold.
constexpr int k_bandRows = 32;

}  // namespace

void HostDrawImageInBands(QPainter& painter, const QRect& target, const QImage& image,
                          const QRect& source) {
    for (int y = target.top(); y <= target.bottom(); y += k_bandRows) {
        painter.setClipRect(QRect(target.left(), y, target.width(), k_bandRows));
        painter.drawImage(target, image, source);
    }
    painter.setClipping(false);
}
