// Pictures drawn in bands of rows: Qt spreads one drawing of more than about a hundred row
// pieces, from an image of another pixel format than the window's (the skin's three bytes a
// pixel, the screen's grey levels) or scaled, over a pool of threads that it starts at the
// first such drawing, one a core; that start costs far more than the drawing itself.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

// Draws `source` of `image` into `target` as QPainter::drawImage does, band by band of the
// target's rows (each band clipped, the mapping the same), then leaves the clip unset.
void HostDrawImageInBands(QPainter& painter, const QRect& target, const QImage& image,
                          const QRect& source);
