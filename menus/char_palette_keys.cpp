// The character palette's keys: moving in the grid, the letters of the syllable input and
// the keys of that mode.

#include <algorithm>

#include "menus/char_palette.h"
#include "menus/pinyin_table.h"
#include "platform/sys_texts.h"
#include "system/key_layers.h"
#include "toolkit/event_queue.h"
#include "toolkit/label_string.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Routes the palette's keys by mode. OnKey tries letters first, then copy, cancel and accept, then
// the keys of the current mode, and leaves the rest to the base window. The first letter switches
// to syllable mode, where typing or deleting a letter runs LookUp to refill the candidates until
// no letter is left. The grid moves its selection through SelectCell, while syllable mode moves
// m_candSel and scrolls m_candFirst by whole lines.
constexpr int k_keyClear = k_keyDelete + k_keyShiftLayer, k_keyCopy = 28 + k_keyShiftLayer;

// The letter on a key (its physical key 16-44 without DEL, ALPHA and SHIFT, plain or in
// either alpha plane), lower case; 0 for any other key.
char16_t LetterOf(int code) {
    // Codes from 102 and from 153 are the two alpha planes, folded back onto the physical key: 123
    // becomes 21.
    int physical = code >= 153 ? code - 153 : code >= 102 ? code - 102 : code;
    if (code > 50 && code < 102) return 0;
    if (physical < 16 || physical > 44 || physical == 20 || physical == 36 || physical == 41)
        return 0;
    int index = physical - 16;
    // Each non-letter key passed on the way closes a gap, so the 26 letters run on: key 21 gives
    // 21 - 16 - 1 = 4, 'e', and key 44 gives 28 - 3 = 25, 'z'.
    if (physical > 20) --index;
    if (physical > 36) --index;
    if (physical > 41) --index;
    return static_cast<char16_t>(u'a' + index);
}

}  // namespace

bool CCharChooser::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    if (char16_t letter = LetterOf(code)) {
        Letter(letter);
        return true;
    }
    if (code == k_keyCopy) {
        char16_t text[k_maxCollected + 1];
        if (CopyText(text, k_maxCollected + 1) && ToolkitLinks().copyToClipboard)
            ToolkitLinks().copyToClipboard(text);
        return true;
    }
    if (code == k_keyOn) {
        Cancel();
        return true;
    }
    if (code == k_keyEnter) {
        Ok();
        return true;
    }
    bool moves = code == k_keyUp || code == k_keyDown || code == k_keyLeft || code == k_keyRight;
    // Delete and clear act here only while letters are held; in the grid they fall through to the
    // base window, as 60, 61, 65 and 66 do in syllable mode.
    if (m_syllableMode) {
        if (moves || code == k_keyDelete || code == k_keyClear) {
            KeySyllable(code);
            return true;
        }
    } else if (moves || code == 60 || code == 61 || code == 65 || code == 66) {
        KeyNormal(code);
        return true;
    }
    if (Cwindow::OnKey(event)) return true;
    // A key that nothing takes beeps but still counts as handled.
    TkBeep();
    return true;
}

void CCharChooser::MoveVertical(int delta) {
    int cols = Columns();
    int count = static_cast<int>(m_cells.size());
    if (count == 0) return;
    int rows = (count + cols - 1) / cols;
    int cell = SelectedCell();
    // Adding rows keeps the remainder from going negative, so delta must not be below -rows. With
    // 20 cells in 8 columns, cell 5 moved up lands in row 2 at 21, which is cut to the last cell,
    // 19.
    int row = (cell / cols + delta + rows) % rows;
    SelectCell(std::min(row * cols + cell % cols, count - 1));
}

void CCharChooser::KeyNormal(int code) {
    int cols = Columns();
    int count = static_cast<int>(m_cells.size());
    if (count == 0) return;
    int cell = SelectedCell();
    int rows = (count + cols - 1) / cols;
    switch (code) {
        case k_keyUp:
            MoveVertical(-1);
            break;
        case k_keyDown:
            MoveVertical(1);
            break;
        case k_keyRight:
            SelectCell(cell + 1 < count ? cell + 1 : 0);
            break;
        case k_keyLeft:
            SelectCell(cell > 0 ? cell - 1 : count - 1);
            break;
        case 60:
            SelectCell(cell % cols);
            break;
        case 66:
            SelectCell(std::min((rows - 1) * cols + cell % cols, count - 1));
            break;
        // The row's end may lie past the last cell: with 20 cells in 8 columns, cell 18 aims at 23
        // and stops at 19.
        case 61:
            SelectCell(std::min((cell / cols + 1) * cols - 1, count - 1));
            break;
        case 65:
            SelectCell(cell / cols * cols);
            break;
        default:
            break;
    }
    Repaint(true);
}

void CCharChooser::KeySyllable(int code) {
    int cols = Columns();
    // The number of candidates shown at once. At 0 the downward scroll is skipped, as it would
    // push m_candFirst past the selection.
    int capacity = cols * Rows();
    switch (code) {
        case k_keyUp:
            if (m_candSel - cols >= 0) m_candSel -= cols;
            break;
        case k_keyDown:
            // Candidates do not wrap as the grid does. With 10 of them in 8 columns, Down from 3
            // would reach 11, so the selection stays.
            if (m_candSel + cols < m_candCount) m_candSel += cols;
            break;
        case k_keyRight:
            if (m_candSel + 1 < m_candCount) ++m_candSel;
            break;
        case k_keyLeft:
            if (m_candSel > 0) --m_candSel;
            break;
        case k_keyDelete:
            // pop_back needs a letter to remove: Letter adds one on entering the mode, and
            // deleting the last one leaves it.
            m_letters.pop_back();
            if (m_letters.empty()) {
                LeaveSyllableMode();
                return;
            }
            m_label->SetText(m_letters.c_str());
            LookUp();
            return;
        case k_keyClear:
            LeaveSyllableMode();
            return;
        default:
            break;
    }
    // The shown lines follow the selected candidate.
    while (m_candSel < m_candFirst) m_candFirst = std::max(m_candFirst - cols, 0);
    while (capacity > 0 && m_candSel >= m_candFirst + capacity) m_candFirst += cols;
    Refresh();
}

void CCharChooser::Letter(char16_t c) {
    if (!m_syllableMode) {
        m_syllableMode = true;
        m_letterTyped = true;
        m_letters.clear();
        m_label->SetText(u"");
    }
    // Letters past the limit are dropped, though OnKey still takes the key.
    if (static_cast<int>(m_letters.size()) >= k_pinyinMaxLetters) return;
    m_letters.push_back(c);
    m_label->SetText(m_letters.c_str());
    LookUp();
}

void CCharChooser::LookUp() {
    m_row = PinyinFindRow(m_letters.c_str());
    // A negative row means no match: the list is empty, but the letters stay so that delete can go
    // back a step.
    m_candCount = m_row >= 0 ? k_pinyinTable[m_row].m_count : 0;
    m_candFirst = 0;
    m_candSel = 0;
    ShowBar();
    Refresh();
}

// Resets the state before the redraw. m_candFirst and m_candSel may keep old values here, since
// the next LookUp sets both to 0.
void CCharChooser::LeaveSyllableMode() {
    m_syllableMode = false;
    m_letters.clear();
    m_row = -1;
    m_candCount = 0;
    m_label->SetText(TkString(9));
    ShowBar();
    Refresh();
}
