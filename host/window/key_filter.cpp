// The key filter.

#include "host/window/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "host/window/main_window.h"

namespace {

class CKeyFilter : public QObject {
public:
    // Clears itself when the window is destroyed, since the filter belongs to the application and
    // can outlive it; keys then pass through untouched.
    QPointer<CVornel_cDlg> m_window;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
        CVornel_cDlg* window = m_window.data();
        // Key events also pass through window objects that are not widgets; the cast gives null
        // for those and they go on unhandled.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only the main window's own controls: its menus and dialogs keep their keys.
        if (!window || !widget || widget->window() != window) return false;
        // True ends the event here, so the control never sees the key.
        return window->PreTranslateKey(static_cast<QKeyEvent*>(event));
    }
};

}  // namespace

void HostInstallKeyFilter(CVornel_cDlg* window) {
    static CKeyFilter* filter = nullptr;
    if (!filter) {
        filter = new CKeyFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    filter->m_window = window;
}
