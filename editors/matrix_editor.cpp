// The matrix editor: layout, cursor moves, soft keys, in-place edits and its saved state.

#include "editors/matrix_editor.h"

#include <algorithm>
#include <string>

#include "decimal/dec_intparts.h"
#include "editors/list_catalog_shared.h"
#include "editors/list_line_edit.h"
#include "editors/list_var_store.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/to_text.h"
#include "platform/le_bytes.h"
#include "system/clipboard.h"
#include "system/home_store.h"
#include "system/key_handler.h"
#include "system/sys_settings.h"
#include "system/sys_settings_format.h"
#include "system/sys_vars.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace matedit {
namespace {

// Shows one matrix variable as a scrolling grid and edits it cell by cell. The cursor is the first
// shown row and column plus two offsets, and may stand one past the last row or column, where a
// store makes the matrix grow. Typed text or the Edit key opens the command line; AcceptEdit
// evaluates it, stores the cell and advances. Methods look the matrix up afresh by its number,
// since a change may put another object in its slot. After a change the selection is settled
// first, then the soft keys, then the repaint, because each step reads the one before.
constexpr int k_columnWidths[4] = {205, 102, 69, 52};
constexpr int k_headerLine = 12;
constexpr int k_firstLineY = 14;
constexpr int k_dataX = 51;
constexpr uint32_t k_textEdit = 11, k_textIns = 374, k_textBig = 256, k_textBigOn = 257,
                   k_textGo = 524, k_textWidth1 = 535, k_textInsert = 530, k_textDelete = 531,
                   k_textRow = 532, k_textColumn = 533, k_textMatrix = 534, k_textInvalid = 431;

const char16_t* const k_names[10] = {u"M0", u"M1", u"M2", u"M3", u"M4",
                                     u"M5", u"M6", u"M7", u"M8", u"M9"};

uint32_t Format(int font, int width, int level, uint32_t extra = 0) {
    return FmtFont(font) | uint32_t(std::clamp(width, 0, 0x1FE)) | FmtTextLevel(level) |
           FmtMost(127) | extra;
}

// Writes v in decimal; v must not be negative. The digits come out lowest first and are then
// reversed: 120 is gathered as 0, 2, 1. Zero still gives one digit, and out needs room for the
// digits and the closing zero.
void Digits(int v, char16_t* out) {
    char16_t d[12];
    int n = 0;
    do d[n++] = char16_t(u'0' + v % 10);
    while ((v /= 10) > 0);
    for (int k = 0; k < n; ++k) out[k] = d[n - 1 - k];
    out[n] = 0;
}

CMatrixEdit* Focused() { return FocusedMatrixEditor(); }

bool EditAction(const TSoftKey*, int) {
    CMatrixEdit* e = Focused();
    // A growth position has no cell to read, so there is nothing to edit there; typed text can
    // still start an edit on it.
    if (!e || e->Row() >= e->RowCount() || e->Column() >= e->ColumnCount()) return true;
    TQVObj* m = SysGetMatrixVar(e->Matrix());
    TDecComplex c =
        e->IsVector() ? m->GetItemComplex(e->Row()) : m->GetCellComplex(e->Row(), e->Column());
    // The number is wrapped in a temporary object only because ObjToText takes an object. The
    // reference added next makes the release at the end free it.
    TQVObj* value = m->IsComplexMatrix() ? ObjNewComplex(c, 0) : ObjNewReal(c.m_re, 0);
    ObjAddRef(value);
    char16_t* text = ObjToText(value);
    e->StartEdit(text ? text : u"");
    ObjFreeText(text);
    ObjRelease(value);
    return true;
}
bool InsAction(const TSoftKey*, int) {
    if (CMatrixEdit* e = Focused()) e->OpenInsertChooser();
    return true;
}
bool BigAction(const TSoftKey*, int) {
    if (CMatrixEdit* e = Focused()) e->ToggleBigFont();
    return true;
}
bool GoAction(const TSoftKey*, int) {
    if (CMatrixEdit* e = Focused()) e->NextAdvance();
    return true;
}
bool WidthAction(const TSoftKey*, int) {
    if (CMatrixEdit* e = Focused()) e->NextWidth();
    return true;
}

const TSoftKey k_editKey = EditSoftKey(k_textEdit, EditAction);
const TSoftKey k_insKey = EditSoftKey(k_textIns, InsAction);
const TSoftKey k_bigKeys[2] = {EditSoftKey(k_textBig, BigAction),
                               EditSoftKey(k_textBigOn, BigAction)};
// Indexed by m_advance; the three texts follow one another, so mode 2 shows text 524 + 2 = 526.
// The width keys below are indexed by m_widthMode in the same way.
const TSoftKey k_goKeys[3] = {EditSoftKey(k_textGo, GoAction), EditSoftKey(k_textGo + 1, GoAction),
                              EditSoftKey(k_textGo + 2, GoAction)};
const TSoftKey k_widthKeys[4] = {
    EditSoftKey(k_textWidth1, WidthAction), EditSoftKey(k_textWidth1 + 1, WidthAction),
    EditSoftKey(k_textWidth1 + 2, WidthAction), EditSoftKey(k_textWidth1 + 3, WidthAction)};

// The INSERT and DELETE choosers: Row, Column (and Matrix).
TChooseItem Item(uint32_t id) {
    TChooseItem item;
    item.messageId = id;
    return item;
}
const TChooseItem k_rowItem = Item(k_textRow), k_columnItem = Item(k_textColumn),
                  k_matrixItem = Item(k_textMatrix);
// One array serves both choosers, and its order is the code that InsertLine and DeleteLine take: 0
// row, 1 column, 2 matrix. The insert chooser shows only the first two entries, so 2 cannot reach
// InsertLine from it.
const TLabelSource* const k_lineItems[3] = {&k_rowItem, &k_columnItem, &k_matrixItem};

uint32_t ChooserNotify(CChoose* box, int event, uintptr_t data, bool insert) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    // Read before the box is deleted. The cast gives null when the window behind the box is not a
    // matrix editor, and the choice is then dropped.
    auto* editor = dynamic_cast<CMatrixEdit*>(box->previousFocus);
    box->DestroyAndDelete();  // the focus goes back to the editor
    if (editor && event == k_chooseAccept) {
        if (insert) {
            editor->InsertLine(int(data));
        } else {
            editor->DeleteLine(int(data));
        }
    }
    return 1;
}
uint32_t InsertNotify(CChoose* box, int event, uintptr_t data) {
    return ChooserNotify(box, event, data, true);
}
uint32_t DeleteNotify(CChoose* box, int event, uintptr_t data) {
    return ChooserNotify(box, event, data, false);
}

TChooseSource Chooser(uint32_t title, int count, TChooseNotifyFn notify) {
    TChooseSource source;
    source.messageId = title;
    source.items = k_lineItems;
    source.count = count;
    source.notify = notify;
    return source;
}
const TChooseSource k_insertSource = Chooser(k_textInsert, 2, InsertNotify);
const TChooseSource k_deleteSource = Chooser(k_textDelete, 3, DeleteNotify);

}  // namespace

CMatrixEdit* FocusedMatrixEditor() {
    if (!g_desktop) return nullptr;
    // During an in-place edit the command line may hold the focus, so the line's owner is tried
    // next. A list editor fails both casts and gives null.
    if (auto* e = dynamic_cast<CMatrixEdit*>(g_desktop->Focus())) return e;
    return dynamic_cast<CMatrixEdit*>(EditLineOwner());
}

CMatrixEdit::CMatrixEdit(int matrix) : CGridEditor(552) {
    // A number outside 0 to 9, such as one from saved state, falls back to M0, which keeps every
    // later lookup and the k_names index in range.
    m_matrix = matrix >= 0 && matrix <= 9 ? matrix : 0;
    if (IsVector()) {
        m_widthMode = 0;
        m_advance = 2;
    }
    UpdateSoftKeys();
    Repaint(true);
}

bool CMatrixEdit::IsVector() const {
    return SysGetMatrixVar(m_matrix)->DimensionKind() == k_matVector;
}
int CMatrixEdit::RowCount() const {
    TQVObj* m = SysGetMatrixVar(m_matrix);
    // A vector is shown as one column going down, and its length is its column word: a vector of 5
    // counts as 5 rows and 1 column here.
    return IsVector() ? m->Columns() : m->Rows();
}
int CMatrixEdit::ColumnCount() const {
    return IsVector() ? 1 : SysGetMatrixVar(m_matrix)->Columns();
}
int CMatrixEdit::LinesPerPage() const {
    const int h = LineHeight();
    // What is left after the heading and the bottom line. At height 111 the small font gives (111
    // - 12 - 14) / 12 = 7 lines and the big one (111 - 16 - 14) / 16 = 5.
    return std::max(1, (Height() - h - k_firstLineY) / h);
}
int CMatrixEdit::ShownColumns() const { return IsVector() ? 1 : m_widthMode + 1; }

void CMatrixEdit::UpdateSoftKeys() {
    Cmenu* menu = ToolkitLinks().menu;
    // While this editor's line is open the bar on show belongs to the line, so it is left alone.
    // Callers that close the line must do so before calling this.
    if (!menu || EditLineOwner() == this) return;
    TMenuBar bar;
    // Edit is blank on a growth position, matching the test in EditAction. The bar therefore has
    // to be refreshed after a cursor move.
    bar.keys[0] = Row() < RowCount() && Column() < ColumnCount() ? &k_editKey : &k_blankKey;
    bar.keys[1] = &k_insKey;
    bar.keys[2] = &k_blankKey;
    bar.keys[3] = &k_bigKeys[m_bigFont ? 1 : 0];
    bar.keys[4] = &k_goKeys[std::clamp(m_advance, 0, 2)];
    bar.keys[5] = IsVector() ? &k_blankKey : &k_widthKeys[m_widthMode & 3];
    menu->SetMenu(&bar, false);
}

// ---- Paint ----

void CMatrixEdit::CellText(int row, int column, char16_t* out, int size, int width,
                           int font) const {
    TQVObj* m = SysGetMatrixVar(m_matrix);
    // Set before the range test, so that a growth position gives an empty text and not old buffer
    // contents.
    out[0] = 0;
    if (row >= RowCount() || column >= ColumnCount()) return;
    const TDecComplex c = IsVector() ? m->GetItemComplex(row) : m->GetCellComplex(row, column);
    if (!m->IsComplexMatrix()) {
        // The width sits in the low byte and the font above it, so the width is held to 255 to
        // keep it out of the font's bits.
        SysFormatNumber(c.m_re, out, std::size_t(size),
                        std::uint32_t(std::clamp(width, 0, 255)) | std::uint32_t(font) << 8);
        return;
    }
    TQVObj* value = ObjNewComplex(c, 0);
    ObjAddRef(value);
    char16_t* text = ObjToText(value);
    int at = 0;
    // Cuts the text to the buffer: with size 64 at most 63 characters are copied, leaving room for
    // the closing zero.
    for (const char16_t* p = text; p && *p && at < size - 1; ++p) out[at++] = *p;
    out[at] = 0;
    ObjFreeText(text);
    ObjRelease(value);
}

void CMatrixEdit::Paint() {
    const int h = LineHeight(), font = m_bigFont ? 2 : 1;
    // The width is paired with the number of columns shown, which is the mode plus one. In mode 1
    // two columns of 102 start at x = 51 and 153, with lines at 152 and 254.
    const int w = IsVector() ? k_columnWidths[0] : k_columnWidths[m_widthMode & 3];
    const int bottom = Height() - h;
    const int rows = RowCount(), columns = ColumnCount();
    DrawRect(0, 0, Width(), Height(), 0, 0);
    DrawHLine(0, Width() - 1, k_headerLine, 7);
    DrawText(TDrawText{k_names[m_matrix], 0, 0, Format(1, 49, 3, k_fmtCentre), nullptr});
    const int shown = ShownColumns();
    DrawVLine(50, 0, bottom - 1, 7);
    char16_t text[64];
    for (int k = 0; k < shown; ++k) {
        const int x = k_dataX + w * k, column = m_firstColumn + k;
        DrawVLine(50 + w * (k + 1), 0, bottom - 1, 7);
        if (column < columns) {
            Digits(column + 1, text);
            DrawText(TDrawText{text, x, 0, Format(1, w - 3, 3, k_fmtCentre), nullptr});
        }
    }
    const int lines = LinesPerPage();
    for (int i = 0; i < lines; ++i) {
        const int row = m_firstRow + i, y = k_firstLineY + i * h;
        Digits(row + 1, text);
        DrawText(TDrawText{text, 0, y, Format(font, 46, 3), nullptr});
        for (int k = 0; k < shown; ++k) {
            const int x = k_dataX + w * k, column = m_firstColumn + k;
            if (row < rows && column < columns) {
                CellText(row, column, text, 64, w - 2, font);
                DrawText(TDrawText{text, x + 1, y, Format(font, w - 3, 3, k_fmtEllipsis), nullptr});
            }
            // Outside the cell test, so that the cursor also shows on a growth position, and after
            // the text, so that the text is inverted with it.
            if (row == Row() && column == Column()) InvertRect(x, y, w - 1, h);
        }
    }
    DrawHLine(0, Width() - 1, bottom - 1, 7);
    // The bottom line repeats the selected cell with a wider limit than its column allows; it
    // stays empty on a growth position.
    CellText(Row(), Column(), text, 64, 255, font);
    DrawText(TDrawText{text, 0, bottom, Format(font, Width() - 1, 3, k_fmtEllipsis), nullptr});
}

// ---- Moves ----

bool CMatrixEdit::Select(int row, int column) {
    // Equality is let through on purpose: row == RowCount() and column == ColumnCount() are the
    // growth positions. A refused position changes nothing.
    if (row < 0 || column < 0 || row > RowCount() || column > ColumnCount()) return false;
    if (IsVector() && column != 0) return false;
    const int lines = LinesPerPage(), shown = ShownColumns();
    if (row < m_firstRow) m_firstRow = row;
    // Scrolls just far enough to show the row. With 7 lines and first row 0, selecting row 7 gives
    // first row 7 - 7 + 1 = 1 and offset 6.
    if (row >= m_firstRow + lines) m_firstRow = row - lines + 1;
    if (column < m_firstColumn) m_firstColumn = column;
    if (column >= m_firstColumn + shown) m_firstColumn = column - shown + 1;
    m_rowOffset = row - m_firstRow;
    m_columnOffset = column - m_firstColumn;
    return true;
}

// Brings the cursor back inside the matrix after its size or kind changed or after a restore. With
// 3 rows, a first row of 200 and offset 4 give row 204, which becomes 3, the growth row, with
// first row 3 and offset 0. A vector also loses the sideways advance and the narrower column
// widths.
void CMatrixEdit::ClampSelection() {
    if (IsVector()) {
        m_widthMode = 0;
        m_firstColumn = m_columnOffset = 0;
        if (m_advance == 1) m_advance = 2;
    }
    const int row = std::min(Row(), RowCount()),
              column = std::min(Column(), IsVector() ? 0 : ColumnCount());
    m_firstRow = std::min(m_firstRow, row);
    m_firstColumn = std::min(m_firstColumn, column);
    Select(std::max(row, 0), std::max(column, 0));
}

bool CMatrixEdit::Move(int key) {
    switch (key) {
        case 15:
            return Select(Row() + 1, Column());
        case 9:
            return Select(Row() - 1, Column());
        case 10:
            return !IsVector() && Select(Row(), Column() + 1);
        case 14:
            return !IsVector() && Select(Row(), Column() - 1);
        default:
            return false;
    }
}

// One step of a held arrow key. It gives 0 when the cursor is at the edge and did not move, and 1
// after a step has been drawn.
std::uint32_t CMatrixEdit::MoveStep(Cwindow* window, uintptr_t key, uintptr_t) {
    auto* editor = dynamic_cast<CMatrixEdit*>(window);
    if (!editor || !editor->Move(int(key))) return 0;
    editor->UpdateSoftKeys();
    editor->Repaint(true);
    return 1;
}

// Moves on after a store, so the counts already include a row or column just added. Mode 0 stays,
// 1 goes right and 2 goes down. In a 3 by 2 matrix, going down from (2, 0) leads to (0, 1), and
// from (2, 1) to the growth column at (0, 2). A matrix of one row goes to its growth row instead,
// since it could otherwise not be filled downwards.
void CMatrixEdit::Advance() {
    const int rows = RowCount(), columns = ColumnCount();
    if (IsVector()) {
        if (m_advance == 2) Select(Row() + 1, 0);
        return;
    }
    if (m_advance == 2) {
        if (Row() == rows - 1 && rows > 1) {
            Select(0, Column() + 1);
        } else {
            Select(Row() + 1, Column());
        }
    } else if (m_advance == 1) {
        if (Column() == columns - 1 && columns > 1) {
            Select(Row() + 1, 0);
        } else {
            Select(Row(), Column() + 1);
        }
    }
}

void CMatrixEdit::NextAdvance() {
    m_advance = (m_advance + 1) % 3;
    // A vector has no sideways mode, so its cycle is 0, 2, 0.
    if (IsVector() && m_advance == 1) m_advance = 2;
    UpdateSoftKeys();
}

void CMatrixEdit::NextWidth() {
    if (IsVector()) return;
    const int column = Column();
    m_widthMode = (m_widthMode + 1) % 4;
    if (column < m_firstColumn) m_firstColumn = column;
    // Keeps the cursor's column on screen; the last one shown is first + mode. Going from four
    // columns to one with the cursor on column 3 and first column 0 makes 3 the first column, with
    // offset 0.
    if (column > m_firstColumn + m_widthMode) m_firstColumn = column - m_widthMode;
    m_columnOffset = column - m_firstColumn;
    UpdateSoftKeys();
    Repaint(true);
}

void CMatrixEdit::ToggleBigFont() {
    m_bigFont ^= 1;
    // The new line height changes the page, so the same cell is selected again to scroll it into
    // view. With row 6 on the last of 7 small lines, the 5 big lines start at 6 - 5 + 1 = 2.
    Select(Row(), Column());
    UpdateSoftKeys();
    Repaint(true);
}

// ---- Changes ----

void CMatrixEdit::OpenInsertChooser() {
    if (IsVector()) {
        InsertLine(0);
        return;
    }
    CChoose::Create(&k_insertSource);
}

void CMatrixEdit::OpenDeleteChooser() {
    if (IsVector()) {
        DeleteLine(0);
        return;
    }
    CChoose::Create(&k_deleteSource);
}

void CMatrixEdit::InsertLine(int what) {
    // The cursor's line moves down or right to make room; on a growth position the new line goes
    // at the end.
    const int row = std::min(Row(), RowCount()), column = std::min(Column(), ColumnCount());
    int status = what == 0 ? SysMatrixVarInsert(m_matrix, row, row + 1, 0, 0)
                           : SysMatrixVarInsert(m_matrix, 0, 0, column, column + 1);
    ClampSelection();
    UpdateSoftKeys();
    Repaint(true);
    if (status > 1) EditShowError(status);
}

void CMatrixEdit::DeleteLine(int what) {
    int status = 0;
    if (what == 2) {
        SysClearMatrixVar(m_matrix);
    } else if (what == 0 && Row() < RowCount()) {
        // The pair -1, -1 leaves the other direction alone, so only the cursor's row goes. On the
        // growth row neither branch applies and nothing is removed.
        status = SysMatrixVarRemove(m_matrix, Row(), Row() + 1, -1, -1);
    } else if (what == 1 && Column() < ColumnCount()) {
        status = SysMatrixVarRemove(m_matrix, -1, -1, Column(), Column() + 1);
    }
    // A single cell is left, so the cursor goes home to it and not to a growth position beside it.
    if (what == 2 || (RowCount() == 1 && ColumnCount() == 1)) {
        m_firstRow = m_firstColumn = m_rowOffset = m_columnOffset = 0;
    }
    ClampSelection();
    UpdateSoftKeys();
    Repaint(true);
    if (status > 1) EditShowError(status);
}

void CMatrixEdit::StartEdit(const char16_t* firstText) {
    // The accept routine is a plain function pointer, so the lambda captures nothing and gets the
    // editor back as its argument.
    EditStartLineEdit(this, firstText, [](Cwindow* w) {
        if (auto* e = dynamic_cast<CMatrixEdit*>(w)) e->AcceptEdit();
    });
}

void CMatrixEdit::AcceptEdit() {
    // Must run while the line is open, because EditCancelLineEdit empties it.
    TQVObj* value = SysEvalCommandLine(true);
    TDecComplex c{};
    if (!value || !ObjGetComplex(value, &c)) {
        // Worked out before the value is freed, as it may not exist afterwards. An error leaves
        // the line open for correction; a valid result that is not a number closes it and shows a
        // message.
        const bool error = !value || ObjIsError(value);
        ObjFreeIfUnused(value);
        if (error) return;  // the evaluator has shown its message; the line stays
        EditCancelLineEdit();
        SysShowMessage(k_textInvalid, nullptr, nullptr, false);
        return;
    }
    ObjFreeIfUnused(value);
    EditCancelLineEdit();
    // On a growth position this also adds the row or column, and a value with an imaginary part
    // turns a real matrix complex. On failure the old matrix is put back and the cursor stays
    // where it is.
    const int status = MatrixStoreCell(m_matrix, Row(), Column(), c);
    if (status == 0) Advance();
    UpdateSoftKeys();
    Repaint(true);
    if (status) EditShowError(status);
}

// ---- Keys and text ----

bool CMatrixEdit::OnKey(const TEvent& event) {
    const int code = event.KeyCode();
    const auto& key = static_cast<const TKeyEvent&>(event);
    // Nothing of this object may be touched after a true result, so the method returns at once.
    // Sideways keys are let through because this editor moves across columns.
    if (ModalKey(event, false)) return true;  // ENTER there deletes the editor
    const int rows = RowCount(), columns = ColumnCount();
    const int lines = LinesPerPage(), shown = ShownColumns();
    switch (code) {
        case 9:
        case 15:
        // The step is repeated through MoveStep, which does its own refresh, so the common tail
        // below is skipped.
        case 14:
        case 10:
            key.StartRepeat(this, MoveStep, uintptr_t(code));
            return true;
        case 20:
            if (Row() < rows && Column() < columns) {
                TDecComplex zero;  // the all-zero record would be NaN
                DecFromInt32(0, zero.m_re);
                DecFromInt32(0, zero.m_im);
                MatrixStoreCell(m_matrix, Row(), Column(), zero);
            }
            break;
        case 71:
            OpenDeleteChooser();
            return true;
        case 79: {
            if (Row() >= rows || Column() >= columns) {
                SysBeep();
                return true;
            }
            char16_t text[64];
            CellText(Row(), Column(), text, 64, 255, 1);
            SysCopyToClipboard(text, false, false);
            return true;
        }
        case 60:
            Select(0, Column());
            break;
        case 65:
            Select(Row(), 0);
            break;
        case 61:
            if (!IsVector()) {
                m_firstColumn = std::max(0, columns - m_widthMode);
                m_columnOffset =
                    std::max(0, std::min(m_widthMode - 1, columns - m_firstColumn - 1));
            }
            break;
        case 66:
            // Puts the last row at the foot of the page: 10 rows on 7 lines give first row 3 and
            // offset 6, which is row 9. With fewer rows than lines the first row is 0.
            m_firstRow = std::max(0, rows - std::min(lines, rows));
            m_rowOffset = std::max(0, rows - 1 - m_firstRow);
            break;
        case 111:
            // The first press goes to the top of the page, the next one a page back, stopping at
            // row 0.
            if (m_rowOffset != 0) {
                m_rowOffset = 0;
            } else {
                m_firstRow = std::max(0, m_firstRow - lines);
            }
            break;
        case 117: {
            const int top = std::max(0, rows - lines);
            // The number of real rows on this page. With 10 rows and 7 lines, top is 3; from row 0
            // the first press goes to row 6, the next makes 3 the first row and lands on row 9.
            // When only the growth row is shown it is 0 and the cursor stays.
            const int q = std::min({lines, rows - top, rows - m_firstRow});
            if (q <= 0) break;
            if (m_rowOffset == q - 1) {
                m_firstRow = std::min(m_firstRow + q, top);
            } else {
                m_rowOffset = q - 1;
            }
            break;
        }
        case 112: {
            if (IsVector()) break;
            const int top = std::max(0, columns - shown);
            // The same paging across columns. With 5 columns and 2 shown, top is 3: the first
            // press goes to column 1, and the next makes 2 the first column and lands on column 3.
            const int q = std::min({shown, columns - top, columns - m_firstColumn});
            if (q <= 0) break;
            if (m_columnOffset == q - 1) {
                m_firstColumn = std::min(m_firstColumn + q, top);
            } else {
                m_columnOffset = q - 1;
            }
            break;
        }
        case 116:
            if (m_columnOffset != 0) {
                m_columnOffset = 0;
            } else {
                m_firstColumn = std::max(0, m_firstColumn - m_widthMode);
            }
            break;
        default:
            return Cwindow::OnKey(event);
    }
    UpdateSoftKeys();
    Repaint(true);
    return true;
}

// ---- Saved state ----

void CMatrixEdit::SaveState(std::vector<std::uint8_t>& out, const char16_t* lineText,
                            int cursor) const {
    out.assign(k_matrixStateFixedBytes, 0);
    // Word i is written little-endian at byte 4 * i, and Restore reads by these offsets: the
    // matrix at 8, the width mode at 32, the line's cursor at 40. The twelve words fill 48 bytes,
    // so the two flags follow at 48 and 49. Changing the order breaks states already saved.
    const std::int32_t words[] = {-1,
                                  6,
                                  m_matrix,
                                  m_firstRow,
                                  m_firstColumn,
                                  m_rowOffset,
                                  m_columnOffset,
                                  LinesPerPage(),
                                  m_widthMode,
                                  m_advance,
                                  lineText ? cursor : 0,
                                  0};
    for (std::size_t i = 0; i < std::size(words); ++i)
        PutU32LE(&out[4 * i], std::uint32_t(words[i]));
    out[48] = m_bigFont;
    out[49] = lineText ? 1 : 0;
    EditPutStateText(out, k_matrixStateFixedBytes, lineText);
}

CMatrixEdit* CMatrixEdit::Restore(std::size_t count, const std::uint8_t* data) {
    // Too short to hold the fixed part, so nothing is read from it and a fresh editor on M1 opens.
    if (count < k_matrixStateFixedBytes) return new CMatrixEdit(1);
    auto word = [&](int offset) { return std::int32_t(GetU32LE(data + offset)); };
    auto* e = new CMatrixEdit(word(8));
    // Values from the file are brought back inside the cells and growth positions.
    e->m_bigFont = data[48] ? 1 : 0;
    // The font and the width mode must be set before the offsets, whose limits come from
    // LinesPerPage and m_widthMode.
    e->m_widthMode = std::clamp(word(32), 0, 3);
    e->m_advance = std::clamp(word(36), 0, 2);
    e->m_firstRow = std::max(0, word(12));
    e->m_firstColumn = std::max(0, word(16));
    e->m_rowOffset = std::clamp(word(20), 0, e->LinesPerPage() - 1);
    e->m_columnOffset = std::clamp(word(24), 0, e->m_widthMode);
    e->ClampSelection();
    // Before the edit is reopened, since UpdateSoftKeys does nothing once the line belongs to this
    // editor.
    e->UpdateSoftKeys();
    if (data[49]) {
        const std::u16string text = EditStateText(data, count, k_matrixStateFixedBytes);
        e->StartEdit(text.c_str());
        // Only after StartEdit has put the text in the line, so that the saved cursor position
        // refers to that text.
        if (CCommandLine* line = ToolkitLinks().commandLine) line->SetCursor(word(40));
    }
    e->Repaint(true);
    return e;
}

}  // namespace matedit
