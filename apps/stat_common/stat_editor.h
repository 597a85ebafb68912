// CStatEditor: the Numeric view of both statistics apps, a grid of the app's ten data columns
// (C1 … C0 or D1 … D0) edited in place on the command line, with INS, SORT, BIG, MAKE, the
// Clear chooser, row go-to and the app's own fifth soft key (STATS).
#pragma once

#include <cstdint>
#include <vector>

#include "apps/stat_common/stat_column.h"
#include "editors/list_grid_editor.h"

// What the app gives its editor.
struct TStatEditorData {
    int column = 0;  // -1: the row-number column
    std::uint32_t row = 0;
    int firstRow = 0;
    int firstColumn = 0;  // 0 … 6
    char16_t letter = u'C';
    TStatColumn* columns = nullptr;  // the app's ten columns
    // Called before every change of a column (results go stale, prepared records released).
    void (*changed)() = nullptr;
    // Soft key 5: its label text and its action.
    std::uint32_t key5Label = 375;
    void (*key5Action)() = nullptr;
};

class CStatEditor : public CGridEditor {
public:
    CStatEditor(const TStatEditorData& data, int helpId);
    ~CStatEditor() override;

    // Layout (row height, header height, number column, column width, visible rows).
    int RowHeight() const { return LineHeight(); }
    int HeaderHeight() const { return 14; }
    int NumberWidth() const { return 2 * RowHeight(); }
    int ColumnWidth() const { return (Width() - 2 * RowHeight()) / 4; }
    int VisibleRows() const;
    // The largest count over the ten columns, at least 1.
    std::uint32_t RowCount() const { return m_rowCount; }
    void UpdateRowCount();
    bool IsRowPastEnd() const;

    int Column() const { return m_data.column; }
    std::uint32_t Row() const { return m_data.row; }
    int FirstRow() const { return m_data.firstRow; }
    int FirstColumn() const { return m_data.firstColumn; }
    const TStatEditorData& Data() const { return m_data; }
    TStatColumn& CurrentColumn() { return m_data.columns[m_data.column]; }

    // Text of a cell: row -1 the header; with `copy` the cell's value for editing (empty at
    // the end slot); `status` the status line.
    std::u16string CellText(int column, int row, int width, bool copy) const;
    std::u16string StatusText() const;

    void StartEdit(const char16_t* firstText) override;
    void AcceptCommandLine();
    // Stores a value at the cursor: false (and the message) when the column is full.
    bool StoreValue(const TDecimal& value);
    void GoToRow(const TDecimal& n);
    void DeleteCell();
    void InsertCell();
    void EditCell();
    void ToggleBigFont();
    void ClearColumns(bool all);
    void OpenClearChooser();
    void ScrollToCursor();
    void ClampRowToColumn();
    bool StepRow(int step);
    bool StepColumn(int step);
    void UpdateSoftKeys();
    void Changed();

    // The state the view snapshot keeps: layout bytes, row count, cursor, scroll, font and
    // which form is open (0 none, 1 SORT, 2 MAKE).
    void SaveState(std::vector<std::uint8_t>& out, int openForm) const;
    void RestoreState(const std::vector<std::uint8_t>& in);

    int GetHelpId() override { return m_helpId; }
    bool CopyText(char16_t* buffer, int size) override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;

private:
    static std::uint32_t RowStep(Cwindow* window, uintptr_t step, uintptr_t key);
    static std::uint32_t ColumnStep(Cwindow* window, uintptr_t step, uintptr_t key);
    void PaintColumn(int c, int x, int w);

    TStatEditorData m_data;
    std::uint32_t m_rowCount = 1;
};

// The statistics editor that has the focus or owns the open command line, else null.
CStatEditor* StatFocusedEditor();
// The open statistics editor (one at a time), else null.
CStatEditor* StatCurrentEditor();

// The Column Sort Setup and Make Column Data forms over the current editor.
void StatOpenSortForm();
void StatOpenMakeForm();
// Which form is open: 0 none, 1 SORT, 2 MAKE.
int StatOpenFormKind();
void StatCloseForms();
// Sorts column `sorted` in place (ascending or not), making every exchange in `dependent` and
// `frequency` too (-1: none), so rows stay together.
void StatSortColumns(TStatColumn* columns, int sorted, bool ascending, int dependent,
                     int frequency);
// Fills column `target` from MAKELIST(expr, var, start, stop, step) built with the list
// separator; 0 on success, else the message text id shown.
std::uint32_t StatMakeColumn(TStatColumn* columns, int target, const char16_t* expr,
                             const char16_t* var, const TDecimal& start, const TDecimal& stop,
                             const TDecimal& step);
