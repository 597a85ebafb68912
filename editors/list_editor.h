// listview::CListEdit: the spreadsheet of the list variables L1-L9, L0, one to four columns
// side by side, with an append slot under each list, in-place editing on the command line
// and a modal form for the program command EDITLIST.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/window.h"

namespace listview {

inline constexpr int k_listColumns = 10;
inline constexpr int k_listStateFixedBytes = 42;  // then the line's text and its zero

// The list variable shown in editor column c (L1 ... L9, L0).
inline int ListOfColumn(int c) { return c == 9 ? 0 : c + 1; }

class CListEdit : public Cwindow {
public:
    // The editor over the desktop down to the soft keys, focused, with its bar shown.
    explicit CListEdit(int firstColumn);
    ~CListEdit() override;

    int GetHelpId() override { return m_helpId; }
    void Paint() override;
    bool OnKey(const TEvent& event) override;
    bool OnText(const TEvent& event) override;

    int Column() const { return m_firstColumn + m_columnOffset; }
    int Row() const { return m_firstRow + m_rowOffset; }
    int FirstRow() const { return m_firstRow; }
    int FirstColumn() const { return m_firstColumn; }
    int WidthMode() const { return m_widthMode; }
    bool BigFont() const { return m_bigFont != 0; }
    int LineHeight() const { return m_bigFont ? 16 : 12; }
    // Element lines the grid shows between the header and the bottom line.
    int VisibleRows() const;

    void StartEdit(const char16_t* firstText);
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

    // EDITLIST: the stop flag of the modal pump; ENTER sets it and deletes the editor.
    void SetModal(volatile std::uint8_t* stop);

    std::int32_t m_helpId = 550;

private:
    bool Move(int key);
    static std::uint32_t MoveStep(Cwindow* window, uintptr_t key, uintptr_t);
    void ClampRow();
    void PageUp();
    void PageDown();
    void LastRow();
    void ClearList();
    void CopyElement();
    void EndModal();
    void PaintColumn(int c, int x, int w, int h, int lines);

    std::uint8_t m_bigFont = 0;
    std::uint8_t m_modal = 0;
    std::int32_t m_rowOffset = 0;
    std::int32_t m_columnOffset = 0;
    std::int32_t m_firstRow = 0;
    std::int32_t m_firstColumn = 0;
    std::int32_t m_widthMode = 0;
    volatile std::uint8_t* m_stop = nullptr;
};

// The editor that has the focus, or whose in-place edit has it; null when none.
CListEdit* FocusedListEditor();

}  // namespace listview
