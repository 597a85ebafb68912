// The STATS table window.
#include "apps/stat_common/stat_table.h"

#include <algorithm>

#include "system/clipboard.h"
#include "system/key_handler.h"
#include "system/sys_settings_format.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Shows computed results as a scrolling table, with a column for each record that has results and
// a row for each statistic of the chosen page. The open window is held in s_table, through which
// the soft keys reach it; StatOpenTable closes the previous one first. Keys move the cell cursor,
// while soft keys change the page or column width, and the window is then repainted. Closing gives
// back the menu and the focus taken on opening. StatShowComputeError reports a failed computation
// in a message instead.
constexpr int k_viewHeight = 111;
constexpr int k_rowHeight = 12;
constexpr int k_headerHeight = 14;
constexpr int k_labelWidth = 46;
constexpr std::uint32_t k_textOk = 6, k_textWidth1 = 535, k_errorTextBase = 587;

CStatTable* s_table = nullptr;

std::uint32_t Format(int width, std::uint32_t extra = 0) {
    // The width is merged into the same word as the other format bits, so the clamp keeps it
    // within the low nine bits and stops a negative width from setting the rest.
    return FmtFont(1) | std::uint32_t(std::clamp(width, 0, 0x1FE)) | FmtTextLevel(3) |
           FmtMost(127) | extra;
}

bool PageAction(const TSoftKey*, int code) {
    if (s_table) s_table->SetPage(code % 6);
    return true;
}
bool WidthAction(const TSoftKey*, int) {
    if (s_table) s_table->NextWidth();
    return true;
}
bool OkAction(const TSoftKey*, int) {
    StatCloseTable();
    return true;
}

}  // namespace

CStatTable::CStatTable(const TStatTableSpec& spec, std::vector<std::vector<TDecimal>> results)
    : Cwindow(g_desktop, 0, 0, g_desktop ? g_desktop->Width() : 256, k_viewHeight),
      m_spec(spec),
      m_results(std::move(results)) {
    s_table = this;
    // m_columns maps a table column to its record: if only records 0 and 2 have results it holds
    // {0, 2}, and column 1 shows record 2.
    for (int n = 0; n < int(m_results.size()); ++n)
        if (!m_results[std::size_t(n)].empty()) m_columns.push_back(n);
    if (g_desktop) {
        // The focused window must be read before this one takes the focus, since Close hands the
        // focus back to it.
        m_editor = g_desktop->Focus();
        previousFocus = m_editor;
        g_desktop->RestackChild(this, 0);
        g_desktop->FocusWindow(this);
    }
    // The current menu is saved before UpdateSoftKeys replaces it; the PopMenu in Close is the
    // matching half.
    if (Cmenu* menu = ToolkitLinks().menu) menu->PushCurrent();
    UpdateSoftKeys();
    Repaint(true);
}

CStatTable::~CStatTable() {
    // The pointer is cleared only if it still names this window, so another table registered since
    // stays reachable.
    if (s_table == this) s_table = nullptr;
}

void CStatTable::Close() {
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    Cwindow* editor = m_editor;
    // Cleared before the focus moves, so a StatCloseTable call made during the focus change finds
    // no table and can't close this one twice.
    s_table = nullptr;
    if (g_desktop && editor) g_desktop->FocusWindow(editor);
    DestroyAndDelete();
}

std::u16string CStatTable::LabelText(int row) const {
    const TStatTablePage& p = m_spec.pages[m_page];
    if (row < 0 || row >= p.rows) return u"";
    const char16_t* text = TkString(p.shortIds[row]);
    return text ? text : u"";
}

std::u16string CStatTable::CellText(int row, int k) const {
    const TStatTablePage& p = m_spec.pages[m_page];
    if (row < 0 || row >= p.rows || k < 0 || k >= int(m_columns.size())) return u"";
    const std::vector<TDecimal>& r = m_results[std::size_t(m_columns[std::size_t(k)])];
    // The page's slot list says which result each row shows; a slot outside the results, such as
    // -1, leaves the cell blank.
    const int slot = p.slots[row];
    if (slot < 0 || slot >= int(r.size())) return u"";
    char16_t buffer[64];
    // The space for one cell less a 3 pixel margin: a 256 pixel window showing three columns gives
    // 210 / 3 - 3 = 67. The clamp below keeps the value in the low eight bits, clear of the flag
    // at bit 8.
    const int width = (Width() - k_labelWidth) / VisibleColumns() - 3;
    SysFormatNumber(r[std::size_t(slot)], buffer, 64,
                    std::uint32_t(std::clamp(width, 16, 255)) | (1u << 8));
    return buffer;
}

void CStatTable::SetPage(int page) {
    if (page < 0 || page >= m_spec.pageCount) {
        SysBeep();
        return;
    }
    m_page = page;
    // Pages can differ in their number of rows, so the cursor and scroll position return to the
    // top; the column stays, as the records are the same on every page.
    m_row = 0;
    m_firstRow = 0;
    UpdateSoftKeys();
    Repaint(true);
}

void CStatTable::NextWidth() {
    // Steps through 1, 2, 3, 4 and back to 1.
    m_width = m_width % 4 + 1;
    // Scrolls so that the cursor's column is the last one shown where possible: column 3 at width
    // 2 starts at column 2, while column 1 at width 4 would start at -2 and is held at 0.
    m_firstColumn = std::clamp(m_column - m_width + 1, 0, std::max(0, m_column));
    UpdateSoftKeys();
    Repaint(true);
}

void CStatTable::UpdateSoftKeys() {
    Cmenu* menu = ToolkitLinks().menu;
    if (!menu) return;
    // The bar stores pointers to these keys, and static storage keeps them alive after this call
    // returns.
    static TSoftKey pageKeys[3], widthKey, okKey;
    TMenuBar bar;
    // Page keys start out blank, so a page without a key label, or an app with fewer than three
    // pages, leaves a blank key.
    for (int i = 0; i < 4; ++i) bar.keys[i] = &k_blankKey;
    for (int i = 0; i < m_spec.pageCount && i < 3; ++i) {
        const TStatTablePage& p = m_spec.pages[i];
        if (!p.keyId) continue;
        pageKeys[i] = TSoftKey{};
        pageKeys[i].labelId = i == m_page ? p.keyOnId : p.keyId;
        pageKeys[i].action = PageAction;
        bar.keys[i] = &pageKeys[i];
    }
    widthKey = TSoftKey{};
    // The four width labels have consecutive ids, so width 1 uses 535 and width 4 uses 538.
    widthKey.labelId = k_textWidth1 + std::uint32_t(m_width - 1);
    widthKey.action = WidthAction;
    bar.keys[4] = &widthKey;
    okKey = TSoftKey{};
    okKey.labelId = k_textOk;
    okKey.action = OkAction;
    bar.keys[5] = &okKey;
    menu->SetMenu(&bar, false);
}

bool CStatTable::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return true;
    std::u16string text = CellText(m_row, m_column);
    // One place is reserved for the terminating zero, so a buffer of 100 takes at most 99
    // characters and longer text is cut.
    int n = std::min<int>(int(text.size()), size - 1);
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return true;
}

void CStatTable::Paint() {
    DrawRect(0, 0, Width(), Height(), 0, 0);
    DrawHLine(0, Width() - 1, k_headerHeight - 1, 7);
    const TStatTablePage& p = m_spec.pages[m_page];
    const int w = (Width() - k_labelWidth) / VisibleColumns();
    DrawVLine(k_labelWidth - 1, 0, Height() - 1, 7);
    // Counts whole rows only, and fewer near the end of the page: a height of 111 leaves 97 / 12 =
    // 8 rows below the header.
    const int shown = std::min(p.rows - m_firstRow, (Height() - k_headerHeight) / k_rowHeight);
    for (int i = 0; i < shown; ++i) {
        const int row = m_firstRow + i;
        const std::u16string label = LabelText(row);
        DrawText(TDrawText{label.c_str(), 1, k_headerHeight + i * k_rowHeight,
                           Format(k_labelWidth - 3, k_fmtEllipsis), nullptr});
    }
    for (int v = 0; v < VisibleColumns(); ++v) {
        const int k = m_firstColumn + v;
        // With fewer records than visible columns, the rest of the window stays empty.
        if (k >= int(m_columns.size())) break;
        const int x = k_labelWidth + v * w;
        DrawVLine(x + w - 1, 0, Height() - 1, 7);
        // The title takes its number from the record and not from the column's place, so record 2
        // is headed 3 even when it stands second.
        const std::u16string title =
            std::u16string(1, m_spec.letter) + char16_t(u'1' + m_columns[std::size_t(k)]);
        DrawText(TDrawText{title.c_str(), x, 0, Format(w - 2, k_fmtCentre), nullptr});
        for (int i = 0; i < shown; ++i) {
            const int row = m_firstRow + i;
            const int y = k_headerHeight + i * k_rowHeight;
            const std::u16string text = CellText(row, k);
            DrawText(TDrawText{text.c_str(), x + 2, y, Format(w - 3, k_fmtEllipsis), nullptr});
            // The selected cell is inverted after its text is drawn, so the text is inverted with
            // it.
            if (row == m_row && k == m_column) InvertRect(x, y, w - 1, k_rowHeight);
        }
    }
}

bool CStatTable::OnKey(const TEvent& event) {
    const int code = event.KeyCode();
    const int rows = m_spec.pages[m_page].rows;
    switch (code) {
        case 9:
            if (m_row == 0) SysBeep();
            m_row = std::max(0, m_row - 1);
            // The view scrolls up only when the cursor has moved above the first row shown.
            m_firstRow = std::min(m_firstRow, m_row);
            break;
        case 15:
            if (m_row + 1 >= rows) SysBeep();
            m_row = std::min(rows - 1, m_row + 1);
            // Scrolls just far enough to make the cursor's row the last visible one: with 8 rows
            // showing from row 0, moving to row 8 makes row 1 the first.
            if (m_row >= m_firstRow + VisibleRows()) m_firstRow = m_row - VisibleRows() + 1;
            break;
        case 14:
            if (m_column == 0) SysBeep();
            m_column = std::max(0, m_column - 1);
            if (m_column < m_firstColumn) m_firstColumn = m_column;
            break;
        case 10:
            if (m_column + 1 >= int(m_columns.size())) SysBeep();
            // The outer max keeps the cursor at 0 when there are no columns, where the inner limit
            // would give -1.
            m_column = std::max(0, std::min(int(m_columns.size()) - 1, m_column + 1));
            if (m_column >= m_firstColumn + VisibleColumns())
                m_firstColumn = m_column - VisibleColumns() + 1;
            break;
        case 46:
            Close();
            // Returns at once, skipping the Repaint below, because Close has given up the window.
            return true;
        case 79: {
            char16_t text[100];
            CopyText(text, 100);
            SysCopyToClipboard(text, false, false);
            return true;
        }
        default:
            // Codes 0 to 5, alone or with 0x40, 0x80 or both added, go on to the base class; other
            // unknown codes beep and still count as handled.
            if ((code >= 0 && code <= 5) || (code >= 0x40 && code <= 0x45) ||
                (code >= 0x80 && code <= 0x85) || (code >= 0xC0 && code <= 0xC5))
                return Cwindow::OnKey(event);
            SysBeep();
            return true;
    }
    Repaint(true);
    return true;
}

CStatTable* StatOpenTable(const TStatTableSpec& spec, std::vector<std::vector<TDecimal>> results) {
    // The old table is closed even if no new one can be opened for lack of a desktop.
    StatCloseTable();
    if (!g_desktop) return nullptr;
    return new CStatTable(spec, std::move(results));
}

CStatTable* StatCurrentTable() { return s_table; }

void StatCloseTable() {
    if (s_table) s_table->Close();
}

void StatShowComputeError(char16_t letter, int failing, int code) {
    // Message ids follow the error codes, so code 32 reads text 587 + 32 = 619.
    const char16_t* message = TkString(k_errorTextBase + std::uint32_t(code));
    std::u16string text;
    // The record is named from 1, so letter S with failing 1 gives "S2 - "; a negative value gives
    // the message alone.
    if (failing >= 0) text = std::u16string(1, letter) + char16_t(u'1' + failing) + u" - ";
    text += message ? message : u"";
    if (g_desktop) SysShowMessageText(text.c_str(), nullptr, nullptr, false);
}
