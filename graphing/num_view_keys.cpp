// The numeric view's keys, its in-place editing on the command line and its saved view state.

#include <algorithm>
#include <cstring>

#include "graphing/num_view.h"
#include "platform/le_bytes.h"
#include "system/clipboard.h"
#include "system/home_store.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_stored_check.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Turns keys into cursor moves, zooms and deletions, runs the in-place editor, and packs the
// view's state into bytes and back. Editing borrows the shared command line: starting an edit
// makes the view its owner and hooks its keys, and ending it undoes both. Accepting reads the
// number first, closes the editor and only then stores the value. Restoring checks the saved
// settings before changing anything, lays out the view to learn its row count, and reopens the
// editor last.
constexpr uint32_t k_textCancel = 5, k_textOk = 6, k_textInvalid = 431, k_textDeleteAll = 1054;
constexpr int k_copyChars = 99;

bool EditCancel(const TSoftKey*, int);
bool EditOk(const TSoftKey*, int);
TSoftKey Key(uint32_t id, bool (*action)(const TSoftKey*, int)) {
    TSoftKey k;
    k.labelId = id;
    k.action = action;
    return k;
}
const TSoftKey k_editCancelKey = Key(k_textCancel, EditCancel);
const TSoftKey k_editOkKey = Key(k_textOk, EditOk);
const TMenuBar k_editBar = [] {
    TMenuBar bar;
    // Each slot first gets the blank key, so that the slots not set below still point to a key.
    for (auto& k : bar.keys) k = &k_blankKey;
    bar.keys[4] = &k_editCancelKey;
    bar.keys[5] = &k_editOkKey;
    return bar;
}();

// Null when nobody is editing or when the owner is another kind of window; the edit keys then do
// nothing.
ABCNumView* EditingView() { return dynamic_cast<ABCNumView*>(ToolkitLinks().editOwner); }

bool EditCancel(const TSoftKey*, int) {
    if (ABCNumView* v = EditingView()) v->EndEdit();
    return true;
}
bool EditOk(const TSoftKey*, int) {
    if (ABCNumView* v = EditingView()) v->AcceptEdit();
    return true;
}

void ClearAnswer(Cwindow* previousFocus, int answer, uintptr_t) {
    // Only answer 1 clears the rows. The question was asked over the view, so the view arrives
    // here as the previous focus.
    if (answer != 1) return;
    if (auto* v = dynamic_cast<ABCNumView*>(previousFocus)) {
        v->ClearRows();
        v->Repaint(true);
    }
}

uint32_t MoveStep(Cwindow* window, uintptr_t key, uintptr_t) {
    auto* v = dynamic_cast<ABCNumView*>(window);
    if (!v) return 0;
    // Keys 9 and 15 move by rows, -1 and +1; 14 and 10 move by columns, -1 and +1.
    bool moved =
        key == 9 || key == 15 ? v->MoveRow(key == 15 ? 1 : -1) : v->MoveColumn(key == 10 ? 1 : -1);
    if (!moved) {
        SysBeep();
        return 0;
    }
    v->Repaint(true);
    return 1;
}

}  // namespace

// ---- Keys ----

bool ABCNumView::OnKey(const TEvent& event) {
    const auto& key = static_cast<const TKeyEvent&>(event);
    const int code = event.KeyCode();
    bool done = true;
    switch (code) {
        case 9:
        case 15:
        case 10:
        case 14:
            // If no key repeat can be started, the step is made once directly, so a press still
            // moves the cursor.
            if (!key.StartRepeat(this, MoveStep, uintptr_t(code))) MoveStep(this, code, 0);
            return true;
        case 20:
            done = DeleteRow();
            break;
        case 40:
        case 45:
            if (!(viewFlags & k_zoomKeys)) {
                done = false;
                break;
            }
            done = Zoom(code == 40 ? k_zoomOut : k_zoomIn);
            break;
        case 60:
            // In list mode this goes to the first value. Otherwise the offset stays and the cursor
            // goes to the top row shown.
            if (ListMode()) rowOffset = 0;
            cursorRow = 0;
            break;
        case 66:
            if (ListMode()) {
                const int last = std::max(settings->rowCount - 1, 0);
                // Scrolls only if the last value is out of sight. With 20 values and 7 rows from
                // offset 0, last is 19, the offset becomes 13 and the cursor row 6. With 3 values
                // at offset 3 the result would be -4, so it is raised to 0 and the cursor lands on
                // row 2.
                if (last < rowOffset || last >= rowOffset + m_rows) rowOffset = last - (m_rows - 1);
                if (rowOffset < 0) rowOffset = 0;
                cursorRow = last - rowOffset;
            } else {
                cursorRow = m_rows - 1;
            }
            break;
        case 65:
            currentColumn = FirstColumnAllowed();
            settings->firstColumn = 0;
            break;
        case 61: {
            const int last = GetColumnCount();
            // Also ends when MoveColumn refuses, so a column that cannot be entered does not hang
            // the loop.
            while (currentColumn < last && MoveColumn(1)) {
            }
            break;
        }
        case 71:
            if (!ListMode() || settings->rowCount == 0) {
                done = false;
                break;
            }
            // Nothing is deleted yet: the answer arrives later in ClearAnswer, which does its own
            // repaint.
            SysShowMessage(k_textDeleteAll, nullptr, ClearAnswer, true);
            return true;
        case 79: {
            char16_t buffer[k_copyChars + 1];
            if (!CopyText(buffer, k_copyChars + 1)) {
                done = false;
                break;
            }
            SysCopyToClipboard(buffer, false, false);
            return true;
        }
        default:
            // The base window gets the key first. What it leaves is returned as unhandled in
            // column 0, for view keys and for key 13; in a data column other keys beep, as nothing
            // can be typed there.
            if (Cwindow::OnKey(event)) return true;
            if (currentColumn == 0 || key.IsViewKey() || code == 13) return false;
            SysBeep();
            return true;
    }
    if (!done) {
        // A refused command still counts as handled, so the key goes no further.
        SysBeep();
        return true;
    }
    viewFlags |= k_repaint;
    Repaint(true);
    return true;
}

bool ABCNumView::OnText(const TEvent& event) {
    // The event's data word carries the address of the typed text, which becomes the editor's
    // first input.
    const auto* text = reinterpret_cast<const char16_t*>(event.data);
    if (!BeginEdit(0, text)) SysBeep();
    return true;
}

bool ABCNumView::BeginEdit(int, const char16_t* firstText) { return StartEdit(firstText); }

// ---- Editing ----

bool ABCNumView::Editing() const { return ToolkitLinks().editOwner == this; }

bool ABCNumView::StartEdit(const char16_t* text) {
    CCommandLine* line = ToolkitLinks().commandLine;
    // Only the independent column can be edited, and a second edit cannot start over a running
    // one.
    if (!line || currentColumn != 0 || Editing()) return false;
    line->SetText(nullptr);
    TEvent first;
    first.kind = k_eventText;
    first.data = reinterpret_cast<uintptr_t>(text);
    // The starting text goes in as a text event, as if typed. An empty text passes null and opens
    // an empty editor.
    CCommandLine::StartInPlaceEdit(this, &k_editBar, nullptr, text && *text ? &first : nullptr);
    line->keyHook = EditKey;
    return true;
}

bool ABCNumView::EditRowValue() {
    if (currentColumn != 0) return false;
    std::u16string text;
    const int index = rowOffset + cursorRow;
    // In list mode the cursor may stand past the last value. The editor then opens empty, and
    // AcceptEdit appends what is entered.
    if (!ListMode() || index < settings->rowCount) FormatFull(RowValue(cursorRow), text);
    return StartEdit(text.c_str());
}

void ABCNumView::EndEdit() {
    if (!Editing()) return;
    // Cleared first, so that Editing() is already false for whatever the calls below set off.
    ToolkitLinks().editOwner = nullptr;
    if (CCommandLine* line = ToolkitLinks().commandLine) {
        line->keyHook = nullptr;
        line->SetText(nullptr);
        line->Hide();
        line->SetFlags(line->Flags() | k_hidden);
    }
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    if (g_desktop) g_desktop->FocusWindow(this);
    viewFlags |= k_repaint;
    Repaint(true);
}

void ABCNumView::AcceptEdit() {
    if (!Editing()) return;
    TDecimal v{};
    // Must run before EndEdit, which empties the command line.
    if (!SysEvalCommandLineNumber(true, &v)) return;  // not a real: the editor stays open
    EndEdit();
    if (ListMode()) {
        TNumSettings& s = *settings;
        const int index = rowOffset + cursorRow;
        std::vector<TDecimal> values;
        // Works on a copy of all values and stores it as a whole. With 3 values, index 1 replaces
        // the second and index 3 appends a fourth. When the list is full the entry is dropped with
        // a beep, the editor being closed already.
        for (int i = 0; i < s.rowCount; ++i) values.push_back(GraphOwnValue(s, i));
        if (index < s.rowCount)
            values[index] = v;
        else if (s.rowCount < k_numMaxOwnValues)
            values.push_back(v);
        else {
            SysBeep();
            return;
        }
        if (!GraphSetOwnValues(s, values.data(), static_cast<int>(values.size()))) {
            SysBeep();
            return;
        }
        if (TAppInstance* app = SysCurrentApp()) app->m_flags |= k_appDataChanged;
        // Steps to the next row, so that several values can be entered one after another.
        MoveRow(1);
    } else if (!IsAllowed(v)) {
        SysShowMessage(k_textInvalid, nullptr, nullptr, false);
        return;
    } else {
        // The entered value becomes the start of the table, so cursor and offset return to the
        // top, where it is shown.
        settings->start = v;
        cursorRow = 0;
        rowOffset = 0;
    }
    viewFlags |= k_repaint;
    Repaint(true);
}

bool ABCNumView::EditKey(Cwindow* window, const TEvent& event) {
    auto* line = dynamic_cast<CCommandLine*>(window);
    ABCNumView* view = EditingView();
    if (!line || !view) return false;
    const int code = event.KeyCode();
    Cmenu* menu = ToolkitLinks().menu;
    const bool copyBar = menu && (menu->Current().flags & TMenuBar::k_modeBar);
    if (code == 50 || code == 46) {
        // While a mode bar lies over the edit bar, both keys only remove that bar and the
        // selection, and the edit goes on. Otherwise 50 accepts and 46 cancels.
        if (copyBar) {
            menu->PopMenu(true);
            line->ClearSelection();
        } else if (code == 50) {
            view->AcceptEdit();
        } else {
            view->EndEdit();
        }
        return true;
    }
    if (static_cast<const TKeyEvent&>(event).IsViewKey()) {
        // View keys are stopped here, so the view cannot be left in the middle of an edit.
        SysBeep();
        return true;
    }
    return false;
}

// ---- Saved state ----

void ABCNumView::SaveViewState(std::vector<uint8_t>& r, uint32_t flagMask) const {
    // Numbers are little-endian at fixed offsets: cursor row 8, column 12, offset 16, settings
    // from 24, then words from 104 to 120. The edit flag at 124 stays 0 when no edit is running.
    r.assign(136, 0);
    PutU32LE(r.data() + 8, static_cast<uint32_t>(cursorRow));
    PutU32LE(r.data() + 12, static_cast<uint32_t>(currentColumn));
    PutU32LE(r.data() + 16, static_cast<uint32_t>(rowOffset));
    uint8_t image[k_numSettingsImageSize];
    GraphEncodeNumSettings(*settings, image);
    std::memcpy(r.data() + 24, image, 80);
    PutU32LE(r.data() + 104, static_cast<uint32_t>(settings->listMode));
    PutU32LE(r.data() + 108, viewFlags & flagMask);
    PutU32LE(r.data() + 112, static_cast<uint32_t>(settings->firstColumn));
    PutU32LE(r.data() + 116, static_cast<uint32_t>(settings->visibleColumns));
    PutU32LE(r.data() + 120, static_cast<uint32_t>(settings->rowCount));
    CCommandLine* line = ToolkitLinks().commandLine;
    if (Editing() && line) {
        PutU32LE(r.data() + 124, 1);
        PutU32LE(r.data() + 128, static_cast<uint32_t>(line->Cursor()));
        const std::u16string text = line->Text();
        PutU32LE(r.data() + 132, static_cast<uint32_t>(text.size() + 1));
        for (char16_t c : text) {
            r.push_back(static_cast<uint8_t>(c & 0xFF));
            r.push_back(static_cast<uint8_t>(c >> 8));
        }
    }
    // Closes the text, and is written without an edit too, so the shortest record has 138 bytes.
    r.push_back(0);
    r.push_back(0);
}

// Lays the settings a numeric view's saved state carries over a settings image: its first 80
// bytes and the three words after them; the rest of the image stays as it is.
static void StateImage(const uint8_t* state, uint8_t* image) {
    // The state starts at byte 8 of the record, so state + 16 is record byte 24. The word at state
    // + 100 holds the view flags, which are not settings and are skipped.
    std::memcpy(image, state + 16, 80);
    PutU32LE(image + 80, GetU32LE(state + 96));
    PutU32LE(image + 84, GetU32LE(state + 104));
    PutU32LE(image + 88, GetU32LE(state + 108));
}

bool GraphNumViewStateOk(const uint8_t* state) {
    // The settings go into the app's data: they are judged as the app file's reader judges
    // them, and the cursor row and column are positions, never negative.
    uint8_t image[k_numSettingsImageSize] = {};
    StateImage(state, image);
    return SysStoredNumSettingsOk(image) && static_cast<int32_t>(GetU32LE(state)) >= 0 &&
           static_cast<int32_t>(GetU32LE(state + 4)) >= 0;
}

bool ABCNumView::RestoreViewState(const uint8_t* r, std::size_t size, uint32_t flagMask) {
    // 124 bytes reach to the end of the row count; the edit fields after them are optional and
    // tested separately below.
    if (!r || size < 124) return false;
    uint8_t image[k_numSettingsImageSize] = {};
    // Starts from the live settings, so what the state does not carry, such as the row count,
    // survives the decoding. A state that fails the check returns before the settings or the view
    // are touched.
    GraphEncodeNumSettings(*settings, image);
    StateImage(r + 8, image);
    if (!GraphNumViewStateOk(r + 8)) return false;
    GraphDecodeNumSettings(image, sizeof image, *settings);
    const uint32_t flags = GetU32LE(r + 108);
    // Only flags in the mask come from the record; the others keep their current values.
    viewFlags = (viewFlags & ~flagMask) | (flags & flagMask);
    // Has to come before the clamp below, which uses the m_rows it works out.
    ComputeLayout();
    cursorRow = std::clamp(static_cast<int32_t>(GetU32LE(r + 8)), 0, m_rows - 1);
    currentColumn = std::clamp(static_cast<int32_t>(GetU32LE(r + 12)), FirstColumnAllowed(),
                               std::max(GetColumnCount(), FirstColumnAllowed()));
    // In list mode the offset may equal the row count, the place just past the last value.
    rowOffset = static_cast<int32_t>(GetU32LE(r + 16));
    if (ListMode()) rowOffset = std::clamp(rowOffset, 0, std::max(settings->rowCount, 0));
    viewFlags |= k_repaint;
    if (size >= 136 && GetU32LE(r + 124) == 1) {
        const std::size_t length = GetU32LE(r + 132);
        std::u16string text;
        // Bounded by both the stored length and the real size, so a length larger than the record
        // cannot read past its end.
        for (std::size_t i = 0; i + 1 < length && 136 + 2 * i + 1 < size; ++i)
            text += static_cast<char16_t>(r[136 + 2 * i] | r[137 + 2 * i] << 8);
        if (StartEdit(text.c_str())) {
            if (CCommandLine* line = ToolkitLinks().commandLine)
                line->SetCursor(static_cast<int32_t>(GetU32LE(r + 128)));
        }
    }
    return true;
}
