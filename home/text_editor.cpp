// Ctext: construction, focus, copy, the state record and the owners' helpers.
#include "home/text_editor.h"
#include "toolkit/toolkit_links.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "language/obj.h"
#include "system/sys_apps.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"

namespace {

// The saved state's words, in order.
enum : int {
    // Index of each 32-bit word in the record. k_wordCount comes after the last one and is
    // therefore 15, so inserting a word shifts those behind it and breaks records saved earlier.
    k_wSpare0, k_wSpare1, k_wColumn, k_wCursor, k_wAnchor, k_wAnchorX, k_wEndX, k_wEnd,
    k_wToken, k_wFirstLine, k_wEditorState, k_wLine, k_wOwnerValue, k_wLastLine, k_wLineCount,
    k_wordCount
};
// 15 words take 60 bytes and the four bytes after them end at 64, where the title starts.
constexpr std::size_t k_stateHead = 4 * k_wordCount + 4;

// Copies the word out with memcpy, so the record may start at an unaligned address.
int32_t ReadWord(const uint8_t* p, int k) {
    int32_t v;
    std::memcpy(&v, p + 4 * k, 4);
    return v;
}

}  // namespace

Ctext::Ctext(Cbitmap* parent, int x, int y, int w, int h, bool modal, bool readOnly,
             TEditRecord* record, const char16_t* title, uint32_t ownerValue)
    : Cwindow(parent, x, y, w, h),
      m_modal(modal),
      m_readOnly(readOnly),
      m_ownerValue(ownerValue),
      m_record(record),
      m_title(title ? title : u""),
      m_hasTitle(title != nullptr),
      m_textWidth(w - 10) {
    m_flags &= ~k_noTypedText;
    // Read before SetFocus(this) below; afterwards the desktop would name this editor, and a modal
    // one could not hand the focus back.
    previousFocus = g_desktop ? g_desktop->Focus() : nullptr;
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(this);
    }
    if (m_parent) m_parent->RestackChild(this, 0);
    // The lines must exist before the cursor is placed, since LineCount and IndexOf work on them.
    Reload();
    m_cursor = LineCount() == 1 ? m_length : IndexOf(0, 0);
    LocateCursor();
    ScrollToCursor();
    m_freeMemory = SysFreeMemory();
}

// Only a modal editor gives the focus back and pops a menu; any other leaves both to its owner.
Ctext::~Ctext() {
    EditFormatEditorGone(this);
    if (m_modal) {
        if (g_desktop && previousFocus) {
            g_desktop->CancelBlink();
            g_desktop->SetFocus(previousFocus);
        }
        if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    }
}

// Stops the blink only when the focus already belongs to another window.
bool Ctext::OnFocus(bool gaining) {
    if (!gaining && g_desktop && g_desktop->Focus() != this) g_desktop->CancelBlink();
    return Cwindow::OnFocus(gaining);
}

// The anchor may lie after the end: anchor 9 and end 4 give [4, 9). Without a selection the
// arguments stay untouched, which ApplyLineCode relies on.
bool Ctext::Selection(int& first, int& last) const {
    if (!m_selActive) return false;
    first = std::clamp(std::min(m_anchor, m_end), 0, m_length);
    last = std::clamp(std::max(m_anchor, m_end), 0, m_length);
    return true;
}

// `size` counts the zero unit, so 5 leaves room for 4 units of text. Tokens are stripped before
// the cut, so they use up none of it.
bool Ctext::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return true;
    buffer[0] = 0;
    int first, last;
    if (!Selection(first, last)) return true;
    std::u16string visible = EditStripTokens(Text() + first, static_cast<std::size_t>(last - first));
    std::size_t n = std::min(visible.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, visible.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return true;
}

// False means only that the object is no string; a refused insertion still returns true.
bool Ctext::AcceptString(TQVObj* string) {
    if (!string || !ObjIsString(string)) return false;
    InsertUnits(ObjStringText(string), ObjStringLength(string));
    return true;
}

void Ctext::Reload() {
    m_length = 0;
    if (m_record && m_record->text) {
        // The record's size is in bytes, hence the half; a negative size counts as zero.
        std::size_t bound = static_cast<std::size_t>(std::max(m_record->size, 0)) / 2;
        m_length = static_cast<int>(EditMeasureRichText(m_record->text, bound));
    }
    EndSelection();
    Reflow();
    ScrollToCursor();
}

void Ctext::Reset() {
    m_cursor = m_line = m_column = 0;
    m_firstLine = 0;
    m_cursorY = k_editTextTop;
    EndSelection();
    Reflow();
    if (resetCallback) resetCallback(this);
}

std::vector<uint8_t> Ctext::SaveState(int titleUnits) const {
    titleUnits = std::max(titleUnits, 0);
    // Ten title units give 64 + 22 = 86 bytes. The zero fill ends the title and pads a short one.
    std::vector<uint8_t> out(k_stateHead + 2 * (titleUnits + 1), 0);
    int32_t words[k_wordCount] = {};
    words[k_wColumn] = m_column;
    words[k_wCursor] = m_cursor;
    words[k_wAnchor] = m_anchor;
    words[k_wAnchorX] = m_anchorX;
    words[k_wEndX] = m_endX;
    words[k_wEnd] = m_end;
    words[k_wFirstLine] = m_firstLine;
    words[k_wLine] = m_line;
    // Only the low 16 bits are kept: 0x12345 is saved as 0x2345.
    words[k_wOwnerValue] = static_cast<int32_t>(m_ownerValue & 0xFFFF);
    words[k_wLastLine] = m_lastLine;
    words[k_wLineCount] = LineCount();
    std::memcpy(out.data(), words, sizeof(words));
    out[4 * k_wordCount] = m_selActive ? 1 : 0;
    out[4 * k_wordCount + 1] = static_cast<uint8_t>(m_selMode);
    out[4 * k_wordCount + 2] = m_overflow ? 1 : 0;
    std::size_t n = std::min(m_title.size(), static_cast<std::size_t>(titleUnits));
    std::memcpy(out.data() + k_stateHead, m_title.data(), 2 * n);
    return out;
}

// Everything read back is clamped into the text: the record may come from a
// file that belongs to another text.
bool Ctext::RestoreState(const uint8_t* data, std::size_t bytes) {
    if (!data || bytes < k_stateHead) return false;
    m_firstLine = std::clamp(ReadWord(data, k_wFirstLine), 0, LineCount() - 1);
    m_cursor = std::clamp(ReadWord(data, k_wCursor), 0, m_length);
    // The saved line and column are not read back; the position is worked out from the clamped
    // index.
    LocateCursor();
    int anchor = std::clamp(ReadWord(data, k_wAnchor), 0, m_length);
    int end = std::clamp(ReadWord(data, k_wEnd), 0, m_length);
    bool active = data[4 * k_wordCount] != 0;
    int mode = data[4 * k_wordCount + 1];
    EndSelection();
    if (active && anchor != end) {
        m_anchor = SkipFormatTokens(anchor);
        m_end = SkipFormatTokens(end);
        // Skipping tokens can bring both ends to the same unit, and then nothing is selected.
        m_selActive = m_anchor != m_end;
        m_selMode = m_selActive ? (mode == k_selLines ? k_selLines : k_selOpen) : k_selNone;
    }
    ScrollToCursor();
    return true;
}

Ctext* EditFocused() {
    Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
    return dynamic_cast<Ctext*>(focus);
}

// Fills only an empty editor. The name F gives "EXPORT F()", BEGIN, a blank line and "END;".
void EditNewProgramText(Ctext* editor, const char16_t* name) {
    if (!editor || editor->Length() > 0) return;
    std::u16string text = u"EXPORT " + std::u16string(name ? name : u"") + u"()\nBEGIN\n\nEND;\n";
    editor->SetCursorIndex(0);
    editor->InsertUnits(text.data(), text.size());
}

void EditNewNoteText(Ctext* editor) {
    if (!editor || editor->Length() > 0) return;
    EditResetNoteText(editor);
}

void EditInstall() { EditInstallRichTextOps(); }
