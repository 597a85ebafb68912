// CDesktop: the root window of the 256 x 127 screen. It owns the frame
// buffer, the one keyboard focus, key auto-repeat, the blinking text cursor
// and the annunciator word, and publishes consistent frame snapshots for
// readers on other threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "toolkit/window.h"

inline constexpr int k_screenWidth = 256;
inline constexpr int k_screenHeight = 127;
inline constexpr int k_frameBytesPerRow = 86;
inline constexpr int k_frameBytes = k_frameBytesPerRow * k_screenHeight;  // 10,922
inline constexpr int k_frameFrontSpare = 8;

// Annunciator bits.
enum : uint32_t {
    k_annShift = 0x1,
    k_annAlpha = 0x4,
    k_annAlphaLower = 0x8,
    k_annBusy = 0x10,
    k_annLink = 0x20 | 0x40,
};

struct TFrameSnapshot {
    uint8_t pixels[k_frameBytes];
    uint32_t annunciators;
    uint64_t sequence;  // grows with every publication
};

class CDesktop : public Cwindow {
public:
    static constexpr uint32_t k_cursorDrawn = 0x200;
    static constexpr uint32_t k_directDrawing = 0x400;
    static constexpr uint32_t k_modeIndicator = 0x800;

    CDesktop(int w = k_screenWidth, int h = k_screenHeight);
    ~CDesktop() override;

    Cwindow* Focus() const { return m_focus; }
    bool SetFocus(Cwindow* window, TRepeatFn callback = nullptr, uintptr_t a = 0, uintptr_t b = 0,
                  uint64_t keyMask = 0);
    void FocusWindow(Cwindow* window) {
        CancelBlink();
        SetFocus(window);
    }
    // The desktop forgets a window that is going away.
    void ForgetWindow(Cwindow* window);

    static uint32_t RepeatTick(int id, uintptr_t user);
    static uint32_t BlinkTick(int id, uintptr_t user);
    void ShowCursor(int x, int y, Cbitmap* image, bool keepOld);
    void SetCursorVisible(bool show);
    void HideCursor();
    void CancelBlink();
    static Cbitmap* CursorBitmap(int font);
    int RepeatTimer() const { return m_repeatTimer; }
    int BlinkTimer() const { return m_blinkTimer; }

    void RepaintDesktop(bool force);

    // FREEZE: the frame buffer is kept as it is (direct drawing, no cursor blink) until the
    // next input. FrameHeld tells it from the cursor's own direct drawing, which a repaint
    // after input draws over.
    void HoldFrame();
    bool FrameHeld() const { return m_frameHeld && (m_flags & k_directDrawing); }
    // Input arrives: the tree may be drawn again.
    void ClearDirectDrawing() {
        m_flags &= ~k_directDrawing;
        m_frameHeld = false;
    }

    uint32_t Annunciators() const { return m_annunciators.load(std::memory_order_relaxed); }
    void SetAnnunciatorBits(uint32_t bits) { m_annunciators.fetch_or(bits); }
    void ClearAnnunciatorBits(uint32_t bits) { m_annunciators.fetch_and(~bits); }

    // Copies the frame buffer and annunciators for readers on other threads;
    // the repaint publishes after every pass.
    void PublishFrame();
    void ReadFrame(TFrameSnapshot& out);
    // The bytes in front of the pixels, for the link's screen dump.
    uint8_t* FrontSpare() { return Buffer() - k_frameFrontSpare; }

private:
    Cwindow* m_focus = nullptr;
    TRepeatFn m_repeatFn = nullptr;
    uintptr_t m_repeatA = 0, m_repeatB = 0;
    uint64_t m_repeatMask = 0;
    int m_repeatTimer = 0;
    int m_blinkTimer = 0;
    int m_cursorX = 0, m_cursorY = 0;
    std::unique_ptr<Cbitmap> m_cursorSave;
    Cbitmap* m_cursorImage = nullptr;
    std::atomic<uint32_t> m_annunciators{0};
    bool m_frameHeld = false;

    std::mutex m_frameLock;
    TFrameSnapshot m_published{};
};

extern CDesktop* g_desktop;
