// Clist painting: rows from the bottom up, a separator between entry numbers, an entry and
// its result on one row when both fit, the selected row inverted, sideways-scroll arrows, and
// the title bar with the mode icon and the more-above and more-below marks.

#include <algorithm>

#include "home/home_history.h"
#include "home/home_history_keys.h"
#include "home/home_history_list.h"
#include "home/home_history_textbook.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/font.h"

namespace {

constexpr int k_arrowSize = 7;

// A tenth of the width stays free as a gap: at width 320 the two may take 288 together.
bool SharesRow(int width, int a, int b) { return width - width / 10 >= a + b; }

int TextWidth(const char16_t* text) {
    int w = 0;
    GfxMeasureText(text ? text : u"", &w, nullptr, 0, 1 << 30, 127);
    return w;
}

// Draws `text` so that its start lies at `x` (left of 0 when scrolled), clipped at `right`:
// glyphs wholly left of the window are skipped, as the box width is limited.
void DrawClipped(Cbitmap* target, const char16_t* text, int x, int y, int right, int level) {
    if (!text) return;
    while (*text && x < 0) {
        const uint8_t* g = GfxGetGlyph(*text, 0);
        int advance = g ? GlyphInfo(g).advance : 0;
        // A glyph that is partly visible is kept, so x ends less than one glyph left of 0. From x
        // -15 with advances of 6, two glyphs are skipped and x is -3.
        if (x + advance > 0) break;
        x += advance;
        ++text;
    }
    // The box width shares one word with the format flags below, so it is capped at 510 pixels.
    int box = std::min(right - x, 0x1FE);
    if (box <= 0 || !*text) return;
    uint32_t f = FmtFont(0) | FmtTextLevel(level) | FmtMost(127) | k_fmtCutLast | k_fmtNoMargin |
                 std::uint32_t(box);
    target->DrawText(TDrawText{text, x, y, f, nullptr});
}

// A 7 x 7 arrow pointing left or right, in black.
void DrawArrow(Cbitmap* target, int x, int y, bool right) {
    for (int c = 0; c < 4; ++c) {
        // The columns are 7, 5, 3 and 1 pixels high; the tip lies at x + 5 for a right arrow and
        // at x + 2 for a left one.
        int col = right ? x + 2 + c : x + 5 - c;
        target->DrawVLine(col, y + c, y + 6 - c, 7);
    }
}

}  // namespace

int Clist::FontLineHeight() const { return GfxGetFont(0).lineHeight; }

int Clist::MeasureRow(int k) {
    int w = TextWidth(RowText(k));
    // Kept for the scroll limit and the arrows, and capped to fit 16 bits; the caller gets the
    // full width.
    if (k < k_homeRows) m_rows[k].width = std::uint16_t(std::min(w, 65535));
    return w;
}

void Clist::DrawSeparator(int y) {
    // Here y is the top of the row below. The lines take y - 3 to y - 1, matching the 3 that Paint
    // then subtracts.
    DrawHLine(0, Width() - 1, y - 1, 0);
    DrawHLine(0, Width() - 1, y - 2, 2);
    DrawHLine(0, Width() - 1, y - 3, 0);
}

void Clist::DrawArrows(int k, int y, int height, std::uint32_t flags) {
    int offset = HomeFlagScroll(flags);
    int width = k < k_homeRows ? m_rows[k].width : 0;
    int ay = y + (height - k_arrowSize) / 2;
    if (offset > 0) DrawArrow(this, 0, ay, false);
    // Shown until the offset reaches width - Width(), the same limit that ScrollRow keeps.
    if (offset < width - Width()) DrawArrow(this, Width() - k_arrowSize, ay, true);
}

void Clist::DrawTextRow(int k, int textWidth, int y, bool clear, std::uint32_t flags) {
    if (k < k_homeRows) m_rows[k].width = std::uint16_t(std::min(textWidth, 65535));
    int lh = FontLineHeight();
    int w = std::min(textWidth, Width());
    bool selected = k == m_selected;
    int back = selected ? 7 : 0;
    int level = selected ? 0 : 3;
    int offset = HomeFlagScroll(flags);
    if (flags & k_homeKindResult) {
        // `clear` is false for the second item of a pair: its line already holds the first, which
        // clearing would wipe out.
        if (clear) DrawRect(0, y, Width() - w, lh, 0, 0);
        DrawRect(Width() - w, y, w, lh, back, back);
        // A result wider than the window has w equal to the window width and so starts at -offset,
        // as an entry does; a short unscrolled one ends at the right edge.
        DrawClipped(this, RowText(k), Width() - offset - w, y, Width(), level);
    } else {
        if (clear) DrawRect(w, y, Width() - w, lh, 0, 0);
        DrawRect(0, y, w, lh, back, back);
        DrawClipped(this, RowText(k), -offset, y, Width(), level);
    }
    DrawArrows(k, y, lh, flags);
}

void Clist::DrawBoxRow(int k, int width, int height, int bottom, bool clear, std::uint32_t flags,
                       int top) {
    if (k < k_homeRows) m_rows[k].width = std::uint16_t(std::min(width, 65535));
    bool selected = k == m_selected;
    // A selected picture that reaches into the title is moved down to start below it. The next
    // line then counts it as shown even if it is too tall, which ends the walk in Select.
    if (selected && top < k_homeTitleHeight) top = k_homeTitleHeight;
    if (selected || top > k_homeTitleHeight - 1) m_last = k;
    int x = (flags & k_homeKindResult) ? std::max(0, Width() - width) : 0;
    if (clear) DrawRect(0, top, Width(), bottom - top, 0, 0);
    int w = 0, h = 0;
    HomeTextbook()(m_callbacks.itemObject(k), HomeItemFormat(HomeFlagMode(flags)), 0, this,
                   x - HomeFlagScroll(flags), top, &w, &h);
    // Comes after the drawing, because it inverts the pixels already there.
    if (selected) InvertRect(x, top, width, height);
    DrawArrows(k, top, height, flags);
}

// The textbook rows of item i (and its entry when they pair): false when either item has
// no picture, so that the caller draws them as text.
bool Clist::PaintTextbookPair(int& i, int& y, int count) {
    THomeTextbookFn textbook = HomeTextbook();
    const std::uint32_t* fi = m_callbacks.itemFlags(i);
    int wi = 0, hi = 0;
    // With a null target the function just measures. On false, i and y are unchanged, so Paint can
    // draw the same item as text.
    if (!textbook(m_callbacks.itemObject(i), HomeItemFormat(HomeFlagMode(*fi)), 0, nullptr, 0, 0,
                  &wi, &hi))
        return false;
    const std::uint32_t* fe = i + 1 < count ? m_callbacks.itemFlags(i + 1) : nullptr;
    // The kinds must differ as well: two results with one number, as a re-run leaves them, do not
    // pair.
    bool pair = fe && HomeFlagNumber(*fe) == HomeFlagNumber(*fi) &&
                ((*fe ^ *fi) & k_homeKindResult);
    int we = 0, he = 0;
    if (pair && textbook(m_callbacks.itemObject(i + 1), HomeItemFormat(HomeFlagMode(*fe)), 0,
                         nullptr, 0, 0, &we, &he) &&
        SharesRow(Width(), wi, we)) {
        // The newer item sits on the bottom of the shared band and the older one hangs from its
        // top. With y 200, hi 20 and he 40, they take 180 to 200 and 160 to 200. The band is
        // cleared once for both, hence `clear` false in the two calls.
        int h = std::max(hi, he);
        DrawRect(0, y - h, Width(), h, 0, 0);
        DrawBoxRow(i, wi, hi, y, false, *fi, y - hi);
        DrawBoxRow(i + 1, we, he, y - h + he, false, *fe, y - h);
        y -= h;
        // i is the caller's loop variable, so this keeps Paint from drawing the paired item again.
        ++i;
        return true;
    }
    DrawBoxRow(i, wi, hi, y, true, *fi, y - hi);
    y -= hi;
    return true;
}

void Clist::Paint() {
    int count = Count();
    int y = Height();
    m_moreNewer = m_first > 0;
    m_active = ActiveRow();
    // Worked out anew at each paint; Select reads it straight afterwards to decide whether to
    // scroll on.
    m_last = 0;
    bool textbook = SysSettings().m_textbookDisplay && HomeTextbook();
    int lh = FontLineHeight();
    bool drawnAny = false;
    std::uint32_t previous = 0;
    // The last row drawn may run up into the title area, since y is tested before the row's height
    // is taken off.
    for (int i = m_first; y > k_homeTitleHeight && i < count; ++i) {
        const std::uint32_t* fi = m_callbacks.itemFlags(i);
        if (!fi) break;
        if (drawnAny && HomeFlagNumber(*fi) != previous) {
            DrawSeparator(y);
            y -= 3;
        }
        drawnAny = true;
        previous = HomeFlagNumber(*fi);
        if (textbook && PaintTextbookPair(i, y, count)) continue;
        int wi = MeasureRow(i);
        const std::uint32_t* fe = i + 1 < count ? m_callbacks.itemFlags(i + 1) : nullptr;
        bool pair = fe && HomeFlagNumber(*fe) == HomeFlagNumber(*fi) &&
                    ((*fe ^ *fi) & k_homeKindResult);
        if (pair) {
            int we = MeasureRow(i + 1);
            if (SharesRow(Width(), wi, we)) {
                y -= lh;
                DrawTextRow(i, wi, y, true, *fi);
                DrawTextRow(i + 1, we, y, false, *fe);
                // A text row that reaches into the title is not counted, so Select keeps scrolling
                // until the row is clear of it.
                if (y > k_homeTitleHeight) m_last = i + 1;
                ++i;
                continue;
            }
        }
        y -= lh;
        DrawTextRow(i, wi, y, true, *fi);
        if (y > k_homeTitleHeight) m_last = i;
    }
    m_moreOlder = m_last + 1 < count;
    if (y > k_homeTitleHeight) DrawRect(0, k_homeTitleHeight, Width(), y - k_homeTitleHeight, 0, 0);
    const TAppInstance* app = SysObject()->m_currentApp;
    // Drawn last, over whatever ran up into the title area, and after m_moreOlder and m_moreNewer
    // have been set for this paint.
    GfxDrawCaptionBox(this, 0, 0, Width(), app ? SysAppDisplayName(app) : u"", HomeGetIndicator);
}
