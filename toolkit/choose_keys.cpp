// Choose boxes: moving with keys, choosing by number or letter key, and
// type-ahead.
#include <algorithm>

#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Letters compared without case: ASCII, Latin-1 and Greek capitals fold down.
char16_t Fold(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // 0xD7 is the multiplication sign amid the Latin-1 capitals; adding 32 would turn it into the
    // division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c >= 0x391 && c <= 0x3A9) return static_cast<char16_t>(c + 32);
    return c;
}

// An empty prefix matches every text, and a text shorter than the prefix never matches.
bool StartsWith(const char16_t* text, const char16_t* prefix) {
    for (; *prefix; ++prefix, ++text) {
        if (!*text || Fold(*text) != Fold(*prefix)) return false;
    }
    return true;
}

// `text` joins the prefix when it comes within the type-ahead time of the
// previous text, else it starts a new one; the prefix keeps its first units.
void UpdatePrefix(char16_t* prefix, uint32_t& lastTime, const char16_t* text) {
    uint32_t now = TkTicks();
    int n = 0;
    // The unsigned difference stays right when the tick counter wraps: now 100 and last 0xFFFFFFF0
    // give 116.
    if (now - lastTime < CChoose::k_typeAheadMs) {
        while (prefix[n]) ++n;
    }
    for (; text && *text && n < CChoose::k_prefixUnits; ++text) prefix[n++] = *text;
    prefix[n] = 0;
    lastTime = now;
}

// The item number of each key code with the number option, -1 for others.
int NumberKeyIndex(int code) {
    // The results match the signs AppendNumber paints: indexes 0 to 8 are the digits 1 to 9, and 9
    // to 22 the letters A to N, so codes 16 and 30 stand for A and N.
    if (code >= 42 && code <= 44) return code - 42;
    if (code >= 37 && code <= 39) return code - 37 + 3;
    if (code >= 32 && code <= 34) return code - 32 + 6;
    if (code >= 16 && code <= 19) return code - 16 + 9;
    if (code >= 21 && code <= 30) return code - 21 + 13;
    return -1;
}

}  // namespace

int TChooseSource::TypeAhead(const TChooseSource* source, int start, char16_t* prefix,
                             uint32_t& lastTime, const char16_t* text) {
    // The prefix takes the text even when there is no source or entry to search.
    UpdatePrefix(prefix, lastTime, text);
    if (!source) return -1;
    // No box exists here, so the source's routines and its labels' textFn are called with a null
    // box and must cope with that.
    int count = source->countFn ? source->countFn(nullptr, 0, 0) : source->count;
    if (count <= 0) return -1;
    start = std::max(0, std::min(start, count - 1));
    for (int k = 0; k < count; ++k) {
        // The search includes the start entry and goes once round, so a growing prefix stays on an
        // entry that still matches.
        int i = (start + k) % count;
        const TLabelSource* item = source->getItem ? source->getItem(nullptr, i, 0, 0)
                                                   : (source->items ? source->items[i] : nullptr);
        if (item && StartsWith(LabelText(item, nullptr, i, 0, 0), prefix)) return i;
    }
    return -1;
}

uint32_t CChoose::StepRepeat(Cwindow* window, uintptr_t delta, uintptr_t) {
    // The delta travels as an unsigned word; going back through intptr_t restores -1.
    if (auto* box = dynamic_cast<CChoose*>(window))
        box->Step(static_cast<int>(static_cast<intptr_t>(delta)));
    return 1;
}

// One row up or down, wrapping at the ends and keeping the selection visible.
void CChoose::Step(int delta) {
    Column& c = m_col[m_active];
    c.count = ColumnCount(m_active);
    if (c.count == 0) return;
    // Adding the count first keeps the remainder from being negative: from entry 0 of 12, a step
    // of -1 gives 11.
    int index = (c.selected + delta + c.count) % c.count;
    SelectIn(m_active, index);
}

// Goes to the top visible row first, and only from there one page back. With 5 rows from 7 and 9
// selected, the first press selects 7, the second selects 2 and scrolls to 2.
void CChoose::PageUp() {
    Column& c = m_col[m_active];
    if (c.count == 0) return;
    if (c.selected > c.first) {
        SelectIn(m_active, c.first);
        return;
    }
    int first = std::max(c.first - c.visible, 0);
    SelectIn(m_active, first);
    m_col[m_active].first = first;
}

// Goes to the bottom visible row first, then a page on. With 12 entries, 5 rows from 0 and 2
// selected, the presses select 4, then 9 with first 5, then 11 with first 7.
void CChoose::PageDown() {
    Column& c = m_col[m_active];
    if (c.count == 0) return;
    int bottom = std::min(c.first + c.visible, c.count) - 1;
    if (c.selected < bottom) {
        SelectIn(m_active, bottom);
        return;
    }
    // Both values are taken before SelectIn, which changes the column that c refers to.
    int first = std::max(std::min(c.first + c.visible, c.count - c.visible), 0);
    int index = std::min(c.selected + c.visible, c.count - 1);
    SelectIn(m_active, index);
    m_col[m_active].first = std::min(first, index);
}

void CChoose::ToEdge(bool last) {
    Column& c = m_col[m_active];
    if (c.count == 0) return;
    SelectIn(m_active, last ? c.count - 1 : 0);
    m_col[m_active].first = last ? std::max(c.count - c.visible, 0) : 0;
}

bool CChoose::MoveRight() {
    int next = m_active == k_left ? (m_mode == 2 ? k_right : k_middle) : k_right;
    // An empty column cannot become active; callers beep on false.
    if (m_mode == 1 || m_active == k_right || ColumnCount(next) == 0) return false;
    m_active = next;
    Recount();
    return true;
}

// Needs no Recount, because no selection changes and each column keeps its source. The column left
// behind keeps its selection for a later return.
bool CChoose::MoveLeft() {
    if (m_mode == 1 || m_active == k_left) return false;
    m_active = m_mode == 2 || m_active == k_middle ? k_left : k_middle;
    return true;
}

bool CChoose::SelectByNumber(int index) {
    // A number past the end is still consumed, so the key does nothing else.
    if (index >= ColumnCount(m_active)) {
        TkBeep();
        return true;
    }
    SelectIn(m_active, index);
    Cmenu* menu = ToolkitLinks().menu;
    // Pressing the menu key runs whatever action the current bar has there, which may differ from
    // the box's own OK. The box may be gone afterwards, so no member is used after either call.
    if (menu && menu->Current().keys[5]) {
        menu->PressKey(5);
    } else {
        Ok();
    }
    return true;
}

bool CChoose::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    // The source's notify sees the key first, then the callback; either one ends the handling by
    // setting bit 0. Otherwise the key goes on to its usual meaning.
    if (m_flags & k_keysFirst) {
        TChooseNotifyFn boxCallback = callback;
        if (m_source && m_source->notify && (m_source->notify(this, k_chooseKey, code) & 1))
            return true;
        if (boxCallback && (boxCallback(this, k_chooseKey, static_cast<uintptr_t>(code)) & 1))
            return true;
    }
    const auto& key = static_cast<const TKeyEvent&>(event);
    switch (code) {
        case 9:
        case 15: {
            auto delta = static_cast<uintptr_t>(static_cast<intptr_t>(code == 9 ? -1 : 1));
            // When no repeat starts, the single step is made here instead.
            if (!key.StartRepeat(this, StepRepeat, delta)) Step(code == 9 ? -1 : 1);
            return true;
        }
        case 10:
            if (!MoveRight()) TkBeep();
            return true;
        case 14:
            if (!MoveLeft()) TkBeep();
            return true;
        case 111:
            PageUp();
            return true;
        case 117:
            PageDown();
            return true;
        case 60:
            ToEdge(false);
            return true;
        case 66:
            ToEdge(true);
            return true;
        case 46: {
            Cmenu* menu = ToolkitLinks().menu;
            // While a mode bar is shown, this key goes to the base window and does not cancel the
            // box.
            if (menu && (menu->Current().flags & TMenuBar::k_modeBar)) return Cwindow::OnKey(event);
            Cancel();
            return true;
        }
        case 50:
            Ok();
            return true;
        default:
            break;
    }
    if (m_numbers) {
        int index = NumberKeyIndex(code);
        if (index >= 0) return SelectByNumber(index);
        if (code == 79) {
            char16_t text[100];
            CopyText(text, 100);
            if (ToolkitLinks().copyToClipboard) ToolkitLinks().copyToClipboard(text);
            return true;
        }
    }
    if (Cwindow::OnKey(event)) return true;
    if (code > 6 && key.IsTypingKey()) return false;
    // A box that took the focus from another window beeps at keys nobody handled and consumes
    // them.
    if (previousFocus) {
        TkBeep();
        return true;
    }
    return false;
}

bool CChoose::OnText(const TEvent& event) {
    UpdatePrefix(m_prefix, m_prefixTime, event.Text());
    Column& c = m_col[m_active];
    int count = ColumnCount(m_active);
    for (int k = 0; k < count; ++k) {
        // Starts at the selected entry, so typing more letters stays there while it matches.
        // Without a match the selection stays, but the prefix keeps the typed text.
        int i = (c.selected + k) % count;
        if (StartsWith(ItemText(i), m_prefix)) {
            Select(i, true);
            break;
        }
    }
    return true;
}
