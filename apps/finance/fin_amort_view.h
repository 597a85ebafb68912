// The Finance app's amortization table: a scrolling table whose row column ("P") counts the
// groups of payments and whose three columns show each row's principal, interest and
// balance. It opens over the Time Value of Money form and closes back to it.
#pragma once

#include <string>

#include "apps/finance/fin_amort.h"
#include "toolkit/window.h"

namespace financeapp {

class CAmortView : public Cwindow {
public:
    explicit CAmortView(const TRectSpec& placement);
    ~CAmortView() override;

    // The value of screen row r (start + offset + r; NaN past the last row).
    TDecimal RowValue(int screenRow) const;
    int RowsPerPage() const;
    int CursorRow() const { return m_cursorRow; }
    int Column() const { return m_column; }
    bool MoveRow(int delta);
    bool MoveColumn(int delta);
    // The text of a cell (column 0: the row value), formatted to fit `width` pixels.
    std::u16string CellText(int screenRow, int column, int width);

    void Paint() override;
    bool OnKey(const TEvent& event) override;
    bool CopyText(char16_t* buffer, int size) override;

private:
    static std::uint32_t Repeat(Cwindow* window, uintptr_t delta, uintptr_t vertical);
    TDecimal Cell(const TDecimal& x, int column);
    int m_cursorRow = 0, m_column = 1, m_offset = 0;
    TDecimal m_start{}, m_lastRow{};
    int m_places = 12;
    CFinAmortRows m_rows;
};

}  // namespace financeapp

// Opens the table over `form` (the focus returns there when it closes).
void FinOpenAmortTable(Cwindow* form);
void FinCloseAmortTable();
// For the tests: the open table (null when closed).
financeapp::CAmortView* FinAmortTable();
