// CSkinPicture: the picture control of the main window: the skin (or the maximized layout's
// keypad) with the pressed key's rounded region shown inverted; mouse input goes to the
// main window in the control's coordinates.
#pragma once

#include <QImage>
#include <QWidget>

#include "host/window/skin.h"

class CVornel_cDlg;

class CSkinPicture : public QWidget {
public:
    CSkinPicture(QWidget* parent, CVornel_cDlg* owner);

    void SetImage(const QImage& image);
    const QImage& Image() const { return m_image; }
    // The inverted region (invalid: none); a second call with the same region restores it.
    void SetInverted(const TSkinRegion& region);
    const TSkinRegion& Inverted() const { return m_inverted; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CVornel_cDlg* m_owner;
    QImage m_image;
    TSkinRegion m_inverted;
};
