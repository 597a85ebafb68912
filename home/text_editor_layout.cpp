// The editor's line layout (word wrapping over format and picture tokens),
// the cursor's line, column and pixel position, and scrolling.
#include <algorithm>

#include "home/text_editor.h"
#include "toolkit/font.h"

namespace {

constexpr int k_smallLineHeight = 12;

int Advance(char16_t c, int font) {
    // Control characters and spaces take the width of a space; a character without a glyph takes
    // none.
    if (c <= 32) c = u' ';
    const uint8_t* g = GfxGetGlyph(c, font);
    return g ? GlyphInfo(g).advance : 0;
}

// Level 1 indents by 18 pixels and level 2 by 26; level 0 has no indent.
int ListIndent(int level) { return level > 0 ? 8 * level + 10 : 0; }

// The layout's walk: the text, its length, the format in effect and where
// the last format token ended (a token right after it joins its run).
struct TWalk {
    const char16_t* text;
    int n;
    TRichFormat format;
    // No index equals -1, so the first token starts from a fresh format.
    int runEnd = -1;
    std::vector<TTextToken>* tokens;

    bool AtLineEnd(int i) const {
        return i < n &&
               (text[i] == u'\n' || (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n'));
    }
    // To be called when AtLineEnd(i) holds, since it reads text[i] without a check.
    int LineEndLength(int i) const { return text[i] == u'\r' ? 2 : 1; }
    // Takes the format token at i into the format; returns its length.
    int TakeToken(int i, const TRichToken& t) {
        // A token that does not directly follow the previous one starts from the default format.
        // With tokens of 4 units at 10 and 14 the second adds to the first, while one at 30 starts
        // afresh.
        if (runEnd != i) format = TRichFormat{};
        RichApplyCodes(text, i, t.length, format);
        runEnd = i + static_cast<int>(t.length);
        if (tokens) tokens->push_back({i, static_cast<int32_t>(t.length), false});
        return static_cast<int>(t.length);
    }
};

// Widths of a word from i, with tokens inside it applied to a copy of the format.
struct TWordScan {
    int end;
    int width;
};

TWordScan ScanWord(const TWalk& w, int i) {
    // The scan works on a copy and without a token list, so the caller's format is untouched and
    // tokens are not recorded twice. The caller takes them for real when it places the word.
    TWalk copy = w;
    copy.tokens = nullptr;
    int width = 0;
    while (i < copy.n) {
        char16_t c = copy.text[i];
        if (c == k_richEsc) {
            TRichToken t = RichReadToken(copy.text, i, copy.n);
            if (t.picture) break;
            i += copy.TakeToken(i, t);
            continue;
        }
        if (c <= 32) break;
        width += Advance(c, copy.format.DrawFont());
        ++i;
    }
    return {i, width};
}

}  // namespace

int Ctext::Reflow() {
    m_lines.clear();
    m_tokens.clear();
    m_pictureUnits = 0;
    const char16_t* text = Text();
    int n = m_length;
    // The last space in the whole text, with tokens stepped over so that a space in their data
    // does not count.
    int lastSpace = -1;
    for (int i = 0; i < n;) {
        if (text[i] == k_richEsc) {
            i += static_cast<int>(RichReadToken(text, i, n).length);
            continue;
        }
        if (text[i] == u' ') lastSpace = i;
        ++i;
    }
    TWalk w{text, n, TRichFormat{}, -1, &m_tokens};
    int widest = 0;
    int i = 0;
    bool paragraphStart = true;
    int8_t align = 0, list = 0;
    while (m_lines.size() < k_editMaxLines) {
        TTextLine line;
        line.start = i;
        // The format before the line's own tokens is kept, so XOf can start at the line and apply
        // them again.
        line.format = w.format;
        // The run of tokens at the line's start.
        while (i < n && text[i] == k_richEsc) {
            TRichToken t = RichReadToken(text, i, n);
            if (t.picture) break;
            i += w.TakeToken(i, t);
        }
        // Alignment and list level are read once per paragraph and passed on to its wrapped lines;
        // a change in mid-paragraph has no effect on them.
        if (paragraphStart) {
            align = w.format.align;
            list = w.format.list;
        }
        line.align = align;
        line.list = list;
        int avail = m_textWidth - ListIndent(list);
        int tallest = GfxGetFont(w.format.DrawFont()).lineHeight;
        bool sup = w.format.super, sub = w.format.sub;
        if (i < n && text[i] == k_richEsc) {  // a picture: a line of its own
            TRichToken t = RichReadToken(text, i, n);
            m_tokens.push_back({i, static_cast<int32_t>(t.length), true});
            // Counts the units from the picture's data to the token's end. A token at 100 with 60
            // units and data from 112 adds 48; one without data adds 0.
            m_pictureUnits +=
                static_cast<int>(t.length - (t.dataStart > 0 ? t.dataStart - i : t.length));
            i += static_cast<int>(t.length);
            line.picture = true;
            line.visible = 1;
            line.width = std::min(t.width, 256);
            tallest = std::min(t.height, 32767);
            // The picture's own alignment is for this line; the paragraph's value stays in align.
            if (t.align != 0) line.align = static_cast<int8_t>(t.align);
        } else {
            int width = 0;
            while (i < n && !w.AtLineEnd(i)) {
                char16_t c = text[i];
                if (c == k_richEsc) {
                    TRichToken t = RichReadToken(text, i, n);
                    if (t.picture) break;
                    i += w.TakeToken(i, t);
                    continue;
                }
                int font = w.format.DrawFont();
                tallest = std::max(tallest, static_cast<int>(GfxGetFont(font).lineHeight));
                sup |= w.format.super;
                sub |= w.format.sub;
                if (c <= 32) {
                    width += Advance(c, font);
                    ++line.visible;
                    ++i;
                    // The space that reaches the edge is still taken into this line, so the next
                    // one does not begin with it and the width may exceed avail.
                    if (width >= avail) break;
                    continue;
                }
                TWordScan word = ScanWord(w, i);
                bool fits = width + word.width <= avail;
                // A word that does not fit moves whole to the next line, unless this line is still
                // empty or no space follows in the text; then it is split. With 100 available and
                // 80 used, a word 30 wide moves on if a space comes later.
                bool split = !fits && (line.visible == 0 || lastSpace < i);
                if (!fits && !split) break;
                int taken = 0;
                while (i < word.end) {
                    if (text[i] == k_richEsc) {
                        i += w.TakeToken(i, RichReadToken(text, i, n));
                        continue;
                    }
                    int a = Advance(text[i], w.format.DrawFont());
                    // The line's first character is taken even if it is too wide. Without that, a
                    // narrow window would produce lines that take nothing and the walk would stand
                    // still.
                    if (!fits && width + a > avail && (taken > 0 || line.visible > 0)) break;
                    tallest = std::max(
                        tallest, static_cast<int>(GfxGetFont(w.format.DrawFont()).lineHeight));
                    // A token inside the word may switch superscript or subscript on: the
                    // line grows by the band its characters are drawn in.
                    sup |= w.format.super;
                    sub |= w.format.sub;
                    width += a;
                    ++taken;
                    ++line.visible;
                    ++i;
                }
                if (!fits) break;
            }
            line.width = width;
        }
        if (w.AtLineEnd(i)) {
            i += w.LineEndLength(i);
            line.lineFeed = true;
        }
        // A font 16 high gives a line of 28 with superscript or subscript and 40 with both.
        line.height = tallest + (sup ? k_smallLineHeight : 0) + (sub ? k_smallLineHeight : 0);
        line.hasSuper = sup;
        line.hasSub = sub;
        line.end = i;
        paragraphStart = line.lineFeed;
        widest = std::max(widest, static_cast<int>(line.width));
        m_lines.push_back(line);
        // A line feed at the very end leads to one more round, which adds the empty line where the
        // cursor stands behind it.
        if (i >= n && !line.lineFeed) break;
        if (i >= n && line.lineFeed) paragraphStart = true;
    }
    // Other methods index m_lines without a check, so it must hold at least one line.
    if (m_lines.empty()) m_lines.push_back(TTextLine{});
    LocateCursor();
    return widest;
}

int Ctext::SkipFormatTokens(int index) const {
    const char16_t* text = Text();
    while (index < m_length && text[index] == k_richEsc) {
        TRichToken t = RichReadToken(text, index, m_length);
        if (t.picture) break;
        index += static_cast<int>(t.length);
    }
    return index;
}

// Lists the places a cursor can step over, as index ranges: one per character and one for a whole
// picture. Format tokens and the line end get none, so columns do not count them.
std::vector<Ctext::TItem> Ctext::Items(int line) const {
    std::vector<TItem> items;
    const TTextLine& l = m_lines[line];
    const char16_t* text = Text();
    int end = l.end;
    if (l.lineFeed) end -= (end >= 2 && text[end - 2] == u'\r' && text[end - 1] == u'\n') ? 2 : 1;
    for (int i = l.start; i < end;) {
        if (text[i] == k_richEsc) {
            TRichToken t = RichReadToken(text, i, m_length);
            if (t.picture) items.push_back({i, i + static_cast<int>(t.length)});
            i += static_cast<int>(t.length);
            continue;
        }
        items.push_back({i, i + 1});
        ++i;
    }
    return items;
}

int Ctext::IndexOf(int line, int column) const {
    line = std::clamp(line, 0, LineCount() - 1);
    std::vector<TItem> items = Items(line);
    column = std::clamp(column, 0, static_cast<int>(items.size()));
    int index = column == 0 ? m_lines[line].start : items[column - 1].end;
    return SkipFormatTokens(index);
}

int Ctext::LineOf(int index) const {
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), index,
                               [](int v, const TTextLine& l) { return v < l.start; });
    int line = static_cast<int>(it - m_lines.begin()) - 1;
    line = std::max(line, 0);
    return line;
}

int Ctext::ColumnOf(int line, int index) const {
    int column = 0;
    for (const TItem& item : Items(line)) {
        if (item.end > index) break;
        ++column;
    }
    return column;
}

void Ctext::LocateCursor() {
    m_cursor = std::clamp(m_cursor, 0, m_length);
    m_cursor = SkipFormatTokens(m_cursor);
    m_line = LineOf(m_cursor);
    m_column = ColumnOf(m_line, m_cursor);
    // The index is worked out again from line and column, which moves a cursor that was inside a
    // token or picture to a real stop. m_firstLine is limited as well, since the text may have
    // become shorter; scrolling is left to ScrollToCursor.
    m_cursor = IndexOf(m_line, m_column);
    m_firstLine = std::clamp(m_firstLine, 0, LineCount() - 1);
    PlaceCursorX();
}

int Ctext::StartX(int line) const {
    const TTextLine& l = m_lines[line];
    int indent = ListIndent(l.list);
    int x = indent;
    if (l.align == 1) x = std::max(m_textWidth / 2 - l.width / 2, 0);
    if (l.align == 2) x = std::max(m_textWidth - l.width, 0);
    return std::max(x, indent);
}

int Ctext::XOf(int line, int index) const {
    const TTextLine& l = m_lines[line];
    const char16_t* text = Text();
    TWalk w{text, m_length, l.format, -1, nullptr};
    int x = StartX(line);
    for (int i = l.start; i < index && i < l.end;) {
        char16_t c = text[i];
        if (c == k_richEsc) {
            TRichToken t = RichReadToken(text, i, m_length);
            if (t.picture) {
                x += l.width;
                i += static_cast<int>(t.length);
            } else {
                i += w.TakeToken(i, t);
            }
            continue;
        }
        if (c == u'\n' || (c == u'\r' && w.AtLineEnd(i))) break;
        x += Advance(c, w.format.DrawFont());
        ++i;
    }
    return x;
}

void Ctext::PlaceCursorX() {
    m_cursorX = std::max(XOf(m_line, m_cursor), 1);
    int y = k_editTextTop;
    // One of the two loops runs at most: heights are added for a cursor below the first line shown
    // and subtracted for one above it.
    for (int k = m_firstLine; k < m_line && k < LineCount(); ++k) y += m_lines[k].height;
    for (int k = m_line; k < m_firstLine; ++k) y -= m_lines[k].height;
    m_cursorY = y;
}

void Ctext::UpdateLastLine() {
    int y = k_editTextTop;
    m_lastLine = m_firstLine;
    for (int k = m_firstLine; k < LineCount(); ++k) {
        y += m_lines[k].height;
        // The first line counts as visible even if it is taller than the window.
        if (y > m_height && k > m_firstLine) break;
        m_lastLine = k;
    }
}

void Ctext::ScrollToCursor() {
    if (m_line < m_firstLine) m_firstLine = m_line;
    UpdateLastLine();
    // Moves down line by line because heights differ, and stops at the latest with the cursor's
    // line on top.
    while (m_line > m_lastLine && m_firstLine < m_line) {
        ++m_firstLine;
        UpdateLastLine();
    }
    PlaceCursorX();
}

void Ctext::SetCursorIndex(int index) {
    m_cursor = index;
    LocateCursor();
    ScrollToCursor();
}

bool Ctext::PageDown() {
    UpdateLastLine();
    if (m_lastLine >= LineCount() - 1) return false;
    int distance = m_line - m_firstLine;
    m_firstLine = std::max(m_lastLine, m_firstLine + 1);
    UpdateLastLine();
    int line = std::clamp(m_firstLine + distance, m_firstLine, m_lastLine);
    m_cursor = IndexOf(line, m_column);
    LocateCursor();
    return true;
}

bool Ctext::PageUp() {
    UpdateLastLine();
    if (m_firstLine == 0) return false;
    int distance = m_lastLine - m_line;
    // The mirror of PageDown: the old first line becomes the last one, or the line before it when
    // a single line was shown. The cursor keeps its distance from the bottom.
    int newLast = std::min(m_firstLine, m_lastLine - 1);
    // The first line that makes newLast the last visible one.
    int first = newLast;
    int y = k_editTextTop + m_lines[newLast].height;
    while (first > 0 && y + m_lines[first - 1].height <= m_height) y += m_lines[--first].height;
    m_firstLine = first;
    UpdateLastLine();
    int line = std::clamp(m_lastLine - distance, m_firstLine, m_lastLine);
    m_cursor = IndexOf(line, m_column);
    LocateCursor();
    return true;
}

bool Ctext::ScrollBy(int delta) {
    UpdateLastLine();
    if (delta < 0 && m_firstLine == 0) return false;
    if (delta > 0 && m_lastLine >= LineCount() - 1) return false;
    // Moves by one line whatever the size of delta, and leaves the cursor where it is.
    m_firstLine += delta < 0 ? -1 : 1;
    UpdateLastLine();
    return true;
}

TRichFormat Ctext::FormatAtCursor() const { return RichFormatAt(Text(), m_length, m_cursor); }
