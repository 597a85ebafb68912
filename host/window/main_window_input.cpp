// The main window's input: skin keys pressed by the mouse, PC keys and typed characters;
// other characters and pasted text go to the calculator as one text event; Copy.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "host/host_pump.h"
#include "host/window/calc_commands.h"
#include "host/window/main_window.h"
#include "host/window/pc_keys.h"
#include "host/window/skin_picture.h"
#include "host/window/virtual_lcd.h"
#include "link/link_hid.h"
#include "link/link_pipe.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "platform/hal_keys.h"
#include "system/sys_system.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"

namespace {

constexpr uint32_t k_echoTimeoutMs = 1000;
// Copy asks the focused window for at most this many units.
constexpr int k_copyUnits = 10000;

std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

// Typed text: printable characters only (Enter, Escape, Backspace and the like are keys).
QString Printable(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) out += c;
    return out;
}

}  // namespace

void CVornel_cDlg::EchoKey(int code) {
    CSystem* sys = SysObject();
    if (!m_linkStarted || !sys || !sys->m_linkEcho) return;
    const uint8_t byte = uint8_t(code);
    if (LinkIsPipeConnected()) LinkSend(&byte, 1, k_echoTimeoutMs, false);
    THidLink* hid = LinkHidLink();
    if (m_remoteKeys && ((hid && hid->IsConnected()) || LinkIsPipeClientMode()))
        LinkSend(&byte, 1, k_echoTimeoutMs, true);
}

void CVornel_cDlg::PressSkinKey(const TSkinHit& hit) {
    if (hit.code != -1) EchoKey(hit.code);
    if (m_pressedCode != -1) {
        HalSetKeyUp(m_pressedCode);
        m_picture->SetInverted(TSkinRegion{});
    }
    m_pressedCode = hit.code;
    m_pressedRegion = hit.region;
    if (hit.code == -1) return;
    // One try: a full queue loses the key (its bit still goes down, so ON still interrupts).
    if (TEventQueue* queue = g_eventQueue) {
        TEvent e;
        e.kind = k_eventKey;
        e.data = uintptr_t(hit.code);
        queue->Post(nullptr, e);
    }
    HostNoteKeyDown(hit.code);
    m_picture->SetInverted(hit.region);
}

bool CVornel_cDlg::PressPcKey(int virtualKey) {
    const TSkinHit hit = m_skin.FindByPcKey(virtualKey, m_modifier);
    if (hit.code == -1) return false;
    PressSkinKey(hit);
    return true;
}

bool CVornel_cDlg::PressCharKey(char16_t character) {
    const TSkinHit hit = m_skin.FindByChar(character);
    if (hit.code == -1) return false;
    PressSkinKey(hit);
    return true;
}

bool CVornel_cDlg::PreTranslateKey(QKeyEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        if (event->isAutoRepeat()) return true;
        ReleaseKey();
        return true;
    }
    // The calculator repeats its keys itself.
    if (event->isAutoRepeat() && m_pressedCode != -1) return true;
    const bool pressed = PressPcKey(HostQtKeyToVk(event->key(), event->modifiers()));
    // F10 never opens the menu bar, whether a skin key lists it or not.
    if (pressed || event->key() == Qt::Key_F10) return true;
    const QString text = Printable(event->text());
    if (text.isEmpty()) return false;  // a key no skin key lists does nothing here
    if (text.size() == 1 && PressCharKey(char16_t(text[0].unicode()))) return true;
    OnChar(text);
    return true;
}

void CVornel_cDlg::OnChar(const QString& text) {
    std::u16string units = ToU16(text);
    if (units.empty()) return;
    if (m_linkStarted) LinkMirrorText(units.c_str());
    HostQueueText(std::move(units));
}

void CVornel_cDlg::OnPaste() { OnChar(CVirtualLCD::ReadClipboardText()); }

void CVornel_cDlg::OnCopy() {
    QPointer<CVirtualLCD> lcd = m_lcd;
    HostQueueCalcCommand([lcd] {
        Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
        if (!focus) return;
        std::u16string buffer(k_copyUnits, u'\0');
        focus->CopyTextWithHook(buffer.data(), k_copyUnits);
        buffer[k_copyUnits - 1] = 0;
        const QString text = QString::fromUtf16(buffer.c_str());
        if (text.isEmpty()) return;
        QMetaObject::invokeMethod(
            qApp, [lcd, text] { if (lcd) CVirtualLCD::WriteClipboardText(text); },
            Qt::QueuedConnection);
    });
}

void CVornel_cDlg::OnPictureMouse(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QEvent::Type type = event->type();
    const bool doubleClick = type == QEvent::MouseButtonDblClick;
    const bool press = type == QEvent::MouseButtonPress || doubleClick;
    event->accept();
    if (event->button() == Qt::LeftButton) {
        if (!press) {
            ReleaseKey();
            return;
        }
        TSkinHit hit = m_skin.HitTest(at.x(), at.y());
        if (hit.code >= 0) {
            PressSkinKey(hit);
        } else if (!hit.region.valid && !doubleClick && windowHandle()) {
            windowHandle()->startSystemMove();  // off the keys the picture drags the window
        }
        return;
    }
    if (event->button() != Qt::RightButton) return;
    const TSkinHit hit = m_skin.HitTest(at.x(), at.y());
    const int rightKey = m_skin.RightButtonKey();
    if (press) {
        if ((doubleClick || hit.region.valid) && rightKey >= 0) {
            TSkinHit right;
            right.code = rightKey;  // pressed without a region
            PressSkinKey(right);
        }
        return;
    }
    if (at.x() <= 0 && at.y() <= 0) return;
    if (!hit.region.valid) ShowPopupMenu(event->globalPosition().toPoint());
}

void CVornel_cDlg::OnPictureLeave() {
    if (m_pressedCode != -1) ReleaseKey();
}
