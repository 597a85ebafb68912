// The editor's keys: cursor moves with auto-repeat, delete and clear, the
// copy bar with its selection (BEGIN, END, LINE, ALL, CUT, COPY) and the
// page keys.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "home/text_editor.h"
#include "system/clipboard.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// The address of this key is how CopyBarUp recognises a copy bar, so it has to stay first in both
// bars below.
const TSoftKey k_beginKey{nullptr, k_textEditBegin, {}, EditSoftBegin, nullptr};
const TSoftKey k_endKey{nullptr, k_textEditEnd, {}, EditSoftEnd, nullptr};
const TSoftKey k_formatKey{nullptr, k_textEditFormat, {}, EditSoftFormat, nullptr};
// The label comes from a function because it changes while line mode is on.
const TSoftKey k_lineKey{CtextLineKeyLabel, k_textEditLine, {}, EditSoftLine, nullptr};
const TSoftKey k_allKey{nullptr, k_textEditAll, {}, EditSoftAll, nullptr};
const TSoftKey k_cutKey{nullptr, k_textEditCut, {}, EditSoftCut, nullptr};
const TSoftKey k_copyKey{nullptr, k_textEditCopy, {}, EditSoftCopy, nullptr};

// The page keys paint as one black key across both with the label and the
// arrows that say where more text lies.
bool PaintPageKey(const TSoftKey* key, Cmenu* menu, int x, int y, int w, int h);
const TSoftKey k_pageUpKey{nullptr, k_textEditPage, {}, EditSoftPageUp, PaintPageKey};
const TSoftKey k_pageDownKey{nullptr, k_textEditPage, {}, EditSoftPageDown, PaintPageKey};

// A 7 x 12 triangle pointing up or down.
void DrawTriangle(Cmenu* menu, int x, int y, bool up, int grey) {
    // Row r reaches r pixels to either side of column x + 3. Pointing up, the tip is at y + 4 and
    // the base at y + 7; pointing down, the two change places.
    for (int r = 0; r < 4; ++r) {
        int row = up ? y + 4 + r : y + 7 - r;
        menu->DrawHLine(x + 3 - r, x + 3 + r, row, grey);
    }
}

bool PaintPageKey(const TSoftKey* key, Cmenu* menu, int x, int y, int w, int h) {
    Ctext* editor = EditFocused();
    bool down = key == &k_pageDownKey;
    // The up key paints the face of both keys (its separator included) with the label
    // centred across them; the down key, painted after it, adds only its arrow, so that it
    // cannot paint over the label's right half.
    if (!down) {
        // Two keys and the one-pixel separator between them: with w at 30 the face is 61 wide. The
        // label gets 59 of these, one pixel less on either side.
        int both = 2 * w + 1;
        menu->DrawHLine(x, x + both, y, 0);
        menu->DrawRect(x, y + 1, both, h - 1, 7, 7);
    }
    if (!editor) return true;
    bool above = editor->CursorLine() > 0;
    bool below = editor->Overflow();
    if (down && !above && !below) return true;  // a plain black key
    if (!down) {
        uint32_t f =
            FmtFont(1) | uint32_t(2 * w + 1 - 2) | FmtTextLevel(0) | k_fmtCentre | FmtMost(127);
        menu->DrawText(TDrawText{TkString(k_textEditPage), x + 1, y + 3, f, nullptr});
        if (above) DrawTriangle(menu, x + 2, y + 2, true, 0);
    } else if (below) {
        // The 9 is the triangle's width of 7 and a margin of 2 at the key's right edge.
        DrawTriangle(menu, x + w - 9, y + 2, false, 0);
    }
    return true;
}

uint32_t StepRight(Cwindow* w, uintptr_t, uintptr_t) {
    return static_cast<Ctext*>(w)->MoveRight() ? 1 : 0;
}
uint32_t StepLeft(Cwindow* w, uintptr_t, uintptr_t) {
    return static_cast<Ctext*>(w)->MoveLeft() ? 1 : 0;
}
// The delta travels as an unsigned word and is turned back to signed here, so the -1 from OnKey
// arrives as -1. A read-only text scrolls its view and leaves the cursor alone.
uint32_t StepVertical(Cwindow* w, uintptr_t delta, uintptr_t) {
    auto* editor = static_cast<Ctext*>(w);
    int d = static_cast<int>(static_cast<intptr_t>(delta));
    return (editor->ReadOnly() ? editor->ScrollBy(d) : editor->MoveVertical(d)) ? 1 : 0;
}
uint32_t StepDelete(Cwindow* w, uintptr_t, uintptr_t) {
    auto* editor = static_cast<Ctext*>(w);
    int before = editor->Length();
    editor->DeleteBack();
    // Reports 1 when something was deleted and there is still text before the cursor; a DeleteBack
    // that changes nothing gives 0.
    return editor->Length() < before && editor->Cursor() > 0 ? 1 : 0;
}

void AnswerClear(Cwindow* previous, int answer, uintptr_t) {
    // The window handed back may be null or no editor, and the cast gives null for both. Answer 1
    // is the one that clears.
    auto* editor = dynamic_cast<Ctext*>(previous);
    if (answer == 1 && editor) editor->ClearAll();
}

}  // namespace

const char16_t* CtextLineKeyLabel(const TSoftKey*) {
    if (!g_desktop || !g_desktop->Focus()) return nullptr;
    Ctext* editor = EditFocused();
    bool lines = editor && editor->SelectionMode() == Ctext::k_selLines;
    return TkString(lines ? k_textEditLineOn : k_textEditLine);
}

const TMenuBar k_editNoteCopyBar = {
    {&k_beginKey, &k_endKey, &k_formatKey, &k_allKey, &k_cutKey, &k_copyKey},
    TMenuBar::k_modeBar,
    nullptr};
const TMenuBar k_editProgramCopyBar = {
    {&k_beginKey, &k_endKey, &k_lineKey, &k_allKey, &k_cutKey, &k_copyKey},
    TMenuBar::k_modeBar,
    nullptr};
const TSoftKey* g_editPageKeys[2] = {&k_pageUpKey, &k_pageDownKey};

bool Ctext::MoveRight() {
    if (m_length == 0 || m_selMode == k_selLines) return false;
    const TTextLine& line = m_lines[m_line];
    int before = m_cursor;
    // On a wrapped line the step past the last character gives the start of the next line, and
    // LocateCursor then places the cursor there. With 10 characters wrapped at index 10, going
    // right from column 9 lands on column 0 of the next line; with a line feed the cursor stops at
    // column 10 first.
    if (m_column < line.visible) {
        m_cursor = IndexOf(m_line, m_column + 1);
    } else if (m_line + 1 < LineCount()) {
        m_cursor = IndexOf(m_line + 1, 0);
    }
    LocateCursor();
    ScrollToCursor();
    return m_cursor != before;
}

bool Ctext::MoveLeft() {
    if (m_length == 0 || m_selMode == k_selLines) return false;
    int before = m_cursor;
    if (m_column > 0) {
        m_cursor = IndexOf(m_line, m_column - 1);
    } else {
        // Back to the end of an earlier line; a wrapped line's end is this
        // line's start, so its last character is taken instead.
        for (int line = m_line - 1; line >= 0 && m_cursor == before; --line) {
            const TTextLine& prev = m_lines[line];
            int column = prev.lineFeed ? prev.visible : std::max(prev.visible - 1, 0);
            m_cursor = IndexOf(line, column);
        }
    }
    LocateCursor();
    ScrollToCursor();
    return m_cursor != before;
}

bool Ctext::MoveVertical(int delta) {
    int target = m_line + delta;
    if (target < 0 || target >= LineCount()) return false;
    int column = m_column;
    if (m_selMode == k_selLines) {
        m_cursor = IndexOf(target, 0);
        LocateCursor();
        int a = std::min(m_lineAnchor, m_line), b = std::max(m_lineAnchor, m_line);
        m_anchor = m_lines[a].start;
        m_end = m_lines[b].end;
        m_selActive = true;
        ScrollToCursor();
        return true;
    }
    const TTextLine& line = m_lines[target];
    // The index behind a wrapped line's last character belongs to the next line, so the column
    // stops one short there. A line feed or the end of the text leaves room for the cursor behind
    // the last character.
    int most =
        line.lineFeed || target == LineCount() - 1 ? line.visible : std::max(line.visible - 1, 0);
    m_cursor = IndexOf(target, std::min(column, most));
    LocateCursor();
    ScrollToCursor();
    return true;
}

void Ctext::LineEdge(bool end) {
    const TTextLine& line = m_lines[m_line];
    int most =
        line.lineFeed || m_line == LineCount() - 1 ? line.visible : std::max(line.visible - 1, 0);
    m_cursor = IndexOf(m_line, end ? most : 0);
    LocateCursor();
}

void Ctext::TextEdge(bool end) {
    m_cursor = end ? m_length : 0;
    LocateCursor();
    ScrollToCursor();
}

bool Ctext::CopyBarUp() const {
    Cmenu* menu = ToolkitLinks().menu;
    return menu && menu->Current().keys[0] == &k_beginKey;
}

const TMenuBar* Ctext::CopyBar() const {
    return HasTokens() ? &k_editNoteCopyBar : &k_editProgramCopyBar;
}

void Ctext::EndSelection() {
    m_selActive = false;
    m_selMode = k_selNone;
}

void Ctext::SelectBegin() {
    if (m_selMode == k_selLines) LineEdge(false);
    m_anchor = m_cursor;
    // In open mode m_end is kept, so BEGIN can be moved after END was set: with 5 to 12 selected
    // and the cursor at 8, the selection becomes 8 to 12. Coming from no mode or line mode, an
    // inactive end collapses to the cursor, and the selection then stays inactive until END.
    if (m_selMode == k_selNone || m_selMode == k_selLines) m_end = m_selActive ? m_end : m_cursor;
    m_selMode = k_selOpen;
    m_selActive = m_selActive && m_anchor != m_end;
}

void Ctext::SelectEnd() {
    if (m_selMode == k_selLines || (m_length == 0)) return;
    // END without a BEGIN starts and ends at the cursor. The selection then counts as active
    // although it is empty, which is why CopySelection also compares first with last.
    if (m_selMode == k_selNone) {
        m_selMode = k_selOpen;
        m_anchor = m_cursor;
    }
    m_end = m_cursor;
    m_selActive = true;
}

void Ctext::SelectLineMode() {
    // A second press leaves line mode but keeps the selected lines, which BEGIN and END can then
    // adjust.
    if (m_selMode == k_selLines) {
        m_selMode = k_selOpen;
        return;
    }
    m_selMode = k_selLines;
    m_lineAnchor = m_line;
    m_anchor = m_lines[m_line].start;
    m_end = m_lines[m_line].end;
    m_selActive = m_anchor != m_end;
}

void Ctext::SelectAll() {
    if (m_length == 0) return;
    m_anchor = 0;
    m_end = m_length;
    m_selMode = k_selOpen;
    m_selActive = true;
    TextEdge(true);
}

// The selected units with the format run that the selection starts right
// after, so that a paste keeps the format.
bool Ctext::CopySelection() {
    if (m_length == 0) return false;
    int first, last;
    // The bounds have no values until Selection succeeds, so its result must be tested before they
    // are compared.
    if (!Selection(first, last) || first == last) {
        TkBeep();
        return false;
    }
    // Tokens are visited from the last one back so that adjoining ones chain: with tokens at 10 to
    // 14 and 14 to 18 and first at 18, first moves to 14 and then to 10.
    for (auto it = m_tokens.rbegin(); it != m_tokens.rend(); ++it) {
        if (!it->picture && it->start + it->length == first) first = it->start;
    }
    std::size_t units = static_cast<std::size_t>(last - first);
    // The record is the header, two bytes per unit and a zero unit at the end, which the zero fill
    // supplies; 5 units take 12 bytes behind the header. The kind goes at offset 0 and the visible
    // count at 4.
    std::vector<uint8_t> record(k_clipHeaderBytes + 2 * (units + 1), 0);
    uint32_t kind = k_clipRich;
    auto visible = static_cast<uint32_t>(EditMeasureRichText(Text() + first, units));
    std::memcpy(record.data(), &kind, 4);
    std::memcpy(record.data() + 4, &visible, 4);
    std::memcpy(record.data() + k_clipHeaderBytes, Text() + first, 2 * units);
    SysSetClipboardRecord(record.data(), record.size(), false, false);
    return true;
}

void Ctext::CutSelection() {
    // Nothing is deleted unless the copy succeeded, so a cut cannot lose text that never reached
    // the clipboard.
    if (!CopySelection()) return;
    DeleteSelection();
    EndSelection();
}

bool Ctext::OnKey(const TEvent& event) {
    if (keyHook && keyHook(this, event)) return true;
    const auto& key = static_cast<const TKeyEvent&>(event);
    int code = event.KeyCode();
    switch (code) {
        case 9:
        case 15:
            key.StartRepeat(this, StepVertical, static_cast<uintptr_t>(code == 9 ? -1 : 1));
            return true;
        case 10:
            key.StartRepeat(this, StepRight, 0);
            return true;
        case 14:
            key.StartRepeat(this, StepLeft, 0);
            return true;
        case 61:
        case 65:
            LineEdge(code == 61);
            return true;
        case 60:
        case 66:
            TextEdge(code == 66);
            return true;
        case 20:
            key.StartRepeat(this, StepDelete, 0);
            return true;
        case 71:
            if (m_selActive || m_readOnly) {
                Refuse(k_textEditSelectionActive);
            } else if (m_length > 0) {
                SysShowMessage(k_textEditClearAll, nullptr, AnswerClear, true);
            }
            return true;
        case 79:
            if (!CopyBarUp()) {
                // Opening the bar works like pressing BEGIN at the cursor, so END alone completes
                // a selection. With the bar already up, the key is taken and the selection stays
                // as it is.
                m_anchor = m_end = m_cursor;
                m_selMode = k_selOpen;
                m_selActive = false;
                if (Cmenu* menu = ToolkitLinks().menu) menu->SetMenu(CopyBar(), true);
            }
            return true;
        case 46:
            // Both branches go on to Cwindow::OnKey, so the key still has its ordinary effect
            // after the selection ends or the callback runs.
            if (CopyBarUp()) {
                EndSelection();
            } else if (closeCallback && m_record && m_record->changed) {
                closeCallback(this, m_record, false);
            }
            break;
        case 50:
            NewLine();
            return true;
        case 31:
        case 48:
            // Without noteKeys these codes go back unhandled at once, past both Cwindow::OnKey and
            // the beep of a modal editor.
            if (!noteKeys) return false;
            InsertUnits(code == 31 ? u"," : u".", 1);
            return true;
        default:
            if (key.IsViewKey()) return false;
            break;
    }
    if (Cwindow::OnKey(event)) return true;
    // A modal editor swallows keys that nobody handled, with a beep, instead of passing them on.
    if (m_modal) {
        TkBeep();
        return true;
    }
    return false;
}

namespace {

Ctext* FocusedEditor() { return EditFocused(); }

}  // namespace

bool EditSoftBegin(const TSoftKey*, int) {
    if (Ctext* e = FocusedEditor()) e->SelectBegin();
    return true;
}

bool EditSoftEnd(const TSoftKey*, int) {
    if (Ctext* e = FocusedEditor()) e->SelectEnd();
    return true;
}

bool EditSoftLine(const TSoftKey*, int) {
    if (Ctext* e = FocusedEditor()) e->SelectLineMode();
    return true;
}

bool EditSoftAll(const TSoftKey*, int) {
    if (Ctext* e = FocusedEditor()) e->SelectAll();
    return true;
}

bool EditSoftCut(const TSoftKey*, int) {
    if (Ctext* e = FocusedEditor()) e->CutSelection();
    return true;
}

bool EditSoftCopy(const TSoftKey*, int) {
    if (Ctext* e = FocusedEditor()) e->CopySelection();
    return true;
}

bool EditSoftPageUp(const TSoftKey*, int) {
    Ctext* e = FocusedEditor();
    if (!e) return true;
    // At the edge of the text the selection survives with a beep; it is dropped once the page has
    // moved.
    if (!e->PageUp()) {
        TkBeep();
        return true;
    }
    e->EndSelection();
    return true;
}

bool EditSoftPageDown(const TSoftKey*, int) {
    Ctext* e = FocusedEditor();
    if (!e) return true;
    if (!e->PageDown()) {
        TkBeep();
        return true;
    }
    e->EndSelection();
    return true;
}
