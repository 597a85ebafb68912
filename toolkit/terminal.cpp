// The PRINT terminal.
#include "toolkit/terminal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolkit/bitmap.h"
#include "toolkit/font.h"

namespace {

// Counts the units before the terminator; a null text counts as empty.
int Len(const char16_t* t) {
    int n = 0;
    while (t && t[n]) ++n;
    return n;
}

}  // namespace

// The window starts hidden; Print and PutChar call Present before they store anything.
CTerminal::CTerminal(Cbitmap* parent, int x, int y, int w, int h) : Cwindow(parent, x, y, w, h) {
    m_flags |= k_hidden;
}

int CTerminal::TextLength() const { return Len(m_text); }

void CTerminal::MakeRoom(int room) {
    // The comparison is >= because the terminator needs a unit too: at most 255 units of text fit.
    // A room of 256 or more empties the buffer and ends the loop there.
    while (TextLength() > 0 && TextLength() + room >= k_capacity) {
        int first = 0;
        const char16_t* next = NextWrappedLine(m_text, first);
        int drop = next ? static_cast<int>(next - m_text) : TextLength();
        // At least one unit goes in each round, otherwise the loop might not end.
        if (drop <= 0) drop = 1;
        // The extra unit moves the terminator along with the remaining text.
        std::memmove(m_text, m_text + drop, sizeof(char16_t) * (TextLength() - drop + 1));
    }
}

// A text that cannot fit even into an empty terminal keeps its last lines
// that fit, so nothing overflows and the dropping always ends.
void CTerminal::Print(const char16_t* text, bool newline, bool repaint) {
    Present();
    int n = Len(text);
    int extra = newline ? 1 : 0;
    MakeRoom(n + extra);
    if (n + extra >= k_capacity) {
        // The text's last lines that fit, read where they stand (MakeRoom emptied the
        // buffer, so the text cannot lie in it).
        const char16_t* t = text;
        // The unit kept in extra is for the newline that PutChar appends below, so that its own
        // MakeRoom(1) drops nothing. With a newline, 254 units of text are the most that fit.
        while (Len(t) + extra >= k_capacity) {
            int first = 0;
            const char16_t* next = NextWrappedLine(t, first);
            t = (next && next > t) ? next : t + 1;
        }
        std::memmove(m_text, t, sizeof(char16_t) * (Len(t) + 1));
    } else {
        std::memcpy(m_text + TextLength(), text, sizeof(char16_t) * (n + 1));
    }
    // PutChar paints after a newline, so repaint matters just for text printed without one.
    if (newline) {
        PutChar(u'\n');
    } else if (repaint) {
        Paint();
    }
}

void CTerminal::PutChar(char16_t c) {
    Present();
    MakeRoom(1);
    int n = TextLength();
    m_text[n] = c;
    m_text[n + 1] = 0;
    // Other characters are stored without painting and show up at the next Paint.
    if (c == u'\n') Paint();
}

// Resets the text and the scroll state but leaves the screen alone; the caller has to paint.
void CTerminal::Clear() {
    m_text[0] = 0;
    m_scroll = 0;
    m_atEnd = true;
}

int CTerminal::LineCount() {
    int count = 0;
    TWrappedLine* lines = nullptr;
    // The width and font must match those in Paint, or the bottom position computed in OnKey would
    // not fit the lines drawn. The 9 columns left out belong to the scroll bar.
    GfxWrapText(this, m_text, nullptr, count, m_width - 9, 0, &lines);
    std::free(lines);
    return count;
}

// Wraps the whole text anew and draws from line m_scroll as many lines as fit completely. It also
// sets m_atEnd, on which StepScroll relies to stop at the bottom, so a change of text or scroll
// position needs a Paint before the next step.
void CTerminal::Paint() {
    int lh = GfxGetFont(0).lineHeight;
    int count = 0;
    TWrappedLine* lines = nullptr;
    GfxWrapText(this, m_text, nullptr, count, m_width - 9, 0, &lines);
    int y = 0, shown = 0;
    uint32_t base = FmtFont(0) | FmtTextLevel(3) | static_cast<uint32_t>(m_width - 9);
    for (int i = m_scroll; i < count && y + lh <= m_height; ++i, ++shown, y += lh) {
        DrawRect(0, y, m_width, lh, 0, 0);
        uint32_t f = base | FmtMost(std::min(lines[i].length, 126));
        if (lines[i].length > 0) DrawText(TDrawText{m_text + lines[i].start, 0, y, f, nullptr});
    }
    m_atEnd = m_scroll + shown >= count;
    if (y < m_height) DrawRect(0, y, m_width, m_height - y, 0, 0);
    // The bar appears once something lies above or below the lines shown.
    if (m_scroll != 0 || !m_atEnd)
        GfxDrawScrollBar(this, m_width - 9, 0, m_height, count, m_scroll, shown);
    // The line array from GfxWrapText belongs to the caller and is released with free.
    std::free(lines);
}

// Static so that StartRepeat can take it as a callback; w must be a CTerminal, as the cast is
// unchecked. Direction 0 moves up, any other value down. Returns 0 when nothing can move.
uint32_t CTerminal::StepScroll(Cwindow* w, uintptr_t direction, uintptr_t) {
    auto* t = static_cast<CTerminal*>(w);
    if (direction == 0) {
        if (t->m_scroll == 0) return 0;
        --t->m_scroll;
    } else {
        if (t->m_atEnd) return 0;
        ++t->m_scroll;
    }
    t->Paint();
    return 1;
}

bool CTerminal::ScrollLine(bool down) { return StepScroll(this, down ? 1 : 0, 0) != 0; }

bool CTerminal::OnKey(const TEvent& event) {
    const TKeyEvent& key = static_cast<const TKeyEvent&>(event);
    switch (event.KeyCode()) {
        case 9:
            key.StartRepeat(this, StepScroll, 0);
            break;
        case 15:
            key.StartRepeat(this, StepScroll, 1);
            break;
        case 20:
            Clear();
            Paint();
            break;
        case 60:
            m_scroll = 0;
            Paint();
            break;
        case 66: {
            int lh = GfxGetFont(0).lineHeight;
            // Puts the last full page on the screen: 20 lines with room for 13 give scroll 7. The
            // max keeps a short text at 0.
            m_scroll = std::max(0, LineCount() - m_height / lh);
            Paint();
            break;
        }
        default:
            // A key without a scrolling or clearing role closes the terminal; it still counts as
            // handled, since the method returns true.
            Dismiss();
            break;
    }
    return true;
}
