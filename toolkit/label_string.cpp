// The label window.
#include "toolkit/label_string.h"

#include "toolkit/font.h"

// Copies the text into the window's own buffer, which Paint draws over the full window size in the
// settings font.
CLabelString::CLabelString(Cbitmap* parent, int x, int y, int w, const char16_t* text,
                           uint32_t extraFlags)
    : Cwindow(parent, x, y, w, 16) {
    m_flags |= extraFlags;
    SetText(text);
}

bool CLabelString::SetText(const char16_t* text) {
    int i = 0;
    for (; text && text[i] && i < k_capacity - 1; ++i) m_text[i] = text[i];
    m_text[i] = 0;
    // False when text was cut: 39 characters fit, 40 do not.
    return !text || !text[i];
}

void CLabelString::Paint() { GfxDrawLabel(this, 0, 0, m_width, m_height, m_text, m_flags, 0); }
