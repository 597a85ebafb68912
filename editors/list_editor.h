// listview::CListEdit: the spreadsheet of the list variables L1-L9, L0, one to four columns
// side by side, with an append slot under each list, in-place editing on the command line
// and a modal form for the program command EDITLIST.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editors/list_grid_editor.h"

namespace listview {

inline constexpr int k_listColumns = 10;
inline constexpr int k_listStateFixedBytes = 42;  // then the line's text and its zero

// The list variable shown in editor column c (L1 ... L9, L0).
inline int ListOfColumn(int c) { return c == 9 ? 0 : c + 1; }

class CListEdit : public CGridEditor {
public:
    // The editor over the desktop down to the soft keys, focused, with its bar shown.
    explicit CListEdit(int firstColumn);

    void Paint() override;
    bool OnKey(const TEvent& event) override;

    int Column() const { return m_firstColumn + m_columnOffset; }
    int Row() const { return m_firstRow + m_rowOffset; }
    int FirstRow() const { return m_firstRow; }
    int FirstColumn() const { return m_firstColumn; }
    int WidthMode() const { return m_widthMode; }
    // Element lines the grid shows between the header and the bottom line.
    int VisibleRows() const;

    void StartEdit(const char16_t* firstText) override;
    void AcceptEdit();
    void ToggleBigFont();
    void NextWidth();
    void InsertElement();
    void DeleteElement();
    void UpdateSoftKeys();

    // The view-state record: 42 bytes, then the command line's text with its zero when
    // `lineText` is given (the in-place edit was open).
    void SaveState(std::vector<std::uint8_t>& out, const char16_t* lineText, int cursor) const;
    // A new editor from a record; an in-place edit comes back open with its text and cursor.
    static CListEdit* Restore(std::size_t count, const std::uint8_t* data);

private:
    bool Move(int key);
    static std::uint32_t MoveStep(Cwindow* window, uintptr_t key, uintptr_t);
    void ClampRow();
    void PageUp();
    void PageDown();
    void LastRow();
    void ClearList();
    void CopyElement();
    void PaintColumn(int c, int x, int w, int h, int lines);

    std::int32_t m_rowOffset = 0;
    std::int32_t m_columnOffset = 0;
    std::int32_t m_firstRow = 0;
    std::int32_t m_firstColumn = 0;
    std::int32_t m_widthMode = 0;
};

// The editor that has the focus, or whose in-place edit has it; null when none.
CListEdit* FocusedListEditor();

}  // namespace listview
