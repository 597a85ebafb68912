// Message boxes.
#include "toolkit/message_box.h"

#include <algorithm>
#include <new>

#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/terminal.h"
#include "toolkit/toolkit_links.h"

namespace {

// Shows a modal message and reports one answer: 1 for OK, 0 for cancel. The constructor joins and
// wraps the text, sizes and centres the box, pushes its own soft-key bar and takes the focus. Keys
// and soft-key actions both end in CloseWithAnswer, which destroys the box before calling back.
// The destructor returns the focus and pops the bar, so boxes must close in the reverse order of
// opening.
const TSoftKey k_okKey{nullptr, 6, {}, SysMessageBoxOk, nullptr};
const TSoftKey k_cancelKey{nullptr, 5, {}, SysMessageBoxCancel, nullptr};
const TMenuBar k_boxBar = {
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_okKey}, 0, nullptr};

// Bounded append that always leaves the buffer terminated.
void Append(char16_t* buf, int size, const char16_t* text) {
    // The buffer must already be terminated. Size includes the terminator: with size 8 and 5
    // characters present, 2 more fit.
    int n = 0;
    while (buf[n]) ++n;
    for (; text && *text && n < size - 1; ++text) buf[n++] = *text;
    buf[n] = 0;
}

}  // namespace

CMessageBox::CMessageBox(Cbitmap* parent, const char16_t* first, const char16_t* second,
                         Cbitmap* icon, TMessageBoxFn callback, bool okCancel, bool iconMargin)
    : Cwindow(parent, 0, 0, 0, 0), m_icon(icon), m_callback(callback) {
    if (CTerminal* t = ToolkitLinks().terminal) t->Dismiss();
    if (okCancel) m_flags |= k_okCancel;
    if (iconMargin) m_flags |= k_iconMargin;

    Append(m_text, k_textUnits, first ? first : second);
    if (first && second) {
        Append(m_text, k_textUnits, u" ");
        Append(m_text, k_textUnits, second);
    }

    int deskW = g_desktop ? g_desktop->Width() : 256;
    // A 256-column desktop gives 36 * 5 = 180. A 16-wide icon with margin leaves 180 - 16 - 8 =
    // 156 for the text.
    int wrapW = deskW / 7 * 5;
    if (icon) wrapW += (iconMargin ? 0 : 4) - icon->Width() - 8;
    // Holds the capacity going in and the number of lines coming out. Empty lines at the end are
    // then trimmed, but one line is kept so the box has height.
    int count = k_maxLines;
    int widest = GfxWrapText(this, m_text, m_lines, count, wrapW, 0);
    while (count > 1 && m_lines[count - 1].length == 0) --count;
    m_lineCount = std::max(count, 1);

    int lh = GfxGetFont(0).lineHeight;
    int w = widest + 10;
    if (icon) w = icon->Width() + widest - (iconMargin ? 0 : 4) + 18;
    int h = lh * m_lineCount;
    if (icon) h = std::max(h, icon->Height() + (iconMargin ? 4 : 0));
    // The frame takes seven rows; one more keeps the last line's descenders off it.
    h += 8;
    int pw = parent ? parent->Width() : deskW, ph = parent ? parent->Height() : 127;
    SetBounds(w, h, (pw - w) / 2, (ph - h) / 2);

    Cmenu::PushBar(&k_boxBar);
    // Only after the push is Current() the box's own copy; earlier, this would put the cancel key
    // into the bar being saved.
    if (okCancel && ToolkitLinks().menu) ToolkitLinks().menu->Current().keys[4] = &k_cancelKey;

    // Read before SetFocus below, or the box would remember itself.
    previousFocus = g_desktop ? g_desktop->Focus() : nullptr;
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(this);
    }
    if (m_parent) m_parent->RestackChild(this, 0);
    // Comes after the size, position and stacking are settled.
    SaveUnder();
}

CMessageBox::~CMessageBox() {
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(previousFocus);
    }
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
}

void CMessageBox::CloseWithAnswer(int answer) {
    // Copied to locals because the box is gone once DestroyAndDelete returns. The callback thus
    // runs with the old focus and bar back in place, and may open another box.
    Cwindow* prev = previousFocus;
    TMessageBoxFn callback = m_callback;
    uintptr_t user = userWord;
    DestroyAndDelete();
    if (callback) callback(prev, answer, user);
}

bool CMessageBox::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return true;
    buffer[0] = 0;
    Append(buffer, size, m_text);
    return true;
}

void CMessageBox::Paint() {
    int w = m_width, h = m_height;
    DrawRect(0, 0, w, h, 0, 0);
    DrawRect(1, 1, w - 4, h - 4, 7, 7);
    SetPixel(1, 1, 0);
    SetPixel(1, h - 4, 0);
    SetPixel(w - 4, 1, 0);
    SetPixel(w - 4, h - 4, 4);
    DrawHLine(2, w - 3, h - 3, 4);
    DrawVLine(w - 3, 2, h - 3, 4);
    DrawHLine(3, w - 2, h - 2, 2);
    DrawVLine(w - 2, 3, h - 2, 2);
    DrawRect(2, 2, w - 6, h - 6, 0, 0);
    int textX = 4;
    bool margin = m_flags & k_iconMargin;
    if (m_icon) {
        int top = 3 + (h - m_icon->Height() - 7) / 2;
        int ix = margin ? 5 : 3;
        DrawBitmap(ix, top, m_icon, -1);
        DrawVLine(ix + m_icon->Width(), 2, h - 5, 0);
        DrawVLine(ix + m_icon->Width() + 1, 2, h - 5, 0);
        textX = m_icon->Width() + 6 + (margin ? 2 : 0);
    }
    int lh = GfxGetFont(0).lineHeight;
    int y = 3;
    for (int i = 0; i < m_lineCount; ++i, y += lh) {
        DrawRect(textX, y, w - 4 - textX, lh, 0, 0);
        // The count field has seven bits, so 128 would wrap to 0; the cap of 126 prevents that.
        uint32_t f = FmtFont(0) | FmtTextLevel(3) |
                     static_cast<uint32_t>(std::max(w - textX - 4, 0)) |
                     FmtMost(std::min(m_lines[i].length, 126));
        if (m_lines[i].length > 0)
            DrawText(TDrawText{m_text + m_lines[i].start, textX, y, f, nullptr});
    }
    // Clears what is left under the last line: one row without an icon, as y ends at h - 5, and
    // more beside a tall icon.
    if (y < h - 4) DrawRect(textX, y, w - 4 - textX, h - 4 - y, 0, 0);
}

bool CMessageBox::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    bool softKey = SoftKeyIndex(code) >= 0;
    // Without a choice to make, a key that is not a soft key closes the box with 1.
    if (!(m_flags & k_okCancel)) {
        if (!softKey) {
            CloseWithAnswer(1);
        } else if (!Cwindow::OnKey(event)) {
            TkBeep();
        }
        return true;
    }
    if (code == 50) {
        CloseWithAnswer(1);
    } else if (code == 46) {
        CloseWithAnswer(0);
    } else if (code == 79 || !Cwindow::OnKey(event)) {
        TkBeep();
    }
    // Keys count as handled even when refused with a beep. The box may already be deleted here, so
    // no member is touched.
    return true;
}

CMessageBox* SysShowMessageText(const char16_t* text, Cbitmap* icon, TMessageBoxFn callback,
                                bool okCancel) {
    // Null when memory runs out. Otherwise the box deletes itself on closing, so the caller must
    // not keep the pointer beyond that.
    return new (std::nothrow) CMessageBox(g_desktop, text, nullptr, icon, callback, okCancel, true);
}

CMessageBox* SysShowMessage(uint32_t textId, Cbitmap* icon, TMessageBoxFn callback, bool okCancel) {
    return SysShowMessageText(TkString(textId), icon, callback, okCancel);
}

CMessageBox* SysShowMessageBox(uint32_t textId, uint32_t secondId, Cbitmap* icon,
                               TMessageBoxFn callback, bool okCancel) {
    return new (std::nothrow) CMessageBox(g_desktop, TkString(textId), TkString(secondId), icon,
                                          callback, okCancel, true);
}

namespace {

bool CloseFocusedBox(int answer) {
    // Soft-key actions receive no window, so the box is found through the focus. If something else
    // has it, nothing closes, yet the press still counts as handled.
    auto* box = g_desktop ? dynamic_cast<CMessageBox*>(g_desktop->Focus()) : nullptr;
    if (box) box->CloseWithAnswer(answer);
    return true;
}

}  // namespace

bool SysMessageBoxOk(const TSoftKey*, int) { return CloseFocusedBox(1); }

bool SysMessageBoxCancel(const TSoftKey*, int) { return CloseFocusedBox(0); }
