// The skin's picture control.

#include "host/window/skin_picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "host/window/band_draw.h"
#include "host/window/main_window.h"

CSkinPicture::CSkinPicture(QWidget* parent, CVornel_cDlg* owner) : QWidget(parent), m_owner(owner) {
    // paintEvent covers the whole control itself, so Qt needn't clear the background first; a
    // pixel left unpainted there would be undefined.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSkinPicture::SetImage(const QImage& image) {
    m_image = image;
    update();
}

// Replaces the previous region; an invalid one removes the inversion at the next paint.
void CSkinPicture::SetInverted(const TSkinRegion& region) {
    m_inverted = region;
    update();
}

void CSkinPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_image.isNull()) HostDrawImageInBands(p, m_image.rect(), m_image, m_image.rect());
    if (!m_inverted.valid) return;
    // The key's rounded rectangle (corner ellipses 6 wide, 12 high), inverted.
    QPainterPath path;
    // Radii are half the ellipse's axes: 6 wide gives 3, 12 high gives 6.
    path.addRoundedRect(QRectF(m_inverted.left, m_inverted.top, m_inverted.right - m_inverted.left,
                               m_inverted.bottom - m_inverted.top),
                        3, 6);
    // Difference against white turns each channel v into 255 - v, so 200 becomes 55. The picture
    // is redrawn first, so repeated paints don't toggle it.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.fillPath(path, Qt::white);
}

void CSkinPicture::mousePressEvent(QMouseEvent* event) { m_owner->OnPictureMouse(event); }
void CSkinPicture::mouseReleaseEvent(QMouseEvent* event) { m_owner->OnPictureMouse(event); }
// Qt sends this in place of the second press of a fast pair.
void CSkinPicture::mouseDoubleClickEvent(QMouseEvent* event) { m_owner->OnPictureMouse(event); }
void CSkinPicture::leaveEvent(QEvent*) { m_owner->OnPictureLeave(); }
