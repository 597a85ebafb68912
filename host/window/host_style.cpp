/*
 * Puts off loading the picture of the toolbar extension buttons. For those two pixmaps the style
 * returns an icon whose engine holds only the base style and the pixmap's number; the first paint,
 * pixmap or size query fetches the real icon, and later ones reuse it. Other icons pass straight
 * through to the proxied style.
 */
#include "host/window/host_style.h"

#include <QIconEngine>
#include <QPainter>

namespace {

// An icon that takes the style's own at its first use.
class CDeferredIconEngine : public QIconEngine {
public:
    CDeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which)
        : m_style(style), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // The copy starts without the loaded icon and fetches its own when first used.
    QIconEngine* clone() const override { return new CDeferredIconEngine(m_style, m_which); }
    QString key() const override { return QStringLiteral("CDeferredIconEngine"); }

private:
    const QIcon& Icon() {
        if (m_icon.isNull()) m_icon = m_style->standardIcon(m_which);
        return m_icon;
    }

    const QStyle* m_style;  // the application's base style, which lives as long as the program
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
};

}  // namespace

CHostStyle::CHostStyle() = default;

QIcon CHostStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                               const QWidget* widget) const {
    // The engine gets baseStyle() and not this style, which would answer its request with another
    // deferred icon, and so on without end.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new CDeferredIconEngine(baseStyle(), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}
