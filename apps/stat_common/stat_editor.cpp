// The statistics data editor: layout, paint, cursor keys, the in-place edit and its accept
// routine, INS, delete, BIG, the Clear chooser and the soft-key bar.
#include "apps/stat_common/stat_editor.h"

#include <algorithm>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "editors/list_line_edit.h"
#include "platform/le_bytes.h"
#include "system/clipboard.h"
#include "system/home_store.h"
#include "system/key_handler.h"
#include "system/key_layers.h"
#include "system/sys_settings_format.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Shows ten data columns as a grid, four at a time, and lets the user move through and change
// them. Keys move the cursor or alter a column; then the soft keys are rebuilt and the grid
// repainted. A typed line comes back through AcceptCommandLine, which stores the value at the
// cursor or, in the row-number column (column -1), jumps to a row. Soft keys and the Clear chooser
// are plain callbacks that find the editor through a static pointer. The slot just after a
// column's last value is a legal cursor position, where new values are appended.
enum : std::uint32_t {
    k_textEdit = 11,
    k_textIns = 374,
    k_textSort = 75,
    k_textBig = 256,
    k_textBigOn = 257,
    k_textMake = 376,
    k_textValuePrompt = 471,
    k_textRowPrompt = 473,
    k_textClear = 485,
    k_textAllColumns = 486,
    k_textSizeLimit = 1332,
};

// Shifted arrows jump to the ends; shifted delete clears; shifted 28 copies.
enum : int {
    k_keyTop = k_keyUp + k_keyShiftLayer,
    k_keyLast = k_keyRight + k_keyShiftLayer,
    k_keyFirst = k_keyLeft + k_keyShiftLayer,
    k_keyBottom = k_keyDown + k_keyShiftLayer,
    k_keyClear = k_keyDelete + k_keyShiftLayer,
    k_keyCopy = 28 + k_keyShiftLayer,
};

// Size of the block SaveState writes and the least RestoreState accepts. Byte 7 and bytes 28 to 39
// are left 0.
constexpr std::size_t k_stateBytes = 40;

// Not owned: the constructor sets it and the destructor clears it.
CStatEditor* s_editor = nullptr;

// The width is OR-ed into the low bits, so it is held to 0 to 510; a negative width from a narrow
// window would otherwise set every high bit.
std::uint32_t Format(int font, int width, std::uint32_t extra = 0) {
    return FmtFont(font) | std::uint32_t(std::clamp(width, 0, 0x1FE)) | FmtTextLevel(3) |
           FmtMost(127) | extra;
}

// Width sits in the low byte and the font above it: width 40 in font 2 gives 40 + 512 = 552. The
// clamp to 255 keeps a large width out of the font bits.
std::u16string FormatValue(const TDecimal& d, int width, int font) {
    char16_t buffer[64];
    SysFormatNumber(d, buffer, 64,
                    std::uint32_t(std::clamp(width, 1, 255)) | (std::uint32_t(font) << 8));
    return buffer;
}

bool NoAction(const TSoftKey*, int) {
    SysBeep();
    return true;
}

// Turns a member function into the plain function pointer a soft key needs. The editor is looked
// up at the press, so the static keys hold no pointer to an editor that may be gone.
template <void (CStatEditor::*Member)()>
bool EditorAction(const TSoftKey*, int) {
    if (CStatEditor* e = StatFocusedEditor()) (e->*Member)();
    return true;
}

bool SortAction(const TSoftKey*, int) {
    StatOpenSortForm();
    return true;
}

bool MakeAction(const TSoftKey*, int) {
    StatOpenMakeForm();
    return true;
}

bool Key5Action(const TSoftKey*, int) {
    if (CStatEditor* e = StatFocusedEditor())
        if (e->Data().key5Action) e->Data().key5Action();
    return true;
}

TSoftKey Key(std::uint32_t id, bool (*action)(const TSoftKey*, int)) {
    TSoftKey k;
    k.labelId = id;
    k.action = action;
    return k;
}

// The menu bar is given the addresses of these keys, so they have static lifetime.
const TSoftKey k_editKey = Key(k_textEdit, EditorAction<&CStatEditor::EditCell>);
const TSoftKey k_insKey = Key(k_textIns, EditorAction<&CStatEditor::InsertCell>);
const TSoftKey k_sortKey = Key(k_textSort, SortAction);
const TSoftKey k_bigKeys[2] = {Key(k_textBig, EditorAction<&CStatEditor::ToggleBigFont>),
                               Key(k_textBigOn, EditorAction<&CStatEditor::ToggleBigFont>)};
const TSoftKey k_makeKey = Key(k_textMake, MakeAction);
const TSoftKey k_refusedKey = Key(0, NoAction);

// ---- The Clear chooser ----

char16_t s_clearName[3] = {};
// Set by OpenClearChooser before the chooser is made; the callbacks below must agree on it, since
// it decides whether index 0 means the column or all columns.
bool s_clearOffersColumn = false;

const TLabelSource* ClearItem(CChoose*, int index, int, int) {
    // Static because their addresses are returned, and two objects so that filling one entry does
    // not overwrite the other.
    static TChooseItem column, all;
    if (s_clearOffersColumn && index == 0) {
        column = TChooseItem{};
        std::copy_n(s_clearName, 3, column.text);
        return &column;
    }
    all = TChooseItem{};
    all.messageId = k_textAllColumns;
    return &all;
}

int ClearCount(CChoose*, int, int) { return s_clearOffersColumn ? 2 : 1; }

std::uint32_t ClearNotify(CChoose* box, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    // Entry 0 is the column only if that entry was offered; any other accepted entry clears
    // everything. Cancel leaves both flags false, and the editor just gets the focus back.
    const bool column = event == k_chooseAccept && s_clearOffersColumn && data == 0;
    const bool all = event == k_chooseAccept && !column;
    delete box;
    if (CStatEditor* e = StatCurrentEditor()) {
        if (column || all) e->ClearColumns(all);
        if (g_desktop) g_desktop->FocusWindow(e);
    }
    return 1;
}

// Built on first use and kept, since the chooser is handed its address.
const TChooseSource& ClearSource() {
    static const TChooseSource source = [] {
        TChooseSource s;
        s.messageId = k_textClear;
        s.getItem = ClearItem;
        s.countFn = ClearCount;
        s.notify = ClearNotify;
        return s;
    }();
    return source;
}

}  // namespace

CStatEditor* StatCurrentEditor() { return s_editor; }

namespace {
// Counts the editors made, so that an editor can tell whether it is still the one in place
// after something that may have left the view (a new editor may sit at the old address).
std::uint64_t s_editorsMade = 0;
// Number of the editor in place, 0 when there is none. AcceptCommandLine compares it before and
// after evaluating a line.
std::uint64_t s_currentSerial = 0;
}  // namespace

CStatEditor* StatFocusedEditor() { return s_editor; }

// The starting position comes from the app, so the columns are clamped first: the cursor to -1 to
// 9, the first visible column to 0 to 6, as four columns must fit.
CStatEditor::CStatEditor(const TStatEditorData& data, int helpId)
    : CGridEditor(helpId), m_data(data) {
    s_editor = this;
    s_currentSerial = ++s_editorsMade;
    m_data.column = std::clamp(m_data.column, -1, k_statColumnCount - 1);
    m_data.firstColumn = std::clamp(m_data.firstColumn, 0, k_statColumnCount - 4);
    UpdateRowCount();
    UpdateSoftKeys();
    Repaint(true);
}

CStatEditor::~CStatEditor() {
    StatCloseForms();
    // A line still being typed for this editor (its entry left the view) ends with it.
    if (ToolkitLinks().editOwner == this) EditCancelLineEdit(false);
    // A newer editor may already have registered itself; the end of an older one must not clear
    // that.
    if (s_editor == this) {
        s_editor = nullptr;
        s_currentSerial = 0;
    }
}

// One row height is kept for the status line and one pixel for the rule above it. With height 127
// and rows of 14 this gives (127 - 14 - 14 - 1) / 14 = 7. At least 1 is returned, so scrolling has
// a row to work with.
int CStatEditor::VisibleRows() const {
    return std::max(1, (Height() - HeaderHeight() - RowHeight() - 1) / RowHeight());
}

// Must run after each change to a column's length, because painting, row jumps and the row-number
// column's end slot rely on the stored count.
void CStatEditor::UpdateRowCount() {
    std::uint32_t most = 1;
    for (int c = 0; c < k_statColumnCount; ++c) most = std::max(most, m_data.columns[c].Count());
    m_rowCount = most;
}

// True on the end slot too. In the row-number column that slot follows the longest column, not a
// particular one.
bool CStatEditor::IsRowPastEnd() const {
    if (m_data.column < 0) return m_data.row >= m_rowCount;
    return m_data.row >= m_data.columns[m_data.column].Count();
}

void CStatEditor::Changed() {
    if (m_data.changed) m_data.changed();
}

// ---- Texts ----

std::u16string CStatEditor::CellText(int column, int row, int width, bool copy) const {
    if (row < 0) {
        char16_t name[3];
        StatColumnName(column, m_data.letter, name);
        return name;
    }
    const TStatColumn& c = m_data.columns[column];
    // The end slot gives an empty text, so editing there starts with a blank line instead of the 0
    // that At returns outside the column.
    if (copy && std::uint32_t(row) >= c.Count()) return u"";
    // A copy uses the widest format rather than the cell width, so that editing a value does not
    // start from digits cut to fit the grid.
    return FormatValue(c.At(std::uint32_t(row)), copy ? 255 : width - 2, BigFont() ? 2 : 1);
}

std::u16string CStatEditor::StatusText() const {
    if (m_data.column < 0) return TkString(k_textRowPrompt);
    if (IsRowPastEnd()) return TkString(k_textValuePrompt);
    return FormatValue(m_data.columns[m_data.column].At(m_data.row), 255, BigFont() ? 2 : 1);
}

// Cuts the text to size - 1 characters and terminates it. In the row-number column the text is the
// 1-based row, or empty on the slot after the last row.
bool CStatEditor::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return true;
    std::u16string text;
    if (m_data.column < 0) {
        if (m_data.row != m_rowCount) {
            std::string digits = std::to_string(m_data.row + 1);
            text.assign(digits.begin(), digits.end());
        }
    } else {
        text = CellText(m_data.column, int(m_data.row), 255, true);
    }
    int n = std::min<int>(int(text.size()), size - 1);
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return true;
}

// ---- Paint ----

void CStatEditor::Paint() {
    const int rh = RowHeight(), header = HeaderHeight(), numbers = NumberWidth();
    const int font = BigFont() ? 2 : 1;
    DrawRect(0, 0, Width(), Height(), 0, 0);
    DrawHLine(0, Width() - 1, header - 1, 7);
    DrawHLine(0, Width() - 1, Height() - rh - 1, 7);
    const int rows = VisibleRows();
    for (int i = 0; i < rows; ++i) {
        const std::int64_t r = std::int64_t(m_data.firstRow) + i;
        // One row past the longest column is numbered as well, since the cursor can stand there.
        if (r >= std::int64_t(m_rowCount) + 1) break;
        // Kept to three digits: the slot after row 999 shows 0.
        std::string digits = std::to_string((r + 1) % 1000);
        std::u16string number(digits.begin(), digits.end());
        const int y = header + i * rh;
        DrawText(TDrawText{number.c_str(), 0, y, Format(font, numbers - 4, k_fmtRight), nullptr});
        if (m_data.column < 0 && r == std::int64_t(m_data.row)) InvertRect(0, y, numbers - 3, rh);
    }
    DrawVLine(numbers - 1, 0, Height() - rh - 2, 7);
    DrawVLine(numbers - 3, 0, Height() - rh - 2, 7);
    const int w = ColumnWidth();
    for (int k = 0; k < 4; ++k) PaintColumn(m_data.firstColumn + k, numbers + k * w, w);
    const std::u16string status = StatusText();
    DrawText(TDrawText{status.c_str(), 0, Height() - rh, Format(font, Width() - 1, k_fmtEllipsis),
                       nullptr});
}

void CStatEditor::PaintColumn(int c, int x, int w) {
    const int rh = RowHeight(), header = HeaderHeight(), font = BigFont() ? 2 : 1;
    DrawVLine(x, 0, Height() - rh - 2, 7);
    const std::u16string name = CellText(c, -1, w, false);
    DrawText(TDrawText{name.c_str(), x + 1, 0, Format(1, w - 2, k_fmtCentre), nullptr});
    const TStatColumn& column = m_data.columns[c];
    // The highlight stops short of the next column's rule at x + w; the fourth column has no
    // neighbour and takes one pixel more.
    const bool last = c == m_data.firstColumn + 3;
    for (int i = 0; i < VisibleRows(); ++i) {
        const std::int64_t r = std::int64_t(m_data.firstRow) + i;
        const int y = header + i * rh;
        if (r < std::int64_t(column.Count())) {
            const std::u16string text = CellText(c, int(r), w, false);
            DrawText(
                TDrawText{text.c_str(), x + 2, y, Format(font, w - 3, k_fmtEllipsis), nullptr});
        } else if (r == std::int64_t(column.Count())) {
            // The end slot, where the next value will be appended, is marked by a small box.
            DrawRect(x + 5, y + 3, w - 11, rh - 6, 4, 4);
        }
        // Tested before the break below, so that the cursor is also shown on the end slot.
        if (c == m_data.column && r == std::int64_t(m_data.row))
            InvertRect(x + 1, y, last ? w : w - 1, rh);
        if (r >= std::int64_t(column.Count())) break;
    }
}

// ---- Moves ----

void CStatEditor::ScrollToCursor() {
    // Scrolls just far enough to show the cursor. With 7 visible rows from row 0, a cursor on row
    // 7 makes the first row 7 + 1 - 7 = 1.
    const std::int64_t row = m_data.row, first = m_data.firstRow, rows = VisibleRows();
    if (row < first) {
        m_data.firstRow = int(row);
    } else if (row >= first + rows) {
        m_data.firstRow = int(row + 1 - rows);
    }
}

// Needed after a change of column, as the new one may be shorter: from row 20 into a column of 5
// values the cursor lands on row 5, its end slot. The view then scrolls up if that row lies above
// it.
void CStatEditor::ClampRowToColumn() {
    if (IsRowPastEnd()) {
        m_data.row = m_data.column < 0 ? m_rowCount : m_data.columns[m_data.column].Count();
        if (std::int64_t(m_data.row) < m_data.firstRow) m_data.firstRow = int(m_data.row);
    }
}

// Rows run from 0 to the end slot. A refused step beeps and returns false, which RowStep passes
// back to the key repeat.
bool CStatEditor::StepRow(int step) {
    if ((step < 0 && m_data.row == 0) || (step > 0 && IsRowPastEnd())) {
        SysBeep();
        return false;
    }
    m_data.row = std::uint32_t(std::int64_t(m_data.row) + step);
    ScrollToCursor();
    return true;
}

bool CStatEditor::StepColumn(int step) {
    if (m_data.column < 0) {
        if (step < 0) {
            SysBeep();
            return false;
        }
        m_data.column = 0;
        m_data.firstColumn = 0;
        ClampRowToColumn();
        return true;
    }
    if (m_data.column == 0 && step < 0) {
        // The row can stay as it is: it is at most the first column's count, which the row count
        // is never below. The false result reports that no further step is possible, though this
        // one was made.
        m_data.column = -1;
        return false;
    }
    if (m_data.column == k_statColumnCount - 1 && step > 0) {
        SysBeep();
        return false;
    }
    m_data.column += step;
    // The cursor moves by one column, so shifting the window by one keeps it visible, provided it
    // was visible before.
    if (m_data.column < m_data.firstColumn) --m_data.firstColumn;
    if (m_data.column >= m_data.firstColumn + 4) ++m_data.firstColumn;
    ClampRowToColumn();
    return true;
}

// Called back by the key repeat, so it refreshes the soft keys and the grid itself rather than
// leaving that to OnKey. The cast turns away a window of another kind.
std::uint32_t CStatEditor::RowStep(Cwindow* window, uintptr_t step, uintptr_t) {
    auto* e = dynamic_cast<CStatEditor*>(window);
    if (!e) return 0;
    bool more = e->StepRow(int(std::intptr_t(step)));
    e->UpdateSoftKeys();
    e->Repaint(true);
    return more ? 1 : 0;
}

std::uint32_t CStatEditor::ColumnStep(Cwindow* window, uintptr_t step, uintptr_t) {
    auto* e = dynamic_cast<CStatEditor*>(window);
    if (!e) return 0;
    bool more = e->StepColumn(int(std::intptr_t(step)));
    e->UpdateSoftKeys();
    e->Repaint(true);
    return more ? 1 : 0;
}

// ---- Changes ----

void CStatEditor::DeleteCell() {
    if (m_data.column < 0 || IsRowPastEnd()) {
        SysBeep();
        return;
    }
    // Announced before the values move, so that the app can let go of results built on them.
    Changed();
    TStatColumn& c = CurrentColumn();
    c.Remove(m_data.row);
    // The cursor past the last value moves up onto it; an emptied column keeps row 1.
    if (c.Count() > 0 && m_data.row >= c.Count()) m_data.row = c.Count() - 1;
    UpdateRowCount();
    ScrollToCursor();
}

void CStatEditor::InsertCell() {
    if (m_data.column < 0) {
        SysBeep();
        return;
    }
    TStatColumn& c = CurrentColumn();
    // Tested before Changed, so that a refused insertion does not make the app drop its results.
    if (c.Full()) {
        SysShowMessage(k_textSizeLimit, nullptr, nullptr, false);
        return;
    }
    Changed();
    // On the end slot this inserts at the count, which appends a 0. The cursor stays on the
    // inserted value.
    c.InsertZero(std::min(m_data.row, c.Count()));
    UpdateRowCount();
}

void CStatEditor::EditCell() {
    if (m_data.column < 0) {
        SysBeep();
        return;
    }
    const std::u16string text = CellText(m_data.column, int(m_data.row), 255, true);
    StartEdit(text.c_str());
}

void CStatEditor::ToggleBigFont() {
    m_bigFont ^= 1;
    // Read after the flag flips, so that a row height depending on the font is already the new
    // one.
    const int rows = VisibleRows();
    if (m_bigFont) {
        // If the cursor fell below the view, it becomes the last visible row: with row 9 and 5
        // rows, the first row is 9 - 5 + 1 = 5.
        if (std::int64_t(m_data.firstRow) + rows - 1 < std::int64_t(m_data.row))
            m_data.firstRow = int(m_data.row) - rows + 1;
        if (m_data.firstColumn + 3 < m_data.column) m_data.firstColumn = m_data.column - 3;
    } else {
        // Moves the view back up so that added rows fill in above the cursor: with row 9, 7 rows
        // and first row 5, d is 2 and the first row becomes 3, showing rows 3 to 9. If the cursor
        // row is below the number of visible rows, the view starts at 0.
        const std::int64_t d = std::int64_t(m_data.row) - rows;
        if (d - 1 < m_data.firstRow) m_data.firstRow = d < 0 ? 0 : int(d + 1);
    }
}

void CStatEditor::ClearColumns(bool all) {
    Changed();
    if (all) {
        for (int c = 0; c < k_statColumnCount; ++c) m_data.columns[c].Clear();
    } else if (m_data.column >= 0) {
        CurrentColumn().Clear();
    }
    // Clearing one column can leave longer ones, so the count is taken afresh rather than reset to
    // 1.
    UpdateRowCount();
    m_data.firstRow = 0;
    m_data.row = 0;
    UpdateSoftKeys();
    Repaint(true);
}

void CStatEditor::OpenClearChooser() {
    // An empty column is not offered, and the row-number column has nothing of its own to clear.
    // CurrentColumn would index with -1 there, hence the order of the test.
    s_clearOffersColumn = m_data.column >= 0 && CurrentColumn().Count() > 0;
    if (m_data.column >= 0) StatColumnName(m_data.column, m_data.letter, s_clearName);
    if (!g_desktop) return;
    // Not kept here: ClearNotify deletes the chooser on accept or cancel.
    new CChoose(g_desktop, &ClearSource(), true, true, false, nullptr, nullptr, nullptr, false);
}

// ---- The in-place edit ----

void CStatEditor::StartEdit(const char16_t* firstText) {
    // The line reports back with a plain window pointer, which is cast before the value is
    // accepted.
    EditStartLineEdit(this, firstText, [](Cwindow* w) {
        if (auto* e = dynamic_cast<CStatEditor*>(w)) e->AcceptCommandLine();
    });
}

void CStatEditor::GoToRow(const TDecimal& n) {
    TDecimal whole;
    DecIntPart(n, whole);
    // 64-bit arithmetic: a huge or negative number lands on the first or the last row.
    std::int64_t row = DecIsFinite(whole) ? DecToInt64(whole) : 0;
    // Typed rows count from 1 and stored rows from 0. A number that is not finite was made 0 above
    // and also goes to the first row.
    row = row <= 0 ? 0 : row - 1;
    // With 5 rows, typing 6 gives row 5, the end slot, while typing 7 gives 6 and is brought back
    // to row 4, the last one with data.
    if (std::int64_t(m_rowCount) < row) row = std::int64_t(m_rowCount) - 1;
    m_data.row = std::uint32_t(row);
}

bool CStatEditor::StoreValue(const TDecimal& value) {
    TStatColumn& c = CurrentColumn();
    if (c.Count() > k_statMaxValues - 1) {
        SysShowMessage(k_textSizeLimit, nullptr, nullptr, false);
        return false;
    }
    Changed();
    // On a value it is replaced; on the end slot the new one is appended. Either way the cursor
    // then moves down one: with 3 values and the cursor on row 3, the append lands on row 3 and
    // the cursor goes to row 4, ready for the next entry.
    if (m_data.row < c.Count()) {
        c.Replace(m_data.row, value);
    } else {
        c.Append(value);
        m_data.row = c.Count() - 1;
    }
    ++m_data.row;
    UpdateRowCount();
    return true;
}

void CStatEditor::AcceptCommandLine() {
    TDecimal value;
    // The pointer alone would not do, as a new editor can sit at the same address; the number
    // differs for each editor made. No member may be touched before this has been compared.
    const std::uint64_t serial = s_currentSerial;
    const bool number = SysEvalCommandLineNumber(false, &value);
    // Evaluating the line may leave the view (STARTAPP, a program that switches views), and
    // this editor with it: then there is nothing left to store into.
    if (s_currentSerial != serial || s_editor == nullptr) return;
    if (!number) return;  // the message is shown; line stays
    if (m_data.column < 0) {
        GoToRow(value);
    } else if (!StoreValue(value)) {
        // The line stays open, so what was typed is not lost.
        return;
    }
    ScrollToCursor();
    // Must come before UpdateSoftKeys, which does nothing while this editor still owns the line.
    EditCancelLineEdit();
    UpdateSoftKeys();
    Repaint(true);
}

// ---- Soft keys and keys ----

void CStatEditor::UpdateSoftKeys() {
    Cmenu* menu = ToolkitLinks().menu;
    // During an edit the menu is left alone; AcceptCommandLine refreshes it once the line is
    // closed.
    if (!menu || EditLineOwner() == this) return;
    // Static because the bar takes its address; refilled on each call, as the label comes from the
    // app's data.
    static TSoftKey key5;
    key5 = Key(m_data.key5Label, Key5Action);
    const bool onData = m_data.column >= 0;
    bool sortable = false;
    // Two values in any column are enough to offer sorting, whichever column the cursor is in.
    for (int c = 0; c < k_statColumnCount; ++c) sortable |= m_data.columns[c].Count() >= 2;
    TMenuBar bar;
    bar.keys[0] = onData ? &k_editKey : &k_refusedKey;
    bar.keys[1] = onData ? &k_insKey : &k_refusedKey;
    bar.keys[2] = onData && sortable ? &k_sortKey : &k_refusedKey;
    bar.keys[3] = &k_bigKeys[BigFont() ? 1 : 0];
    bar.keys[4] = onData ? &k_makeKey : &k_refusedKey;
    bar.keys[5] = &key5;
    menu->SetMenu(&bar, false);
}

bool CStatEditor::OnKey(const TEvent& event) {
    const int code = event.KeyCode();
    const auto& key = static_cast<const TKeyEvent&>(event);
    switch (code) {
        case k_keyUp:
        case k_keyDown:
            // The step travels as an unsigned word, and RowStep casts it back to -1 or 1. It also
            // repaints, hence the direct return.
            key.StartRepeat(this, RowStep, uintptr_t(std::intptr_t(code == k_keyUp ? -1 : 1)));
            return true;
        case k_keyLeft:
        case k_keyRight:
            key.StartRepeat(this, ColumnStep, uintptr_t(std::intptr_t(code == k_keyLeft ? -1 : 1)));
            return true;
        case k_keyTop:
            m_data.row = 0;
            ScrollToCursor();
            break;
        case k_keyBottom:
            // Goes to the end slot rather than the last value, so that a new value can be typed at
            // once.
            m_data.row = m_data.column < 0 ? m_rowCount : CurrentColumn().Count();
            ScrollToCursor();
            break;
        case k_keyFirst:
            m_data.column = 0;
            m_data.firstColumn = 0;
            ClampRowToColumn();
            break;
        case k_keyLast:
            m_data.column = k_statColumnCount - 1;
            m_data.firstColumn = k_statColumnCount - 4;
            ClampRowToColumn();
            break;
        case k_keyDelete:
            DeleteCell();
            break;
        case k_keyClear:
            // Nothing has changed yet; ClearColumns repaints if an entry is accepted.
            OpenClearChooser();
            return true;
        case k_keyCopy: {
            char16_t text[100];
            CopyText(text, 100);
            SysCopyToClipboard(text, false, false);
            // The base class still gets the key after the copy.
            return Cwindow::OnKey(event);
        }
        default:
            return Cwindow::OnKey(event);
    }
    UpdateSoftKeys();
    Repaint(true);
    return true;
}

// ---- Saved state ----

void CStatEditor::SaveState(std::vector<std::uint8_t>& out, int openForm) const {
    // Zero-filled so that the unused bytes are defined. RestoreState reads back the font, cursor,
    // scroll position and open form; the layout bytes and the row count are not read there.
    out.assign(k_stateBytes, 0);
    out[0] = std::uint8_t(VisibleRows());
    out[1] = std::uint8_t(RowHeight());
    out[2] = std::uint8_t(HeaderHeight());
    out[3] = std::uint8_t(NumberWidth());
    out[4] = std::uint8_t(ColumnWidth());
    out[5] = BigFont() ? 1 : 0;
    out[6] = std::uint8_t(openForm);
    PutU32LE(&out[8], m_rowCount);
    // Column -1 is stored as 0xFFFFFFFF and becomes -1 again through the signed cast in
    // RestoreState.
    PutU32LE(&out[12], std::uint32_t(m_data.column));
    PutU32LE(&out[16], m_data.row);
    PutU32LE(&out[20], std::uint32_t(m_data.firstRow));
    PutU32LE(&out[24], std::uint32_t(m_data.firstColumn));
}

void CStatEditor::RestoreState(const std::vector<std::uint8_t>& in) {
    if (in.size() < k_stateBytes) return;
    // What a file gives is brought back inside the grid.
    m_bigFont = in[5] ? 1 : 0;
    m_data.column = std::clamp(std::int32_t(GetU32LE(&in[12])), -1, k_statColumnCount - 1);
    m_data.firstColumn = std::clamp(std::int32_t(GetU32LE(&in[24])), 0, k_statColumnCount - 4);
    // If the saved cursor lies outside the four visible columns, the view is moved to it: column 8
    // with first column 0 gives a first column of 6, showing 6 to 9.
    if (m_data.column >= 0 &&
        (m_data.column < m_data.firstColumn || m_data.column > m_data.firstColumn + 3))
        m_data.firstColumn = std::clamp(m_data.column, 0, k_statColumnCount - 4);
    // Limited by the row count of the columns as they are now, not by the saved count.
    m_data.row = std::min(GetU32LE(&in[16]), m_rowCount);
    m_data.firstRow = std::clamp(std::int32_t(GetU32LE(&in[20])), 0, std::int32_t(m_data.row));
    // Clamp first, then scroll: the row may still lie past the end of its own column, and
    // scrolling must use the final row.
    ClampRowToColumn();
    ScrollToCursor();
    UpdateSoftKeys();
    Repaint(true);
    // Opened last, since the forms work over the current editor and should find it restored.
    if (in[6] == 1) StatOpenSortForm();
    if (in[6] == 2) StatOpenMakeForm();
}
