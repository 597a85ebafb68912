// Choose boxes: the frame, title, rows, scroll bars, footer and number label.
#include <algorithm>

#include "toolkit/choose.h"

namespace {

// Draws the box from the column state that layout and key handling leave in m_col, without
// changing any selection. PaintFrame fills the whole area, so it comes first; the columns follow,
// then the footer, and the number label goes last because it lies on the caption. Column positions
// are fractions of the box width, less 10 pixels where Recount found more entries than rows. A row
// goes to the first custom painter that accepts it, else it is drawn as plain text.
struct TRowGeometry {
    int boxX, boxW, textX, textW;
};

// The default row's box and text placement for a column (s: the scroll bar's
// room, 10 when the column has one).
TRowGeometry RowGeometry(int mode, bool fullScreen, int column, int w, int s) {
    // In a framed box 200 wide the row box starts at 3 and is 192 wide, or 182 beside a scroll
    // bar, which then starts at 186, just clear of the row's last pixel at 184.
    if (mode == 1) {
        return fullScreen ? TRowGeometry{0, w - 1 - s, 2, w - 3 - s}
                          : TRowGeometry{3, w - 8 - s, 4, w - 10 - s};
    }
    // At width 200 the separator stands at 100: the left row box covers 3 to 98 and the right one
    // starts at 102.
    if (mode == 2) {
        if (column == CChoose::k_left) {
            return fullScreen ? TRowGeometry{0, w / 2 - 1 - s, 1, w / 2 - 3 - s}
                              : TRowGeometry{3, w / 2 - 4 - s, 4, w / 2 - 6 - s};
        }
        return fullScreen ? TRowGeometry{w / 2 + 2, w / 2 - 3 - s, w / 2 + 4, w / 2 - 6 - s}
                          : TRowGeometry{w / 2 + 2, w / 2 - 7 - s, w / 2 + 4, w / 2 - 10 - s};
    }
    // fullScreen plays no part here, since Paint draws no columns for a full-screen box of three.
    if (column == CChoose::k_left) return {3, w / 3 - 4 - s, 4, w / 3 - 6 - s};
    if (column == CChoose::k_middle) return {w / 3 + 2, w / 3 - 3 - s, w / 3 + 4, w / 3 - 6 - s};
    return {2 * w / 3 + 2, w / 3 - 6 - s, 2 * w / 3 + 4, w / 3 - 9 - s};
}

// The right edge of a column.
int ColumnEnd(int mode, int column, int w) {
    // These ends are the x positions at which PaintFrame draws the separators.
    if (mode == 2 && column == CChoose::k_left) return w / 2;
    if (mode == 3 && column == CChoose::k_left) return w / 3;
    if (mode == 3 && column == CChoose::k_middle) return 2 * w / 3;
    return w;
}

// Index 8 gives 9, index 9 gives A and index 22 gives N, the last one NumberKeyIndex can return;
// later entries have no key and show a solid block.
void AppendNumber(char16_t*& out, int index) {
    if (index < 9) {
        *out++ = static_cast<char16_t>(u'1' + index);
    } else if (index < 23) {
        *out++ = static_cast<char16_t>(u'A' + index - 9);
    } else {
        *out++ = 0x2588;
    }
}

uint32_t TextFormat(int font, int width, int level) {
    // A very narrow column can make the width negative; unclamped, its sign bits would overwrite
    // the other fields of the format word.
    return FmtFont(font) | static_cast<uint32_t>(std::clamp(width, 0, 0x1FE)) |
           FmtTextLevel(level) | FmtMost(127);
}

}  // namespace

void CChoose::Paint() {
    int lh = GfxGetFont(0).lineHeight;
    if (m_rowsFit <= 0 || m_width < 16) return;  // no row fits: nothing to show
    PaintFrame(lh);
    bool full = m_flags & k_fullScreen;
    bool titled = m_flags & k_hasTitle;
    // These tops repeat the separator tops in PaintFrame, so the two must change together.
    int top = full ? 17 : (titled ? 20 : 3);
    int bottom = full ? m_height - m_footerHeight : m_height - 5 - m_footerHeight;
    if (!(full && m_mode == 3)) {
        PaintColumn(k_right, top, bottom, lh);
        if (m_mode == 3) PaintColumn(k_middle, top, bottom, lh);
        if (m_mode != 1) PaintColumn(k_left, top, bottom, lh);
    }
    if (m_footer) {
        // The painter may change the height it is given, so it gets a copy and the layout's own
        // value stays.
        int h = m_footerHeight;
        m_footer(this, m_col[k_right].selected, m_col[k_middle].selected, m_col[k_left].selected,
                 this, 5, m_height - m_footerHeight - 4, m_width - 9, h);
    }
    if (m_numbers) PaintNumberLabel();
}

void CChoose::PaintFrame(int) {
    int w = m_width, h = m_height;
    bool full = m_flags & k_fullScreen;
    bool titled = m_flags & k_hasTitle;
    if (full) {
        DrawRect(0, 0, w, h, 0, 0);
    } else {
        DrawRect(0, 0, w, h, 0, 0);
        // The outline ends at w - 4 and h - 5 to leave room for two shadow lines on the right and
        // bottom, the inner darker than the outer and each starting further in. Clearing three
        // corner pixels rounds the outline.
        DrawRect(1, 1, w - 4, h - 5, 7, 0);
        SetPixel(1, 1, 0);
        SetPixel(1, h - 5, 0);
        SetPixel(w - 4, 1, 0);
        DrawHLine(3, w - 4, h - 4, 4);
        DrawVLine(w - 3, 3, h - 5, 4);
        DrawHLine(4, w - 3, h - 3, 2);
        DrawVLine(w - 2, 4, h - 4, 2);
        SetPixel(w - 3, h - 4, 4);
    }
    int sepTop = full ? 17 : (titled ? 20 : 3);
    int sepBottom = (full ? h : h - 5) - m_footerHeight - 1;
    if (m_mode == 2) DrawVLine(w / 2, sepTop, sepBottom, 7);
    if (m_mode == 3) {
        DrawVLine(w / 3, sepTop, sepBottom, 7);
        DrawVLine(2 * w / 3, sepTop, sepBottom, 7);
    }
    if (m_footer) DrawHLine(full ? 0 : 2, full ? w - 1 : w - 5, h - m_footerHeight - 5, 7);
    if (titled) PaintTitle(full ? 0 : 3, full ? 0 : 3, full ? w : w - 8);
    m_flags |= k_frameDrawn;
}

void CChoose::PaintTitle(int x, int y, int width) {
    const char16_t* title = LabelText(m_source, this, 0, 0, 0);
    if (m_numbers) {
        // The number label sits over the caption's left end. A title too wide to clear it
        // when centred is centred in the room right of the label instead, so that the label
        // never hides the title's first letters.
        int labelEnd = NumberLabelPlace().first + k_numberLabelWidth;
        int clear = labelEnd + 1 - x;
        int textW = 0, tallest = 0;
        GfxMeasureText(title, &textW, &tallest, 1, width * 110 / 128, 127);
        // With x 3, width 180 and the label ending at 53, a title 40 wide starts at 73 and stays
        // centred. One 106 wide would start at 40, so 51 pixels are given up and the caption runs
        // from 54 with width 129.
        int textX = x + (width - textW - 4) / 2 + 2;
        if (textX <= labelEnd && width > clear) {
            // The caption box no longer covers this strip, so it is filled here to leave no gap
            // around the label.
            FillGrey4(x, y, clear, 16);
            x += clear;
            width -= clear;
        }
    }
    GfxDrawCaptionBox(this, x, y, width, title, m_icon);
}

std::pair<int, int> CChoose::NumberLabelPlace() const {
    bool full = m_flags & k_fullScreen;
    return {full ? 4 : 8, full ? 2 : 5};
}

void CChoose::PaintColumn(int column, int top, int bottom, int lh) {
    const Column& c = m_col[column];
    bool full = m_flags & k_fullScreen;
    int s = c.more ? 10 : 0;
    TRowGeometry g = RowGeometry(m_mode, full, column, m_width, s);
    int parent, grandparent;
    const TChooseSource* holder = ColumnSource(column, parent, grandparent);
    int rowH = lh + 1;
    int y = top;
    // A row is drawn only when it fits whole above the bottom.
    for (int r = 0; r < c.visible && y + rowH <= bottom; ++r, y += rowH) {
        int index = c.first + r;
        if (index >= c.count) break;
        const TLabelSource* entry = ColumnEntry(column, index);
        bool selected = index == c.selected;
        bool active = column == m_active;
        // Set again for each row because painters receive it by reference; whatever they store,
        // the next row still starts rowH lower.
        int height = rowH;
        TRowPaintFn own = nullptr;
        if (entry) {
            // The paint member is declared separately in the two record types, so the cast must
            // follow the column.
            own = column == k_right ? static_cast<const TChooseItem*>(entry)->paint
                                    : static_cast<const TChooseSource*>(entry)->paint;
        }
        // The entry's own painter is asked first, then that of the column's source, then the
        // root's. One that returns false passes the row on.
        TRowPaintFn painters[3] = {own, holder ? holder->itemPaint : nullptr,
                                   m_source ? m_source->itemPaint : nullptr};
        bool painted = false;
        for (TRowPaintFn p : painters) {
            if (p && p(this, index, parent, grandparent, this, g.boxX, y, g.boxW, height,
                       selected && active)) {
                painted = true;
                break;
            }
        }
        if (painted) continue;
        // The selected row of an inactive column keeps a weaker background and normal text, so the
        // path to the active column stays visible.
        int back = selected ? (active ? 7 : 2) : 0;
        int level = selected && active ? 0 : 3;
        DrawRect(g.boxX, y, g.boxW, rowH, back, back);
        const char16_t* text = LabelText(entry, this, index, parent, grandparent);
        DrawText(TDrawText{text, g.textX, y, TextFormat(0, g.textW, level), nullptr});
    }
    if (y < bottom) DrawRect(g.boxX, y, g.boxW, bottom - y, 0, 0);
    if (c.more) {
        int end = ColumnEnd(m_mode, column, m_width);
        // In a framed box the rightmost bar moves 4 pixels further in to clear the border and
        // shadow: at width 200 it takes 186 to 195, and the border is at 196.
        int x = (!full && column == k_right) ? m_width - 14 : end - 10;
        GfxDrawScrollBar(this, x, top, c.visible * rowH, c.count - 1, c.first, c.visible - 1);
    }
}

// Shows the path down to the active column only. With left 0, middle 10 and right 4 selected, it
// reads 1 in the left column, 1-B in the middle and 1-B-5 in the right. That is at most five
// units, and the zeroed array ends the text.
void CChoose::PaintNumberLabel() {
    char16_t label[8] = {};
    char16_t* out = label;
    if (m_mode == 1) {
        AppendNumber(out, m_col[k_right].selected);
    } else {
        AppendNumber(out, m_col[k_left].selected);
        int second = m_mode == 2 ? k_right : k_middle;
        if (m_active != k_left) {
            *out++ = u'-';
            AppendNumber(out, m_col[second].selected);
        }
        if (m_mode == 3 && m_active == k_right) {
            *out++ = u'-';
            AppendNumber(out, m_col[k_right].selected);
        }
    }
    auto [x, y] = NumberLabelPlace();
    DrawRect(x, y, k_numberLabelWidth, GfxGetFont(1).lineHeight, 2, 2);
    DrawText(TDrawText{label, x + 2, y, TextFormat(1, k_numberLabelWidth - 2, 3), nullptr});
}
