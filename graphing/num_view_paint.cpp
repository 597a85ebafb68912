// The numeric view's layout, painting and text form (copy), its keys and in-place editing,
// and its saved view state.

#include <algorithm>
#include <cstring>

#include "decimal/dec_core.h"
#include "graphing/num_view.h"
#include "platform/le_bytes.h"
#include "platform/sys_texts.h"
#include "system/clipboard.h"
#include "system/home_store.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_settings_format.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr uint32_t k_textCancel = 5, k_textOk = 6, k_textInvalid = 431, k_textDeleteAll = 1054;
constexpr int k_copyChars = 99;
constexpr int k_grey0 = 0, k_grey7 = 7;

int LineHeight(int font) { return GfxGetFont(font).lineHeight; }

// The blank marker: a NaN with exponent 1 (a value that is not shown).
TDecimal Blank() {
    TDecimal d{};
    d.m_exp = 1;
    return d;
}
bool IsBlank(const TDecimal& d) { return d.m_kind == k_decKindNaN && d.m_exp == 1; }

bool EditCancel(const TSoftKey*, int);
bool EditOk(const TSoftKey*, int);
TSoftKey Key(uint32_t id, bool (*action)(const TSoftKey*, int)) {
    TSoftKey k;
    k.labelId = id;
    k.action = action;
    return k;
}
const TSoftKey k_editCancelKey = Key(k_textCancel, EditCancel);
const TSoftKey k_editOkKey = Key(k_textOk, EditOk);
const TMenuBar k_editBar = [] {
    TMenuBar bar;
    for (auto& k : bar.keys) k = &k_blankKey;
    bar.keys[4] = &k_editCancelKey;
    bar.keys[5] = &k_editOkKey;
    return bar;
}();

ABCNumView* EditingView() { return dynamic_cast<ABCNumView*>(ToolkitLinks().editOwner); }

bool EditCancel(const TSoftKey*, int) {
    if (ABCNumView* v = EditingView()) v->EndEdit();
    return true;
}
bool EditOk(const TSoftKey*, int) {
    if (ABCNumView* v = EditingView()) v->AcceptEdit();
    return true;
}

void ClearAnswer(Cwindow* previousFocus, int answer, uintptr_t) {
    if (answer != 1) return;
    if (auto* v = dynamic_cast<ABCNumView*>(previousFocus)) {
        v->ClearRows();
        v->Repaint(true);
    }
}

uint32_t MoveStep(Cwindow* window, uintptr_t key, uintptr_t) {
    auto* v = dynamic_cast<ABCNumView*>(window);
    if (!v) return 0;
    bool moved =
        key == 9 || key == 15 ? v->MoveRow(key == 15 ? 1 : -1) : v->MoveColumn(key == 10 ? 1 : -1);
    if (!moved) {
        SysBeep();
        return 0;
    }
    v->Repaint(true);
    return 1;
}

}  // namespace

// ---- Layout ----

void ABCNumView::ComputeLayout() {
    const bool big = (viewFlags & k_bigFont) != 0;
    const bool own = (viewFlags & k_ownFont) != 0;
    m_rowHeight = LineHeight(big ? 2 : 1);
    const int headerFont = big && !own ? 2 : 1;
    m_headerHeight = LineHeight(headerFont) + 2;
    if (!(own && !(viewFlags & k_noBottomLine))) m_headerHeight += 1;
    const bool bottomBig = own ? big : TkSettingsFont() == 2;
    m_bottom =
        (viewFlags & k_noBottomLine) ? Height() - 1 : Height() - LineHeight(bottomBig ? 2 : 1) - 2;
    m_rows = std::max(1, (m_bottom - m_headerHeight + 1) / std::max(1, m_rowHeight));
}

int ABCNumView::IndependentWidth() const {
    if (viewFlags & k_noIndependent) return 0;
    int ind = 53, data = 0;
    if (columnWidths) {
        columnWidths(const_cast<ABCNumView*>(this), ind, data);
        return ind;
    }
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
    static constexpr int k_widths[4] = {204, 102, 68, 51};
    return k_widths[std::clamp(settings->visibleColumns, 1, 4) - 1];
}

// ---- Cell texts ----

void ABCNumView::FormatFull(const TDecimal& value, std::u16string& out) const {
    char16_t buffer[64];
    SysFormatNumber(value, buffer, 64, 255u | (viewFlags & k_bigFont ? 2u : 1u) << 8);
    out += buffer;
}

void ABCNumView::AppendCellText(std::u16string& out, int column, int row, int width) {
    TDecimal v = RowValue(row);
    if (!ListMode() && !IsAllowed(v)) v = Blank();
    if (ListMode() && rowOffset + row >= settings->rowCount) v = Blank();
    if (IsBlank(v)) return;
    const int font = viewFlags & k_bigFont ? 2 : 1;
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
    const int visible = (viewFlags & k_splitColumns) ? ((viewFlags & k_noIndependent) ? 2 : 1)
                                                     : settings->visibleColumns;
    const bool big = (viewFlags & k_bigFont) != 0;
    const int font = big ? 2 : 1;
    const int headerFont = big && !(viewFlags & k_ownFont) ? 2 : 1;
    std::vector<int> columns;  // the columns shown, 0 = independent
    if (!(viewFlags & k_noIndependent)) columns.push_back(0);
    for (int i = 0; i < visible; ++i) columns.push_back(settings->firstColumn + i + 1);
    auto header = [&](int c) -> std::u16string {
        if (c == 0) return std::u16string(1, columnLetter);
        return c - 1 < count ? GetColumnHeader(c - 1) : std::u16string();
    };
    if (text) {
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
                           FmtFont(headerFont) | k_fmtCentre | k_fmtEllipsis |
                               static_cast<uint32_t>(std::max(w - 2, 1)),
                           nullptr});
    }
    for (int row = 0; row < m_rows; ++row) {
        const int y = m_headerHeight + row * m_rowHeight;
        if (y + m_rowHeight - 1 > m_bottom) break;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int c = columns[k];
            const int w = c == 0 ? indW : dataW;
            std::u16string cell;
            if (c == 0 || c - 1 < count) AppendCellText(cell, c, row, w);
            if (!cell.empty())
                DrawText(TDrawText{cell.c_str(), xs[k] + 2, y,
                                   FmtFont(font) | static_cast<uint32_t>(std::max(w - 3, 1)),
                                   nullptr});
            const bool marked = row == cursorRow && (c == currentColumn || (viewFlags & k_markRow));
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
    DrawText(TDrawText{line.c_str(), x, m_bottom + 2,
                       FmtFont(font) | k_fmtEllipsis | static_cast<uint32_t>(Width() - x - 1),
                       nullptr});
}

void ABCNumView::Paint() {
    viewFlags &= ~k_repaint;
    ComputeLayout();
    Render(nullptr);
}

bool ABCNumView::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return false;
    std::u16string text;
    Render(&text);
    const int n = std::min<int>(static_cast<int>(text.size()), std::min(size - 1, k_copyChars));
    std::copy(text.begin(), text.begin() + n, buffer);
    buffer[n] = 0;
    return n > 0;
}

// ---- Keys ----

bool ABCNumView::OnKey(const TEvent& event) {
    const auto& key = static_cast<const TKeyEvent&>(event);
    const int code = event.KeyCode();
    bool done = true;
    switch (code) {
        case 9:
        case 15:
        case 10:
        case 14:
            if (!key.StartRepeat(this, MoveStep, uintptr_t(code))) MoveStep(this, code, 0);
            return true;
        case 20:
            done = DeleteRow();
            break;
        case 40:
        case 45:
            if (!(viewFlags & k_zoomKeys)) {
                done = false;
                break;
            }
            done = Zoom(code == 40 ? k_zoomOut : k_zoomIn);
            break;
        case 60:
            if (ListMode()) rowOffset = 0;
            cursorRow = 0;
            break;
        case 66:
            if (ListMode()) {
                const int last = std::max(settings->rowCount - 1, 0);
                if (last < rowOffset || last >= rowOffset + m_rows) rowOffset = last - (m_rows - 1);
                if (rowOffset < 0) rowOffset = 0;
                cursorRow = last - rowOffset;
            } else {
                cursorRow = m_rows - 1;
            }
            break;
        case 65:
            currentColumn = FirstColumnAllowed();
            break;
        case 61: {
            const int last = GetColumnCount();
            while (currentColumn < last && MoveColumn(1)) {
            }
            break;
        }
        case 71:
            if (!ListMode() || settings->rowCount == 0) {
                done = false;
                break;
            }
            SysShowMessage(k_textDeleteAll, nullptr, ClearAnswer, true);
            return true;
        case 79: {
            char16_t buffer[k_copyChars + 1];
            if (!CopyText(buffer, k_copyChars + 1)) {
                done = false;
                break;
            }
            SysCopyToClipboard(buffer, false, false);
            return true;
        }
        default:
            if (Cwindow::OnKey(event)) return true;
            if (currentColumn == 0 || key.IsViewKey() || code == 13) return false;
            SysBeep();
            return true;
    }
    if (!done) {
        SysBeep();
        return true;
    }
    viewFlags |= k_repaint;
    Repaint(true);
    return true;
}

bool ABCNumView::OnText(const TEvent& event) {
    const auto* text = reinterpret_cast<const char16_t*>(event.data);
    if (!BeginEdit(0, text)) SysBeep();
    return true;
}

bool ABCNumView::BeginEdit(int, const char16_t* firstText) { return StartEdit(firstText); }

// ---- Editing ----

bool ABCNumView::Editing() const { return ToolkitLinks().editOwner == this; }

bool ABCNumView::StartEdit(const char16_t* text) {
    CCommandLine* line = ToolkitLinks().commandLine;
    if (!line || currentColumn != 0 || Editing()) return false;
    line->SetText(nullptr);
    TEvent first;
    first.kind = k_eventText;
    first.data = reinterpret_cast<uintptr_t>(text);
    CCommandLine::StartInPlaceEdit(this, &k_editBar, nullptr, text && *text ? &first : nullptr);
    line->keyHook = EditKey;
    return true;
}

bool ABCNumView::EditRowValue() {
    if (currentColumn != 0) return false;
    std::u16string text;
    const int index = rowOffset + cursorRow;
    if (!ListMode() || index < settings->rowCount) FormatFull(RowValue(cursorRow), text);
    return StartEdit(text.c_str());
}

void ABCNumView::EndEdit() {
    if (!Editing()) return;
    ToolkitLinks().editOwner = nullptr;
    if (CCommandLine* line = ToolkitLinks().commandLine) {
        line->keyHook = nullptr;
        line->SetText(nullptr);
        line->Hide();
        line->SetFlags(line->Flags() | k_hidden);
    }
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    if (g_desktop) g_desktop->FocusWindow(this);
    viewFlags |= k_repaint;
    Repaint(true);
}

void ABCNumView::AcceptEdit() {
    if (!Editing()) return;
    TDecimal v{};
    if (!SysEvalCommandLineNumber(true, &v)) return;  // not a real: the editor stays open
    EndEdit();
    if (ListMode()) {
        TNumSettings& s = *settings;
        const int index = rowOffset + cursorRow;
        std::vector<TDecimal> values;
        for (int i = 0; i < s.rowCount; ++i) values.push_back(GraphOwnValue(s, i));
        if (index < s.rowCount)
            values[index] = v;
        else if (s.rowCount < k_numMaxOwnValues)
            values.push_back(v);
        else {
            SysBeep();
            return;
        }
        if (!GraphSetOwnValues(s, values.data(), static_cast<int>(values.size()))) {
            SysBeep();
            return;
        }
        if (TAppInstance* app = SysCurrentApp()) app->m_flags |= k_appDataChanged;
        MoveRow(1);
    } else if (!IsAllowed(v)) {
        SysShowMessage(k_textInvalid, nullptr, nullptr, false);
        return;
    } else {
        settings->start = v;
        cursorRow = 0;
        rowOffset = 0;
    }
    viewFlags |= k_repaint;
    Repaint(true);
}

bool ABCNumView::EditKey(Cwindow* window, const TEvent& event) {
    auto* line = dynamic_cast<CCommandLine*>(window);
    ABCNumView* view = EditingView();
    if (!line || !view) return false;
    const int code = event.KeyCode();
    Cmenu* menu = ToolkitLinks().menu;
    const bool copyBar = menu && (menu->Current().flags & TMenuBar::k_modeBar);
    if (code == 50 || code == 46) {
        if (copyBar) {
            menu->PopMenu(true);
            line->ClearSelection();
        } else if (code == 50) {
            view->AcceptEdit();
        } else {
            view->EndEdit();
        }
        return true;
    }
    if (static_cast<const TKeyEvent&>(event).IsViewKey()) {
        SysBeep();
        return true;
    }
    return false;
}

// ---- Saved state ----

void ABCNumView::SaveViewState(std::vector<uint8_t>& r, uint32_t flagMask) const {
    r.assign(136, 0);
    PutU32LE(r.data() + 8, static_cast<uint32_t>(cursorRow));
    PutU32LE(r.data() + 12, static_cast<uint32_t>(currentColumn));
    PutU32LE(r.data() + 16, static_cast<uint32_t>(rowOffset));
    uint8_t image[k_numSettingsImageSize];
    GraphEncodeNumSettings(*settings, image);
    std::memcpy(r.data() + 24, image, 80);
    PutU32LE(r.data() + 104, static_cast<uint32_t>(settings->listMode));
    PutU32LE(r.data() + 108, viewFlags & flagMask);
    PutU32LE(r.data() + 112, static_cast<uint32_t>(settings->firstColumn));
    PutU32LE(r.data() + 116, static_cast<uint32_t>(settings->visibleColumns));
    PutU32LE(r.data() + 120, static_cast<uint32_t>(settings->rowCount));
    CCommandLine* line = ToolkitLinks().commandLine;
    if (Editing() && line) {
        PutU32LE(r.data() + 124, 1);
        PutU32LE(r.data() + 128, static_cast<uint32_t>(line->Cursor()));
        const std::u16string text = line->Text();
        PutU32LE(r.data() + 132, static_cast<uint32_t>(text.size() + 1));
        for (char16_t c : text) {
            r.push_back(static_cast<uint8_t>(c & 0xFF));
            r.push_back(static_cast<uint8_t>(c >> 8));
        }
    }
    r.push_back(0);
    r.push_back(0);
}

void ABCNumView::RestoreViewState(const uint8_t* r, std::size_t size, uint32_t flagMask) {
    if (!r || size < 124) return;
    uint8_t image[k_numSettingsImageSize] = {};
    GraphEncodeNumSettings(*settings, image);
    std::memcpy(image, r + 24, 80);
    PutU32LE(image + 80, GetU32LE(r + 104));
    PutU32LE(image + 84, GetU32LE(r + 112));
    PutU32LE(image + 88, GetU32LE(r + 116));
    GraphDecodeNumSettings(image, sizeof image, *settings);
    const uint32_t flags = GetU32LE(r + 108);
    viewFlags = (viewFlags & ~flagMask) | (flags & flagMask);
    ComputeLayout();
    cursorRow = std::clamp(static_cast<int32_t>(GetU32LE(r + 8)), 0, m_rows - 1);
    currentColumn = std::clamp(static_cast<int32_t>(GetU32LE(r + 12)), FirstColumnAllowed(),
                               std::max(GetColumnCount(), FirstColumnAllowed()));
    rowOffset = static_cast<int32_t>(GetU32LE(r + 16));
    if (ListMode()) rowOffset = std::clamp(rowOffset, 0, std::max(settings->rowCount, 0));
    viewFlags |= k_repaint;
    if (size >= 136 && GetU32LE(r + 124) == 1) {
        const std::size_t length = GetU32LE(r + 132);
        std::u16string text;
        for (std::size_t i = 0; i + 1 < length && 136 + 2 * i + 1 < size; ++i)
            text += static_cast<char16_t>(r[136 + 2 * i] | r[137 + 2 * i] << 8);
        if (StartEdit(text.c_str())) {
            if (CCommandLine* line = ToolkitLinks().commandLine)
                line->SetCursor(static_cast<int32_t>(GetU32LE(r + 128)));
        }
    }
}
