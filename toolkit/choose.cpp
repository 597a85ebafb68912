// Choose boxes: construction, layout, the columns' entries, selection and the
// OK and Cancel actions.
#include "toolkit/choose.h"

#include <algorithm>

#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Builds a choose box over a tree of TChooseSource records and keeps its selection consistent. The
// constructor sizes the box from the entry counts, then Open works out the visible rows, tells the
// source, and takes over the menu bar and the focus. Column slots are numbered from the right, so
// the selection in a higher slot picks the source of the slots below it; ColumnSource walks that
// chain afresh on each call, while Recount caches the counts for painting and moving. Soft keys
// carry no box, so OK and Cancel find theirs through the desktop focus.
const TSoftKey k_cancelKey{nullptr, 5, {}, CChoose::CancelAction, nullptr};
const TSoftKey k_okKey{nullptr, 6, {}, CChoose::OkAction, nullptr};

// Tests whether any of the three text forms is set, without calling textFn; a routine that returns
// an empty text therefore still gets a title bar.
bool HasLabel(const TLabelSource* label) {
    return label && (label->textFn || label->messageId != 0 || label->text[0] != 0);
}

// countFn wins over the fixed count. A null source counts as 0, so a missing category shows as an
// empty column, and negative results are cut to 0 for the loops that use them.
int SourceCount(CChoose* box, const TChooseSource* source, int parent, int grandparent) {
    if (!source) return 0;
    int n = source->countFn ? source->countFn(box, parent, grandparent) : source->count;
    return std::max(n, 0);
}

const TLabelSource* SourceEntry(CChoose* box, const TChooseSource* source, int index, int parent,
                                int grandparent) {
    // getItem receives the index with no upper check, so callers keep it below the count; only the
    // fixed array is bounded here. Which record type comes back depends on the column, and the
    // callers cast accordingly.
    if (!source || index < 0) return nullptr;
    if (source->getItem) return source->getItem(box, index, parent, grandparent);
    return index < source->count && source->items ? source->items[index] : nullptr;
}

// Clears the frame-drawn flag when the box gets the focus back, so that the
// frame is drawn again over whatever covered it.
bool RedrawOnFocus(Cwindow* window, bool gaining) {
    if (gaining) window->SetFlags(window->Flags() & ~CChoose::k_frameDrawn);
    return true;
}

}  // namespace

// SelectByNumber looks at keys[5] and presses key 5, so OK has to stay in the sixth place.
const TMenuBar k_chooseBar = {
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_cancelKey, &k_okKey}, 0, nullptr};

const char16_t* LabelText(const TLabelSource* label, CChoose* box, int index, int parent,
                          int grandparent) {
    if (!label) return u"";
    if (label->textFn) {
        const char16_t* t = label->textFn(box, index, parent, grandparent);
        // A routine may return null; callers walk the text without testing for it, so null becomes
        // the empty text.
        return t ? t : u"";
    }
    if (label->messageId != 0) return TkString(label->messageId);
    return label->text;
}

CChoose::CChoose(Cbitmap* parent, const TChooseSource* source, bool popUp, bool numbers,
                 bool fullScreen, TChooseFooterFn footer, TCaptionIconFn icon, void* data,
                 bool alphaLock)
    : CChoose(1, parent, source, popUp, numbers, fullScreen, footer, icon, data, alphaLock) {}

// A box with two or three columns starts in slot 2, the leftmost. Two-column boxes use slots 0 and
// 2 and leave the middle slot untouched.
CChoose::CChoose(int mode, Cbitmap* parent, const TChooseSource* source, bool popUp, bool numbers,
                 bool fullScreen, TChooseFooterFn footer, TCaptionIconFn icon, void* data,
                 bool alphaLock)
    : Cwindow(parent, 0, 0, 0, 0),
      m_mode(static_cast<uint8_t>(mode)),
      m_active(mode == 1 ? k_right : k_left),
      m_numbers(numbers),
      m_popUp(popUp),
      m_footer(footer),
      m_icon(icon),
      m_source(source) {
    ownedData = data;
    if (alphaLock && ToolkitLinks().alphaLock) ToolkitLinks().alphaLock();
    focusHook = RedrawOnFocus;
    // The menu and the focus must be saved before Open installs its own bar and focuses this box;
    // the destructor uses both to put things back.
    if (popUp) {
        if (Cmenu* menu = ToolkitLinks().menu) menu->PushCurrent();
        previousFocus = g_desktop ? g_desktop->Focus() : nullptr;
        if (m_parent) m_parent->RestackChild(this, 0);
    }
    // Place and Open both subtract the footer height, so it is set first. Open also needs the
    // height that Place chooses. The source's countFn and getItem already run during Place, when
    // the columns' cached counts are still 0.
    m_footerHeight = footer ? GfxGetFont(1).lineHeight + 1 : 0;
    Place(fullScreen);
    Open();
}

CChoose* CChoose::CChooseTwoLevel(Cbitmap* parent, const TChooseSource* source, bool popUp,
                                  bool numbers, TChooseFooterFn footer, TCaptionIconFn icon,
                                  void* data) {
    return new CChoose(2, parent, source, popUp, numbers, false, footer, icon, data, false);
}

CChoose* CChoose::CChooseThreeLevel(Cbitmap* parent, const TChooseSource* source, bool popUp,
                                    bool numbers, TChooseFooterFn footer, TCaptionIconFn icon,
                                    void* data) {
    return new CChoose(3, parent, source, popUp, numbers, false, footer, icon, data, false);
}

CChoose* CChoose::Create(const TChooseSource* source) {
    return new CChoose(g_desktop, source, true, true, false, nullptr, nullptr, nullptr, false);
}

CChoose::~CChoose() {
    // Only a box that recorded an earlier focus gives it back and pops the menu; one made without
    // popUp leaves both alone.
    if (previousFocus && g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(previousFocus);
        if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    }
    if (ToolkitLinks().alphaOff) ToolkitLinks().alphaOff();
}

// Inverts the height sum in Place, with 16 pixels of the parent kept free. With a parent height of
// 240, line height 11, a title and no footer, (240 - 16 - 26) / 12 gives 16 rows; without a title
// the 17 pixels come back and 17 rows fit.
int CChoose::RowsThatFit(int parentHeight, int lineHeight) const {
    int noTitle = HasLabel(m_source) ? 0 : 17;
    int fit = (parentHeight + noTitle - 16 - m_footerHeight - 26) / (lineHeight + 1);
    return std::max(fit, 0);
}

// The most rows any column can need: the category count and every category's
// item count (two columns), every third-level count (three columns).
int CChoose::LargestCount() {
    int roots = SourceCount(this, m_source, 0, 0);
    // The entries of a one-column box are TChooseItem records, so the casts to TChooseSource below
    // must not be reached.
    if (m_mode == 1) return roots;
    int most = m_mode == 2 ? roots : 0;
    for (int l = 0; l < roots; ++l) {
        auto* left = static_cast<const TChooseSource*>(SourceEntry(this, m_source, l, 0, 0));
        int middles = SourceCount(this, left, l, 0);
        if (m_mode == 2) {
            most = std::max(most, middles);
            continue;
        }
        for (int m = 0; m < middles; ++m) {
            auto* mid = static_cast<const TChooseSource*>(SourceEntry(this, left, m, l, 0));
            most = std::max(most, SourceCount(this, mid, m, l));
        }
    }
    return most;
}

// A title 106 wide needs room 110 * 128 / 110 + 1 = 129, so the box needs 8 + 45 + 1 - 3 + 129 + 8
// = 188. PaintTitle then gets 180, gives 51 to the label and keeps exactly 129.
int CChoose::NumberedTitleWidth() {
    int textW = 0, tallest = 0;
    GfxMeasureText(LabelText(m_source, this, 0, 0, 0), &textW, &tallest, 1, 0x1FE, 127);
    // The caption cuts its text at 110/128 of its width; the room right of the label must
    // hold the whole title, the caption box's margins and the frame's 8 pixels.
    int room = (textW + 4) * 128 / 110 + 1;
    return NumberLabelPlace().first + k_numberLabelWidth + 1 - 3 + room + 8;
}

void CChoose::Place(bool fullScreen) {
    int pw = m_parent ? m_parent->Width() : k_screenWidth;
    int ph = m_parent ? m_parent->Height() : k_screenHeight;
    if (fullScreen) {
        m_flags |= k_fullScreen;
        SetBounds(g_desktop ? g_desktop->Width() : k_screenWidth, 111, 0, 0);
        if (m_parent) m_parent->RestackChild(this, 0);  // it covers its siblings
    } else {
        int lh = GfxGetFont(0).lineHeight;
        int noTitle = HasLabel(m_source) ? 0 : 17;
        int rows = std::min(LargestCount(), RowsThatFit(ph, lh));
        // The 26 is the title's 17 plus the 9 that Open takes off again, so m_rowsFit comes out
        // equal to rows. Five rows at line height 11 give 86 with a title, and (86 - 17 - 9) / 12
        // is 5 again; without one, 69 gives the same.
        int h = std::max(rows * (lh + 1) + m_footerHeight - noTitle + 26, 0);
        int x = pw / 6, w = pw * 2 / 3;
        // Open has not yet cleared m_numbers for untitled boxes, so the label is tested here as
        // well.
        if (m_mode == 1 && m_numbers && HasLabel(m_source)) {
            // A one-column box grows (centred, up to its parent's width less a margin) until
            // its title fits beside the number label.
            int need = NumberedTitleWidth();
            if (need > w) {
                w = std::min(need, pw - 8);
                x = (pw - w) / 2;
            }
        }
        if (m_mode == 2) {
            x = pw / 20;
            w = pw * 9 / 10;
        } else if (m_mode == 3) {
            x = 0;
            w = pw;
        }
        // SetBounds takes the size first, then the position. A height of 86 in a parent of 240
        // puts the top at (240 - 16 - 86) / 2 = 69.
        SetBounds(w, h, x, (ph - 16 - h) / 2);
    }
    // Runs after the bounds are final, because the picture saved from the parent has to match the
    // area the box will cover.
    if (!m_parent) {
        AllocBuffer();
    } else {
        SaveUnder();
    }
}

void CChoose::Open() {
    if (HasLabel(m_source)) {
        m_flags |= k_hasTitle;
    } else {
        // The number label sits on the caption, so a box without a title has no label, and OnKey
        // then ignores the number keys too.
        m_numbers = false;
    }
    int lh = GfxGetFont(0).lineHeight;
    int title = (m_flags & k_hasTitle) ? 17 : 0;
    m_rowsFit = std::max((m_height - title - m_footerHeight - 9) / (lh + 1), 0);
    Recount();
    for (Column& c : m_col) {
        if (c.selected >= c.count) c.selected = std::max(c.count - 1, 0);
    }
    // The counts are ready at this point, so the source may call Select from here. A callback it
    // sets is lost, since it is cleared just below.
    if (m_source && m_source->notify) m_source->notify(this, k_chooseOpened, 0);
    m_prefix[0] = 0;
    callback = nullptr;
    Cmenu::SetBar(&k_chooseBar);
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(this);
    }
}

void CChoose::UpdateLayout() {
    if (!(m_flags & k_fullScreen)) {
        // The saved picture goes back before Place moves the box and saves again; otherwise the
        // new picture would contain the old box.
        RestoreUnder();
        Place(false);
    }
    int lh = GfxGetFont(0).lineHeight;
    int title = (m_flags & k_hasTitle) ? 17 : 0;
    m_rowsFit = std::max((m_height - title - m_footerHeight - 9) / (lh + 1), 0);
    Recount();
    m_flags &= ~k_frameDrawn;
}

// With left entry 2 and middle entry 4 selected in three columns, the right column yields entry 4
// of entry 2, with parent 4 and grandparent 2. In two columns the parent is 2 and the grandparent
// 0. A missing entry yields null, which counts as empty.
const TChooseSource* CChoose::ColumnSource(int column, int& parent, int& grandparent) {
    parent = grandparent = 0;
    if (column == k_left || m_mode == 1) return m_source;
    int l = m_col[k_left].selected;
    auto* left = static_cast<const TChooseSource*>(SourceEntry(this, m_source, l, 0, 0));
    if (m_mode == 2 || column == k_middle) {
        parent = l;
        return left;
    }
    int m = m_col[k_middle].selected;
    parent = m;
    grandparent = l;
    return static_cast<const TChooseSource*>(SourceEntry(this, left, m, l, 0));
}

// Asks the source again instead of using the cached count, so a list that changed since the last
// Recount is seen.
int CChoose::ColumnCount(int column) {
    int parent, grandparent;
    const TChooseSource* source = ColumnSource(column, parent, grandparent);
    return SourceCount(this, source, parent, grandparent);
}

const TLabelSource* CChoose::ColumnEntry(int column, int index) {
    int parent, grandparent;
    const TChooseSource* source = ColumnSource(column, parent, grandparent);
    return SourceEntry(this, source, index, parent, grandparent);
}

// Refreshes count, visible and more for the slots the mode uses, leaving first and selected alone.
// With room for 5 rows, 12 entries give 5 visible and a scroll bar, 3 entries give 3 and none.
void CChoose::Recount() {
    int used[3] = {k_right, -1, -1};
    if (m_mode == 2) used[1] = k_left;
    if (m_mode == 3) used[1] = k_middle, used[2] = k_left;
    for (int column : used) {
        if (column < 0) continue;
        Column& c = m_col[column];
        c.count = ColumnCount(column);
        c.visible = std::min(m_rowsFit, c.count);
        c.more = m_rowsFit < c.count;
    }
}

int CChoose::ItemCount() { return ColumnCount(m_active); }

const TLabelSource* CChoose::GetItem(int index) { return SourceEntry(this, m_source, index, 0, 0); }

// The cast holds only where the first level lists sources, so this is for boxes of two or three
// columns.
const TLabelSource* CChoose::GetSubItem(int index, int category) {
    auto* source = static_cast<const TChooseSource*>(GetItem(category));
    return SourceEntry(this, source, index, category, 0);
}

const TLabelSource* CChoose::GetSubSubItem(int index, int middle, int left) {
    auto* source = static_cast<const TChooseSource*>(GetSubItem(middle, left));
    return SourceEntry(this, source, index, middle, left);
}

const char16_t* CChoose::ItemText(int index) {
    int parent, grandparent;
    const TChooseSource* source = ColumnSource(m_active, parent, grandparent);
    return LabelText(SourceEntry(this, source, index, parent, grandparent), this, index, parent,
                     grandparent);
}

void CChoose::ResetColumnsRightOf(int column) {
    // Slots further right have lower numbers: from the left slot this clears 1 and 0, from the
    // right slot nothing.
    for (int c = column - 1; c >= 0; --c) m_col[c].first = m_col[c].selected = 0;
}

// Selects `index` in `column` and scrolls it into view; columns to its right
// start again at their first entry.
void CChoose::SelectIn(int column, int index) {
    Column& c = m_col[column];
    bool moved = c.selected != index;
    c.selected = index;
    if (index < c.first) c.first = index;
    // Scrolls just far enough: with 5 rows from 0, index 7 makes 3 the first row. The next line
    // keeps the last page full, so 12 entries never start later than 7.
    if (c.visible > 0 && index >= c.first + c.visible) c.first = index - c.visible + 1;
    c.first = std::max(0, std::min(c.first, c.count - c.visible));
    // Must precede Recount, which finds the columns to the right through these selections.
    if (moved) ResetColumnsRightOf(column);
    Recount();
}

bool CChoose::Select(int index, bool strict) {
    Column& c = m_col[m_active];
    c.count = ColumnCount(m_active);
    if (index < 0 || index >= c.count) {
        if (strict) return false;
        // Without strict, a bad index falls back to the first entry, and an empty list ends up
        // with 0 selected.
        index = 0;
    }
    bool moved = c.selected != index;
    c.selected = index;
    // Shows the first or last page when the entry lies on it, else puts the entry at the top. With
    // 20 entries and 5 rows, index 3 starts at 0, index 17 at 15 and index 10 at 10.
    if (index < c.visible) {
        c.first = 0;
    } else if (c.count - index < c.visible) {
        c.first = c.count - c.visible;
    } else {
        c.first = index;
    }
    if (moved) ResetColumnsRightOf(m_active);
    Recount();
    return true;
}

CChoose* DesktopFocusedChoose() {
    // The cast gives null both for another kind of window and for no focus, and the soft key then
    // does nothing.
    return g_desktop ? dynamic_cast<CChoose*>(g_desktop->Focus()) : nullptr;
}

bool CChoose::OkAction(const TSoftKey*, int) {
    if (CChoose* box = DesktopFocusedChoose()) box->Ok();
    return true;
}

bool CChoose::CancelAction(const TSoftKey*, int) {
    if (CChoose* box = DesktopFocusedChoose()) box->Cancel();
    return true;
}

// The callbacks may destroy the box: nothing touches it after them.
void CChoose::Ok() {
    // Left of the last column OK only opens the next column, and beeps when that one is empty.
    if ((m_mode == 2 && m_active == k_left) || (m_mode == 3 && m_active != k_right)) {
        if (!MoveRight()) TkBeep();
        return;
    }
    int selected = m_col[k_right].selected;
    if (ColumnCount(k_right) == 0) {
        TkBeep();
        return;
    }
    auto* item = static_cast<const TChooseItem*>(ColumnEntry(k_right, selected));
    if (item && item->accept) item->accept(item);
    // Copied before notify runs, since notify may delete the box and the member with it.
    TChooseNotifyFn boxCallback = callback;
    uint32_t handled =
        m_source && m_source->notify ? m_source->notify(this, k_chooseAccept, selected) : 0;
    if (!(handled & 1) && boxCallback)
        boxCallback(this, k_chooseAccept, static_cast<uintptr_t>(selected));
}

// Neither this nor Ok closes the box; that is left to notify or the callback. Bit 0 from notify
// keeps the callback from running.
void CChoose::Cancel() {
    TChooseNotifyFn boxCallback = callback;
    uint32_t handled = m_source && m_source->notify ? m_source->notify(this, k_chooseCancel, 0) : 0;
    if (!(handled & 1) && boxCallback) boxCallback(this, k_chooseCancel, 0);
}

void CChoose::Serialize(TSerialStream& stream) {
    Column& c = m_col[m_active];
    int32_t first = c.first, selected = c.selected;
    ArchI32(stream, first);
    ArchI32(stream, selected);
    if (!stream.IsReading() || stream.IsBroken()) return;
    // A saved state may name rows the list no longer has.
    if (!Select(selected, true)) return;
    // Select picked its own scroll position, so the saved one is put back within bounds. If fewer
    // rows are visible now, the selection may fall below them: first 2, selected 9 and 5 rows move
    // first to 5.
    c.first = std::max(0, std::min({first, selected, c.count - c.visible}));
    if (selected >= c.first + c.visible) c.first = selected - c.visible + 1;
}

bool CChoose::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return true;
    const char16_t* text = ItemCount() > 0 ? ItemText(m_col[m_active].selected) : u"";
    int n = 0;
    // Stops one unit short of size, so the terminating zero fits even when the text is cut.
    for (; text[n] && n < size - 1; ++n) buffer[n] = text[n];
    buffer[n] = 0;
    return true;
}

int CChoose::GetHelpId() {
    int parent, grandparent;
    const TChooseSource* holder = ColumnSource(m_active, parent, grandparent);
    const TLabelSource* entry =
        SourceEntry(this, holder, m_col[m_active].selected, parent, grandparent);
    int id = k_helpInherit;
    if (entry) {
        // helpId is declared separately in the two record types, so the cast must follow the
        // column. An inherited id then passes to the column's source, the root source and last the
        // window that had the focus.
        id = m_active == k_right ? static_cast<const TChooseItem*>(entry)->helpId
                                 : static_cast<const TChooseSource*>(entry)->helpId;
    }
    if (id == k_helpInherit && holder) id = holder->helpId;
    if (id == k_helpInherit && m_source) id = m_source->helpId;
    if (id == k_helpInherit && previousFocus) id = previousFocus->GetHelpId();
    return id;
}
