// Numeric views: the scrolling tables of the graphing apps.
//
// How an app builds its Numeric view and Num Setup:
//   - Keep a TNumSettings in the app's data block (GraphDefaultNumSettings for the defaults).
//     It survives the view; GraphEncodeNumSettings / GraphDecodeNumSettings give its 100-byte
//     file image, and GraphLoadOwnValues fills the own values from the chunk that holds them
//     (the count is that chunk's length ÷ 8, never the count word of the image).
//   - The Numeric view record's enter routine calls
//       CNumView* v = GraphCreateNumView(&settings, u"X", titleId, flags);
//     then fills the view's equation set: v->ResetColumns(capacity) and
//     v->Equations().AddFromSlot(slot, u'F', digit) for each checked slot (or AddPair for
//     parametric pairs, with a cell computer that picks X or Y). Flags are the view's window
//     flags (ABCNumView::k_zoomKeys, k_bigFont ...); k_zoomKeys is what the graphing apps pass.
//   - leave = GraphLeaveNumView, save = GraphSaveNumViewState, restore =
//     GraphRestoreNumViewState.
//   - The bar: GraphNumViewBar() (ZOOM, BIG, WIDTH, DEFN, and EDIT/INS/SORT in list mode) or
//     the single keys k_numZoomKey ... for an app's own bar.
//   - Num Setup: a form over NumStart (cell 0), NumStep (cell 1), NumZoom (cell 2) and NumType
//     (list mode, 0 automatic, 1 own values); the "PLOT→" key is GraphAskNumStartFromPlot.
//   - The own values as an app variable: GraphOwnValuesVar(settings, null) gets the list,
//     GraphOwnValuesVar(settings, list) stores it.
//   - Tables of other apps (not one equation per column) derive from ABCNumView and give
//     GetColumnCount, GetColumnHeader and ComputeCell, or set the row callbacks (validator,
//     cell computer, column widths, value formatters) on a view they make; after
//     GraphSetCurrentNumView(view) and giving it the focus, the leave, save and restore
//     routines above serve it too (and the soft keys act on it).
//
// The saved view state: the numeric view's record (cursor row 8, current column 12, row offset
// 16, settings bytes 0-79 at 24-103, list mode 104, flags 108, first column 112, visible
// columns 116, row count 120, editing 124-136+) travels in the system's numeric-view chunk:
// the record's bytes 8-119 are the chunk's 112 state bytes at 12-123 (the row count is not
// carried: the own values' count in the settings is the one in force), and the editing fields
// are the chunk's own (editing flag 148, cursor 140, text length 144, text from 150).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "decimal/dec_types.h"
#include "graphing/equation_set.h"
#include "graphing/evaluator.h"
#include "toolkit/window.h"

struct TMenuBar;
struct TSoftKey;
struct TViewRecord;
struct TQVObj;
class CCommandLine;
class CChoose;

// The numeric-view settings record, kept in the app's data block. The decimals and words sit
// at their file offsets; the own-values pointer is the in-memory form of the word at 96.
struct TNumSettings {
    TDecimal start{};                     // 0: value of row 0 (NumStart)
    TDecimal step{};                      // 16: difference between rows (NumStep)
    TDecimal zoom{};                      // 32: zoom factor (NumZoom)
    TDecimal prevStart{};                 // 48: start before the last zoom (kind 0 = none)
    TDecimal prevStep{};                  // 64: step before the last zoom
    int32_t listMode = 0;                 // 80: 0 automatic, 1 the user's own values (NumType)
    int32_t firstColumn = 0;              // 84: first data column shown
    int32_t visibleColumns = 1;           // 88: 1..4
    int32_t rowCount = 0;                 // 92: own values
    TPackedDecimal* ownValues = nullptr;  // 96: rowCount packed values (malloc)
};
inline constexpr std::size_t k_numSettingsImageSize = 100;
inline constexpr int k_numMaxOwnValues = 999;

// Start 0, step 0.1, zoom 4, no previous values, automatic, one column, no own values.
TNumSettings GraphDefaultNumSettings();
// The 100-byte image (the own-values word written as 0).
void GraphEncodeNumSettings(const TNumSettings& settings, uint8_t* out);
// Reads an image; the own values and their count are left as they are.
bool GraphDecodeNumSettings(const uint8_t* in, std::size_t size, TNumSettings& settings);
// The numeric view's 112-byte part of a saved view state (the record below from byte 8): its
// settings ones a stored numeric view may hold (SysStoredNumSettingsOk), its cursor row and
// column not negative.
bool GraphNumViewStateOk(const uint8_t* state);
// The own values from their chunk: count = size ÷ 8 (at most k_numMaxOwnValues); false and
// nothing changed when the memory cannot be had.
bool GraphLoadOwnValues(TNumSettings& settings, const uint8_t* data, std::size_t size);
// The own values' chunk bytes.
std::vector<uint8_t> GraphSaveOwnValues(const TNumSettings& settings);
void GraphFreeOwnValues(TNumSettings& settings);
// Replaces the own values (count values); false and nothing changed when out of memory.
bool GraphSetOwnValues(TNumSettings& settings, const TDecimal* values, int count);
TDecimal GraphOwnValue(const TNumSettings& settings, int i);

class ABCNumView : public Cwindow {
public:
    // View flags.
    enum : uint32_t {
        k_repaint = 0x80,
        k_noNegative = 0x200,
        k_integersOnly = 0x400,
        k_zoomKeys = 0x800,
        k_noIndependent = 0x1000,
        k_markRow = 0x2000,
        k_bigFont = 0x4000,
        k_showDefinition = 0x8000,
        k_splitColumns = 0x10000,
        k_noBottomLine = 0x20000,
        k_ownFont = 0x40000,
    };
    // Zoom types.
    enum : int { k_zoomIn = 0, k_zoomOut, k_zoomDecimal, k_zoomInteger, k_zoomTrig, k_zoomUndo };

    // Row callbacks (null: the view's own behaviour).
    using ValidatorFn = bool (*)(ABCNumView* view, const TDecimal& value);
    using CellFn = TDecimal (*)(ABCNumView* view, int column, const TDecimal& value);
    using WidthsFn = void (*)(ABCNumView* view, int& independent, int& data);
    using FormatFn = void (*)(ABCNumView* view, const TDecimal& value, int width,
                              std::u16string& out);

    ABCNumView(const TRectSpec& placement, TNumSettings* settings, const char16_t* columnLetter,
               uint32_t titleId, uint32_t flags);
    ~ABCNumView() override;

    // ---- The table's columns (the derived views answer) ----
    virtual bool IsGrapherView() const { return false; }
    virtual int GetColumnCount() = 0;
    virtual std::u16string GetColumnHeader(int i) = 0;
    // The independent column's header: its letter, unless a table's rows are labelled instead.
    virtual std::u16string IndependentHeader() { return std::u16string(1, columnLetter); }
    virtual std::u16string GetColumnInfo(int i);
    virtual TDecimal ComputeCell(int i, const TDecimal& value) = 0;

    // ---- Rows and moves ----
    // The value of a screen row: own value (offset + row) in list mode (the all-zero NaN past
    // the list), else start + (offset + row)·step rounded.
    TDecimal RowValue(int row) const;
    bool IsAllowed(const TDecimal& value);
    bool MoveRow(int delta);
    bool MoveColumn(int delta);
    bool Zoom(int type);
    void ResetByType(int type);
    void SetStartValue(const TDecimal& value, bool atLastRow);
    void CenterOn(const TDecimal& value, const TDecimal& step);
    bool InsertRow();
    bool DeleteRow();
    bool ClearRows();
    // Sort the own values: ascending (item 0) or descending (1) by the current column.
    bool SortRows(int order);
    // Opens the sort choose box (refused for fewer than 2 own values).
    bool OpenSortChoice();
    // Opens the table's Zoom choose box.
    bool OpenZoomChoice();
    // The items of the Zoom choose box: each item's zoom type.
    std::vector<int> ZoomChoiceTypes() const;

    // ---- Soft keys ----
    void ToggleBig();
    void ToggleDefinition();
    void CycleWidth();

    // ---- Layout and painting ----
    void ComputeLayout();
    int RowsPerPage() const { return m_rows; }
    int IndependentWidth() const;
    int DataWidth() const;
    // Paints the table, or with a text writes its content instead.
    void Render(std::u16string* text);

    // ---- Editing on the command line ----
    // Opens the editor on the independent column (text: what it starts with).
    bool StartEdit(const char16_t* text);
    // Opens the editor with the cursor row's value in full (empty past the list).
    bool EditRowValue();
    bool Editing() const;
    void AcceptEdit();
    void EndEdit();

    // ---- State ----
    // The record above (the caller's identity in the first 8 bytes is left to the caller).
    void SaveViewState(std::vector<uint8_t>& record, uint32_t flagMask) const;
    // False, with nothing changed, for a record whose settings are not ones a stored numeric
    // view may hold (SysStoredNumSettingsOk) or whose cursor row or column is negative.
    bool RestoreViewState(const uint8_t* record, std::size_t size, uint32_t flagMask);

    // ---- Cwindow ----
    bool CopyText(char16_t* buffer, int size) override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;
    bool OnText(const TEvent& event) override;
    bool BeginEdit(int firstKey, const char16_t* firstText) override;

    // ---- Fields ----
    int cursorRow = 0;
    int currentColumn = 0;
    int rowOffset = 0;
    TNumSettings* settings;
    char16_t columnLetter = u'X';
    std::u16string title;
    TDecimal lowerLimit{}, upperLimit{};
    ValidatorFn validator = nullptr;
    CellFn cellComputer = nullptr;
    WidthsFn columnWidths = nullptr;
    FormatFn independentFormatter = nullptr;
    FormatFn cellFormatter = nullptr;
    uint32_t viewFlags = 0;

    // The cell value (with the cell computer when set).
    TDecimal CellValue(int column, const TDecimal& value);
    bool ListMode() const { return settings && settings->listMode != 0; }
    int FirstColumnAllowed() const { return (viewFlags & k_noIndependent) ? 1 : 0; }

protected:
    int m_rowHeight = 8, m_headerHeight = 10, m_bottom = 100, m_rows = 1;
    bool m_usedOwnFont = false;

private:
    void AppendCellText(std::u16string& out, int column, int row, int width);
    void PaintBottomLine();
    void FormatFull(const TDecimal& value, std::u16string& out) const;
    static bool EditKey(Cwindow* line, const TEvent& event);
};

// CNumView: a graphing app's Numeric view, one compiled equation per column.
class CNumView : public ABCNumView {
public:
    CNumView(const TRectSpec& placement, TNumSettings* settings, const char16_t* columnLetter,
             uint32_t titleId, uint32_t flags);
    ~CNumView() override;
    // Empties the column set (capacity items) with the column letter as its variable.
    void ResetColumns(int capacity);
    TEquationSet& Equations() { return m_equations; }
    // "EDIT", or the empty text while the settings' first word is -1.
    std::u16string GetTitle() const;

    int GetColumnCount() override { return m_equations.Count(); }
    std::u16string GetColumnHeader(int i) override;
    std::u16string GetColumnInfo(int i) override;
    TDecimal ComputeCell(int i, const TDecimal& value) override;

private:
    TEquationSet m_equations;
    TPlotEvalContext m_context;
};

// ---- The glue the app records use ----
// Creates the app's Numeric view on its settings, makes it the current numeric view and gives
// it the focus; the caller fills the column set.
CNumView* GraphCreateNumView(TNumSettings* settings, const char16_t* columnLetter, uint32_t titleId,
                             uint32_t flags);
// The open numeric view (null when none).
ABCNumView* GraphCurrentNumView();
void GraphSetCurrentNumView(ABCNumView* view);
void GraphLeaveNumView(const TViewRecord* next);
void GraphSaveNumViewState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool GraphRestoreNumViewState(const TViewRecord* view, std::size_t count, const std::uint8_t* data);

// The own values as an app variable: with value null the list (a new list object), else the
// value is stored (null on success, else an error object: 24 for anything but a list of
// reals, 38 when memory or the list size fails).
TQVObj* GraphOwnValuesVar(TNumSettings* settings, TQVObj* value);
// The same in the app variable records' shape: the record's parameter word × 4 is the byte
// offset of the app's TNumSettings in its data block (a multiple of 8, inside the block).
struct TCmdRecord;
TQVObj* GraphOwnValuesGetVar(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* GraphOwnValuesSetVar(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);

// The numeric views' soft keys and their default bar.
extern const TSoftKey k_numZoomKey;
extern const TSoftKey k_numBigKey;
extern const TSoftKey k_numWidthKey;
extern const TSoftKey k_numDefnKey;
extern const TSoftKey k_numEditKey;
extern const TSoftKey k_numInsKey;
extern const TSoftKey k_numSortKey;
const TMenuBar* GraphNumViewBar();
