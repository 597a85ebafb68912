// The Finance app's amortization table window.
#include "apps/finance/fin_amort_view.h"

#include <algorithm>

#include "apps/finance/fin_data.h"
#include "apps/finance/fin_plot_model.h"
#include "decimal/num_value.h"
#include "system/clipboard.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "system/sys_settings_format.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace financeapp {

namespace {

constexpr int k_helpId = 50;
constexpr std::uint32_t k_headers[3] = {553, 554, 1307};
constexpr int k_rowColumnWidth = 53, k_dataColumnWidth = 68, k_columnCount = 3;
enum : int {
    k_keyUp = 9,
    k_keyRight = 10,
    k_keyLeft = 14,
    k_keyDown = 15,
    k_keyClose = 46,
    k_keyFirstRow = 60,
    k_keyLastColumn = 61,
    k_keyFirstColumn = 65,
    k_keyLastRow = 66,
    k_keyCopy = 79,
};

CAmortView* s_table = nullptr;

std::uint8_t* Block() { return FinBlock(FinCurrentApp(), false); }

int LineHeight() { return GfxGetFont(1).lineHeight; }
int HeaderHeight() { return LineHeight() + 3; }
int ColumnX(int column) {
    return column == 0 ? 0 : k_rowColumnWidth + (column - 1) * k_dataColumnWidth;
}
int ColumnWidth(int column) { return column == 0 ? k_rowColumnWidth : k_dataColumnWidth; }

std::u16string Fit(const TDecimal& value, int width) {
    if (num::IsNaN(value)) return u"";
    char16_t buffer[64];
    return SysFormatNumber(value, buffer, 64, std::uint32_t(std::clamp(width, 16, 255)) | 1u << 8);
}

bool CloseAction(const TSoftKey*, int) {
    FinCloseAmortTable();
    return true;
}

const TSoftKey k_tvmKey{nullptr, 576, {}, CloseAction, nullptr};
const TMenuBar k_tableBar = {
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_tvmKey}, 0, nullptr};

}  // namespace

CAmortView::CAmortView(const TRectSpec& placement)
    : Cwindow(placement.parent ? placement.parent() : nullptr, placement.x, placement.y,
              placement.w, placement.h) {
    s_table = this;
    SetHelpId(k_helpId);
    std::uint8_t* block = Block();
    TAppInstance* app = FinCurrentApp();
    TAppModeWords* modes = app ? &app->m_header.m_modes : nullptr;
    m_places = FinAmortPlaces(SysGetNumberFormat(modes), SysGetDigits(modes));
    m_start = num::k_one;
    if (block) {
        // The table opens on its first row; the digits it rounds to are kept with the data.
        TFinTableState state = FinTableState(block);
        state.start = num::k_one;
        FinSetTableState(block, state);
        FinSet(block, k_finDigits, num::FromInt(m_places));
        m_lastRow = FinAmortLastRow(block);
    }
    Cmenu::PushBar(&k_tableBar);
}

CAmortView::~CAmortView() {
    if (s_table == this) s_table = nullptr;
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    if (g_desktop && previousFocus) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(previousFocus);
    }
}

int CAmortView::RowsPerPage() const {
    const int bottom = Height() - LineHeight() - 2;
    return std::max(1, (bottom - HeaderHeight() + 1) / LineHeight());
}

TDecimal CAmortView::RowValue(int screenRow) const {
    TDecimal v = num::Add(m_start, num::FromInt(m_offset + screenRow));
    DecNormalize(0, v);
    if (!num::IsFinite(m_lastRow) || num::Gt(v, m_lastRow) || num::Lt(v, num::k_one))
        return num::k_nan;
    return v;
}

TDecimal CAmortView::Cell(const TDecimal& x, int column) {
    std::uint8_t* block = Block();
    if (!block || num::IsNaN(x)) return num::k_nan;
    return m_rows.Cell(block, x, column, m_places);
}

std::u16string CAmortView::CellText(int screenRow, int column, int width) {
    const TDecimal x = RowValue(screenRow);
    if (num::IsNaN(x)) return u"";
    return Fit(column == 0 ? x : Cell(x, column - 1), width);
}

bool CAmortView::MoveRow(int delta) {
    if (num::IsNaN(RowValue(m_cursorRow + delta))) return false;
    m_cursorRow += delta;
    if (m_cursorRow < 0) {
        m_offset += m_cursorRow;
        m_cursorRow = 0;
    } else if (m_cursorRow >= RowsPerPage()) {
        m_offset += m_cursorRow - RowsPerPage() + 1;
        m_cursorRow = RowsPerPage() - 1;
    }
    Repaint(true);
    return true;
}

bool CAmortView::MoveColumn(int delta) {
    const int next = m_column + delta;
    if (next < 0 || next > k_columnCount) return false;
    m_column = next;
    Repaint(true);
    return true;
}

void CAmortView::Paint() {
    DrawRect(0, 0, Width(), Height(), 0, 0);
    const int line = LineHeight(), header = HeaderHeight();
    const int bottom = Height() - line - 2;
    const std::uint32_t font = FmtFont(1);
    // The header: the row column's letter and the column names, over a black rule.
    DrawHLine(0, Width() - 1, header - 2, 7);
    for (int c = 0; c <= k_columnCount; ++c) {
        const char16_t* text = c == 0 ? u"P" : TkString(k_headers[c - 1]);
        DrawText(TDrawText{text, ColumnX(c), 1,
                           font | k_fmtCentre | std::uint32_t(ColumnWidth(c) - 1), nullptr});
        if (c > 0) DrawVLine(ColumnX(c) - 1, 0, bottom, 7);
    }
    for (int r = 0; r < RowsPerPage(); ++r) {
        const int y = header + r * line;
        for (int c = 0; c <= k_columnCount; ++c) {
            const int x = ColumnX(c), w = ColumnWidth(c) - 1;
            std::u16string text = CellText(r, c, w - 2);
            const bool cursor = r == m_cursorRow && c == m_column;
            if (cursor) DrawRect(x, y, w, line, 7, 7);
            DrawText(TDrawText{
                text.c_str(), x + 1, y,
                font | k_fmtRight | FmtTextLevel(cursor ? 0 : 3) | std::uint32_t(w - 2), nullptr});
        }
    }
    DrawHLine(0, Width() - 1, bottom + 1, 7);
    // The bottom line: the current cell's value in full.
    std::u16string full = CellText(m_cursorRow, m_column, 255);
    DrawText(
        TDrawText{full.c_str(), 1, bottom + 2, FmtFont(0) | std::uint32_t(Width() - 2), nullptr});
}

std::uint32_t CAmortView::Repeat(Cwindow* window, uintptr_t delta, uintptr_t vertical) {
    auto* table = dynamic_cast<CAmortView*>(window);
    if (!table) return 0;
    const int d = int(static_cast<intptr_t>(delta));
    return (vertical ? table->MoveRow(d) : table->MoveColumn(d)) ? 1 : 0;
}

bool CAmortView::OnKey(const TEvent& event) {
    const auto& key = static_cast<const TKeyEvent&>(event);
    const int code = event.KeyCode();
    switch (code) {
        case k_keyUp:
        case k_keyDown: {
            const intptr_t d = code == k_keyUp ? -1 : 1;
            if (!MoveRow(int(d))) {
                SysBeep();
                return true;
            }
            key.StartRepeat(
                this, [](Cwindow* w, uintptr_t a, uintptr_t) { return Repeat(w, a, 1); },
                uintptr_t(d));
            return true;
        }
        case k_keyRight:
        case k_keyLeft: {
            const intptr_t d = code == k_keyRight ? 1 : -1;
            if (!MoveColumn(int(d))) {
                SysBeep();
                return true;
            }
            key.StartRepeat(
                this, [](Cwindow* w, uintptr_t a, uintptr_t) { return Repeat(w, a, 0); },
                uintptr_t(d));
            return true;
        }
        case k_keyFirstRow:
            m_cursorRow = 0;
            Repaint(true);
            return true;
        case k_keyLastRow:
            while (MoveRow(1)) {
            }
            return true;
        case k_keyFirstColumn:
            m_column = 0;
            Repaint(true);
            return true;
        case k_keyLastColumn:
            m_column = k_columnCount;
            Repaint(true);
            return true;
        case k_keyClose:
            FinCloseAmortTable();
            return true;
        case k_keyCopy: {
            char16_t buffer[100];
            CopyText(buffer, 100);
            SysCopyToClipboard(buffer, false, false);
            return true;
        }
        default:
            return Cwindow::OnKey(event);
    }
}

bool CAmortView::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return true;
    std::u16string text;
    for (int c = 0; c <= k_columnCount; ++c) {
        if (c) text += u',';
        text += CellText(m_cursorRow, c, 255);
    }
    const int n = std::min<int>(int(text.size()), size - 1);
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return true;
}

}  // namespace financeapp

using financeapp::CAmortView;

CAmortView* FinAmortTable() { return financeapp::s_table; }

void FinOpenAmortTable(Cwindow* form) {
    if (!g_desktop) return;
    FinCloseAmortTable();
    auto* table = new CAmortView(k_defaultFormRect);
    table->previousFocus = form;
    g_desktop->CancelBlink();
    g_desktop->SetFocus(table);
    table->Repaint(true);
}

void FinCloseAmortTable() {
    if (CAmortView* table = FinAmortTable()) table->DestroyAndDelete();
}
