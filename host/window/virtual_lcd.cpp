// The virtual LCD control.

#include "host/window/virtual_lcd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host_refresh.h"
#include "host/window/band_draw.h"
#include "host/window/frame_image.h"
#include "toolkit/desktop.h"

TLcdLayout HostLcdLayout(int w, int h, int strip) {
    TLcdLayout l;
    const float across = float(w) / float(k_screenWidth);
    const float down = float(h - strip) / float(k_screenHeight);
    l.scale = across < down ? across : down;  // the second wins a tie
    const float m = l.scale;
    l.top = (h - int(float(strip + k_screenHeight) * m)) / 2;
    const int stripRows = int(float(strip) * m);
    l.image =
        QRect(0, l.top + stripRows, int(float(k_screenWidth) * m), int(float(k_screenHeight) * m));
    l.strip = QRect(0, l.top, int(float(k_screenWidth) * m), stripRows);
    return l;
}

QRect HostIndicatorTarget(const TLcdLayout& l, const TSkin& skin, const TSkinRect& r) {
    const int dx = r.x - skin.Screen().x;
    const int dy = r.y - skin.Screen().y;
    const bool unscaledX = skin.TwoPiece() && skin.MaximizedActive();
    return QRect(unscaledX ? dx : int(float(dx) * l.scale), l.top + int(float(dy) * l.scale),
                 int(float(r.width) * l.scale), int(float(r.height) * l.scale));
}

CVirtualLCD::CVirtualLCD(QWidget* parent)
    : QWidget(parent), m_frame(std::make_unique<TFrameSnapshot>()), m_shown(k_frameBytes) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setInterval(k_refreshPeriodMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Refresh(); });
}

CVirtualLCD::~CVirtualLCD() = default;

// Until the calculator has published its first frame the control looks often, so that the
// window shows the screen as soon as there is one.
constexpr int k_firstFramePollMs = 5;

void CVirtualLCD::StartRefresh() {
    m_timer.start(m_haveFrame ? k_refreshPeriodMs : k_firstFramePollMs);
}
void CVirtualLCD::StopRefresh() { m_timer.stop(); }

void CVirtualLCD::ResetForSkin() {
    m_skinChanged = true;
    update();
}

void CVirtualLCD::Refresh() {
    if (TakeFrame()) update();
}

bool CVirtualLCD::TakeFrame() {
    if (m_hold || !m_reader) return false;
    if (!m_reader(*m_frame)) return false;
    if (!m_haveFrame) m_timer.setInterval(k_refreshPeriodMs);
    const bool changed = !m_haveFrame || m_skinChanged || m_frame->annunciators != m_annunciators ||
                         (m_frame->sequence != m_sequence &&
                          std::memcmp(m_frame->pixels, m_shown.data(), m_shown.size()) != 0);
    m_sequence = m_frame->sequence;
    if (!changed) return false;  // every repaint publishes, mostly the same pixels
    m_haveFrame = true;
    m_skinChanged = false;
    m_annunciators = m_frame->annunciators;
    std::memcpy(m_shown.data(), m_frame->pixels, m_shown.size());
    const uint32_t fore = m_skin ? m_skin->ScreenFore() : 0;
    const uint32_t back = m_skin ? m_skin->ScreenBack() : 0xFFFFFF;
    m_image = HostFrameToImage(*m_frame, fore, back);
    return true;
}

void CVirtualLCD::paintEvent(QPaintEvent*) {
    // A paint before the first tick looks for a frame itself: the window's first picture
    // then shows the screen, not a black box until the next paint.
    if (!m_haveFrame) TakeFrame();
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_haveFrame) return;
    ++m_paints;
    const int strip = m_skin ? m_skin->StripHeight() : 0;
    const TLcdLayout l = HostLcdLayout(width(), height(), strip);
    HostDrawImageInBands(p, l.image, m_image, m_image.rect());  // no smoothing: sharp pixels
    const uint32_t back = m_skin ? m_skin->ScreenBack() : 0xFFFFFF;
    p.fillRect(l.strip, QColor(HostSkinColour(back)));
    if (!m_skin || m_skin->Picture().isNull()) return;
    for (int bit = 0; bit < k_skinIndicators; ++bit) {
        const TSkinRect& r = m_skin->Indicator(bit);
        if (r.Empty() || !(m_annunciators & (1u << bit))) continue;
        p.drawImage(HostIndicatorTarget(l, *m_skin, r), m_skin->Picture(),
                    QRect(r.x, r.y, r.width, r.height));
    }
    ReportFirstFrame();
}

// The start-up measurement (bench/startup) waits for this line: the first paint that shows
// the calculator's screen, when QV_REPORT_FIRST_FRAME is set.
void CVirtualLCD::ReportFirstFrame() {
    if (m_paints != 1 || !std::getenv("QV_REPORT_FIRST_FRAME")) return;
    std::fputs("first-frame\n", stderr);
    std::fflush(stderr);
}

void CVirtualLCD::mousePressEvent(QMouseEvent* event) { event->accept(); }
void CVirtualLCD::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CVirtualLCD::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) CopyToClipboard();
}

void CVirtualLCD::CopyToClipboard() {
    QSize size = m_skin && m_skin->Screen().width > 0 && m_skin->Screen().height > 0
                     ? QSize(m_skin->Screen().width, m_skin->Screen().height)
                     : this->size();
    // Drawn off-screen, never read back from the display.
    QImage picture = grab(QRect(QPoint(0, 0), size)).toImage();
    QGuiApplication::clipboard()->setImage(picture);
}

void CVirtualLCD::WriteClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString CVirtualLCD::ReadClipboardText() { return QGuiApplication::clipboard()->text(); }
