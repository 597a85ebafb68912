// CVirtualLCD: the calculator's screen in the window, scaled with its aspect kept below a
// strip of the skin's annunciator pictures. A 62 ms timer on the window's own thread reads
// the frame the desktop publishes and repaints only when it changed; a click copies the
// screen picture to the clipboard.
#pragma once

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/window/skin.h"

struct TFrameSnapshot;

// Where the screen goes in a control of w x h with a strip of `strip` picture rows.
struct TLcdLayout {
    float scale = 0;  // m
    int top = 0;      // c, the strip's top
    QRect image;      // the frame buffer
    QRect strip;      // the annunciator strip
};
TLcdLayout HostLcdLayout(int w, int h, int strip);
// Where annunciator picture `rect` of the skin is drawn (its offset from the screen= origin
// scaled; with a two-piece maximized skin the horizontal offset is not scaled).
QRect HostIndicatorTarget(const TLcdLayout& layout, const TSkin& skin, const TSkinRect& rect);

class CVirtualLCD : public QWidget {
public:
    // Fills the snapshot; false while there is no desktop.
    using TFrameReader = std::function<bool(TFrameSnapshot&)>;

    explicit CVirtualLCD(QWidget* parent);
    ~CVirtualLCD() override;

    void SetFrameReader(TFrameReader reader) { m_reader = std::move(reader); }
    // The skin whose colours, strip and annunciator pictures are used (the window's).
    void SetSkin(const TSkin* skin) { m_skin = skin; }
    // Takes the skin's colours and strip again (after every skin load).
    void ResetForSkin();
    // One tick: reads the published frame and schedules a paint when it changed.
    void Refresh();
    void StartRefresh();
    void StopRefresh();
    // While held nothing is redrawn.
    void SetHold(bool hold) { m_hold = hold; }
    bool Hold() const { return m_hold; }

    // The screen picture (the control's top-left screen= size) to the clipboard.
    void CopyToClipboard();
    static void WriteClipboardText(const QString& text);
    static QString ReadClipboardText();

    // What the last paint showed (tests and the start-up measurement).
    uint64_t PaintCount() const { return m_paints; }
    bool HasFrame() const { return m_haveFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Reads the published frame into the image; true when what is shown changed.
    bool TakeFrame();
    void ReportFirstFrame();

    TFrameReader m_reader;
    const TSkin* m_skin = nullptr;
    std::unique_ptr<TFrameSnapshot> m_frame;
    QImage m_image;
    std::vector<uint8_t> m_shown;  // the pixels of m_image
    bool m_haveFrame = false;
    bool m_hold = false;
    bool m_skinChanged = true;
    uint64_t m_sequence = 0;
    uint32_t m_annunciators = 0;
    uint64_t m_paints = 0;
    QTimer m_timer;
};
