// The window kept inside the screen's available area.

#include "host/window/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect HostClampToArea(const QRect& window, const QRect& area) {
    if (area.isEmpty()) return window;
    int x = window.x(), y = window.y();
    // Right and bottom first: a window too large for the area ends on its left and top edges.
    x = std::min(x, area.x() + area.width() - window.width());
    y = std::min(y, area.y() + area.height() - window.height());
    x = std::max(x, area.x());
    y = std::max(y, area.y());
    return QRect(QPoint(x, y), window.size());
}

QRect HostAvailableAreaFor(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    QScreen* best = nullptr;
    int bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best) best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}
