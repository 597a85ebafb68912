// The command line: text editing, scrolling, painting and keys.
#include "toolkit/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

namespace {

// Edits one line of text held in a heap buffer that ends with a zero, and draws the stretch of it
// around the cursor. Typed text goes from OnText through NeedsAnsPrefix to InsertAtCursor, while
// OnKey leads to SetCursor, DeleteRange or the repeating step functions. Edits change only the
// text, the cursor and k_changed; Paint later settles the scroll position, drops outdated marks
// and places the cursor image. k_changed links these parts: while it is set, Paint shows the
// cursor and no "Ans" is put in front of an operator.
constexpr int k_freshCapacity = 32;

// A null pointer counts as empty, so Length() works before a buffer has been allocated.
int Len(const char16_t* t) {
    int n = 0;
    while (t && t[n]) ++n;
    return n;
}

// A character without a glyph takes no width, so measuring goes on past it.
int Advance(char16_t c, int font) {
    const uint8_t* g = GfxGetGlyph(c, font);
    return g ? GlyphInfo(g).advance : 0;
}

int TextWidth(const char16_t* t, int from, int to, int font) {
    int w = 0;
    for (int i = from; i < to; ++i) w += Advance(t[i], font);
    return w;
}

void AlphaOff() {
    if (ToolkitLinks().alphaOff) ToolkitLinks().alphaOff();
}

}  // namespace

CCommandLine::CCommandLine(Cbitmap* parent, int x, int y, int w, int h)
    : Cwindow(parent, x, y, w, h) {
    m_flags &= ~k_noTypedText;
}

// Two buffers can be owned here, the current line and the one put aside by SaveState. RestoreState
// resets the spare after moving its text back, which keeps one buffer from being freed twice.
CCommandLine::~CCommandLine() {
    std::free(m_text);
    if (m_spare.held) std::free(m_spare.text);
}

int CCommandLine::Font() const {
    return (m_flags & k_font1) ? 1 : (m_flags & k_font2) ? 2 : TkSettingsFont();
}

// Places the line so that 16 rows stay free below it. With a line height of 10 and a desktop of
// 127 rows, the window starts at row 100, is 11 rows high and ends at row 110.
void CCommandLine::Relayout() {
    int lh = GfxGetFont(Font()).lineHeight;
    int deskH = g_desktop ? g_desktop->Height() : 127;
    SetBounds(m_width, lh + 1, m_x, deskH - lh - 17);
}

// Both font bits are cleared first, so any number other than 1 or 2 falls back to the settings
// font. The height depends on the font, hence the new layout.
void CCommandLine::SetFont(int n) {
    m_flags &= ~(k_font1 | k_font2);
    if (n == 1) m_flags |= k_font1;
    if (n == 2) m_flags |= k_font2;
    Relayout();
}

int CCommandLine::Length() const { return Len(m_text); }

// Grows or shrinks the buffer; capacity counts characters including the end zero. When realloc
// fails, the old buffer and m_capacity stay valid, so callers compare m_capacity again before they
// write. A shrunk buffer may lose its end zero, which the caller has to write again.
void CCommandLine::Reserve(int capacity) {
    auto* grown = static_cast<char16_t*>(std::realloc(m_text, sizeof(char16_t) * capacity));
    if (!grown) return;
    if (!m_text) grown[0] = 0;
    m_text = grown;
    m_capacity = capacity;
}

// Without detach the line keeps ownership and the pointer can be null; a later edit may move the
// buffer.
char16_t* CCommandLine::GetText(bool detach) {
    if (!detach) return m_text;
    char16_t* t = m_text;
    // The pointer must be cleared before Reserve, or realloc would resize the buffer that is being
    // handed to the caller.
    m_text = nullptr;
    m_capacity = 0;
    Reserve(k_freshCapacity);
    m_cursor = m_scroll = 0;
    m_flags &= ~k_changed;
    AlphaOff();
    return t;
}

void CCommandLine::SetText(const char16_t* text) {
    if (text) {
        int n = Len(text);
        // The 16 covers the end zero and leaves 15 spare characters, so short additions need no
        // new allocation.
        if (m_capacity < n + 1) Reserve(n + 16);
        if (m_capacity >= n + 1) {
            std::memmove(m_text, text, sizeof(char16_t) * (n + 1));
            m_cursor = std::min(m_cursor, n);
        }
    } else {
        // Emptying the line also gives back the memory of a long text.
        if (m_capacity > k_freshCapacity) Reserve(k_freshCapacity);
        if (m_text) m_text[0] = 0;
        m_cursor = m_scroll = 0;
        AlphaOff();
    }
    if (changeCallback) changeCallback(this);
}

// Returns the length of the line, not the new position. k_changed is set even if the cursor stays
// where it was, so a cursor key alone makes the line count as used.
int CCommandLine::SetCursor(int pos) {
    int n = Length();
    m_cursor = std::clamp(pos, 0, n);
    // Only scrolling to the left is settled here. Scrolling to the right needs pixel widths and
    // waits for UpdateScroll.
    if (m_cursor < m_scroll) m_scroll = m_cursor;
    m_flags |= k_changed;
    return n;
}

// The text must be exactly one listed operator or "^2", and the line must be empty and unused.
// Typing "+" gives "Ans+", but "-5" goes in as it is because a second character follows the sign.
bool CCommandLine::NeedsAnsPrefix(const char16_t* t) const {
    if ((m_flags & k_changed) || Length() > 0 || !t) return false;
    if (t[0] && !t[1]) {
        switch (t[0]) {
            case u'*': case u'+': case u'-': case u'/': case u'^': case 0x00B2: case 0x25BA:
            case 0xE004:
                return true;
            default:
                return false;
        }
    }
    return t[0] == u'^' && t[1] == u'2' && !t[2];
}

void CCommandLine::InsertAtCursor(bool prefixAns, const char16_t* text) {
    int n = Len(text) + (prefixAns ? 3 : 0);
    // Set before the length check, so even an empty insertion marks the line as used.
    m_flags |= k_changed;
    if (n <= 0) return;
    if (!m_text) Reserve(n + 32);
    int len = Length();
    // Besides the new text, the end zero needs a place. With 10 characters, 5 new ones and a
    // capacity of 16 the text would just fit, but the buffer already grows to 31.
    if (len + n + 1 >= m_capacity) Reserve(len + n + 16);
    if (!m_text || len + n + 1 > m_capacity) return;  // out of memory: the line stays as it was
    // Opens the gap by moving the tail with its end zero. With 4 characters, the cursor at 1 and 2
    // new ones, 4 units move from index 1 to index 3.
    std::memmove(m_text + m_cursor + n, m_text + m_cursor, sizeof(char16_t) * (len - m_cursor + 1));
    int at = m_cursor;
    if (prefixAns) {
        std::memcpy(m_text + at, u"Ans", sizeof(char16_t) * 3);
        at += 3;
    }
    std::memcpy(m_text + at, text, sizeof(char16_t) * Len(text));
    // Turns tabs and line breaks in pasted text into spaces, since the editor has one line. The
    // loop starts at the insertion point, so it must run before the cursor moves on.
    for (int i = m_cursor; m_text[i]; ++i) {
        if (m_text[i] <= 0x0D) m_text[i] = u' ';
    }
    m_cursor += n;
}

// Text that is too long is cut to size - 1 characters, and the copy still ends with a zero.
// Without a usable buffer nothing is written.
bool CCommandLine::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return true;
    int n = std::min(Length(), size - 1);
    if (n > 0) std::memcpy(buffer, m_text, sizeof(char16_t) * n);
    buffer[n] = 0;
    return true;
}

bool CCommandLine::OnText(const TEvent& event) {
    // The prefix has to be decided before the insertion, which sets k_changed and would rule it
    // out.
    InsertAtCursor(NeedsAnsPrefix(event.Text()), event.Text());
    return true;
}

void CCommandLine::EmptyLine() {
    // An already empty line is left alone, so no change callback runs for it.
    if (Length() > 0) SetText(nullptr);
}

// Removes [first, last) after clamping both ends to the text, with last never before first.
void CCommandLine::DeleteRange(int first, int last) {
    int len = Length();
    first = std::clamp(first, 0, len);
    last = std::clamp(last, first, len);
    if (first == last) return;
    std::memmove(m_text + first, m_text + last, sizeof(char16_t) * (len - last + 1));
    // A cursor behind the range moves left with its character, one inside it goes to the start.
    // Deleting [2, 5) takes a cursor from 7 to 4 and from 4 to 2.
    if (m_cursor > last) m_cursor -= last - first;
    else if (m_cursor > first) m_cursor = first;
    if (m_scroll > m_cursor) m_scroll = m_cursor;
    m_flags |= k_changed;
    if (Length() == 0) {
        // SetText resets the line and runs the callback itself, so a deletion reports one change
        // in either branch.
        SetText(nullptr);
    } else if (changeCallback) {
        changeCallback(this);
    }
}

// Repeat function for the cursor keys: 1 asks for another step, 0 ends the repeat at either end of
// the text. The step -1 arrives as a huge unsigned value, and the cast through intptr_t brings its
// sign back.
uint32_t CCommandLine::StepCursor(Cwindow* w, uintptr_t delta, uintptr_t) {
    auto* line = static_cast<CCommandLine*>(w);
    int before = line->m_cursor;
    line->SetCursor(before + static_cast<int>(static_cast<intptr_t>(delta)));
    return line->m_cursor != before ? 1 : 0;
}

// Deletes the character before the cursor and stops repeating once the line is empty or the cursor
// has reached the start.
uint32_t CCommandLine::StepDelete(Cwindow* w, uintptr_t, uintptr_t) {
    auto* line = static_cast<CCommandLine*>(w);
    if (line->m_cursor == 0 || line->Length() == 0) return 0;
    line->DeleteRange(line->m_cursor - 1, line->m_cursor);
    return line->Length() > 0 ? 1 : 0;
}

// Copy mode has no flag of its own; it is recognised by the first key of the current bar. Another
// bar starting with the same key would count as copy mode too.
bool CCommandLine::InCopyMode() const {
    Cmenu* menu = ToolkitLinks().menu;
    return menu && menu->Current().keys[0] == k_copyBar.keys[0];
}

bool CCommandLine::OnKey(const TEvent& event) {
    if (keyHook && keyHook(this, event)) return true;
    const TKeyEvent& key = static_cast<const TKeyEvent&>(event);
    CCommandLine* sys = ToolkitLinks().commandLine;
    switch (event.KeyCode()) {
        case 10:
            key.StartRepeat(this, StepCursor, 1);
            return true;
        case 14:
            key.StartRepeat(this, StepCursor, static_cast<uintptr_t>(-1));
            return true;
        case 20: {
            int first, last;
            // With a shown selection the key removes it and returns without starting a repeat, so
            // holding the key takes nothing more.
            if ((m_selShown || m_allSelected) && Selection(first, last)) {
                DeleteRange(first, last);
                ClearSelection();
                if (sys && sys != this) sys->ClearSelection();
                return true;
            }
            key.StartRepeat(this, StepDelete, 0);
            return true;
        }
        case 46:
            if (InCopyMode()) return Cwindow::OnKey(event);
            EmptyLine();
            // The line counts as unused again: the next operator gets "Ans", and Paint leaves the
            // cursor off.
            m_flags &= ~k_changed;
            if (g_desktop) g_desktop->HideCursor();
            ClearSelection();
            if (sys && sys != this) sys->ClearSelection();
            return true;
        case 61:
            SetCursor(Length());
            return true;
        case 65:
            SetCursor(0);
            return true;
        case 71:
            EmptyLine();
            if (InCopyMode()) {
                if (sys && sys != this) sys->EmptyLine();
                if (sys) sys->ClearSelection();
                ClearSelection();
            }
            return true;
        case 79: {
            Cmenu* menu = ToolkitLinks().menu;
            bool modeBarUp = menu && (menu->Current().flags & TMenuBar::k_modeBar);
            if (IsFocused() && !modeBarUp && menu) {
                // ClearSelection comes first because BeginMarking sets the marks but leaves the
                // shown and all flags alone.
                ClearSelection();
                BeginMarking();
                menu->SetMenu(&k_copyBar, true);
            }
            return true;
        }
        case 112:
            SetCursor(m_cursor + 22);
            return true;
        case 116:
            // The first press goes to the first character after the ellipsis, the next one 22
            // characters before the scroll start. With scroll 30 and cursor 45 the cursor goes to
            // 31, then to 8, and the scroll start follows to 8.
            SetCursor(m_cursor == m_scroll + 1 ? m_scroll - 22 : m_scroll + 1);
            return true;
        default:
            return Cwindow::OnKey(event);
    }
}

// Keeps the cursor visible: the characters shown after an ellipsis (the
// ellipsis stands for the character at the scroll start) must fit with the
// cursor image.
void CCommandLine::UpdateScroll(int width) {
    int font = Font();
    int avail = width - CDesktop::CursorBitmap(0)->Width();
    int ell = Advance(0x2026, font);
    // Tests whether the text up to the cursor fits when scrolling starts at s. Zero means no
    // ellipsis; otherwise the ellipsis replaces character s and the text goes on at s + 1.
    auto fits = [&](int s) {
        int from = s == 0 ? 0 : s + 1;
        return (s > 0 ? ell : 0) + TextWidth(m_text, std::min(from, m_cursor), m_cursor, font) <= avail;
    };
    if (m_scroll > m_cursor) m_scroll = m_cursor;
    if (fits(m_scroll)) return;
    // Moves right only as far as needed and stops at the cursor at the latest. With all widths 6,
    // room for 20 and the cursor at 5, start 1 needs 24 and start 2 needs 18, so 2 is taken.
    int s = std::max(m_scroll, 1);
    while (s < m_cursor && !fits(s)) ++s;
    m_scroll = s;
}

void CCommandLine::Paint() {
    int tx = 0, ty = 1, tw = m_width;
    if (m_flags & k_boxed) {
        DrawRect(0, 0, m_width, m_height, 7, 0);
        tx = ty = 2;
        tw = m_width - 4;
    } else if (m_flags & k_rule) {
        DrawHLine(0, m_width - 1, 0, 7);
        DrawRect(0, 1, m_width, m_height - 1, 0, 0);
    } else {
        DrawRect(0, 0, m_width, m_height, 0, 0);
    }
    if (!m_text) return;
    int font = Font();
    uint32_t f = FmtFont(font) | FmtTextLevel(3) | FmtMost(127) | k_fmtCutLast;
    // Draws from a terminated copy, at most 255 characters, because a piece may end in the middle
    // of the line. The returned x is where the next piece starts.
    auto draw = [&](const char16_t* t, int x, int count) {
        if (count <= 0 || x >= tx + tw) return x;
        char16_t piece[256];
        int n = std::min(count, 255);
        std::memcpy(piece, t, sizeof(char16_t) * n);
        piece[n] = 0;
        uint32_t w = static_cast<uint32_t>(std::min(tx + tw - x, 0x1FE));
        return DrawText(TDrawText{piece, x, ty, (f & ~k_fmtWidthMask) | w, nullptr});
    };
    // Without focus there is no cursor to keep in view, so the scroll start stays and neither
    // ellipsis nor marks are drawn.
    if (!IsFocused()) {
        draw(m_text + m_scroll, tx, Length() - m_scroll);
        return;
    }
    UpdateScroll(tw);
    int x = tx;
    int from = 0;
    if (m_scroll > 0) {
        const char16_t ell[2] = {0x2026, 0};
        x = draw(ell, x, 1);
        from = m_scroll + 1;
    }
    // A mark hidden behind the ellipsis is placed at its left edge, so a selection that starts out
    // of view still covers it.
    auto xOf = [&](int index) {
        if (index <= from) return x - (index < from && m_scroll > 0 ? Advance(0x2026, font) : 0);
        return x + TextWidth(m_text, from, index, font);
    };
    int cursorX = x + TextWidth(m_text, std::min(from, m_cursor), m_cursor, font);
    // Marks the text no longer reaches are dropped, never measured past the text. Every
    // path that shortens the line while marks are set (its line taken by ENTER, emptied,
    // deleted back over the anchor) comes through here before the marks are measured.
    if (m_anchor > Length() || m_end > Length()) ClearSelection();
    // Selection marks follow the cursor until END fixes them.
    if (m_anchor >= 0 && !m_selShown) m_end = m_cursor;
    // Shown marks are plain indexes that insertions do not shift, so a changed length makes them
    // outdated.
    if (m_selShown && !m_allSelected && Length() != m_markLength) ClearSelection();
    m_anchorX = m_anchor >= 0 ? xOf(m_anchor) : 0;
    m_endX = m_end >= 0 ? xOf(m_end) : 0;
    int afterCursor = draw(m_text + std::min(from, m_cursor), x, m_cursor - std::min(from, m_cursor));
    draw(m_text + m_cursor, afterCursor, Length() - m_cursor);
    if (m_selShown) {
        int a = std::min(m_anchorX, m_endX), b = std::max(m_anchorX, m_endX);
        InvertRect(a, ty, b - a, GfxGetFont(0).lineHeight);
    }
    if (!g_desktop) return;
    if (m_flags & k_changed) {
        // The background and text have just been painted over the old cursor. Passing true keeps
        // the desktop from putting back the pixels it saved before that.
        g_desktop->ShowCursor(cursorX, ty, CDesktop::CursorBitmap(0), true);
    } else {
        g_desktop->CancelBlink();
    }
}

// Puts the line aside and leaves an empty one without hooks. There is one level only: a second
// save frees the text of the first.
void CCommandLine::SaveState() {
    Spare& s = m_spare;
    if (s.held) std::free(s.text);
    // The values are matched by position and must follow the field order of Spare.
    s = Spare{true,        m_flags,       focusHook,  copyHook,   helpFn,   helpWord,
              paintHook,   auxHook,       keyHook,    textHook,   previousFocus,
              ownedData,   m_text,        m_scroll,   m_cursor,   m_capacity,
              changeCallback};
    // The buffer now belongs to the spare, so the line must let go of it.
    m_text = nullptr;
    m_capacity = m_scroll = m_cursor = 0;
    changeCallback = nullptr;
    keyHook = textHook = auxHook = nullptr;
    focusHook = nullptr;
    copyHook = nullptr;
    paintHook = nullptr;
    helpFn = nullptr;
    helpWord = 0;
    ClearSelection();
}

void CCommandLine::RestoreState() {
    Spare& s = m_spare;
    if (!s.held) return;
    std::free(m_text);
    m_flags = s.flags;
    focusHook = s.focusHook;
    copyHook = s.copyHook;
    helpFn = s.helpFn;
    helpWord = s.helpWord;
    paintHook = s.paintHook;
    auxHook = s.auxHook;
    keyHook = s.keyHook;
    textHook = s.textHook;
    previousFocus = s.previousFocus;
    ownedData = s.ownedData;
    m_text = s.text;
    m_scroll = s.scroll;
    m_cursor = s.cursor;
    m_capacity = s.capacity;
    changeCallback = s.change;
    // Clearing held leaves the restored text with a single owner.
    m_spare = Spare{};
}

void CCommandLine::StartInPlaceEdit(Cwindow* owner, const TMenuBar* bar, CompletionFn done,
                                    const TEvent* firstText) {
    CCommandLine* line = ToolkitLinks().commandLine;
    if (!line) return;
    line->ClearSelection();
    line->m_flags &= ~k_hidden;
    ToolkitLinks().editOwner = owner;
    ToolkitLinks().editCallback = done;
    Cmenu::PushBar(bar);
    if (line->Parent()) line->Parent()->RestackChild(line, 0);
    if (g_desktop) {
        // With the blink timer gone, the HideCursor inside SetFocus does not draw old saved pixels
        // into the window losing focus.
        g_desktop->CancelBlink();
        g_desktop->SetFocus(line);
    }
    // Goes through OnText, so an operator that starts the edit can get its "Ans" as well.
    if (firstText) line->OnText(*firstText);
}

CCommandLine* DesktopFocusedCommandLine() {
    return g_desktop ? dynamic_cast<CCommandLine*>(g_desktop->Focus()) : nullptr;
}
