// The STATS table of the statistics apps: one row per result, one column per analysis or
// fit that has results, one to three pages chosen by soft keys; CANCEL or OK closes it and
// gives the focus back to the editor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decimal/dec_types.h"
#include "toolkit/window.h"

struct TStatTablePage {
    int rows = 0;
    const int* slots = nullptr;               // the result slot of each row
    const std::uint32_t* shortIds = nullptr;  // short labels
    const std::uint32_t* longIds = nullptr;   // long labels
    std::uint32_t keyId = 0, keyOnId = 0;     // its page key (0: none)
};

struct TStatTableSpec {
    char16_t letter = u'S';  // column titles: letter + number
    int helpId = 0;
    int pageCount = 1;
    const TStatTablePage* pages = nullptr;
};

class CStatTable : public Cwindow {
public:
    // results[n]: the results of analysis or fit n, empty when it has none.
    CStatTable(const TStatTableSpec& spec, std::vector<std::vector<TDecimal>> results);
    ~CStatTable() override;

    int Page() const { return m_page; }
    int Row() const { return m_row; }
    int ColumnCount() const { return int(m_columns.size()); }
    // The text shown in a cell (row, data column k), for tests and copying.
    std::u16string CellText(int row, int k) const;
    std::u16string LabelText(int row) const;
    void SetPage(int page);
    void NextWidth();
    void Close();

    int GetHelpId() override { return m_spec.helpId; }
    bool CopyText(char16_t* buffer, int size) override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;

private:
    void UpdateSoftKeys();
    int VisibleColumns() const { return m_width; }
    int VisibleRows() const { return (Height() - 14) / 12; }

    TStatTableSpec m_spec;
    std::vector<std::vector<TDecimal>> m_results;
    std::vector<int> m_columns;  // indexes that have results
    int m_page = 0, m_row = 0, m_firstRow = 0, m_column = 0, m_firstColumn = 0, m_width = 3;
    Cwindow* m_editor = nullptr;
};

// Opens the table (pushes the soft keys); a table already open is closed first.
CStatTable* StatOpenTable(const TStatTableSpec& spec, std::vector<std::vector<TDecimal>> results);
// The open table, or null.
CStatTable* StatCurrentTable();
void StatCloseTable();
// The error of a failed computation: its text, titled with the failing analysis or fit
// ("S1 - …") when it is known.
void StatShowComputeError(char16_t letter, int failing, int code);
