// CChoose: the list picker of CHOOSE, catalogs, menus, form choose fields and
// the clipboard. It lists the items of a TChooseSource in one column, or in
// two or three columns where each column lists the entries of the one
// selected to its left, and reports OK or Cancel through callbacks.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/view_state_stream.h"
#include "toolkit/font.h"
#include "toolkit/window.h"

class CChoose;
struct TSoftKey;
struct TMenuBar;

// A label's text routine: (box or null, index, parent index, grandparent index).
using TLabelFn = const char16_t* (*)(CChoose* box, int index, int parent, int grandparent);

// Paints one row: (box, index, parent index, grandparent index, target, x, y,
// width, in/out row height, selected) -> true when it painted the row.
using TRowPaintFn = bool (*)(CChoose* box, int index, int parent, int grandparent, Cbitmap* target,
                             int x, int y, int width, int& rowHeight, bool selected);

// (box, event, data) -> bit 0 set when handled. Events: k_chooseAccept (data =
// the selected index), k_chooseCancel, k_chooseOpened, k_chooseKey (data =
// the key code; boxes with k_keysFirst only).
using TChooseNotifyFn = uint32_t (*)(CChoose* box, int event, uintptr_t data);

enum : int { k_chooseAccept = 0, k_chooseCancel = 1, k_chooseOpened = 2, k_chooseKey = 3 };

// Footer painter: (box, selected, middle selected, left selected, target, x, y, width, in/out
// height).
using TChooseFooterFn = void (*)(CChoose* box, int selected, int middle, int left, Cbitmap* target,
                                 int x, int y, int width, int& height);

inline constexpr int k_labelUnits = 22;

// The head shared by items, sources and soft keys: the callback's text, else
// the message's text (id not 0), else the inline text.
struct TLabelSource {
    TLabelFn textFn = nullptr;
    uint32_t messageId = 0;
    char16_t text[k_labelUnits] = {};
};

struct TChooseItem : TLabelSource {
    int helpId = k_helpInherit;
    void (*accept)(const TChooseItem* item) = nullptr;
    TRowPaintFn paint = nullptr;
};

// The entries of a source are TChooseItem records in the rightmost (or only)
// column and TChooseSource records in the columns to its left.
struct TChooseSource : TLabelSource {
    int helpId = k_helpInherit;
    const TLabelSource* const* items = nullptr;
    int count = 0;
    const TLabelSource* (*getItem)(CChoose* box, int index, int parent, int grandparent) = nullptr;
    int (*countFn)(CChoose* box, int parent, int grandparent) = nullptr;
    TRowPaintFn paint = nullptr;      // as an entry of a column to the left
    TRowPaintFn itemPaint = nullptr;  // for its own entries
    TChooseNotifyFn notify = nullptr;

    // The first entry from `start` on, cyclically, whose text starts with
    // `prefix` (letters without case); -1 when none does. `prefix` is the
    // state of a running type-ahead (up to 7 units, zero-terminated) that
    // `text` joins or restarts as CChoose::OnText does.
    static int TypeAhead(const TChooseSource* source, int start, char16_t* prefix,
                         uint32_t& lastTime, const char16_t* text);
};

// The text of a label (empty for null).
const char16_t* LabelText(const TLabelSource* label, CChoose* box, int index, int parent,
                          int grandparent);

class CChoose : public Cwindow {
public:
    static constexpr uint32_t k_hasTitle = 0x200;
    static constexpr uint32_t k_fullScreen = 0x400;
    static constexpr uint32_t k_keysFirst = 0x800;
    static constexpr uint32_t k_frameDrawn = 0x1000;
    static constexpr int k_prefixUnits = 7;
    static constexpr uint32_t k_typeAheadMs = 1500;

    // Column slots: 0 the right (or only) column, 1 the middle, 2 the left.
    enum : int { k_right = 0, k_middle = 1, k_left = 2 };

    CChoose(Cbitmap* parent, const TChooseSource* source, bool popUp, bool numbers, bool fullScreen,
            TChooseFooterFn footer, TCaptionIconFn icon, void* data, bool alphaLock);
    static CChoose* CChooseTwoLevel(Cbitmap* parent, const TChooseSource* source, bool popUp,
                                    bool numbers, TChooseFooterFn footer, TCaptionIconFn icon,
                                    void* data);
    static CChoose* CChooseThreeLevel(Cbitmap* parent, const TChooseSource* source, bool popUp,
                                      bool numbers, TChooseFooterFn footer, TCaptionIconFn icon,
                                      void* data);
    // A single-list pop-up on the desktop with the number option.
    static CChoose* Create(const TChooseSource* source);
    ~CChoose() override;

    void UpdateLayout();
    bool Select(int index, bool strict);
    int ItemCount();
    const TLabelSource* GetItem(int index);
    const TLabelSource* GetSubItem(int index, int category);
    const TLabelSource* GetSubSubItem(int index, int middle, int left);
    const char16_t* ItemText(int index);

    static bool OkAction(const TSoftKey* key = nullptr, int code = 0);
    static bool CancelAction(const TSoftKey* key = nullptr, int code = 0);
    void Ok();
    void Cancel();

    // First visible row and selected index of the active column.
    void Serialize(TSerialStream& stream);

    bool CopyText(char16_t* buffer, int size) override;
    int GetHelpId() override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;
    bool OnText(const TEvent& event) override;

    int Mode() const { return m_mode; }
    int ActiveColumn() const { return m_active; }
    int Selected(int column = -1) const { return m_col[column < 0 ? m_active : column].selected; }
    int FirstVisible(int column = -1) const { return m_col[column < 0 ? m_active : column].first; }
    int VisibleRows(int column = -1) const { return m_col[column < 0 ? m_active : column].visible; }
    const TChooseSource* Source() const { return m_source; }
    const char16_t* Prefix() const { return m_prefix; }

    // Set by the caller after construction (the opening clears it).
    TChooseNotifyFn callback = nullptr;

private:
    struct Column {
        int first = 0;
        int selected = 0;
        int count = 0;
        int visible = 0;
        bool more = false;
    };

    CChoose(int mode, Cbitmap* parent, const TChooseSource* source, bool popUp, bool numbers,
            bool fullScreen, TChooseFooterFn footer, TCaptionIconFn icon, void* data,
            bool alphaLock);
    void Place(bool fullScreen);
    void Open();
    int RowsThatFit(int parentHeight, int lineHeight) const;
    int LargestCount();
    void Recount();
    // The source that lists a column's entries, with its parent indices.
    const TChooseSource* ColumnSource(int column, int& parent, int& grandparent);
    int ColumnCount(int column);
    const TLabelSource* ColumnEntry(int column, int index);
    void SelectIn(int column, int index);
    void Step(int delta);
    void PageUp();
    void PageDown();
    void ToEdge(bool last);
    void ResetColumnsRightOf(int column);
    bool MoveRight();
    bool MoveLeft();
    bool SelectByNumber(int index);
    static uint32_t StepRepeat(Cwindow* window, uintptr_t delta, uintptr_t key);
    // Paint parts.
    void PaintFrame(int lineHeight);
    void PaintColumn(int column, int top, int bottom, int lineHeight);
    void PaintTitle(int x, int y, int width);
    void PaintNumberLabel();
    std::pair<int, int> NumberLabelPlace() const;
    int NumberedTitleWidth();
    static constexpr int k_numberLabelWidth = 45;

    uint8_t m_mode = 1;
    int m_rowsFit = 0;
    int m_active = k_right;
    bool m_numbers = false;
    bool m_popUp = false;
    char16_t m_prefix[k_prefixUnits + 1] = {};
    uint32_t m_prefixTime = 0;
    TChooseFooterFn m_footer = nullptr;
    int m_footerHeight = 0;
    TCaptionIconFn m_icon = nullptr;
    const TChooseSource* m_source = nullptr;
    Column m_col[3];
};

// The desktop's focused window when it is a choose box, else null.
CChoose* DesktopFocusedChoose();

// The box's soft keys: blank, blank, blank, blank, CANCL, OK.
extern const TMenuBar k_chooseBar;
