// The list editor: layout, cursor moves, soft keys, in-place edits and its saved state.

#include "editors/list_editor.h"

#include <algorithm>
#include <cstring>

#include "editors/list_catalog_shared.h"
#include "editors/list_line_edit.h"
#include "editors/list_var_store.h"
#include "language/obj.h"
#include "language/to_text.h"
#include "platform/le_bytes.h"
#include "system/clipboard.h"
#include "system/home_store.h"
#include "system/key_handler.h"
#include "system/sys_settings.h"
#include "system/sys_vars.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace listview {
namespace {

// Shows up to four list variables side by side as a grid and edits them. The selection is the
// first visible row and column plus an offset on the screen; the row may equal the list's length,
// which means the append slot. Keys and soft keys change the position, the layout or the list,
// then refresh the soft keys and repaint. Lists are fetched again by each routine that needs them,
// not held. Typed text lives in the command line until AcceptEdit evaluates and stores it.
// SaveState and Restore carry the position and an open edit over to a new editor.
constexpr int k_columnWidths[4] = {205, 102, 69, 52};
constexpr int k_headerLine = 12;
constexpr int k_firstLineY = 14;
constexpr int k_dataX = 51;
constexpr uint32_t k_textEdit = 11, k_textIns = 374, k_textDelete = 435, k_textBig = 256,
                   k_textBigOn = 257, k_textWidth1 = 535, k_textDeleteList = 1264;

const char16_t* const k_names[k_listColumns] = {u"L1", u"L2", u"L3", u"L4", u"L5",
                                                u"L6", u"L7", u"L8", u"L9", u"L0"};

int Length(int column) { return ObjItemCount(SysGetListVar(ListOfColumn(column))); }

// The width shares one word with the other format bits, so it is clamped to 0 to 0x1FE before it
// is merged in.
uint32_t Format(int font, int width, int level, uint32_t extra = 0) {
    return FmtFont(font) | uint32_t(std::clamp(width, 0, 0x1FE)) | FmtTextLevel(level) |
           FmtMost(127) | extra;
}

CListEdit* Focused() { return FocusedListEditor(); }

bool EditAction(const TSoftKey*, int) {
    if (CListEdit* e = Focused()) {
        TQVObj* list = SysGetListVar(ListOfColumn(e->Column()));
        // On the append slot there is no element to load, so the key does nothing.
        if (e->Row() < ObjItemCount(list)) {
            char16_t* text = ObjToText(ObjItems(list)[e->Row()]);
            e->StartEdit(text ? text : u"");
            // The text is freed as soon as StartEdit returns, so StartEdit must not keep the
            // pointer.
            ObjFreeText(text);
        }
    }
    return true;
}
bool InsAction(const TSoftKey*, int) {
    if (CListEdit* e = Focused()) e->InsertElement();
    return true;
}
bool DeleteAction(const TSoftKey*, int) {
    if (CListEdit* e = Focused()) e->DeleteElement();
    return true;
}
bool BigAction(const TSoftKey*, int) {
    if (CListEdit* e = Focused()) e->ToggleBigFont();
    return true;
}
bool WidthAction(const TSoftKey*, int) {
    if (CListEdit* e = Focused()) e->NextWidth();
    return true;
}

// The menu bar is filled with pointers to these keys, so they live at namespace scope and not
// inside UpdateSoftKeys.
const TSoftKey k_editKey = EditSoftKey(k_textEdit, EditAction);
const TSoftKey k_insKey = EditSoftKey(k_textIns, InsAction);
const TSoftKey k_deleteKey = EditSoftKey(k_textDelete, DeleteAction);
const TSoftKey k_bigKeys[2] = {EditSoftKey(k_textBig, BigAction),
                               EditSoftKey(k_textBigOn, BigAction)};
const TSoftKey k_widthKeys[4] = {
    EditSoftKey(k_textWidth1, WidthAction), EditSoftKey(k_textWidth1 + 1, WidthAction),
    EditSoftKey(k_textWidth1 + 2, WidthAction), EditSoftKey(k_textWidth1 + 3, WidthAction)};

void ClearListAnswer(Cwindow* previous, int answer, uintptr_t) {
    auto* editor = dynamic_cast<CListEdit*>(previous);
    // A zero answer means no. The cast also gives null if the window handed back is not a list
    // editor, and then nothing is cleared.
    if (!answer || !editor) return;
    SysClearListVar(ListOfColumn(editor->Column()));
    editor->OnKey(TEvent{k_eventKey, 60});  // the first row
}

// A small arrow in the header: pointing up or down, 7 pixels wide.
void DrawArrow(Cbitmap* b, int x, int y, bool up) {
    // Each step is two pixels wider than the one before: 1, 3, 5, 7. The up arrow has its tip at y
    // + 3 and grows downwards; the down arrow has its tip at y + 8 and grows upwards.
    for (int i = 0; i < 4; ++i) {
        int row = up ? y + 3 + i : y + 8 - i;
        b->DrawHLine(x + 3 - i, x + 3 + i, row, 7);
    }
}

}  // namespace

// During an in-place edit the focus is not on the editor itself, so the owner of the line edit is
// tried second. Soft keys and view routines thus still find the editor.
CListEdit* FocusedListEditor() {
    if (!g_desktop) return nullptr;
    if (auto* e = dynamic_cast<CListEdit*>(g_desktop->Focus())) return e;
    return dynamic_cast<CListEdit*>(EditLineOwner());
}

CListEdit::CListEdit(int firstColumn) : CGridEditor(550) {
    m_firstColumn = std::clamp(firstColumn, 0, k_listColumns - 1);
    UpdateSoftKeys();
    Repaint(true);
}

// One line height is kept for the bottom line and 14 pixels for the header. With a height of 200
// and lines of 12, (200 - 12 - 14) / 12 gives 14 rows. The minimum of 1 keeps VisibleRows() - 1 a
// valid upper limit for the row offset.
int CListEdit::VisibleRows() const {
    int h = LineHeight();
    return std::max(1, (Height() - h - k_firstLineY) / h);
}

void CListEdit::UpdateSoftKeys() {
    Cmenu* menu = ToolkitLinks().menu;
    // While this editor's in-place edit is open, the bar is left alone. Callers that end an edit
    // must therefore do so before calling this.
    if (!menu || EditLineOwner() == this) return;
    TMenuBar bar;
    // The append slot has nothing to edit, so the first key is blank there.
    bar.keys[0] = Row() < Length(Column()) ? &k_editKey : &k_blankKey;
    bar.keys[1] = &k_insKey;
    bar.keys[2] = &k_deleteKey;
    bar.keys[3] = &k_blankKey;
    bar.keys[4] = &k_bigKeys[m_bigFont ? 1 : 0];
    bar.keys[5] = &k_widthKeys[m_widthMode & 3];
    menu->SetMenu(&bar, false);
}

// ---- Paint ----

void CListEdit::Paint() {
    const int h = LineHeight(), font = m_bigFont ? 2 : 1;
    const int w = k_columnWidths[m_widthMode & 3];
    const int bottom = Height() - h;
    DrawRect(0, 0, Width(), Height(), 0, 0);
    DrawHLine(0, Width() - 1, k_headerLine, 7);
    // Mode m shows m + 1 columns, but no more than remain up to the last one: mode 3 from column 6
    // gives min(3, 3) + 1 = 4.
    const int shown = std::min(m_widthMode, k_listColumns - 1 - m_firstColumn) + 1;
    for (int k = 0; k <= shown; ++k) DrawVLine(50 + w * k, 0, bottom - 1, 7);
    int longest = 0;
    // The row numbers follow the longest of all ten lists, not just those on screen.
    for (int c = 0; c < k_listColumns; ++c) longest = std::max(longest, Length(c));
    const int lines = VisibleRows();
    // The comparison includes longest itself so that the append slot gets a number too: a longest
    // list of 3 elements shows 1 to 4.
    for (int i = 0; i < lines && m_firstRow + i <= longest; ++i) {
        char16_t number[8];
        int v = m_firstRow + i + 1, len = 0;
        char16_t digits[8];
        // Digits come out lowest first and are turned round below; 12 is collected as 2, 1. The do
        // loop writes at least one digit.
        do digits[len++] = char16_t(u'0' + v % 10);
        while ((v /= 10) > 0);
        for (int k = 0; k < len; ++k) number[k] = digits[len - 1 - k];
        number[len] = 0;
        DrawText(TDrawText{number, 0, k_firstLineY + i * h, Format(font, 46, 3), nullptr});
    }
    for (int k = 0; k < shown; ++k) PaintColumn(m_firstColumn + k, k_dataX + w * k, w, h, lines);
    DrawHLine(0, Width() - 1, bottom - 1, 7);
    // The bottom line repeats the selected element across the full width, since a narrow column
    // may cut it short. It stays empty on the append slot.
    TQVObj* list = SysGetListVar(ListOfColumn(Column()));
    if (Row() < ObjItemCount(list)) {
        char16_t* text = ObjToText(ObjItems(list)[Row()]);
        DrawText(TDrawText{text, 0, bottom, Format(font, Width() - 1, 3, k_fmtEllipsis), nullptr});
        ObjFreeText(text);
    }
}

void CListEdit::PaintColumn(int c, int x, int w, int h, int lines) {
    const int font = m_bigFont ? 2 : 1;
    TQVObj* list = SysGetListVar(ListOfColumn(c));
    const int length = ObjItemCount(list);
    DrawText(TDrawText{k_names[c], x, 0, Format(1, w - 3, 3, k_fmtCentre), nullptr});
    if (m_firstRow > 0 && length > 0) DrawArrow(this, x + w - 15, 0, true);
    for (int i = 0; i < lines; ++i) {
        const int index = m_firstRow + i, y = k_firstLineY + i * h;
        if (index < length) {
            char16_t* text = ObjToText(ObjItems(list)[index]);
            DrawText(TDrawText{text, x + 1, y, Format(font, w - 3, 3, k_fmtEllipsis), nullptr});
            ObjFreeText(text);
        } else if (index == length) {
            // The slot just after the last element is marked with a filled box; rows beyond it
            // stay empty.
            DrawRect(x + 4, y + 2, w - 9, h - 5, 2, 2);
        }
        // The inversion comes after the cell is drawn, so that it flips text and background
        // together.
        if (c == Column() && index == Row()) InvertRect(x, y, w - 1, h);
    }
    // Only elements count here: 10 elements in 10 lines show no arrow, even though the append slot
    // lies below.
    if (m_firstRow + lines < length) DrawArrow(this, x + w - 8, 0, false);
}

// ---- Moves ----

void CListEdit::ClampRow() {
    // Keeps the row between 0 and the list's length after a change of column or list. With first
    // row 5 and offset 3, a length of 6 cuts the offset to 1, which is the append slot; a length
    // of 2 lies above the window, so the selection returns to the top.
    const int length = Length(Column());
    if (length < m_firstRow) {
        m_firstRow = m_rowOffset = 0;
    } else if (m_firstRow + m_rowOffset > length) {
        m_rowOffset = length - m_firstRow;
    }
}

bool CListEdit::Move(int key) {
    switch (key) {
        case 15:
            // Moving down ends on the append slot, one past the last element.
            if (Row() >= Length(Column())) return false;
            if (m_rowOffset + 1 < VisibleRows()) {
                ++m_rowOffset;
            } else {
                ++m_firstRow;
            }
            return true;
        case 9:
            if (m_rowOffset > 0) {
                --m_rowOffset;
            } else if (m_firstRow > 0) {
                --m_firstRow;
            } else {
                return false;
            }
            return true;
        case 10:
            if (Column() >= k_listColumns - 1) return false;
            // The window scrolls only when the selection is already in its last column. As
            // Column() is below 9 here, the window's last column stays at 9 or less.
            if (m_columnOffset == m_widthMode) {
                ++m_firstColumn;
            } else {
                ++m_columnOffset;
            }
            // The new column's list may be shorter than the one just left.
            ClampRow();
            return true;
        case 14:
            if (m_columnOffset > 0) {
                --m_columnOffset;
            } else if (m_firstColumn > 0) {
                --m_firstColumn;
            } else {
                return false;
            }
            ClampRow();
            return true;
        default:
            return false;
    }
}

// Runs for each step of a held arrow key and redraws by itself. It returns 0 when the window is
// not a list editor or the selection could not move.
std::uint32_t CListEdit::MoveStep(Cwindow* window, uintptr_t key, uintptr_t) {
    auto* editor = dynamic_cast<CListEdit*>(window);
    if (!editor || !editor->Move(int(key))) return 0;
    editor->UpdateSoftKeys();
    editor->Repaint(true);
    return 1;
}

void CListEdit::PageUp() {
    const int lh = GfxGetFont(0).lineHeight;
    const int page = std::max(1, (Height() - 2 * lh - 2) / lh);
    // The first press goes to the top visible row, and only the next one scrolls.
    if (m_rowOffset != 0) {
        m_rowOffset = 0;
    } else {
        m_firstRow = std::max(0, m_firstRow - page);
    }
}

void CListEdit::PageDown() {
    const int lh = GfxGetFont(0).lineHeight;
    const int page = std::max(1, (Height() - 2 * lh - 2) / lh);
    const int n = Length(Column());
    const int top = std::max(0, n - page);
    // q is the number of rows the selection may span. With 25 elements, a page of 10, at least 10
    // visible rows and a start at row 0, presses lead to row 9, then 19, then 24, as the first row
    // stops at top = 15. An empty list gives q = 0 and nothing moves.
    int q = std::min({page, n - top, n - m_firstRow, VisibleRows()});
    if (q <= 0) return;
    if (m_rowOffset == q - 1) {
        m_firstRow = std::min(m_firstRow + q, top);
    } else {
        m_rowOffset = q - 1;
    }
    ClampRow();
}

void CListEdit::LastRow() {
    const int n = Length(Column());
    if (n < 2) {
        m_firstRow = m_rowOffset = 0;
        return;
    }
    // Selects the last element, not the append slot, with up to three elements above it. For 10
    // elements and enough visible rows the first row is 6 and the offset 3, which is row 9.
    const int above = std::min({3, n - 1, VisibleRows() - 1});
    m_firstRow = n - 1 - above;
    m_rowOffset = above;
}

void CListEdit::NextWidth() {
    // The selected column is remembered and stays selected while the window is fitted round it.
    // From mode 3 with first column 2 and column 5, mode 0 gives first column 5 and offset 0. From
    // mode 0 on column 9, mode 1 gives first column 8 and offset 1.
    const int column = Column();
    m_widthMode = (m_widthMode + 1) % 4;
    if (m_firstColumn + m_widthMode > k_listColumns - 1)
        m_firstColumn = k_listColumns - 1 - m_widthMode;
    if (column < m_firstColumn) m_firstColumn = column;
    if (column > m_firstColumn + m_widthMode) m_firstColumn = column - m_widthMode;
    m_columnOffset = column - m_firstColumn;
    UpdateSoftKeys();
    Repaint(true);
}

void CListEdit::ToggleBigFont() {
    m_bigFont ^= 1;
    // The cap is worked out after the flip, so it uses the new font's row count. If fewer rows
    // fit, the selection moves up to the last visible one.
    m_rowOffset = std::min(m_rowOffset, VisibleRows() - 1);
    UpdateSoftKeys();
    Repaint(true);
}

// ---- Changes ----

void CListEdit::InsertElement() {
    if (int status = SysListVarInsertSlots(ListOfColumn(Column()), Row(), 1)) EditShowError(status);
    UpdateSoftKeys();
    Repaint(true);
}

void CListEdit::DeleteElement() {
    const int n = ListOfColumn(Column());
    // The end of the range is exclusive, so one element goes. Deleting the last of 5 leaves row 4
    // selected, which is now the append slot.
    if (Row() < Length(Column())) SysListVarDeleteRange(n, Row(), Row() + 1);
    ClampRow();
    UpdateSoftKeys();
    Repaint(true);
}

void CListEdit::CopyElement() {
    TQVObj* list = SysGetListVar(ListOfColumn(Column()));
    if (Row() >= ObjItemCount(list)) {
        SysBeep();
        return;
    }
    char16_t* text = ObjToText(ObjItems(list)[Row()]);
    if (text) SysCopyToClipboard(text, false, false);
    ObjFreeText(text);
}

void CListEdit::StartEdit(const char16_t* firstText) {
    // The line edit calls back with a plain window, so the type is checked before the text is
    // accepted.
    EditStartLineEdit(this, firstText, [](Cwindow* w) {
        if (auto* e = dynamic_cast<CListEdit*>(w)) e->AcceptEdit();
    });
}

void CListEdit::AcceptEdit() {
    TQVObj* value = SysEvalCommandLine(true);
    if (!value || ObjIsError(value)) {  // the evaluator has shown its message; the line stays
        ObjFreeIfUnused(value);
        return;
    }
    // The reference keeps the value alive while the line edit is closed and the element is stored;
    // it is given back right after the store.
    ObjAddRef(value);
    // The edit must end before UpdateSoftKeys below, which returns early as long as this editor
    // owns the line.
    EditCancelLineEdit();
    int status = EditStoreListElement(ListOfColumn(Column()), Row(), value);
    ObjRelease(value);
    // Stepping down after a store that succeeded lets elements be typed one after another. On
    // failure the selection stays where it was.
    if (status == 0) Move(15);
    UpdateSoftKeys();
    Repaint(true);
    if (status) EditShowError(status);
}

// ---- Keys and text ----

bool CListEdit::OnKey(const TEvent& event) {
    const int code = event.KeyCode();
    const auto& key = static_cast<const TKeyEvent&>(event);
    // This has to come first, and no member may be touched once it returns true, because the
    // object may be gone. Below, cases that break share the redraw at the end, while those that
    // return do their own or need none.
    if (ModalKey(event, true)) return true;  // ENTER there deletes the editor
    switch (code) {
        case 9:
        case 15:
        case 14:
        case 10:
            key.StartRepeat(this, MoveStep, uintptr_t(code));
            return true;
        case 60:
            m_firstRow = m_rowOffset = 0;
            break;
        case 65:
            m_firstColumn = m_columnOffset = 0;
            ClampRow();
            break;
        case 61:
            // With mode 2 the offset becomes 2 and the first column 9 - 2 = 7, which selects
            // column 9.
            m_columnOffset = m_widthMode;
            m_firstColumn = k_listColumns - 1 - m_widthMode;
            ClampRow();
            break;
        case 66:
            LastRow();
            break;
        case 111:
            PageUp();
            break;
        case 117:
            PageDown();
            break;
        case 20:
            DeleteElement();
            return true;
        case 71:
            // This only asks; the list is cleared in ClearListAnswer.
            SysShowMessage(k_textDeleteList, nullptr, ClearListAnswer, true);
            return true;
        case 79:
            CopyElement();
            return true;
        default:
            return Cwindow::OnKey(event);
    }
    UpdateSoftKeys();
    Repaint(true);
    return true;
}

// ---- Saved state ----

void CListEdit::SaveState(std::vector<std::uint8_t>& out, const char16_t* lineText,
                          int cursor) const {
    out.assign(k_listStateFixedBytes, 0);
    // Ten words of four bytes fill offsets 0 to 39, and the two flags at 40 and 41 complete the 42
    // fixed bytes. Restore reads by offset, so the order must not change: first column at 8, first
    // row at 12, row offset at 16, column offset at 20, width mode at 28, cursor at 32.
    const std::int32_t words[] = {-1,
                                  8,
                                  m_firstColumn,
                                  m_firstRow,
                                  m_rowOffset,
                                  m_columnOffset,
                                  VisibleRows(),
                                  m_widthMode,
                                  lineText ? cursor : 0,
                                  0};
    for (std::size_t i = 0; i < std::size(words); ++i)
        PutU32LE(&out[4 * i], std::uint32_t(words[i]));
    out[40] = m_bigFont;
    out[41] = lineText ? 1 : 0;
    // Without an open edit this still adds the closing zero, so the record is 44 bytes long.
    EditPutStateText(out, k_listStateFixedBytes, lineText);
}

CListEdit* CListEdit::Restore(std::size_t count, const std::uint8_t* data) {
    // A record too short for the fixed part gives a fresh editor on the first column.
    if (count < k_listStateFixedBytes) return new CListEdit(0);
    auto word = [&](int offset) { return std::int32_t(GetU32LE(data + offset)); };
    auto* e = new CListEdit(word(8));
    // Values from the file are brought back inside the grid: a selection that no longer
    // exists lands on the nearest one.
    e->m_widthMode = std::clamp(word(28), 0, 3);
    // The width mode is set first because it limits both column values. A saved first column of 8
    // with mode 3 becomes 6.
    e->m_firstColumn = std::clamp(word(8), 0, k_listColumns - 1 - e->m_widthMode);
    e->m_columnOffset = std::clamp(word(20), 0, e->m_widthMode);
    // The font must be in place before the row offset is clamped, since VisibleRows depends on the
    // line height.
    e->m_bigFont = data[40] ? 1 : 0;
    e->m_firstRow = std::max(0, word(12));
    e->m_rowOffset = std::clamp(word(16), 0, e->VisibleRows() - 1);
    // The list may have become shorter since the record was written.
    e->ClampRow();
    // The bar is set before the edit is reopened, because afterwards this call would do nothing.
    e->UpdateSoftKeys();
    if (data[41]) {
        const std::u16string text = EditStateText(data, count, k_listStateFixedBytes);
        e->StartEdit(text.c_str());
        // The cursor can be placed only once StartEdit has put the text into the line.
        if (CCommandLine* line = ToolkitLinks().commandLine) line->SetCursor(word(32));
    }
    e->Repaint(true);
    return e;
}

}  // namespace listview
