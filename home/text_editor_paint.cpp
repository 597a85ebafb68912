// Drawing the editor: the title, each visible line's runs in their font,
// greys, underline and strike-through, pictures, the selection and the cursor.
#include <algorithm>

#include "home/text_editor.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"

namespace {

// Paint clears the text area, has UpdateLastLine settle the visible range, then stacks the lines
// downwards by their heights. PaintLine splits one line's rich text into runs of equal format, or
// draws its picture. PaintSelection walks the same lines from the same top, so both must add up
// heights alike. It inverts pixels already drawn, so it has to come after the text.
constexpr int k_smallLineHeight = 12;

// Reverses the scale: colour 0 gives level 3 and colour 3 gives level 0. Values outside 0 to 3 are
// clamped first, so 7 also gives 0.
int ColourLevel(int colour) { return 3 - std::clamp(colour, 0, 3); }

struct TRun {
    std::u16string text;
    TRichFormat format;
};

}  // namespace

void Ctext::PaintLine(int n, int top) {
    const TTextLine& line = m_lines[n];
    DrawRect(0, top, m_width, line.height, 0, 0);
    const char16_t* text = Text();
    int x = StartX(n);
    if (line.picture) {
        // Past the leading format tokens to the picture.
        TRichToken t = RichReadToken(text, line.start, m_length);
        for (int i = line.start; i < line.end && !t.picture && t.length > 0;) {
            i += static_cast<int>(t.length);
            t = RichReadToken(text, i, m_length);
        }
        if (!t.whole || t.width <= 0 || t.height <= 0 || t.width > 256) return;
        const char16_t* data = text + t.dataStart;
        for (int y = 0; y < t.height && top + y < m_height; ++y) {
            for (int px = 0; px < t.width; ++px) {
                int grey = RichPictureGrey(data, t.width, px, y);
                if (grey) SetPixel(x + px, top + y, grey);
            }
        }
        return;
    }
    bool sup = line.hasSuper, sub = line.hasSub;
    int mainHeight = line.height;
    mainHeight -= (sup ? k_smallLineHeight : 0) + (sub ? k_smallLineHeight : 0);
    int mainTop = top + (sup ? k_smallLineHeight : 0);
    int baseline = 0;
    {
        int tallest = std::max(mainHeight, 1);
        baseline = tallest >= 16 ? 13 : 10;
    }
    TRichFormat f = line.format;
    int runEnd = -1;
    std::u16string run;
    // Draws the pending run with f as it stands and moves x past it, so it must run before f
    // changes.
    auto flush = [&]() {
        if (run.empty()) return;
        int font = f.DrawFont();
        const TFont& fnt = GfxGetFont(font);
        int y = mainTop + baseline - fnt.baseline;
        if (f.super) y = mainTop - 6;
        if (f.sub) y = mainTop + mainHeight - 6;
        uint32_t format = FmtFont(font) | FmtTextLevel(ColourLevel(f.colour)) |
                          FmtBackLevel(ColourLevel(f.background)) | 0x1FF | FmtMost(127) |
                          k_fmtNoMargin | (f.background != 3 ? uint32_t{k_fmtFill} : 0u) |
                          (f.underline ? uint32_t{k_fmtUnderline} : 0u) | (f.strike ? uint32_t{k_fmtStrike} : 0u);
        x = DrawText(TDrawText{run.c_str(), x, y, format, nullptr});
        run.clear();
    };
    for (int i = line.start; i < line.end;) {
        char16_t c = text[i];
        if (c == k_richEsc) {
            TRichToken t = RichReadToken(text, i, m_length);
            flush();
            if (!t.picture) {
                // Codes that directly follow another code token add to f. After text, or at the
                // line's start where runEnd is -1, they begin from defaults, so line.format holds
                // only until the first code token.
                if (runEnd != i) f = TRichFormat{};
                RichApplyCodes(text, i, t.length, f);
                runEnd = i + static_cast<int>(t.length);
            }
            i += static_cast<int>(t.length);
            continue;
        }
        // A lone carriage return does not end the line: it is drawn as a space.
        if (c == u'\n' || (c == u'\r' && i + 1 < m_length && text[i + 1] == u'\n')) break;
        run.push_back(c < 32 ? u' ' : c);
        ++i;
    }
    flush();
}

void Ctext::PaintSelection() {
    int first, last;
    if (!Selection(first, last)) return;
    int top = k_editTextTop;
    for (int n = m_firstLine; n <= m_lastLine && n < LineCount(); ++n) {
        const TTextLine& line = m_lines[n];
        int lineEnd = line.end;
        bool covered = first < lineEnd && last > line.start;
        bool emptyInside = line.start == line.end && first <= line.start && last > line.start;
        if (covered || emptyInside) {
            int x0 = first > line.start ? XOf(n, first) : 0;
            // On a line spanning 10 to 20, a selection of 12 to 20 inverts from the x of 12 to the
            // full text width, while one ending at 15 stops at the x of 15. An empty line inside
            // the selection also gets the full width.
            int x1 = last < lineEnd ? XOf(n, last) : m_textWidth;
            if (first <= line.start) x0 = 0;
            if (x1 > x0) InvertRect(x0, top, x1 - x0, line.height);
        }
        top += line.height;
    }
}

void Ctext::Paint() {
    if (m_hasTitle) GfxDrawCaptionBox(this, 0, 0, m_width, m_title.c_str(), nullptr);
    DrawRect(0, k_editTextTop, m_width, std::max(m_height - k_editTextTop, 0), 0, 0);
    UpdateLastLine();
    int top = k_editTextTop;
    for (int n = m_firstLine; n <= m_lastLine && n < LineCount(); ++n) {
        PaintLine(n, top);
        top += m_lines[n].height;
    }
    m_overflow = m_lastLine < LineCount() - 1;
    PaintSelection();
    int first, last;
    m_anchorX = Selection(first, last) ? XOf(LineOf(first), first) : 0;
    m_endX = Selection(first, last) ? XOf(LineOf(last), last) : 0;
    if (IsFocused() && g_desktop && (m_readOnly || m_selMode == k_selLines)) g_desktop->CancelBlink();
    if (!m_readOnly && IsFocused() && m_selMode != k_selLines && g_desktop) {
        PlaceCursorX();
        const TTextLine& line = m_lines[m_line];
        int font = FormatAtCursor().DrawFont();
        // Superscripts push the main text down by the same amount in PaintLine, so the cursor
        // follows it.
        g_desktop->ShowCursor(m_cursorX, m_cursorY + (line.hasSuper ? k_smallLineHeight : 0),
                              CDesktop::CursorBitmap(font), true);
    }
}
