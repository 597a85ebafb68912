// The equation list's cell cursor, choice stepping and keys.

#include <algorithm>
#include <cstdlib>

#include "editors/eq_list.h"
#include "system/clipboard.h"
#include "system/key_handler.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Turns key presses into cursor moves, choice steps and cell clearing on the grid. OnKey
// dispatches on the key code; arrow keys and choice keys go through MoveStep and ChoiceStep,
// static callbacks that a key repeat can call again and that work on the same list members. The
// moves change only m_row and m_column, so scrolling, the soft keys and the repaint have to
// follow, done by MoveStep itself or by the common tail of OnKey. Whatever may change a cell's
// text calls ComputeHeights before scrolling or painting, because both rely on the stored line
// heights.
constexpr std::uint32_t k_textClearAll = 654;
// The longest walk of a move: every line of every row, twice.
constexpr int k_moveGuard = 2 * k_eqLines;

// A zero answer leaves the cells alone. ClearAllCells measures the lines again but does not draw,
// hence the repaint here.
void ClearAllAnswer(Cwindow* previous, int answer, uintptr_t) {
    auto* list = dynamic_cast<CEQList*>(previous);
    if (!answer || !list) return;
    list->ClearAllCells();
    list->Repaint(true);
}

}  // namespace

// The row is tested before CellEnabled, which indexes the flag array without a check of its own.
bool CEQList::CellUsable(int row, int column) const {
    const TEqColumn* c = Column(column);
    return row >= 0 && row < m_source->rowCount && c && c->Focusable() && CellEnabled(row, column);
}

// A line counts as present when its first column (5 or 10) is defined, the same test that
// ComputeHeights and PaintLines apply.
int CEQList::LastLine() const { return Column(10) ? 2 : Column(5) ? 1 : 0; }

// Compares left edges only, in the x positions of the current font. The comparison is strict, so
// of two cells equally far away the lower column wins: with x = 50, cells at 40 and 60 give the
// one at 40. Answers -1 when the line has no usable cell.
int CEQList::NearestOnLine(int row, int line, int x) const {
    const bool small = TkSettingsFont() == 1;
    int best = -1, bestDistance = 0;
    for (int c = line * 5; c < line * 5 + 5; ++c) {
        if (!CellUsable(row, c)) continue;
        const int distance = std::abs(Column(c)->X(small) - x);
        if (best < 0 || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

// Walks the row's 15 columns as a ring, so the cursor runs on from one line to the next and from
// column 14 back to 0 without leaving the row. The last step comes back to the starting cell, so a
// lone usable cell still counts as a move; on false the column is unchanged.
bool CEQList::MoveLeftRight(int direction) {
    int c = m_column;
    for (int step = 0; step < 15; ++step) {
        // Adding 14 modulo 15 is a step back that never goes negative: 0 becomes 14, and 5 becomes
        // 4.
        c = (c + (direction > 0 ? 1 : 14)) % 15;
        if (CellUsable(m_row, c)) {
            m_column = c;
            return true;
        }
    }
    return false;
}

// Looks line by line for the usable cell nearest the current cell's x, wrapping from the last row
// to the first and back. Position is written only on success, so a failed search leaves the cursor
// where it was.
bool CEQList::MoveUpDown(int direction) {
    const int rows = m_source->rowCount;
    if (rows <= 0) return false;
    const TEqColumn* current = Column(m_column);
    const int x = current ? current->X(TkSettingsFont() == 1) : 0;
    int row = m_row, line = m_column / 5;
    for (int step = 0; step < k_moveGuard; ++step) {
        if (direction > 0) {
            // Going down visits all three line numbers even if the app defines fewer;
            // NearestOnLine answers -1 for a line without columns and the walk goes on.
            if (line < 2) {
                ++line;
            } else {
                line = 0;
                row = (row + 1) % rows;
            }
        } else if (line > 0) {
            --line;
        } else {
            // Adding rows before subtracting keeps the remainder positive: with 3 rows, row 0 goes
            // to (0 + 3 - 1) % 3 = 2.
            row = (row + rows - 1) % rows;
            line = LastLine();
        }
        const int c = NearestOnLine(row, line, x);
        if (c >= 0) {
            m_row = row;
            m_column = c;
            return true;
        }
    }
    return false;
}

void CEQList::Select(int row, int column) {
    // The inner max keeps the upper bound at 0 for a source without rows, since clamp needs bounds
    // in order.
    m_row = std::clamp(row, 0, std::max(0, m_source->rowCount - 1));
    m_column = std::clamp(column, 0, 14);
    ScrollToSelection();
    UpdateSoftKeys();
}

// Goes one row on or back with wrap-around, keeping the column if it is usable there. Otherwise it
// tries the nearest cell on the same line, then any usable cell of the row. It neither scrolls nor
// repaints; OnKey does both afterwards.
void CEQList::PageRow(int direction) {
    const int rows = m_source->rowCount;
    if (rows <= 0) return;
    const TEqColumn* current = Column(m_column);
    const int x = current ? current->X(TkSettingsFont() == 1) : 0;
    m_row = (m_row + (direction > 0 ? 1 : rows - 1)) % rows;
    if (!CellUsable(m_row, m_column)) {
        const int c = NearestOnLine(m_row, m_column / 5, x);
        if (c >= 0) {
            m_column = c;
        } else {
            MoveLeftRight(1);
        }
    }
}

// Also answers false, with nothing changed, when the cell is no choice or its source has no items.
bool CEQList::StepChoice(bool forward) {
    const TEqColumn* column = Column(m_column);
    if (!column || column->Kind() != k_eqCellChoice || !column->currentItem || !column->setItem)
        return false;
    const TChooseSource* source = column->chooseSourceFn
                                      ? column->chooseSourceFn(this, m_row, m_column)
                                      : column->chooseSource;
    const int count = source ? source->count : 0;
    if (count <= 0) return false;
    const int item = column->currentItem(this, m_row, m_column);
    // With 3 items, forward from item 2 gives 0 and back from item 0 gives 2; both wrap, so both
    // answer false.
    const int next = forward ? (item + 1) % count : (item + count - 1) % count;
    column->setItem(this, m_row, m_column, next);
    ComputeHeights();
    Repaint(true);
    return forward ? next != 0 : next != count - 1;
}

// Covers disabled cells too, but leaves check cells as they are. The caller repaints.
void CEQList::ClearAllCells() {
    for (int row = 0; row < m_source->rowCount; ++row) {
        for (int c = 0; c < 15; ++c) {
            const TEqColumn* column = Column(c);
            if (!column) continue;
            if (column->Kind() == k_eqCellExpression && column->clear) column->clear(this, row, c);
            if (column->Kind() == k_eqCellChoice && column->reset) column->reset(this, row, c);
        }
    }
    ComputeHeights();
}

std::uint32_t CEQList::MoveStep(Cwindow* window, uintptr_t key, uintptr_t) {
    auto* list = dynamic_cast<CEQList*>(window);
    if (!list) return 0;
    // Keys 9 and 15 go up and down, 10 goes right, and any other code goes left. The result 0
    // tells the caller that there was nowhere to go.
    const bool moved = key == 9 || key == 15 ? list->MoveUpDown(key == 15 ? 1 : -1)
                                             : list->MoveLeftRight(key == 10 ? 1 : -1);
    if (!moved) return 0;
    list->ScrollToSelection();
    list->UpdateSoftKeys();
    list->Repaint(true);
    return 1;
}

std::uint32_t CEQList::ChoiceStep(Cwindow* window, uintptr_t forward, uintptr_t) {
    auto* list = dynamic_cast<CEQList*>(window);
    if (!list) return 0;
    const bool wrapped = !list->StepChoice(forward != 0);
    // Stepping back stops once it has wrapped round.
    return !forward && wrapped ? 0 : 1;
}

bool CEQList::OnKey(const TEvent& event) {
    const int code = event.KeyCode();
    const auto& key = static_cast<const TKeyEvent&>(event);
    const TEqColumn* column = Column(m_column);
    switch (code) {
        case 9:
        case 15:
        case 14:
        case 10:
            // When no repeat is started, the step is made once directly.
            if (!key.StartRepeat(this, MoveStep, uintptr_t(code)))
                MoveStep(this, uintptr_t(code), 0);
            return true;
        case 111:
        case 117:
            PageRow(code == 117 ? 1 : -1);
            break;
        case 60:
            m_row = 0;
            m_column = 0;
            m_firstLine = 0;
            // The first cell may be a label or disabled, so the cursor goes on to the next usable
            // cell of row 0.
            if (!CellUsable(0, 0)) MoveLeftRight(1);
            break;
        case 66: {
            const int x = column ? column->X(TkSettingsFont() == 1) : 0;
            m_row = std::max(0, m_source->rowCount - 1);
            // Searches upwards from the last line, so the cursor lands on the lowest line of the
            // last row that has a usable cell.
            for (int line = LastLine(); line >= 0; --line) {
                const int c = NearestOnLine(m_row, line, x);
                if (c >= 0) {
                    m_column = c;
                    break;
                }
            }
            break;
        }
        case 20:
            if (column && column->Kind() == k_eqCellExpression) {
                if (column->clear) column->clear(this, m_row, m_column);
            } else if (column && column->reset) {
                column->reset(this, m_row, m_column);
            }
            ComputeHeights();
            break;
        case 71:
            SysShowMessage(k_textClearAll, nullptr, ClearAllAnswer, true);
            return true;
        case 40:
        case 45:
            // On other kinds of cell these keys belong to the base window.
            if (!column || column->Kind() != k_eqCellChoice) return Cwindow::OnKey(event);
            if (!key.StartRepeat(this, ChoiceStep, code == 45 ? 1 : 0)) StepChoice(code == 45);
            return true;
        case 79: {
            std::u16string text = CellText(m_row, m_column, 1);
            SysCopyToClipboard(text.c_str(), false, false);
            return true;
        }
        case 46:
            // Once the list is destroyed no member may be touched, so this path returns without
            // reaching the common tail.
            if (m_source->done && m_source->done(this, false)) DestroyAndDelete();
            return true;
        case 50:
            if (m_source->done) {
                if (m_source->done(this, true)) DestroyAndDelete();
                return true;
            }
            // Without a done callback this key acts as a move to the right.
            if (!key.StartRepeat(this, MoveStep, 10)) MoveStep(this, 10, 0);
            return true;
        default:
            if (m_source->done && key.IsViewKey()) {
                SysBeep();
                return true;
            }
            return Cwindow::OnKey(event);
    }
    // Reached only by the cases that break; the others have returned, having done their own
    // updating or needing none.
    ScrollToSelection();
    UpdateSoftKeys();
    Repaint(true);
    return true;
}
