// The equation list's line heights, scrolling and painting.

#include <algorithm>

#include "editors/eq_list.h"
#include "home/eqw_box.h"
#include "home/eqw_cache.h"
#include "home/home_history_keys.h"
#include "platform/sys_texts.h"
#include "system/sys_settings.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

namespace {

// Measures, scrolls and draws the grid from line heights kept in m_heights. ComputeHeights fills
// them from the cell texts, ScrollToSelection uses them to choose m_firstLine, and Paint draws
// from that line through PaintLines, then adds the scroll bar and the status line. The heights are
// not refreshed while painting, so ComputeHeights has to run after any change to the texts, the
// font or the textbook setting.
constexpr int k_gridTop = 16;
constexpr int k_scrollBarWidth = 9;
constexpr char16_t k_checkSign[] = u"\u2713";

bool Textbook() { return SysSettings().m_textbookDisplay != 0; }
int FontLine() { return GfxGetFont(TkSettingsFont()).lineHeight; }
int SmallLine() { return GfxGetFont(1).lineHeight; }

// Supplies a single icon, at index 0; any other index gets -1.
std::int32_t ModeIcon(Cbitmap** image, int index, int) {
    return index == 0 ? HomeGetModeIcon(image) : -1;
}

}  // namespace

void CEQList::ComputeHeights() {
    const int lh = FontLine();
    for (int line = 0; line < k_eqLines; ++line) {
        const int row = line / 3, first = (line % 3) * 5;
        // An absent line keeps height 0, so the sums for scrolling and for the scroll bar pass
        // over it.
        m_heights[line] = 0;
        if (row >= m_source->rowCount || !Column(first)) continue;
        int h = lh;
        // Outside textbook display the loop does not run, and the line stays one text line high.
        for (int c = first; c < first + 5 && Textbook(); ++c) {
            const TEqColumn* column = Column(c);
            if (!column || column->Kind() != k_eqCellExpression) continue;
            std::u16string text = CellText(row, c, 0);
            if (text.empty()) continue;
            // The box is only read for its height here; PaintLines asks for one with true and
            // releases it after drawing.
            if (TEqBox* box = EqwSharedCache().FindOrBuild(text.c_str(), false))
                h = std::max(h, int(box->height));
        }
        m_heights[line] = h;
    }
}

// Moves the first line up to the selection if it lies above, otherwise down just far enough for
// the selected line to fit. With a page of 80 and three lines of 30, the sum 90 is too large, so
// the first line advances once and 60 fits.
void CEQList::ScrollToSelection() {
    const int page = Height() - SmallLine() - k_gridTop;
    const int line = SelectedLine();
    if (line < m_firstLine) m_firstLine = line;
    for (;;) {
        int sum = 0;
        // A line taller than the page counts as one page, so it fits once it is the first line.
        for (int l = m_firstLine; l <= line; ++l) sum += std::min(m_heights[l], page);
        if (sum <= page || m_firstLine >= line) break;
        ++m_firstLine;
    }
}

// Paints the grid's lines from the first visible one; answers whether the selected cell was
// drawn, with its status text.
int CEQList::PaintLines(std::u16string& status) {
    const bool small = TkSettingsFont() == 1;
    const int font = TkSettingsFont(), lh = FontLine();
    // A line is started only if at least one text line fits above the status line; a taller one
    // may run on below.
    const int bottom = Height() - SmallLine() - lh;
    bool selectedDrawn = false;
    int y = k_gridTop;
    for (int line = m_firstLine; line < k_eqLines && y <= bottom; ++line) {
        const int row = line / 3, first = (line % 3) * 5;
        if (row >= m_source->rowCount) break;
        if (!Column(first)) continue;
        const int h = std::max(m_heights[line], lh);
        DrawRect(0, y, Width() - k_scrollBarWidth, h, 0, 0);
        for (int c = first; c < first + 5; ++c) {
            const TEqColumn* column = Column(c);
            if (!column) continue;
            const int x = column->X(small), w = column->Width(small);
            const bool enabled = CellEnabled(row, c);
            const int level = enabled ? 3 : 1;
            // The cell width is combined into the format word, so it is clamped to 0 through 0x1FE
            // to keep it out of the other fields.
            const std::uint32_t format = FmtFont(font) | std::uint32_t(std::clamp(w, 0, 0x1FE)) |
                                         FmtTextLevel(level) | FmtMost(127);
            switch (column->Kind()) {
                case k_eqCellLabel:
                case k_eqCellChoice:
                    DrawText(TDrawText{CellText(row, c, 0).c_str(), x, y, format, nullptr});
                    break;
                case k_eqCellExpression: {
                    std::u16string text = CellText(row, c, 0);
                    // Without textbook display, for an empty text or when no box results, the
                    // expression is drawn as plain text with an ellipsis.
                    TEqBox* box = Textbook() && !text.empty()
                                      ? EqwSharedCache().FindOrBuild(text.c_str(), true)
                                      : nullptr;
                    if (box) {
                        // The clip corners are inclusive: a cell at x 20 with width 100 ends at
                        // 119.
                        EqwDrawClipped(box, this, x, y, x, y, x + w - 1, y + h - 1,
                                       enabled ? 7 : 2);
                        EqwSharedCache().Release(box);
                    } else {
                        DrawText(TDrawText{text.c_str(), x, y, format | k_fmtEllipsis, nullptr});
                    }
                    break;
                }
                case k_eqCellCheck: {
                    // The sign needs both the app's permission, if it gives a callback for it, and
                    // a non-empty state text.
                    const bool allowed =
                        !m_source->checkAllowed || m_source->checkAllowed(this, row, c);
                    if (allowed && !CellText(row, c, 0).empty())
                        DrawText(TDrawText{k_checkSign, x, y, format, nullptr});
                    break;
                }
                default:
                    break;
            }
            if (row == m_row && c == m_column) {
                // Inverted after the cell is drawn, since it works on the pixels already there. It
                // starts one pixel to the left, and the extra width keeps the right edge at x + w
                // - 1.
                InvertRect(x - 1, y, w + 1, h);
                selectedDrawn = true;
                // The label callback takes precedence over textId; with neither, the status line
                // is empty.
                const char16_t* s = column->label    ? column->label(this, row, c)
                                    : column->textId ? SysGetString(column->textId)
                                                     : nullptr;
                status = s ? s : u"";
            }
        }
        y += h;
    }
    // Clears what is left below the last line; the max covers a tall line that ran past the
    // window's bottom.
    DrawRect(0, y, Width() - k_scrollBarWidth, std::max(0, Height() - y), 0, 0);
    return selectedDrawn ? 1 : 0;
}

void CEQList::Paint() {
    const char16_t* title = m_source->title ? m_source->title(this, m_source->titleId)
                                            : SysGetString(m_source->titleId);
    GfxDrawCaptionBox(this, 0, 0, Width(), title ? title : u"", ModeIcon);
    std::u16string status;
    // A selection off the visible lines scrolls into view once; the selection always names
    // a line of the source, so the second pass draws it.
    if (!PaintLines(status)) {
        ScrollToSelection();
        PaintLines(status);
    }
    int total = 0, above = 0;
    for (int l = 0; l < k_eqLines; ++l) {
        total += m_heights[l];
        if (l < m_firstLine) above += m_heights[l];
    }
    const int barHeight = Height() - FontLine() - k_gridTop;
    DrawRect(Width() - k_scrollBarWidth, k_gridTop, k_scrollBarWidth, Height() - k_gridTop, 0, 0);
    GfxDrawScrollBar(this, Width() - k_scrollBarWidth, 17, barHeight, total, above, barHeight);
    // Drawn after the grid, because a tall line may reach into this strip and PaintLines clears
    // down to the bottom.
    const int y = Height() - SmallLine();
    DrawRect(0, y, Width(), SmallLine(), 0, 0);
    DrawText(TDrawText{
        status.c_str(), 0, y,
        FmtFont(1) | std::uint32_t(std::min(Width(), 0x1FE)) | FmtTextLevel(3) | FmtMost(127),
        nullptr});
}
