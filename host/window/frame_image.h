// The desktop's frame buffer as a picture: one byte a pixel (grey level / 2) with a
// four-entry colour table, the skin's background and foreground at both ends.
#pragma once

#include <QImage>
#include <cstdint>

class QPainter;
class QRect;
struct TFrameSnapshot;

// Skin colours come as 0x00BBGGRR (red in the low byte).
QRgb HostSkinColour(uint32_t bgr);

// A 256 x 127 indexed picture of the snapshot's pixels.
QImage HostFrameToImage(const TFrameSnapshot& frame, uint32_t foreBgr, uint32_t backBgr);
// The snapshot stretched into `target` (no smoothing: every screen pixel stays a block).
void HostPaintBitmapToDC(QPainter& painter, const QRect& target, const TFrameSnapshot& frame,
                         uint32_t foreBgr, uint32_t backBgr);
