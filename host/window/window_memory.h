// The window's drawing memory, touched ahead of its first paint.
#pragma once

#include <QObject>
#include <QPointer>
#include <thread>

class QWidget;
class QWindow;

// The first touch of a page costs far more than drawing into it on some machines (virtual
// ones above all), and a window's backing store is megabytes that its first paint would
// otherwise touch page by page. This creates the window's native side at its present size
// and touches its backing store on a helper thread while the start-up goes on, the window
// being mapped meanwhile. Until Join returns the window must not be resized or given other
// window flags by the program; an expose, a paint or a resize by the window system that
// reaches it first waits for the helper (the store is drawn into and resized only when the
// window paints).
class CWindowMemoryWarmer : public QObject {
public:
    explicit CWindowMemoryWarmer(QWidget* window);
    ~CWindowMemoryWarmer() override;

    void Join();
    // Whether there was memory to touch (false: a platform without an image backing store).
    bool Started() const { return m_started; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    std::thread m_thread;
    bool m_started = false;
};
