// The UNITS tab: its two-level box, the info line and the insertion rule.

#include "menus/units_menu.h"

#include <algorithm>
#include <vector>

#include "language/unit_table.h"
#include "menus/math_menu.h"
#include "platform/sys_texts.h"
#include "system/key_layers.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Offers functions, prefixes and units in a two-level box and types the chosen one with or without
// a leading underscore. Data builds the item tree once, and MathOpenUnitsBox gives its root to the
// box. The root's callback, UnitsNotify, answers accept, cancel and one key; on accept it saves
// the menu state, looks at the command line, has UnitsInsertionText make the text and closes the
// box. The category number is the shared index throughout: 0 for functions, 1 for prefixes, and 2
// upward for the groups of the unit table.
enum : int { k_catFunctions = 0, k_catPrefix = 1, k_firstUnitCategory = 2 };
constexpr int k_unitsHelpId = 387;
constexpr uint32_t k_unitsTitleId = 797;
// The position is the category number, so unit group 0, being category 2, is titled by text 801.
// There must be one id for each category.
constexpr uint32_t k_categoryNameIds[k_unitsCategoryCount] = {
    799, 800, 801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812, 813, 814, 815, 816, 817};
// The order fixes the help ids, counted up from k_unitsHelpId: "convert" at index 2 gets 389.
// Index 0 is also treated apart in UnitsInsertionText.
constexpr const char16_t* k_functionNames[5] = {u"_", u"mksa", u"convert", u"ufactor",
                                                u"usimplify"};

// The parts point into one another: the root to roots, roots to categories, categories to
// categoryItems, and those to the items. The object must therefore stay where it is, and its
// vectors must not grow once the pointers are taken.
struct TUnitsData {
    TChooseItem functions[5];
    TChooseItem prefixes[k_unitPrefixCount];
    std::vector<TChooseItem> units[k_unitsCategoryCount];
    // Filled in step with units, so one index serves both. UnitsEntryDescription uses it to get
    // from a listed entry back to its table row and help text.
    std::vector<int> records[k_unitsCategoryCount];  // unit-table index of each entry
    TChooseSource categories[k_unitsCategoryCount];
    std::vector<const TLabelSource*> categoryItems[k_unitsCategoryCount];
    std::vector<const TLabelSource*> roots;
    TChooseSource root;
};

// Cuts at size - 1 characters and ends the text in each case, so size must be at least 1: "mksa"
// into 4 places becomes "mks". A null text gives an empty string.
void Copy(char16_t* out, int size, const char16_t* text) {
    int n = 0;
    for (; text && text[n] && n < size - 1; ++n) out[n] = text[n];
    out[n] = 0;
}

uint32_t UnitsNotify(CChoose* box, int event, uintptr_t data);
void UnitsFooter(CChoose* box, int selected, int middle, int left, Cbitmap* target, int x, int y,
                 int width, int& height);

TUnitsData& Data() {
    // Built by the first call and never deleted, so the pointers handed to a box stay valid as
    // long as the program runs.
    static TUnitsData* data = [] {
        auto* d = new TUnitsData;
        for (int i = 0; i < 5; ++i) {
            Copy(d->functions[i].text, k_labelUnits, k_functionNames[i]);
            d->functions[i].helpId = k_unitsHelpId + i;
        }
        for (int i = 0; i < k_unitPrefixCount; ++i) {
            d->prefixes[i].text[0] = k_unitPrefixes[i].m_letter;
            d->prefixes[i].helpId = k_unitsHelpId;
        }
        for (int r = 0; r < k_unitCount; ++r) {
            // Units of one group need not be neighbours in the table; each is sent to its group's
            // category. Group 0 goes to category 2 and group 16 to 18, the last one; group 17
            // would be 19 and is passed over.
            int cat = k_unitTable[r].m_group + k_firstUnitCategory;
            if (cat >= k_unitsCategoryCount) continue;  // amount of substance is not listed
            TChooseItem item;
            Copy(item.text, k_labelUnits, k_unitTable[r].m_name);
            item.helpId = k_unitsHelpId;
            d->units[cat].push_back(item);
            d->records[cat].push_back(r);
        }
        // Must come after the loop over the unit table: pushing into units can move its elements,
        // which would leave the addresses collected here dangling.
        for (int c = 0; c < k_unitsCategoryCount; ++c) {
            TChooseSource& s = d->categories[c];
            s.messageId = k_categoryNameIds[c];
            s.helpId = k_unitsHelpId;
            std::vector<const TLabelSource*>& items = d->categoryItems[c];
            if (c == k_catFunctions) {
                for (const TChooseItem& i : d->functions) items.push_back(&i);
            } else if (c == k_catPrefix) {
                for (const TChooseItem& i : d->prefixes) items.push_back(&i);
            } else {
                for (const TChooseItem& i : d->units[c]) items.push_back(&i);
            }
            // Taken once the list is full, as each push may move its storage. The same holds for
            // roots, which is read only after this loop.
            s.items = items.data();
            s.count = static_cast<int>(items.size());
            d->roots.push_back(&s);
        }
        d->root.messageId = k_unitsTitleId;
        d->root.helpId = k_unitsHelpId;
        d->root.items = d->roots.data();
        d->root.count = k_unitsCategoryCount;
        d->root.notify = UnitsNotify;
        return d;
    }();
    return *data;
}

// The 20 prefix letters, and k: kilo is typed in lower case too (3_k then m gives 3_km).
bool IsPrefixLetter(char16_t c) {
    if (c == u'k') return true;
    for (const TUnitPrefix& p : k_unitPrefixes)
        if (p.m_letter == c) return true;
    return false;
}

void ShowDescriptionRest(int category, int index) {
    const char16_t* text = UnitsEntryDescription(category, index);
    if (!text) return;
    // Shows what follows the first colon, without the blanks after it: "a:  b" shows "b". A text
    // without a colon shows nothing. UnitsFooter shows the part before the colon.
    const char16_t* colon = text;
    while (*colon && *colon != u':') ++colon;
    if (!*colon) return;
    ++colon;
    while (*colon == u' ') ++colon;
    SysShowMessageText(colon, nullptr, nullptr, false);
}

// Gives 1 for the events it deals with and 0 for the rest. The meaning of data depends on the
// event: the chosen entry's index on accept, the key's number on a key event.
uint32_t UnitsNotify(CChoose* box, int event, uintptr_t data) {
    int category = box->Selected(CChoose::k_left);
    switch (event) {
        case k_chooseAccept: {
            // The state is read, changed and written back whole, so its other fields keep their
            // values. The two other last-used marks are cleared so that only this tab is
            // remembered.
            TMathMenuState s = MathMenuState();
            s.m_unitsLast = true;
            s.m_physLast = s.m_catalogLast = false;
            s.m_unitsCategory = category;
            MathMenuSetState(s);
            int index = static_cast<int>(data);
            // The rule looks at the command line as it is once the menu has closed.
            // The home screen keeps the focus on its history and hands typed text to the
            // system's line, so a shown system line counts as the window typed into.
            CCommandLine* line = dynamic_cast<CCommandLine*>(box->previousFocus);
            // The cast gives null when the focus was not on a command line, and only then is the
            // system's line tried. With neither, the text is made as for an unedited line.
            if (CCommandLine* own = ToolkitLinks().commandLine; !line && own && !own->IsHidden())
                line = own;
            bool edited = line && (line->Flags() & CCommandLine::k_changed);
            // With the cursor at the start there is nothing before it and 0 is passed. For "3_k"
            // with the cursor at 3 this is "k".
            char16_t before = line && line->Cursor() > 0 ? line->Text()[line->Cursor() - 1] : 0;
            char16_t text[40];
            UnitsInsertionText(category, index, edited, before, text, 40);
            MathMenuCloseAndInsert(box, text);
            return 1;
        }
        case k_chooseCancel:
            MathMenuCloseAndInsert(box, nullptr);
            return 1;
        case k_chooseKey:
            // Limited to the right column and to real units: functions have no description, and
            // for prefixes the key is left unanswered.
            if (static_cast<int>(data) == 64 && SysKeyLayerState().m_alphaLocked &&
                box->ActiveColumn() == CChoose::k_right && category >= k_firstUnitCategory) {
                ShowDescriptionRest(category, box->Selected());
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

void UnitsFooter(CChoose* box, int selected, int, int left, Cbitmap* target, int x, int y,
                 int width, int& height) {
    // Painted before the tests below, so an early return leaves an empty strip and not the text of
    // the entry shown before.
    target->DrawRect(x, y, width, height, 0, 0);
    if (box->ActiveColumn() != CChoose::k_right) return;
    const char16_t* name = UnitsEntryName(left, selected);
    if (!name || !*name) return;
    char16_t line[64];
    int n = 0;
    // Stops at the colon, so only the short name is drawn, and at 63 characters to leave room for
    // the closing zero.
    for (; name[n] && name[n] != u':' && n < 63; ++n) line[n] = name[n];
    line[n] = 0;
    target->DrawText(TDrawText{
        line, x, y,
        FmtFont(1) | static_cast<uint32_t>(width) | FmtTextLevel(3) | FmtMost(63) | k_fmtEllipsis});
}

}  // namespace

int UnitsEntryCount(int category) {
    // Answering 0 for an unknown category makes any index fail the range test of the callers,
    // which therefore need no category check of their own.
    if (category < 0 || category >= k_unitsCategoryCount) return 0;
    return Data().categories[category].count;
}

const char16_t* UnitsEntryDescription(int category, int index) {
    // Has to come first: it proves both numbers before they index the tables below. Functions give
    // null, which leaves the info line blank.
    if (index < 0 || index >= UnitsEntryCount(category)) return nullptr;
    if (category == k_catFunctions) return nullptr;
    if (category == k_catPrefix) return SysGetString(k_unitPrefixes[index].m_helpId);
    return SysGetString(k_unitTable[Data().records[category][index]].m_helpId);
}

const char16_t* UnitsEntryName(int category, int index) {
    return UnitsEntryDescription(category, index);
}

void UnitsInsertionText(int category, int index, bool editedCommandLine, char16_t before,
                        char16_t* out, int size) {
    // Written before size is looked at, so the buffer needs at least one place. Bad indexes leave
    // the empty text.
    out[0] = 0;
    if (index < 0 || index >= UnitsEntryCount(category) || size < 2) return;
    if (category == k_catFunctions) {
        Copy(out, size, index == 0 ? u"_(" : nullptr);
        if (index != 0) {
            // One place is held back for the parenthesis. "mksa" ends at 4, so "(" goes to 4 and
            // the zero to 5.
            Copy(out, size - 1, k_functionNames[index]);
            int n = 0;
            while (out[n]) ++n;
            out[n] = u'(';
            out[n + 1] = 0;
        }
        return;
    }
    // The underscore is dropped where the line already leads into a unit: after "5_m/" the unit s
    // gives "5_m/s", while after "5" it gives "5_s". On an unedited line the character does not
    // count and the underscore is kept.
    bool bare = editedCommandLine && (before == u'(' || before == u'*' || before == u'/' ||
                                      before == u'_' || IsPrefixLetter(before));
    int n = 0;
    if (!bare) out[n++] = u'_';
    const TChooseItem& item =
        category == k_catPrefix ? Data().prefixes[index] : Data().units[category][index];
    Copy(out + n, size - n, item.text);
}

CChoose* MathOpenUnitsBox(int category) {
    TUnitsData& d = Data();
    CChoose* box =
        CChoose::CChooseTwoLevel(g_desktop, &d.root, true, false, UnitsFooter, nullptr, nullptr);
    box->SetFlags(box->Flags() | CChoose::k_keysFirst);
    // A number out of range is moved to the nearest category: -1 selects 0 and 25 selects 18.
    box->Select(std::clamp(category, 0, k_unitsCategoryCount - 1), false);
    return box;
}
