// CEQList: the grid of an app's Symbolic view: up to 10 rows of up to three lines of up to
// five cells (labels, expressions, check marks, choices), described by the app in a row
// source. It moves a cell cursor, edits expressions on the system command line, toggles
// checks, steps and chooses choices, and saves its state (an unfinished edit included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/window.h"

class CEQList;
struct TChooseSource;
struct TSoftKey;
struct TQVObj;

// Cell kinds and the bits of a column's kind word.
enum : std::uint32_t {
    k_eqCellLabel = 0,
    k_eqCellExpression = 1,
    k_eqCellCheck = 2,
    k_eqCellChoice = 3,
    k_eqFocusable = 0x8,
};
// The kind word: kind, focusable, x, small-font x correction, width, small-font width
// correction.
constexpr std::uint32_t EqColumnKind(std::uint32_t kind, bool focusable, int x, int width,
                                     int smallX = 0, int smallWidth = 0) {
    return (kind & 7u) | (focusable ? k_eqFocusable : 0u) | (std::uint32_t(x) & 0xFFu) << 4 |
           (std::uint32_t(smallX) & 0x3Fu) << 12 | (std::uint32_t(width) & 0xFFu) << 18 |
           (std::uint32_t(smallWidth) & 0x3Fu) << 26;
}

// One cell position of the grid (read-only, owned by the app). Callbacks get the list, the
// row and the column (0-14).
struct TEqColumn {
    std::uint32_t kind = 0;
    std::uint32_t textId = 0;  // a label's text, and the cell's status-line text
    const char16_t* (*label)(CEQList* list, int row, int column) = nullptr;  // status text
    const TSoftKey* keys[2] = {};      // soft keys 2 and 3 on this cell
    const TSoftKey* editKeys[2] = {};  // soft keys 0 and 1 while the cell is edited
    // The cell's text: purpose 0 for display, 1 for editing and copying. A check cell's
    // text is its state: non-empty while checked.
    const char16_t* (*text)(CEQList* list, int row, int column, int purpose) = nullptr;
    const char16_t* labelText = nullptr;  // a label's inline text
    bool (*store)(CEQList* list, int row, int column, TQVObj* value) = nullptr;
    void (*clear)(CEQList* list, int row, int column) = nullptr;              // expression cells
    int (*currentItem)(CEQList* list, int row, int column) = nullptr;         // choice cells
    void (*setItem)(CEQList* list, int row, int column, int item) = nullptr;  // choice cells
    void (*reset)(CEQList* list, int row, int column) = nullptr;  // other than expressions
    const TChooseSource* chooseSource = nullptr;
    const TChooseSource* (*chooseSourceFn)(CEQList* list, int row, int column) = nullptr;
    const char16_t* (*labelTextFn)(CEQList* list, int row, int column) = nullptr;

    std::uint32_t Kind() const { return kind & 7u; }
    bool Focusable() const { return (kind & k_eqFocusable) != 0; }
    int X(bool small) const;
    int Width(bool small) const;
};

// The app's description of the grid (read-only).
struct TEqListSource {
    std::uint32_t titleId = 0;
    const char16_t* (*title)(CEQList* list, std::uint32_t titleId) = nullptr;
    int helpId = k_helpInherit;
    int rowCount = 0;  // at most 10
    void (*toggleCheck)(CEQList* list, int row, int column) = nullptr;
    bool (*checkAllowed)(CEQList* list, int row, int column) = nullptr;
    void (*show)(CEQList* list, int row, int column) = nullptr;
    void (*eval)(CEQList* list, int row, int column) = nullptr;
    const TEqColumn* columns[15] = {};  // line 0: 0-4, line 1: 5-9, line 2: 10-14
    // Present: the list is a dialog whose CANCL and OK call it; true closes the list.
    bool (*done)(CEQList* list, bool accepted) = nullptr;
};

inline constexpr int k_eqRows = 10;
inline constexpr int k_eqLines = 30;
inline constexpr int k_eqCells = 150;
// The view-state record before the edited text: identity, selection, first line, cursor,
// text length, editing flag and three spare bytes, the 30 line heights.
inline constexpr std::size_t k_eqStateFixedBytes = 152;

class CEQList : public Cwindow {
public:
    // A list on the default placement (the desktop, 0, 0, 256 x 111).
    static CEQList* Create(const TEqListSource* source, bool takeFocus);
    CEQList(const TRectSpec& placement, const TEqListSource* source, bool takeFocus);
    ~CEQList() override;

    bool CopyText(char16_t* buffer, int size) override;
    int GetHelpId() override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;
    bool OnText(const TEvent& event) override;

    const TEqListSource* Source() const { return m_source; }
    int SelectedRow() const { return m_row; }
    int SelectedColumn() const { return m_column; }
    int FirstLine() const { return m_firstLine; }
    int SelectedLine() const { return m_row * 3 + m_column / 5; }
    int LineHeight(int line) const { return m_heights[line]; }
    const TEqColumn* Column(int column) const;
    // A cell's flag: cleared, the cell is grey and the cursor passes it by.
    bool CellEnabled(int row, int column) const { return m_cellFlags[row * 15 + column] != 0; }
    void SetCellEnabled(int row, int column, bool on) { m_cellFlags[row * 15 + column] = on; }
    bool Editing() const;

    void UpdateSoftKeys();
    void ComputeHeights();
    void ScrollToSelection();
    // Selects a cell (no checks beyond the grid's bounds), scrolls and updates the keys.
    void Select(int row, int column);
    // Steps the selected choice cell; false when it wrapped.
    bool StepChoice(bool forward);
    // A cell's text for a purpose (label texts with "?" replaced by the row digit).
    std::u16string CellText(int row, int column, int purpose);
    // Shifted DELETE's answer: every expression cleared and every choice reset.
    void ClearAllCells();

    void StartEdit(const char16_t* firstText);
    void AcceptEdit();
    void EndEdit();
    void SoftEdit();
    void SoftCheck();
    void SoftShow();
    void SoftEval();

    void SaveViewState(std::int32_t appIndex, std::int32_t viewNumber,
                       std::vector<std::uint8_t>& out) const;
    // The saved state, taken whole: false (the list untouched) for a damaged one.
    bool RestoreViewState(std::size_t count, const std::uint8_t* data);

private:
    bool MoveLeftRight(int direction);
    bool MoveUpDown(int direction);
    bool CellUsable(int row, int column) const;
    int NearestOnLine(int row, int line, int x) const;
    int LastLine() const;
    void PageRow(int direction);
    static std::uint32_t MoveStep(Cwindow* window, uintptr_t key, uintptr_t);
    static std::uint32_t ChoiceStep(Cwindow* window, uintptr_t forward, uintptr_t);
    int PaintLines(std::u16string& status);

    const TEqListSource* m_source = nullptr;
    std::int32_t m_row = 0;
    std::int32_t m_column = 0;
    std::int32_t m_firstLine = 0;
    std::int32_t m_heights[k_eqLines] = {};
    std::uint8_t m_cellFlags[k_eqCells];
    bool m_pushedBar = false;
};

// The soft-key actions of the list bar.
bool EqlSoftEdit(const TSoftKey* key, int code);
bool EqlSoftCheck(const TSoftKey* key, int code);
bool EqlSoftShow(const TSoftKey* key, int code);
bool EqlSoftEval(const TSoftKey* key, int code);
bool EqlAcceptEdit(const TSoftKey* key = nullptr, int code = 0);
bool EqlEndEdit(const TSoftKey* key = nullptr, int code = 0);
// The command line's key hook while a cell is edited.
bool EqlEditKey(Cwindow* line, const TEvent& event);
// The list that has the focus, or whose cell is being edited; null when none.
CEQList* EqlFocusedList();
