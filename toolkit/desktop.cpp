// The desktop: focus, key repeat, the text cursor, the repaint pass and the
// published frame.
#include "toolkit/desktop.h"

#include <cstring>

#include "toolkit/art_bitmap.h"
#include "toolkit/pixel_format.h"
#include "toolkit/timer_list.h"
#include "toolkit/toolkit_links.h"

// Directs keyboard focus, key repeat and the blinking text cursor, and hands finished frames to
// readers. SetFocus makes the first repeat call and RepeatTick the later ones, while ShowCursor
// starts the blinking that BlinkTick continues through SetCursorVisible. The cursor is drawn
// straight into the focused window, and k_directDrawing then keeps RepaintDesktop from drawing the
// window tree unless forced. Each repaint ends in PublishFrame, whose copy ReadFrame takes under
// the same lock.
CDesktop* g_desktop = nullptr;

namespace {

const char* const k_modeArt[13] = {
    "#############", "#...........#", "#...........#", "#.......#...#", "#.......##..#",
    "#.#########.#", "#.#.....##..#", "#.#.....#...#", "#.#.........#", "#.#.........#",
    "#...........#", "#...........#", "#############"};

Cbitmap* ModeIndicator() {
    static const std::unique_ptr<Cbitmap> image = BitmapFromArt(k_modeArt, 13, 13);
    return image.get();
}

std::unique_ptr<Cbitmap> MakeBar(int h) {
    auto b = Cbitmap::CbitmapRoot(1, h);
    b->DrawVLine(0, 0, h - 1, 7);
    return b;
}

// Walks the whole tree below node, because a window at any depth may still point to the one that
// is going away.
void ClearPrevFocusLinks(Cbitmap* node, Cwindow* gone) {
    for (Cbitmap* c = node->FirstChild(); c; c = c->NextSibling()) {
        if (Cwindow* w = c->AsWindow(); w && w->previousFocus == gone) w->previousFocus = nullptr;
        ClearPrevFocusLinks(c, gone);
    }
}

}  // namespace

CDesktop::CDesktop(int w, int h) : Cwindow(RootTag2{}, w, h) {
    AllocBuffer(k_frameFrontSpare);
    m_cursorImage = CursorBitmap(1);
    // Holds the pixels under the cursor, so its size must match the cursor image.
    m_cursorSave = Cbitmap::CbitmapRoot(m_cursorImage->Width(), m_cursorImage->Height());
}

CDesktop::~CDesktop() {
    // Both timers lead back to the desktop and must not outlive it.
    if (g_timerList) {
        g_timerList->Remove(m_repeatTimer);
        g_timerList->Remove(m_blinkTimer);
    }
    if (g_desktop == this) g_desktop = nullptr;
}

// Zero stands for the settings font. Other unknown numbers give null, on which ShowCursor keeps
// its present image.
Cbitmap* CDesktop::CursorBitmap(int font) {
    static const std::unique_ptr<Cbitmap> small = MakeBar(12), large = MakeBar(16);
    if (font == 0) font = TkSettingsFont();
    return font == 1 ? small.get() : font == 2 ? large.get() : nullptr;
}

bool CDesktop::SetFocus(Cwindow* window, TRepeatFn callback, uintptr_t a, uintptr_t b,
                        uint64_t keyMask) {
    if (callback && window) window->SetFlags(window->Flags() & ~k_hidden);
    if (window != m_focus) {
        // The old window and then the hook may refuse, and focus and repeat are still unchanged at
        // that point. If the new window refuses further down, it has already become m_focus.
        if (m_focus && !m_focus->OnFocus(false)) return false;
        if (focusHook && !focusHook(window, true)) return false;
    }
    if (g_timerList) g_timerList->Remove(m_repeatTimer);
    m_repeatTimer = 0;
    if (window != m_focus) {
        // Must come before m_focus changes, since the saved pixels belong to the old window.
        HideCursor();
        m_focus = window;
        if (window && !window->OnFocus(true)) return false;
    }
    m_repeatFn = callback;
    m_repeatA = a;
    m_repeatB = b;
    m_repeatMask = keyMask;
    if (callback) {
        uint32_t r = callback(m_focus, a, b);
        // A result of 1 means the normal first delay of 500, a larger one is the delay itself, and
        // 0 starts no timer.
        if (r != 0 && g_timerList) m_repeatTimer = g_timerList->Add(r == 1 ? 500 : r, RepeatTick, 0);
    }
    return true;
}

// Drops the window without calling or drawing into it. The cursor counts as not drawn, so no
// pixels are put back later.
void CDesktop::ForgetWindow(Cwindow* window) {
    if (m_focus == window) {
        if (g_timerList) {
            g_timerList->Remove(m_blinkTimer);
            g_timerList->Remove(m_repeatTimer);
        }
        m_blinkTimer = m_repeatTimer = 0;
        m_repeatFn = nullptr;
        m_flags &= ~k_cursorDrawn;
        m_focus = nullptr;
    }
    ClearPrevFocusLinks(this, window);
}

uint32_t CDesktop::RepeatTick(int, uintptr_t) {
    CDesktop* d = g_desktop;
    if (!d) return 0;
    bool down = false;
    // One held key out of the mask is enough to go on; an empty mask ends the repeat at the first
    // tick.
    for (int k = 0; k < 64 && !down; ++k) down = ((d->m_repeatMask >> k) & 1) && TkIsKeyDown(k);
    if (down && d->m_repeatFn) {
        uint32_t r = d->m_repeatFn(d->m_focus, d->m_repeatA, d->m_repeatB);
        // Later steps come faster than the first, after 200 instead of 500.
        if (r == 1) return 200;
        if (r == 0) d->m_repeatTimer = 0;
        return r;
    }
    d->m_flags |= k_directDrawing;
    d->m_repeatTimer = 0;
    return 0;
}

uint32_t CDesktop::BlinkTick(int, uintptr_t) {
    CDesktop* d = g_desktop;
    if (!d) return 0;
    d->m_flags &= ~k_directDrawing;
    d->SetCursorVisible(!(d->m_flags & k_cursorDrawn));
    return 1;
}

void CDesktop::ShowCursor(int x, int y, Cbitmap* image, bool keepOld) {
    if (keepOld) {
        // The caller has already painted over the cursor, so the saved pixels are out of date and
        // only the flag is cleared. Otherwise the old cursor is removed while its position and
        // image are still known.
        m_flags &= ~k_cursorDrawn;
    } else {
        SetCursorVisible(false);
    }
    if (image && image != m_cursorImage) {
        m_cursorImage = image;
        m_cursorSave->Resize(image->Width(), image->Height());
    }
    m_cursorX = x;
    m_cursorY = y;
    if (g_timerList) {
        g_timerList->Remove(m_blinkTimer);
        // The timer must exist before the cursor is shown, as SetCursorVisible does nothing
        // without one. Starting it anew also keeps the cursor steady while keys are typed.
        m_blinkTimer = g_timerList->Add(500, BlinkTick, 0);
    }
    SetCursorVisible(true);
}

void CDesktop::SetCursorVisible(bool show) {
    if (!m_blinkTimer || !m_focus || !m_cursorImage) return;
    if (show == ((m_flags & k_cursorDrawn) != 0)) return;
    int w = m_cursorImage->Width(), h = m_cursorImage->Height();
    if (show) {
        // The background is saved before the image covers it; hiding the cursor draws it back.
        m_cursorSave->Blit(0, 0, w, h, m_focus, m_cursorX, m_cursorY, w, h, -1);
        m_focus->DrawBitmap(m_cursorX, m_cursorY, m_cursorImage, 0);
    } else {
        m_focus->DrawBitmap(m_cursorX, m_cursorY, m_cursorSave.get(), -1);
    }
    // The check above ensures that the state really changes, so flipping the bit is enough.
    m_flags ^= k_cursorDrawn;
    m_flags |= k_directDrawing;
}

void CDesktop::HideCursor() {
    // Has to come before CancelBlink, which clears the timer that SetCursorVisible requires.
    SetCursorVisible(false);
    CancelBlink();
}

void CDesktop::CancelBlink() {
    if (g_timerList) g_timerList->Remove(m_blinkTimer);
    m_blinkTimer = 0;
}

void CDesktop::HoldFrame() {
    m_flags |= k_directDrawing;
    m_frameHeld = true;
    // The next blink would clear k_directDrawing and let the tree be drawn over the held frame.
    CancelBlink();
}

void CDesktop::RepaintDesktop(bool force) {
    TKeyStateView ks = ToolkitLinks().keyState ? ToolkitLinks().keyState() : TKeyStateView{};
    uint32_t ann = Annunciators() & ~(k_annShift | k_annAlpha | k_annAlphaLower);
    if (ks.shift) ann |= k_annShift;
    // Shift reverses the case: with lower case on and shift held the capital sign appears, with
    // only one of them the lower case sign.
    if (ks.alpha) ann |= ks.lowerCase != ks.shift ? k_annAlphaLower : k_annAlpha;
    m_annunciators.store(ann);
    if (!(m_flags & k_directDrawing) || force) DrawTree();
    if (m_flags & k_modeIndicator) {
        // Straight into the frame buffer: the indicator lies over every window.
        Cbitmap* img = ModeIndicator();
        for (int y = 0; y < img->Height(); ++y) {
            for (int x = 0; x < img->Width(); ++x) {
                PutGrey(Buffer() + (1 + y) * BytesPerRowOf(), 1 + x, img->ReadPixel(x, y));
            }
        }
    }
    // Runs even when the tree was skipped, so that directly drawn pixels such as the cursor reach
    // the readers.
    PublishFrame();
}

void CDesktop::PublishFrame() {
    std::lock_guard<std::mutex> lock(m_frameLock);
    // The copy has a fixed size, so a buffer of other dimensions is not read. The sequence number
    // still rises.
    if (Buffer() && Width() == k_screenWidth && Height() == k_screenHeight) {
        std::memcpy(m_published.pixels, Buffer(), k_frameBytes);
    }
    m_published.annunciators = Annunciators();
    ++m_published.sequence;
}

// Copies the whole snapshot under the lock, so pixels, annunciators and sequence belong together.
void CDesktop::ReadFrame(TFrameSnapshot& out) {
    std::lock_guard<std::mutex> lock(m_frameLock);
    out = m_published;
}
