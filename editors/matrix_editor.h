// matedit::CMatrixEdit: the grid of one matrix variable M0-M9, with a growth row and column
// after the last ones, complex cells made on demand, rows and columns inserted and removed
// through choose boxes, and a modal form for the program command EDITMAT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editors/list_grid_editor.h"

struct TDecComplex;

namespace matedit {

inline constexpr int k_matrixStateFixedBytes = 50;  // then the line's text and its zero

class CMatrixEdit : public CGridEditor {
public:
    explicit CMatrixEdit(int matrix);

    void Paint() override;
    bool OnKey(const TEvent& event) override;

    int Matrix() const { return m_matrix; }
    int Row() const { return m_firstRow + m_rowOffset; }
    int Column() const { return m_firstColumn + m_columnOffset; }
    int WidthMode() const { return m_widthMode; }
    int AdvanceMode() const { return m_advance; }
    bool IsVector() const;
    int RowCount() const;     // a vector's length
    int ColumnCount() const;  // 1 for a vector
    int LinesPerPage() const;
    // Selects (row, column), scrolling it into view; false when it lies outside the cells
    // and the growth row and column.
    bool Select(int row, int column);

    void StartEdit(const char16_t* firstText) override;
    void AcceptEdit();
    void ToggleBigFont();
    void NextAdvance();
    void NextWidth();
    void OpenInsertChooser();
    void OpenDeleteChooser();
    // 0 row, 1 column, 2 the whole matrix (delete only).
    void InsertLine(int what);
    void DeleteLine(int what);
    void UpdateSoftKeys();

    void SaveState(std::vector<std::uint8_t>& out, const char16_t* lineText, int cursor) const;
    static CMatrixEdit* Restore(std::size_t count, const std::uint8_t* data);

private:
    bool Move(int key);
    static std::uint32_t MoveStep(Cwindow* window, uintptr_t key, uintptr_t);
    void ClampSelection();
    void Advance();
    void CellText(int row, int column, char16_t* out, int size, int width, int font) const;
    int ShownColumns() const;

    std::int32_t m_rowOffset = 0;
    std::int32_t m_columnOffset = 0;
    std::int32_t m_firstRow = 0;
    std::int32_t m_firstColumn = 0;
    std::int32_t m_widthMode = 3;
    std::int32_t m_advance = 1;
    std::int32_t m_matrix = 0;
};

CMatrixEdit* FocusedMatrixEditor();

// Stores a value into cell (row, column) of Mn: the growth row or column is appended first,
// a real matrix is made complex for a value with an imaginary part. 0, or the error code
// with Mn as it was.
int MatrixStoreCell(int n, int row, int column, const TDecComplex& value);
// VECT: a vector of n becomes an n x 1 matrix, an r x c matrix a vector of r x c; the cells
// stay. 0 or an error code.
int MatrixToggleVector(int n);

}  // namespace matedit
