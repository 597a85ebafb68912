// CHostStyle: the desktop's own style with one change: the menu bar's overflow button asks for
// its picture only when it is first drawn. Qt's own answer reads a PNG through the image
// reader, which opens every image-format plugin and the libraries behind them; the menu bar
// asks for it in its constructor, long before (if ever) the button shows.
#pragma once

#include <QProxyStyle>

class CHostStyle : public QProxyStyle {
public:
    CHostStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
