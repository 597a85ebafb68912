// Keeping the window on the screen: a window placed from saved settings or grown by a wider
// skin is moved into the screen's available area, so that its keys can be reached and, with
// the title bar hidden, it can still be dragged.
#pragma once

#include <QRect>

// `window` (its frame) moved, not resized, so that it lies inside `area`; a window larger than
// the area keeps its left and top edges on the area's. An empty area leaves it as it is.
QRect HostClampToArea(const QRect& window, const QRect& area);

class QWidget;
// The available area of the screen that holds most of the window (the primary screen when
// none does).
QRect HostAvailableAreaFor(const QWidget& window);
