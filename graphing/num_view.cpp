// The numeric view's table model: the settings record and its own values, row values, the
// allowed-value test, cursor moves, zoom and reset, and the list-mode row operations.

#include "graphing/num_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "graphing/zoom_menu.h"
#include "platform/le_bytes.h"
#include "platform/sys_texts.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "toolkit/command_line.h"
#include "toolkit/toolkit_links.h"

namespace {

// Computes table rows on demand from a settings record that the view points to but does not own,
// so changes to it outlive the view. In automatic mode, screen row n is start + (rowOffset +
// n)·step; in list mode it is the own value at that index. Moves and zooms adjust the cursor, the
// offset and the settings, then set k_repaint instead of drawing. Inserting, deleting and sorting
// build a complete new list and swap it in through GraphSetOwnValues, so a failed allocation
// leaves the old one in force.
constexpr TDecimal k_negInfinity = DecMakeConst(k_decKindNegInf, 0, 0);
constexpr TDecimal k_posInfinity = DecMakeConst(k_decKindPosInf, 0, 0);

TDecimal FromInt(int32_t n) {
    TDecimal d{};
    DecFromInt32(n, d);
    return d;
}

TDecimal Parsed(const char16_t* text) {
    TDecimal d{};
    DecParseW(text, d, nullptr, true, u'.', 0);
    return d;
}

void MarkSaved() {
    // The row operations call this only after the new list is in place, so a refused edit does not
    // mark the app's data as changed.
    if (TAppInstance* app = SysCurrentApp()) app->m_flags |= k_appDataChanged;
}

}  // namespace

// ---- The settings record ----

TNumSettings GraphDefaultNumSettings() {
    TNumSettings s;
    s.start = FromInt(0);
    s.step = Parsed(u"0.1");  // 0.1
    s.zoom = FromInt(4);
    return s;
}

void GraphEncodeNumSettings(const TNumSettings& s, uint8_t* out) {
    std::memcpy(out, &s.start, 16);
    std::memcpy(out + 16, &s.step, 16);
    std::memcpy(out + 32, &s.zoom, 16);
    std::memcpy(out + 48, &s.prevStart, 16);
    std::memcpy(out + 64, &s.prevStep, 16);
    // The words are written one by one at fixed offsets, so the image does not depend on the
    // host's pointer size or byte order for them.
    PutU32LE(out + 80, static_cast<uint32_t>(s.listMode));
    PutU32LE(out + 84, static_cast<uint32_t>(s.firstColumn));
    PutU32LE(out + 88, static_cast<uint32_t>(s.visibleColumns));
    PutU32LE(out + 92, static_cast<uint32_t>(s.rowCount));
    PutU32LE(out + 96, 0);
}

bool GraphDecodeNumSettings(const uint8_t* in, std::size_t size, TNumSettings& s) {
    if (!in || size < k_numSettingsImageSize) return false;
    std::memcpy(&s.start, in, 16);
    std::memcpy(&s.step, in + 16, 16);
    std::memcpy(&s.zoom, in + 32, 16);
    std::memcpy(&s.prevStart, in + 48, 16);
    std::memcpy(&s.prevStep, in + 64, 16);
    s.listMode = GetU32LE(in + 80) != 0 ? 1 : 0;
    // Stored words are forced into range: a first column of -1 becomes 0, and a visible count of 0
    // becomes 1 or 9 becomes 4. The row count at 92 is not read, because it must match the array
    // already in memory.
    s.firstColumn = std::max<int32_t>(0, static_cast<int32_t>(GetU32LE(in + 84)));
    s.visibleColumns = std::clamp<int32_t>(static_cast<int32_t>(GetU32LE(in + 88)), 1, 4);
    return true;
}

bool GraphLoadOwnValues(TNumSettings& s, const uint8_t* data, std::size_t size) {
    // A partial value at the end is dropped: 20 bytes give 2 values.
    const int count = static_cast<int>(std::min<std::size_t>(size / 8, k_numMaxOwnValues));
    TPackedDecimal* values = nullptr;
    if (count > 0) {
        values = static_cast<TPackedDecimal*>(std::malloc(sizeof(TPackedDecimal) * count));
        if (!values) return false;
        for (int i = 0; i < count; ++i) {
            values[i].m_low = GetU32LE(data + 8 * i);
            values[i].m_high = GetU32LE(data + 8 * i + 4);
        }
    }
    // The old array is released only once the new one is filled. It must be null or come from
    // malloc, as everywhere in this record.
    std::free(s.ownValues);
    s.ownValues = values;
    s.rowCount = count;
    return true;
}

std::vector<uint8_t> GraphSaveOwnValues(const TNumSettings& s) {
    std::vector<uint8_t> out(static_cast<std::size_t>(std::max(s.rowCount, 0)) * 8);
    for (int i = 0; i < s.rowCount && s.ownValues; ++i) {
        PutU32LE(out.data() + 8 * i, s.ownValues[i].m_low);
        PutU32LE(out.data() + 8 * i + 4, s.ownValues[i].m_high);
    }
    return out;
}

void GraphFreeOwnValues(TNumSettings& s) {
    std::free(s.ownValues);
    s.ownValues = nullptr;
    s.rowCount = 0;
}

bool GraphSetOwnValues(TNumSettings& s, const TDecimal* values, int count) {
    if (count < 0 || count > k_numMaxOwnValues) return false;
    // Zero is handled apart because malloc(0) may return null, which would look like a lack of
    // memory.
    if (count == 0) {
        GraphFreeOwnValues(s);
        return true;
    }
    auto* packed = static_cast<TPackedDecimal*>(std::malloc(sizeof(TPackedDecimal) * count));
    if (!packed) return false;
    for (int i = 0; i < count; ++i) packed[i] = DecPack(values[i]);
    std::free(s.ownValues);
    s.ownValues = packed;
    s.rowCount = count;
    return true;
}

TDecimal GraphOwnValue(const TNumSettings& s, int i) {
    TDecimal d{};
    if (i >= 0 && i < s.rowCount && s.ownValues) DecUnpack(s.ownValues[i], d);
    return d;
}

// ---- The view ----

ABCNumView::ABCNumView(const TRectSpec& placement, TNumSettings* settings_, const char16_t* letter,
                       uint32_t titleId, uint32_t flags)
    : Cwindow(placement.parent ? placement.parent() : nullptr, placement.x, placement.y,
              placement.w, placement.h),
      settings(settings_),
      lowerLimit(k_negInfinity),
      upperLimit(k_posInfinity),
      viewFlags(flags & ~0x40u) {
    // Only a text of exactly one character is taken; null, empty or longer text falls back to X.
    columnLetter = letter && letter[0] && !letter[1] ? letter[0] : u'X';
    if (titleId) {
        const char16_t* t = SysGetString(static_cast<TTextId>(titleId));
        title = t ? t : u"";
    }
    if (!(viewFlags & k_ownFont) && TkSettingsFont() == 2) viewFlags |= k_bigFont;
    // The split layout has a fixed width: one data column beside the independent one, or two when
    // there is none.
    if (viewFlags & k_splitColumns)
        settings->visibleColumns = (viewFlags & k_noIndependent) ? 2 : 1;
    settings->visibleColumns = std::clamp(settings->visibleColumns, 1, 4);
    currentColumn = FirstColumnAllowed();
    viewFlags |= k_repaint;
    ComputeLayout();
}

ABCNumView::~ABCNumView() {
    if (Editing()) EndEdit();
    if (settings && !ListMode()) {
        // The scroll offset dies with the view, so it is folded into start: with start 0, step 0.1
        // and offset 5, start becomes 0.5 and a later view opens on the same top row. An undefined
        // top row is not stored.
        TDecimal top = RowValue(0);
        if (top.m_kind != k_decKindNaN) settings->start = top;
    }
    if (m_usedOwnFont) {
        if (CCommandLine* line = ToolkitLinks().commandLine) line->SetFont(0);
    }
    // Clears the global pointer so that it does not outlive the view.
    if (GraphCurrentNumView() == this) GraphSetCurrentNumView(nullptr);
}

std::u16string ABCNumView::GetColumnInfo(int) { return u""; }

TDecimal ABCNumView::RowValue(int row) const {
    const int index = rowOffset + row;
    if (ListMode()) return GraphOwnValue(*settings, index);
    // Each row is worked out from start by one multiplication, not by adding step to the row
    // above, so rounding errors do not build up while scrolling.
    TDecimal product{}, sum{};
    DecMul(FromInt(index), settings->step, product);
    DecAdd(settings->start, product, sum);
    return sum;
}

// Both limits are inclusive, and the constructor's infinities make them refuse nothing finite
// until they are set. The validator comes last, so it sees only values that have passed the flags
// and limits.
bool ABCNumView::IsAllowed(const TDecimal& v) {
    if (v.m_kind == k_decKindNaN) return false;
    if ((viewFlags & k_noNegative) && v.m_kind < 0) return false;
    if ((viewFlags & k_integersOnly) && !DecIsInteger(v)) return false;
    if (DecLess(v, lowerLimit) || DecLess(upperLimit, v)) return false;
    if (validator && !validator(this, v)) return false;
    return true;
}

TDecimal ABCNumView::CellValue(int column, const TDecimal& value) {
    return cellComputer ? cellComputer(this, column, value) : ComputeCell(column, value);
}

bool ABCNumView::MoveRow(int delta) {
    if (delta == 0) return true;
    const int target = cursorRow + delta;
    if (ListMode()) {
        const int index = rowOffset + target;
        // An index equal to rowCount is accepted: with 3 own values the cursor can reach index 3,
        // the blank row after the list, but not 4.
        if (index < 0 || index > settings->rowCount) return false;
    } else if (!IsAllowed(RowValue(target))) {
        return false;
    }
    // A target off the page is turned into scrolling, keeping offset + cursor unchanged. With 10
    // rows, moving from row 9 to 10 adds 1 to rowOffset and puts the cursor back on 9, so it rests
    // on the value just tested.
    cursorRow = target;
    if (cursorRow < 0) {
        rowOffset += cursorRow;
        cursorRow = 0;
    } else if (cursorRow >= m_rows) {
        rowOffset += cursorRow - (m_rows - 1);
        cursorRow = m_rows - 1;
    }
    viewFlags |= k_repaint;
    return true;
}

bool ABCNumView::MoveColumn(int delta) {
    const int last = GetColumnCount();
    const int target = currentColumn + delta;
    if (target < FirstColumnAllowed() || target > last) return false;
    currentColumn = target;
    // Column 0 is the independent one and data columns count from 1, while firstColumn counts data
    // columns from 0. With 2 visible and firstColumn 0, moving to column 3 sets firstColumn to 1,
    // so columns 2 and 3 show.
    if (currentColumn >= 1) {
        const int visible = settings->visibleColumns;
        if (currentColumn - 1 < settings->firstColumn) settings->firstColumn = currentColumn - 1;
        if (currentColumn - 1 >= settings->firstColumn + visible)
            settings->firstColumn = currentColumn - visible;
    }
    viewFlags |= k_repaint;
    return true;
}

void ABCNumView::ResetByType(int type) {
    TDecimal zero = FromInt(0);
    // Tables start at 0 unless the lower limit lies above it, so the first row is not below the
    // limit.
    settings->start = DecLess(zero, lowerLimit) ? lowerLimit : zero;
    rowOffset = 0;
    switch (type) {
        case k_zoomDecimal:
            settings->step = Parsed(u"0.1");
            break;
        case k_zoomInteger:
            settings->step = FromInt(1);
            break;
        case k_zoomTrig:
            // Both steps are the same angle, 7.5 degrees, the second in radians.
            settings->step = GraphAngleIsDegrees() ? Parsed(u"7.5") : Parsed(u"0.1308996939");
            break;
        default:
            break;
    }
    viewFlags |= k_repaint;
}

bool ABCNumView::Zoom(int type) {
    if (ListMode() || type < k_zoomIn || type > k_zoomUndo) return false;
    TNumSettings& s = *settings;
    if (type == k_zoomUndo) {
        if (s.prevStart.m_kind == k_decKindNaN) return false;
        // The present view is saved while the previous one is restored, so a second undo brings
        // back the zoomed table. The top row's value is kept instead of start because rowOffset is
        // about to be cleared.
        const TDecimal top = RowValue(0);
        s.start = s.prevStart;
        s.prevStart = top;
        std::swap(s.step, s.prevStep);
        rowOffset = 0;
        viewFlags |= k_repaint;
        return true;
    }
    // The integer-only refusal comes before anything is stored, so that a refused zoom
    // leaves the undo values as they were.
    if (type == k_zoomIn && (viewFlags & k_integersOnly) && DecLess(s.step, s.zoom)) return false;
    // Both values must be read before start, step or rowOffset changes, since RowValue depends on
    // all three.
    const TDecimal top = RowValue(0);
    const TDecimal atCursor = RowValue(cursorRow);
    s.prevStart = top;
    s.prevStep = s.step;
    if (type >= k_zoomDecimal) {
        ResetByType(type);
        return true;
    }
    TDecimal step{};
    if (type == k_zoomIn)
        DecDiv(s.step, s.zoom, step);
    else
        DecMul(s.step, s.zoom, step);
    s.start = atCursor;
    s.step = step;
    // The cursor row becomes index 0, so its value stays in place while the others spread around
    // it. With the cursor on row 3 at 0.3, zooming out from step 0.1 by 4 gives step 0.4 and a top
    // row of -0.9.
    rowOffset = -cursorRow;
    // Zooming out can push the top row out of the allowed range, as -0.9 is under k_noNegative.
    // The cursor's value then moves to the top row, and the table runs on from 0.3.
    if (type == k_zoomOut && cursorRow != 0 && !IsAllowed(RowValue(0))) {
        s.start = atCursor;
        cursorRow = 0;
        rowOffset = 0;
    }
    viewFlags |= k_repaint;
    return true;
}

std::vector<int> ABCNumView::ZoomChoiceTypes() const {
    std::vector<int> types = {k_zoomIn, k_zoomOut};
    // Integer-only tables are not offered the decimal and trig types, whose steps are fractions.
    if (viewFlags & k_integersOnly)
        types.push_back(k_zoomInteger);
    else
        types.insert(types.end(), {k_zoomDecimal, k_zoomInteger, k_zoomTrig});
    if (settings->prevStart.m_kind != k_decKindNaN) types.push_back(k_zoomUndo);
    return types;
}

void ABCNumView::SetStartValue(const TDecimal& value, bool atLastRow) {
    if (ListMode()) return;
    settings->start = value;
    // The given value always lands under the cursor. On the last of 10 rows the cursor is 9 and
    // the offset -9, so the top row is 9 steps lower.
    cursorRow = atLastRow ? m_rows - 1 : 0;
    rowOffset = -cursorRow;
    viewFlags |= k_repaint;
}

void ABCNumView::CenterOn(const TDecimal& value, const TDecimal& step) {
    if (ListMode()) return;
    settings->start = value;
    settings->step = step;
    cursorRow = (m_rows - 1) / 2;
    rowOffset = -cursorRow;
    // Drops rows below the lower limit from the top while offset + cursor stays 0, so the centred
    // value remains under the cursor. With 9 rows, value 0.2, step 0.1 and limit 0, the cursor
    // goes from row 4 to row 2 and the top row is 0.
    while (cursorRow > 0 && DecLess(RowValue(0), lowerLimit)) {
        ++rowOffset;
        --cursorRow;
    }
    viewFlags |= k_repaint;
}

bool ABCNumView::InsertRow() {
    if (!ListMode() || Editing()) return false;
    TNumSettings& s = *settings;
    if (s.rowCount >= k_numMaxOwnValues) return false;
    const int at = std::clamp(rowOffset + cursorRow, 0, s.rowCount);
    std::vector<TDecimal> values(static_cast<std::size_t>(s.rowCount) + 1);
    // j advances only when an old value is copied, so later values shift by one: inserting at
    // index 1 of 5, 7 gives 5, 0, 7. On the blank row the new 0 is appended.
    for (int i = 0, j = 0; i <= s.rowCount; ++i)
        values[i] = i == at ? FromInt(0) : GraphOwnValue(s, j++);
    if (!GraphSetOwnValues(s, values.data(), static_cast<int>(values.size()))) return false;
    MarkSaved();
    viewFlags |= k_repaint;
    return true;
}

bool ABCNumView::DeleteRow() {
    if (!ListMode() || currentColumn != 0) return false;
    TNumSettings& s = *settings;
    const int at = rowOffset + cursorRow;
    if (at < 0 || at >= s.rowCount) return false;
    std::vector<TDecimal> values;
    for (int i = 0; i < s.rowCount; ++i)
        if (i != at) values.push_back(GraphOwnValue(s, i));
    // The cursor keeps its index, so the next value moves up under it, or the blank row if the
    // last one went. Removing the only value passes a count of 0, which frees the list.
    if (!GraphSetOwnValues(s, values.data(), static_cast<int>(values.size()))) return false;
    MarkSaved();
    viewFlags |= k_repaint;
    return true;
}

bool ABCNumView::ClearRows() {
    if (!ListMode() || settings->rowCount == 0) return false;
    GraphFreeOwnValues(*settings);
    cursorRow = 0;
    rowOffset = 0;
    MarkSaved();
    viewFlags |= k_repaint;
    return true;
}

bool ABCNumView::SortRows(int order) {
    TNumSettings& s = *settings;
    if (!ListMode() || s.rowCount < 2) return false;
    std::vector<TDecimal> values(static_cast<std::size_t>(s.rowCount)), keys(values.size());
    for (int i = 0; i < s.rowCount; ++i) {
        values[i] = GraphOwnValue(s, i);
        // Keys are computed once per row before sorting, so cells are not evaluated again at every
        // comparison. The independent column sorts by the values themselves, a data column by its
        // results.
        keys[i] = currentColumn == 0 ? values[i] : CellValue(currentColumn - 1, values[i]);
    }
    std::vector<int> index(values.size());
    std::iota(index.begin(), index.end(), 0);
    // Undefined keys go last in either order.
    std::stable_sort(index.begin(), index.end(), [&](int a, int b) {
        const bool na = keys[a].m_kind == k_decKindNaN, nb = keys[b].m_kind == k_decKindNaN;
        if (na || nb) return !na && nb;
        return order == 0 ? DecLess(keys[a], keys[b]) : DecLess(keys[b], keys[a]);
    });
    std::vector<TDecimal> sorted;
    for (int i : index) sorted.push_back(values[i]);
    if (!GraphSetOwnValues(s, sorted.data(), s.rowCount)) return false;
    MarkSaved();
    viewFlags |= k_repaint;
    return true;
}

void ABCNumView::ToggleBig() {
    viewFlags ^= k_bigFont;
    if (viewFlags & k_ownFont) {
        if (CCommandLine* line = ToolkitLinks().commandLine) {
            line->SetFont(viewFlags & k_bigFont ? 2 : 1);
            // Tells the destructor to set the command line's font back to 0.
            m_usedOwnFont = true;
        }
    }
    ComputeLayout();
    // Keep the cursor on the page: the value under it stays where it is in the list.
    if (cursorRow >= m_rows) {
        rowOffset += cursorRow - (m_rows - 1);
        cursorRow = m_rows - 1;
    }
    viewFlags |= k_repaint;
}

void ABCNumView::ToggleDefinition() {
    viewFlags ^= k_showDefinition;
    viewFlags |= k_repaint;
}

void ABCNumView::CycleWidth() {
    int& n = settings->visibleColumns;
    n = n >= 4 ? 1 : n + 1;
    // Going from 4 columns back to 1 could hide the current column, so it becomes the one shown:
    // column 3 sets firstColumn to 2. On the independent column the scroll position stays as it
    // was.
    if (n == 1 && currentColumn >= 1) settings->firstColumn = currentColumn - 1;
    if (currentColumn >= 1 && currentColumn - 1 >= settings->firstColumn + n)
        settings->firstColumn = currentColumn - n;
    viewFlags |= k_repaint;
}
