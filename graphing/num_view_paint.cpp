// The numeric view's layout, painting and text form (the copied text).

#include <algorithm>
#include <cstring>

#include "decimal/dec_core.h"
#include "graphing/num_view.h"
#include "platform/sys_texts.h"
#include "system/sys_settings_format.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

namespace {

// Works out the view's geometry and produces its content, either as drawing or as text. One
// routine serves both, so the copied text has the same columns and cell texts as the screen.
// Painting always lays the view out first, while copying relies on the row count of the last
// layout. Column 0 is the independent variable and data columns count from 1. The bottom line
// shows the current cell in full or its column's definition.
constexpr int k_copyChars = 99;

constexpr int k_grey0 = 0, k_grey7 = 7;
// Black text, as many characters as fit.
constexpr uint32_t k_textFormat = FmtTextLevel(3) | FmtMost(127);

int LineHeight(int font) { return GfxGetFont(font).lineHeight; }

// The blank marker: a NaN with exponent 1 (a value that is not shown).
TDecimal Blank() {
    // IsBlank tests the kind as well as the exponent, so the marker depends on a default TDecimal
    // being a NaN. A NaN with another exponent is a real result and is still formatted.
    TDecimal d{};
    d.m_exp = 1;
    return d;
}
bool IsBlank(const TDecimal& d) { return d.m_kind == k_decKindNaN && d.m_exp == 1; }

}  // namespace

// ---- Layout ----

void ABCNumView::ComputeLayout() {
    const bool big = (viewFlags & k_bigFont) != 0;
    const bool own = (viewFlags & k_ownFont) != 0;
    m_rowHeight = LineHeight(big ? 2 : 1);
    const int headerFont = big && !own ? 2 : 1;
    m_headerHeight = LineHeight(headerFont) + 2;
    // One more pixel is added unless the view uses its own font and has a bottom line.
    if (!(own && !(viewFlags & k_noBottomLine))) m_headerHeight += 1;
    const bool bottomBig = own ? big : TkSettingsFont() == 2;
    // This is the y of the line above the bottom text. With a height of 111 and a line height of 8
    // it is 101, and the text starts at 103.
    m_bottom =
        (viewFlags & k_noBottomLine) ? Height() - 1 : Height() - LineHeight(bottomBig ? 2 : 1) - 2;
    // Both ends count, hence the + 1: a header of 11, bottom 101 and rows of 8 give 91 / 8 = 11
    // rows. There is at least one row, and a row height of 0 cannot divide.
    m_rows = std::max(1, (m_bottom - m_headerHeight + 1) / std::max(1, m_rowHeight));
}

int ABCNumView::IndependentWidth() const {
    if (viewFlags & k_noIndependent) return 0;
    int ind = 53, data = 0;
    if (columnWidths) {
        columnWidths(const_cast<ABCNumView*>(this), ind, data);
        return ind;
    }
    // A width of 256 gives 129 here and 128 for the data column, so the two overlap by one pixel.
    if (viewFlags & k_splitColumns) return Width() - (Width() + 1) / 2 + 1;
    return ind;
}

int ABCNumView::DataWidth() const {
    if (columnWidths) {
        int ind = 0, data = 0;
        columnWidths(const_cast<ABCNumView*>(this), ind, data);
        return data;
    }
    if (viewFlags & k_splitColumns) return (Width() + 1) / 2;
    // Each width times its number of columns is 204, so the data area stays equally wide for one
    // to four columns.
    static constexpr int k_widths[4] = {204, 102, 68, 51};
    return k_widths[std::clamp(settings->visibleColumns, 1, 4) - 1];
}

// ---- Cell texts ----

void ABCNumView::FormatFull(const TDecimal& value, std::u16string& out) const {
    char16_t buffer[64];
    // The last argument packs the width into the low byte and the font above it; 255 is the widest
    // that fits.
    SysFormatNumber(value, buffer, 64, 255u | (viewFlags & k_bigFont ? 2u : 1u) << 8);
    out += buffer;
}

void ABCNumView::AppendCellText(std::u16string& out, int column, int row, int width) {
    TDecimal v = RowValue(row);
    // Values that are not allowed, and list rows past the last value, become blank and add
    // nothing. The formatters below therefore only see values that are shown.
    if (!ListMode() && !IsAllowed(v)) v = Blank();
    if (ListMode() && rowOffset + row >= settings->rowCount) v = Blank();
    if (IsBlank(v)) return;
    const int font = viewFlags & k_bigFont ? 2 : 1;
    // The width must fit in one byte and is never below 8. A column of 68 in the small font gives
    // 66 with 1 in the next byte.
    const uint32_t fit = static_cast<uint32_t>(std::clamp(width - 2, 8, 255)) | font << 8;
    char16_t buffer[64];
    if (column == 0) {
        if (independentFormatter) {
            independentFormatter(this, v, width, out);
            return;
        }
        out += SysFormatNumber(v, buffer, 64, fit);
        return;
    }
    TDecimal cell = CellValue(column - 1, v);
    if (cellFormatter) {
        cellFormatter(this, cell, width, out);
        return;
    }
    out += SysFormatNumber(cell, buffer, 64, fit);
}

// ---- Painting ----

void ABCNumView::Render(std::u16string* text) {
    const int indW = IndependentWidth(), dataW = DataWidth();
    const int count = GetColumnCount();
    // A split view shows one data column beside the independent one, or two without it, whatever
    // the settings say.
    const int visible = (viewFlags & k_splitColumns) ? ((viewFlags & k_noIndependent) ? 2 : 1)
                                                     : settings->visibleColumns;
    const bool big = (viewFlags & k_bigFont) != 0;
    const int font = big ? 2 : 1;
    const int headerFont = big && !(viewFlags & k_ownFont) ? 2 : 1;
    std::vector<int> columns;  // the columns shown, 0 = independent
    if (!(viewFlags & k_noIndependent)) columns.push_back(0);
    // firstColumn counts from 0 and the entries from 1: a first column of 2 with 3 visible gives
    // 3, 4 and 5.
    for (int i = 0; i < visible; ++i) columns.push_back(settings->firstColumn + i + 1);
    auto header = [&](int c) -> std::u16string {
        if (c == 0) return IndependentHeader();
        // A column past the last equation keeps its place on the screen with an empty header and
        // empty cells.
        return c - 1 < count ? GetColumnHeader(c - 1) : std::u16string();
    };
    if (text) {
        // Cells are separated by tabs and each row begins with a line break, so the text has no
        // break at its end.
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (k) *text += u'\t';
            *text += header(columns[k]);
        }
        for (int row = 0; row < m_rows; ++row) {
            *text += u'\n';
            for (std::size_t k = 0; k < columns.size(); ++k) {
                if (k) *text += u'\t';
                if (columns[k] == 0 || columns[k] - 1 < count)
                    AppendCellText(*text, columns[k], row, columns[k] == 0 ? indW : dataW);
            }
        }
        return;
    }
    DrawRect(0, 0, Width(), Height(), k_grey0, k_grey0);
    // The header rule: black framed by white, just above the header's bottom.
    const int ruleY = m_headerHeight - 3;
    DrawHLine(0, Width() - 1, ruleY, k_grey0);
    DrawHLine(0, Width() - 1, ruleY + 1, k_grey7);
    DrawHLine(0, Width() - 1, ruleY + 2, k_grey0);
    int x = 0;
    std::vector<int> xs;
    for (int c : columns) {
        xs.push_back(x);
        x += c == 0 ? indW : dataW;
    }
    // Starts at 1 because the first column has no neighbour to its left.
    for (std::size_t k = 1; k < xs.size(); ++k) {
        DrawVLine(xs[k] - 1, 0, m_bottom, k_grey7);
        DrawVLine(xs[k], ruleY + 2, m_bottom, k_grey0);
    }
    if ((viewFlags & k_noIndependent) || IsGrapherView()) DrawVLine(0, 0, m_bottom, k_grey0);
    if (!(viewFlags & k_noBottomLine)) DrawHLine(0, Width() - 1, m_bottom, k_grey7);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const int w = columns[k] == 0 ? indW : dataW;
        std::u16string h = header(columns[k]);
        DrawText(TDrawText{h.c_str(), xs[k] + 1, 0,
                           k_textFormat | FmtFont(headerFont) | k_fmtCentre | k_fmtEllipsis |
                               static_cast<uint32_t>(std::max(w - 2, 1)),
                           nullptr});
    }
    for (int row = 0; row < m_rows; ++row) {
        const int y = m_headerHeight + row * m_rowHeight;
        // Matters when the layout forced one row into too little space: a row that would cross the
        // bottom is left out.
        if (y + m_rowHeight - 1 > m_bottom) break;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int c = columns[k];
            const int w = c == 0 ? indW : dataW;
            std::u16string cell;
            if (c == 0 || c - 1 < count) AppendCellText(cell, c, row, w);
            if (!cell.empty())
                DrawText(TDrawText{
                    cell.c_str(), xs[k] + 2, y,
                    k_textFormat | FmtFont(font) | static_cast<uint32_t>(std::max(w - 3, 1)),
                    nullptr});
            const bool marked = row == cursorRow && (c == currentColumn || (viewFlags & k_markRow));
            // Leaves the dividers alone. Column 0 of width 53 inverts 0..51, with the line at 52;
            // the next, 68 wide from 53, inverts 54..119, with its line at 120.
            if (marked) InvertRect(xs[k] + (k ? 1 : 0), y, w - (k ? 2 : 1), m_rowHeight);
        }
    }
    PaintBottomLine();
}

void ABCNumView::PaintBottomLine() {
    if (viewFlags & k_noBottomLine) return;
    const bool own = (viewFlags & k_ownFont) != 0;
    const int font = own ? ((viewFlags & k_bigFont) ? 2 : 1) : (TkSettingsFont() == 2 ? 2 : 1);
    std::u16string line;
    int x = 1;
    if (viewFlags & k_showDefinition) {
        line = currentColumn == 0 ? title : GetColumnInfo(currentColumn - 1);
    } else {
        if (IsGrapherView()) x = 2;
        TDecimal v = RowValue(cursorRow);
        // The same test as for the cells, so the bottom line is empty exactly where the cell is
        // blank for this reason.
        const bool blank = (ListMode() && rowOffset + cursorRow >= settings->rowCount) ||
                           (!ListMode() && !IsAllowed(v));
        if (!blank) {
            if (currentColumn == 0)
                FormatFull(v, line);
            else if (currentColumn - 1 < GetColumnCount())
                FormatFull(CellValue(currentColumn - 1, v), line);
        }
    }
    if (line.empty()) return;
    DrawText(TDrawText{
        line.c_str(), x, m_bottom + 2,
        k_textFormat | FmtFont(font) | k_fmtEllipsis | static_cast<uint32_t>(Width() - x - 1),
        nullptr});
}

void ABCNumView::Paint() {
    // Cleared before drawing, so a request made during the painting is kept.
    viewFlags &= ~k_repaint;
    ComputeLayout();
    Render(nullptr);
}

bool ABCNumView::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return false;
    std::u16string text;
    Render(&text);
    // Leaves room for the closing zero and stops at 99 characters, even in the middle of a row.
    const int n = std::min<int>(static_cast<int>(text.size()), std::min(size - 1, k_copyChars));
    std::copy(text.begin(), text.begin() + n, buffer);
    buffer[n] = 0;
    return n > 0;
}
