// Clist: construction over the system's command line, the row cache, the selection and
// the sideways scroll of long rows. Painting is in home_history_paint.cpp.

#include "home/home_history_list.h"

#include <algorithm>
#include <cstdlib>

#include "home/home_history.h"
#include "home/home_history_keys.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"

namespace {

// Set through HomeSetCurrentList, not by the constructor; the key hook and its repeat steps find
// the list here.
Clist* s_current = nullptr;
constexpr int k_homeHelpId = 1;
constexpr std::uint32_t k_scrollStepMs = 30;

}  // namespace

Clist* HomeCurrentList() { return s_current; }
void HomeSetCurrentList(Clist* list) { s_current = list; }

Clist::Clist(Cbitmap* parent, int x, int y, int w, int h, const THomeListCallbacks& callbacks)
    : Cwindow(parent, x, y, w, h), m_callbacks(callbacks) {
    SetFlags(Flags() & ~k_noTypedText);
    CSystem* sys = SysObject();
    if (sys->m_menu) sys->m_menu->SetMenu(HomeSoftKeyBar(), false);
    CCommandLine* line = sys->m_commandLine;
    if (!line) return;
    line->keyHook = HomeOnKey;
    // The text goes in before the cursor, which is a position in that text. The saved copy is then
    // dropped so that it cannot come back a second time.
    if (sys->m_homeEditText) {
        line->SetText(sys->m_homeEditText->c_str());
        line->SetCursor(int(SysSettings().m_homeCursor));
        sys->m_homeEditText.reset();
    }
    line->SetFlags(line->Flags() & ~k_hidden);
    // With the flag off, ActiveRow reports a row, so the sideways keys reach the history.
    if (line->Length() == 0) line->SetFlags(line->Flags() & ~CCommandLine::k_changed);
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(line);
    }
    line->copyHook = HomeCopyText;
    line->SetHelpId(k_homeHelpId);
}

Clist::~Clist() {
    ForgetAllRowTexts();
    CSystem* sys = SysObject();
    CCommandLine* line = sys ? sys->m_commandLine : nullptr;
    if (line) {
        line->keyHook = nullptr;
        line->copyHook = nullptr;
        line->SetHelpId(k_helpInherit);
        // Read before GetText(true) takes the text out of the line.
        SysSettings().m_homeCursor = std::uint32_t(line->Cursor());
        if (line->Length() > 0) {
            char16_t* text = line->GetText(true);
            sys->m_homeEditText = std::u16string(text ? text : u"");
            std::free(text);
        } else {
            sys->m_homeEditText.reset();
            line->SetText(nullptr);
        }
    }
    // Another list may have been made current by now, and its pointer must stay.
    if (s_current == this) s_current = nullptr;
}

const char16_t* Clist::RowText(int k) {
    // Rows from 128 on have no cache slot and give null even when the item exists.
    if (k < 0 || k >= k_homeRows || k >= Count()) return nullptr;
    if (!m_rows[k].text) m_rows[k].text = m_callbacks.itemText(k);
    return m_rows[k].text;
}

void Clist::ForgetRowText(int k) {
    if (k < 0 || k >= k_homeRows) return;
    std::free(m_rows[k].text);
    // Null marks the text as missing: RowText makes it anew, and a second call here frees nothing.
    m_rows[k].text = nullptr;
}

void Clist::ForgetAllRowTexts() {
    for (int k = 0; k < k_homeRows; ++k) ForgetRowText(k);
}

void Clist::ShiftRows(int n) {
    if (n <= 0) return;
    n = std::min(n, k_homeRows);
    // These rows are about to be overwritten, so their texts are freed first. The move then runs
    // from the oldest row down, so that no row is lost before it is copied. With n 2, rows 126 and
    // 127 are freed and row 0 lands in row 2.
    for (int k = k_homeRows - n; k < k_homeRows; ++k) ForgetRowText(k);
    for (int k = k_homeRows - 1; k >= n; --k) m_rows[k] = m_rows[k - n];
    // Blanked without freeing, since any texts they held now belong to the rows n places on.
    for (int k = 0; k < n; ++k) m_rows[k] = Row{};
}

bool Clist::Select(int i) {
    if (i < -1 || i >= Count()) return false;
    m_selected = i;
    if (i == -1) {
        m_first = 0;
    } else if (i < m_first) {
        m_first = i;
    }
    // Paint recomputes `last`; a row that cannot be shown at all ends the walk.
    for (int guard = 0; i >= 0 && m_last < i && guard < k_homeRows; ++guard) {
        ++m_first;
        Paint();
    }
    Repaint(false);
    return true;
}

bool Clist::DeleteItem(int i) {
    if (i < 0 || i >= Count()) return false;
    m_callbacks.deleteItem(i);
    ForgetRowText(i);
    for (int k = i; k + 1 < k_homeRows; ++k) m_rows[k] = m_rows[k + 1];
    // The last row was copied one place down; blanking it keeps two rows from owning one text.
    m_rows[k_homeRows - 1] = Row{};
    // True when the oldest item went: the next newer one is selected, or none (-1) if the history
    // is now empty. Otherwise the selection number stays, and index i names the next older item.
    if (i >= Count()) Select(i - 1);
    Repaint(false);
    return true;
}

void Clist::DeleteSelected() {
    if (m_selected >= 0) DeleteItem(m_selected);
}

int Clist::ActiveRow() const {
    CCommandLine* line = SysObject()->m_commandLine;
    // An edited line keeps the sideways keys for itself. On an empty history the result is 0, so
    // users of m_active must check for null flags.
    if (line && (line->Flags() & CCommandLine::k_changed)) return -1;
    return m_selected >= 0 ? m_selected : 0;
}

std::uint32_t Clist::ScrollRow(int direction) {
    int k = m_active;
    std::uint32_t* flags = k >= 0 ? m_callbacks.itemFlags(k) : nullptr;
    if (!flags || k >= k_homeRows) return 0;
    int offset = HomeFlagScroll(*flags);
    // The width is the one noted at the last paint. A row 400 wide in a window of 320 scrolls by
    // at most 80; a row that fits gives 0.
    int most = std::max(0, int(m_rows[k].width) - Width());
    int next = direction > 0 ? std::min(offset + 1, most) : std::max(offset - 1, 0);
    if (next == offset) return 0;
    *flags = HomeWithScroll(*flags, next);
    Repaint(false);
    bool more = direction > 0 ? next < most : next > 0;
    return more ? k_scrollStepMs : 0;
}

void Clist::ScrollRowToEnd(bool right) {
    int k = m_active;
    std::uint32_t* flags = k >= 0 ? m_callbacks.itemFlags(k) : nullptr;
    if (!flags || k >= k_homeRows) return;
    *flags = HomeWithScroll(*flags, right ? std::max(0, int(m_rows[k].width) - Width()) : 0);
    Repaint(false);
}
