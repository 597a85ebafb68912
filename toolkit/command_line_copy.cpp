// Copy mode of the command line: marking with BEGIN, END and ALL, and
// cutting or copying the marked text.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolkit/command_line.h"
#include "toolkit/toolkit_links.h"

namespace {

// Marks a stretch of the system's command line and cuts or copies it. The soft keys find that line
// through ToolkitLinks and act on its two marks, m_anchor and m_end, where -1 means no mark. Until
// END or ALL shows the selection, Paint moves m_end along with the cursor; afterwards both marks
// stay put. CopySelection finally reads them in order through Selection and clears them.
CCommandLine* SystemLine() { return ToolkitLinks().commandLine; }

const TSoftKey k_beginKey{nullptr, 494, {}, CCommandLine::SoftBegin, nullptr};
const TSoftKey k_endKey{nullptr, 345, {}, CCommandLine::SoftEnd, nullptr};
const TSoftKey k_allKey{nullptr, 377, {}, CCommandLine::SoftAll, nullptr};
const TSoftKey k_cutKey{nullptr, 1335, {}, CCommandLine::SoftCut, nullptr};
const TSoftKey k_copyKey{nullptr, 39, {}, CCommandLine::SoftCopy, nullptr};

}  // namespace

// InCopyMode compares the first key of this bar, and OnKey uses the k_modeBar flag to avoid
// opening it a second time.
const TMenuBar CCommandLine::k_copyBar = {
    {&k_beginKey, &k_endKey, &k_blankKey, &k_allKey, &k_cutKey, &k_copyKey}, TMenuBar::k_modeBar, nullptr};

void CCommandLine::ClearSelection() {
    m_anchor = m_end = -1;
    m_selShown = m_allSelected = false;
}

void CCommandLine::BeginMarking() {
    m_anchor = m_end = m_cursor;
    m_markLength = Length();
}

// The marks may lie in either order and are sorted here. Equal marks still return true with an
// empty range, which callers must expect; on false the outputs are left untouched.
bool CCommandLine::Selection(int& first, int& last) const {
    if (m_anchor < 0 || m_end < 0) return false;
    first = std::min(m_anchor, m_end);
    last = std::max(m_anchor, m_end);
    return true;
}

// BEGIN moves the anchor to the cursor, END fixes the other mark there and
// shows the selection; both start marking at the cursor when nothing is marked.
void CCommandLine::MarkAtCursor(bool begin) {
    if (Length() == 0) {
        TkBeep();
        return;
    }
    if (m_anchor < 0) m_anchor = m_end = m_cursor;
    m_allSelected = false;
    if (begin) {
        m_anchor = m_cursor;
        // Keeps the shown marks in order. With marks 2 and 6 and the cursor at 8, BEGIN first
        // gives 8 and 6, then swaps them to 6 and 8.
        if (m_selShown && m_anchor > m_end) std::swap(m_anchor, m_end);
    } else {
        m_end = m_cursor;
        m_selShown = true;
    }
    // Paint drops a shown selection when the length differs from this one, so it must be renewed
    // with each mark.
    m_markLength = Length();
}

bool CCommandLine::SoftBegin(const TSoftKey*, int) {
    if (CCommandLine* line = SystemLine()) line->MarkAtCursor(true);
    return true;
}

bool CCommandLine::SoftEnd(const TSoftKey*, int) {
    if (CCommandLine* line = SystemLine()) line->MarkAtCursor(false);
    return true;
}

bool CCommandLine::SoftAll(const TSoftKey*, int) {
    CCommandLine* line = SystemLine();
    if (!line) return false;
    if (line->Length() == 0) {
        TkBeep();
        return true;
    }
    // A second press of ALL takes the selection away again.
    if (line->m_allSelected) {
        line->ClearSelection();
        return true;
    }
    line->m_anchor = 0;
    line->m_end = line->Length();
    line->m_selShown = line->m_allSelected = true;
    line->m_markLength = line->Length();
    line->SetCursor(line->Length());
    return true;
}

// Copies the marked characters to the calculator clipboard; with cut they
// also leave the line.
void CCommandLine::CopySelection(bool cut) {
    int first, last;
    // The text may have become shorter since the last paint, so the end is checked here before
    // anything is read.
    if (!Selection(first, last) || first == last || last > Length()) {
        TkBeep();
        return;
    }
    if (auto copy = ToolkitLinks().copyToClipboard) {
        int n = last - first;
        auto* piece = static_cast<char16_t*>(std::malloc(sizeof(char16_t) * (n + 1)));
        if (piece) {
            std::memcpy(piece, m_text + first, sizeof(char16_t) * n);
            piece[n] = 0;
            copy(piece);
            // The piece is gone as soon as the clipboard function returns, so that function must
            // not keep the pointer.
            std::free(piece);
        }
    }
    // The range is held in local variables, so the deletion may move the cursor and text before
    // the marks are cleared.
    if (cut) DeleteRange(first, last);
    ClearSelection();
}

bool CCommandLine::SoftCut(const TSoftKey*, int) {
    if (CCommandLine* line = SystemLine()) line->CopySelection(true);
    return true;
}

bool CCommandLine::SoftCopy(const TSoftKey*, int) {
    if (CCommandLine* line = SystemLine()) line->CopySelection(false);
    return true;
}
