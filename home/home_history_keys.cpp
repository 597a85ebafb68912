// HomeOnKey: what the history does with the keys that reach the command line, and the
// command-line copy hook.

#include "home/home_history_keys.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "home/home_history.h"
#include "home/home_history_list.h"
#include "system/clipboard.h"
#include "system/home_store.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"

namespace {

// 18, 69, 71 and 91 are passed to the itemKey callback unchanged, so they must agree with the
// numbers HomeItemKey tests.
enum : int {
    k_up = 9,
    k_right = 10,
    k_left = 14,
    k_down = 15,
    k_fractionKey = 18,
    k_delete = 20,
    k_enter = 50,
    k_oldest = 60,
    k_rowEnd = 61,
    k_rowStart = 65,
    k_newest = 66,
    k_dmsKey = 69,
    k_clear = 71,
    k_copy = 79,
    k_polarKey = 91,
    k_pageUp = 111,
    k_pageDown = 117,
};

bool LineEmpty(const CCommandLine* line) { return line->Length() == 0; }
bool LineEdited(const CCommandLine* line) { return line->Flags() & CCommandLine::k_changed; }

// A fresh line: empty and not edited, so that an operator typed next follows Ans.
void EmptyLine(CCommandLine* line) {
    std::free(line->GetText(true));
    line->Repaint(false);
}

std::uint32_t StepScroll(Cwindow*, uintptr_t direction, uintptr_t) {
    // Looked up afresh at each step, as the list may have gone since the key went down. A
    // direction of -1 survives its trip through uintptr_t by the cast back to intptr_t.
    Clist* list = HomeCurrentList();
    return list ? list->ScrollRow(int(intptr_t(direction))) : 0;
}

std::uint32_t StepSelect(Cwindow*, uintptr_t direction, uintptr_t) {
    Clist* list = HomeCurrentList();
    // From -1, up selects item 0, the newest. Select refuses a move beyond either end, and the
    // step then returns 0.
    return list && list->Select(list->m_selected + int(intptr_t(direction))) ? 1 : 0;
}

void Repeat(const TEvent& event, Cwindow* line, TRepeatFn step, int direction) {
    static_cast<const TKeyEvent&>(event).StartRepeat(line, step, uintptr_t(intptr_t(direction)));
}

// The mark that follows a number typed before the cursor: degrees, then minutes, then
// seconds.
const char16_t* DmsMark(const CCommandLine* line) {
    const char16_t* text = line->Text();
    char16_t point = SysDecimalSeparator();
    // Walks left over the digits and the decimal separator to whatever stands before the number:
    // "12" gets the degree mark, "12°30" the minute mark.
    int k = line->Cursor() - 1;
    while (k >= 0 && ((text[k] >= u'0' && text[k] <= u'9') || text[k] == point)) --k;
    if (k >= 0 && text[k] == u'°') return u"′";
    if (k >= 0 && text[k] == u'′') return u"″";
    return u"°";
}

// Runs the line (or the newest remembered line on an empty one) and moves the row cache by
// the items it added.
void Enter(Clist* list, CCommandLine* line) {
    list->Select(-1);
    bool rerun = LineEmpty(line);
    std::u16string text;
    const char16_t* run = nullptr;
    CSystem* sys = SysObject();
    if (!rerun) {
        // A copy, so that `run` stays valid whatever the evaluation does to the line. On an empty
        // line with nothing remembered, `run` stays null.
        text = line->Text();
        run = text.c_str();
    } else if (sys->m_lastLines[0]) {
        text = *sys->m_lastLines[0];
        run = text.c_str();
    }
    int errorOffset = 0;
    if (!list->Callbacks().runLine(run, &errorOffset, rerun)) {
        // After a syntax error the text stays for correction. Nothing was recorded, so the row
        // cache must not be shifted.
        line->SetCursor(errorOffset);
        return;
    }
    if (!rerun) {
        SysRotateEntryHistory();
        EmptyLine(line);
        // An entry that left Home (STARTAPP, a view key in a program) had the line kept as
        // text being edited when the list went; it ran, so Home must not bring it back.
        if (HomeCurrentList() != list) {
            sys->m_homeEditText.reset();
            SysSettings().m_homeCursor = 0;
        }
    }
    // The run may have ended this list, so it is touched only if it is still current. A new entry
    // added two items, the entry and its result; a re-run added the result alone.
    if (HomeCurrentList() == list) {
        list->ShiftRows(rerun ? 1 : 2);
        list->Repaint(false);
    }
}

bool PageKey(Clist* list, bool up) {
    int count = list->Count();
    if (up) {
        // The first press goes to the oldest visible row, the next one a page further. With first
        // 0 and last 5 the target is 10, cut to 7 when there are 8 items. The comma makes the key
        // count as handled even if Select refuses.
        if (list->m_selected != list->m_last) return list->Select(list->m_last), true;
        int target = 2 * list->m_last - list->m_first;
        list->Select(target >= count ? count - 1 : target);
    } else {
        if (list->m_selected != list->m_first) return list->Select(list->m_first), true;
        // The mirror image: first 6 and last 10 give 2. A negative target becomes -1, which drops
        // the selection.
        int target = 2 * list->m_first - list->m_last;
        list->Select(target < 0 ? -1 : target);
    }
    return true;
}

// Keys 18, 69 and 91 on the selected item (or the newest).
void ItemKey(Clist* list, int key) {
    int target = list->m_selected >= 0 ? list->m_selected : 0;
    if (target >= list->Count()) return;
    // The cached text was made with the old display mode, so it must go before the next paint asks
    // for it.
    list->ForgetRowText(target);
    list->Callbacks().itemKey(key, target);
    list->Repaint(false);
}

}  // namespace

bool HomeOnKey(Cwindow* window, const TEvent& event) {
    Clist* list = HomeCurrentList();
    if (event.kind != k_eventKey || !list) return false;
    auto* line = static_cast<CCommandLine*>(window);
    int key = event.KeyCode();
    switch (key) {
        case k_right:
        case k_left:
            // m_active is -1 if the line was being edited at the last paint; returning false then
            // leaves the key to others.
            if (list->m_active < 0) return false;
            Repeat(event, line, StepScroll, key == k_right ? 1 : -1);
            return true;
        case k_rowEnd:
        case k_rowStart:
            if (list->m_active < 0) return false;
            list->ScrollRowToEnd(key == k_rowEnd);
            return true;
        case k_up:
        case k_down:
            Repeat(event, line, StepSelect, key == k_up ? 1 : -1);
            return true;
        case k_oldest:
            // An empty history gives -1, which Select takes as no selection.
            list->Select(list->Count() - 1);
            return true;
        case k_newest:
            list->Select(-1);
            return true;
        case k_pageUp:
        case k_pageDown:
            return PageKey(list, key == k_pageUp);
        case k_fractionKey:
            ItemKey(list, key);
            return true;
        case k_polarKey:
            // With text in the line this key is not taken, so the mark insertion below is reached
            // by key 69 alone.
            if (!LineEmpty(line)) return false;
            [[fallthrough]];
        case k_dmsKey:
            if (!LineEmpty(line))
                line->InsertText(DmsMark(line));
            else if (list->Count() > 0)
                ItemKey(list, key);
            return true;
        case k_delete:
            if (LineEdited(line) || !LineEmpty(line)) return false;
            list->DeleteItem(list->m_selected >= 0 ? list->m_selected : 0);
            return true;
        case k_clear:
            // With text in the line a press empties just the line; the history goes at a press on
            // an empty one.
            if (!LineEmpty(line)) {
                EmptyLine(line);
                return true;
            }
            // The selection is dropped first so that it does not point into the emptied history.
            // The cached texts must go too, because they belong to items that are no longer there.
            list->Select(-1);
            list->Callbacks().itemKey(k_clear, 0);
            list->ForgetAllRowTexts();
            list->Repaint(false);
            return true;
        case k_copy: {
            if (LineEdited(line) || !LineEmpty(line) || list->m_selected < 0) return false;
            // The text stays the property of the row cache. From row 128 on RowText gives null,
            // and an empty text is copied.
            const char16_t* text = list->RowText(list->m_selected);
            SysCopyToClipboard(text ? text : u"", false, false);
            return true;
        }
        case k_enter:
            Enter(list, line);
            return true;
        default:
            return false;
    }
}

bool HomeCopyText(Cwindow* window, char16_t* buffer, int size) {
    if (!buffer || size <= 0) return true;
    auto* line = static_cast<CCommandLine*>(window);
    Clist* list = HomeCurrentList();
    const char16_t* text = u"";
    if (!LineEmpty(line))
        text = line->Text();
    else if (list && list->Count() > 0 && list->RowText(0))
        text = list->RowText(0);
    int n = int(std::char_traits<char16_t>::length(text));
    // One unit is kept for the terminator: size 4 turns "12345" into "123", and size 1 gives an
    // empty text.
    n = std::min(n, size - 1);
    std::memcpy(buffer, text, sizeof(char16_t) * size_t(n));
    buffer[n] = 0;
    return true;
}
