#include "host/window/window_memory.h"

#include <unistd.h>

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>

CWindowMemoryWarmer::CWindowMemoryWarmer(QWidget* window) : m_window(window) {
    window->winId();  // the native window, and with it the backing store
    m_handle = window->windowHandle();
    QBackingStore* store = window->backingStore();
    if (!store) return;
    // The size the first paint asks for: the store keeps this memory then.
    store->resize(window->size());
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    if (!image || image->isNull()) return;
    // constBits: bits() could detach the image from the memory the window is drawn from.
    auto* bytes = const_cast<uchar*>(image->constBits());
    const size_t size = size_t(image->sizeInBytes());
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    window->installEventFilter(this);
    if (m_handle) m_handle->installEventFilter(this);
    m_started = true;
    // Written, not read: a read of fresh private memory maps the shared zero page, and the
    // paint would fault again. What is written is drawn over by the first paint.
    m_thread = std::thread([bytes, size, page] {
        for (size_t i = 0; i < size; i += page) bytes[i] = 0;
    });
}

CWindowMemoryWarmer::~CWindowMemoryWarmer() { Join(); }

void CWindowMemoryWarmer::Join() {
    if (!m_thread.joinable()) return;
    m_thread.join();
    if (m_window) m_window->removeEventFilter(this);
    if (m_handle) m_handle->removeEventFilter(this);
}

bool CWindowMemoryWarmer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Expose:
        case QEvent::UpdateRequest:
        case QEvent::Paint:
            Join();
            break;
        case QEvent::Resize:
            // The window system's resize, not the widget's own at its show.
            if (watched == m_handle) Join();
            break;
        default:
            break;
    }
    return false;
}
