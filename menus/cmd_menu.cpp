// The grouped menu and the command catalog: their record (owned by the box), the entries,
// the catalog order, the syntax line and the default insertion.

#include "menus/cmd_menu.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "language/cmd_table.h"
#include "menus/catalog_sources.h"
#include "platform/sys_text_ids.h"
#include "platform/sys_texts.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

namespace {

// Builds choose boxes over the command table and types the chosen name into the focused window.
// Both openers get a record from NewMenu, fill its entries with table row numbers and hand it to
// the box as its source. The box then calls back for counts, items and the footer, and each
// callback finds the record through MenuOf and turns a column position into a row through
// EntryIndex. MenuNotify ends the box: cancel deletes it, while accept offers the row to the
// caller's handler before the default insertion. The footer's syntax comes from the help routine
// registered in s_helpText.
constexpr TTextId k_textSyntax = 1340;
constexpr int k_lastOperatorRow = 31;
constexpr int k_helpScanUnits = 200;
constexpr int k_syntaxUnits = 49;
constexpr int k_countRightMargin = 7;
constexpr int k_countTop = 5;

// While this is null, CatSyntaxLine returns an empty string and the footer shows just the item
// count.
THelpTextFn s_helpText = nullptr;

uint32_t MenuNotify(CChoose* box, int event, uintptr_t data);

// The record of one open menu: one malloc'd block that the box frees with itself. Its first
// part is the box's source, so that the entry routines find the record from the box.
struct TCatMenu : TChooseSource {
    TCatAcceptFn accept = nullptr;
    TChooseFooterFn rowInfo = nullptr;
    const TCatCategory* categories = nullptr;
    int categoryCount = 0;  // 0: the catalog
    int entryCount = 0;
    // These four pointers lead into the same block, behind the record, so they are not freed on
    // their own, and a copied record would still point into the old block.
    TChooseSource* categorySources = nullptr;
    int* first = nullptr;
    int* counts = nullptr;
    std::uint16_t* entries = nullptr;
    TChooseItem scratch;  // the entry last asked for
};

// Recognises a record by its notify routine, so a box with another source gives null instead of a
// wrong cast. NewMenu sets that routine; replacing it would make the box unknown to every callback
// here.
TCatMenu* MenuOf(CChoose* box) {
    if (!box || !box->Source() || box->Source()->notify != MenuNotify) return nullptr;
    return static_cast<TCatMenu*>(const_cast<TChooseSource*>(box->Source()));
}

bool Listed(int row) {
    bool inRange =
        (row >= 0 && row < k_cmdSeparatorRow) || (row > k_cmdSeparatorRow && row < k_cmdEndRow);
    return inRange && !(k_cmdTable[row].m_flags & k_cmdNotInCatalog);
}

// Rows 0-326 and 328-340 in table order.
template <class F>
void ForEachMenuRow(F&& f) {
    for (int row = 0; row < k_cmdEndRow; ++row)
        if (row != k_cmdSeparatorRow) f(row);
}

void SortRows(std::uint16_t* begin, std::uint16_t* end) {
    // The sort is stable, so names that CatNameLess holds equal, such as two differing only in
    // case, keep their table order.
    std::stable_sort(begin, end, [](std::uint16_t a, std::uint16_t b) {
        return CatNameLess(k_cmdTable[a].m_name, k_cmdTable[b].m_name);
    });
}

// Maps a position in a column to an index into entries, or -1 when out of range. The catalog
// ignores parent. In a grouped menu the categories lie end to end: with counts 3 and 5, first is 0
// and 3, so item 2 of category 1 is entry 5.
int EntryIndex(const TCatMenu* menu, int parent, int index) {
    if (index < 0) return -1;
    if (menu->categoryCount == 0) return index < menu->entryCount ? index : -1;
    if (parent < 0 || parent >= menu->categoryCount || index >= menu->counts[parent]) return -1;
    return menu->first[parent] + index;
}

const char16_t* EntryName(CChoose* box, int index, int parent, int) {
    TCatMenu* menu = MenuOf(box);
    int at = menu ? EntryIndex(menu, parent, index) : -1;
    return at < 0 ? u"" : k_cmdTable[menu->entries[at]].m_name;
}

// Hands out the record's single scratch item, so the result holds only until the next call for the
// same box. The name is not stored in it; EntryName looks it up when asked.
const TLabelSource* EntryItem(CChoose* box, int index, int parent, int) {
    TCatMenu* menu = MenuOf(box);
    int at = menu ? EntryIndex(menu, parent, index) : -1;
    if (at < 0) return nullptr;
    menu->scratch.textFn = EntryName;
    menu->scratch.helpId = int(k_cmdTable[menu->entries[at]].m_helpId.m_value);
    return &menu->scratch;
}

int EntryCount(CChoose* box, int parent, int) {
    TCatMenu* menu = MenuOf(box);
    if (!menu) return 0;
    if (menu->categoryCount == 0) return menu->entryCount;
    return parent >= 0 && parent < menu->categoryCount ? menu->counts[parent] : 0;
}

const TLabelSource* CategoryItem(CChoose* box, int index, int, int) {
    TCatMenu* menu = MenuOf(box);
    if (!menu || index < 0 || index >= menu->categoryCount) return nullptr;
    return &menu->categorySources[index];
}

int CategoryCount(CChoose* box, int, int) {
    TCatMenu* menu = MenuOf(box);
    return menu ? menu->categoryCount : 0;
}

uint32_t MenuNotify(CChoose* box, int event, uintptr_t data) {
    TCatMenu* menu = MenuOf(box);
    if (!menu) return 0;
    if (event == k_chooseCancel) {
        // The record goes with the box, so menu must not be used after this.
        delete box;
        return 1;
    }
    if (event != k_chooseAccept) return 0;
    // In a grouped menu data counts within the category selected on the left; the catalog has no
    // category and passes -1.
    int category = menu->categoryCount ? box->Selected(CChoose::k_left) : -1;
    int at = EntryIndex(menu, category, int(data));
    if (at < 0) return 1;
    int row = menu->entries[at];
    // When the handler reports the choice as done, the box is not touched again, as the handler
    // may have deleted it.
    if (menu->accept && menu->accept(box, category, row)) return 1;
    // The row number and the text are copies, so they outlive the record that the deletion frees.
    CatInsertAndClose(box, CatInsertionText(row));
    return 1;
}

void DrawFooterText(Cbitmap* target, const std::u16string& text, int x, int y, int width) {
    // The width is OR-ed into the format word, so it is clamped to keep a negative or large value
    // out of the other bits: 600 becomes 510.
    uint32_t format = FmtFont(1) | FmtTextLevel(3) | std::uint32_t(std::clamp(width, 0, 0x1FE)) |
                      FmtMost(127) | k_fmtCutLast;
    target->DrawText(TDrawText{text.c_str(), x, y, format, nullptr});
}

// The selected command's syntax under the list, the column's item count at the top right.
void SyntaxRowInfo(CChoose* box, int selected, int, int left, Cbitmap* target, int x, int y,
                   int width, int& height) {
    TCatMenu* menu = MenuOf(box);
    if (!menu) return;
    // Clears the footer first, so that an entry without syntax leaves no text of the previous one.
    target->DrawRect(x, y, width, height, 0, 0);
    // With the left column active, selected is a category number and must not be looked up as an
    // entry.
    bool entries = menu->categoryCount == 0 || box->ActiveColumn() == CChoose::k_right;
    int at = entries ? EntryIndex(menu, menu->categoryCount ? left : 0, selected) : -1;
    if (at >= 0) {
        int help = int(k_cmdTable[menu->entries[at]].m_helpId.m_value);
        std::u16string syntax = CatSyntaxLine(help);
        if (!syntax.empty()) DrawFooterText(target, syntax, x, y, width);
    }
    std::string count = std::to_string(box->ItemCount());
    // Decimal digits are plain ASCII, so widening them one by one is enough.
    std::u16string text(count.begin(), count.end());
    int advance = 0;
    advance = CatTextWidth(text.c_str(), 1);
    target->DrawText(TDrawText{
        text.c_str(), box->Width() - k_countRightMargin - advance, k_countTop,
        FmtFont(1) | FmtTextLevel(0) | FmtMost(127) | std::uint32_t(advance + 2), nullptr});
}

// Lays the record out in one block: the record, the category sources, first and count per
// category, the entries.
TCatMenu* NewMenu(int categoryCount, int entryCount) {
    // The parts follow in order of falling alignment, so no padding is needed between them. Three
    // categories and 40 entries take the record, 3 sources, 6 ints and 40 16-bit rows. The sum
    // here must match the pointer steps below.
    std::size_t bytes = sizeof(TCatMenu) + sizeof(TChooseSource) * std::size_t(categoryCount) +
                        sizeof(int) * 2 * std::size_t(categoryCount) +
                        sizeof(std::uint16_t) * std::size_t(std::max(entryCount, 1));
    void* block = std::malloc(bytes);
    if (!block) return nullptr;
    // malloc runs no constructors, so the record and each category source are built in place.
    // first, counts and entries stay unset until the opener fills them, which must happen before
    // the box is made.
    auto* menu = new (block) TCatMenu;
    auto* p = static_cast<unsigned char*>(block) + sizeof(TCatMenu);
    menu->categorySources = reinterpret_cast<TChooseSource*>(p);
    for (int c = 0; c < categoryCount; ++c) new (&menu->categorySources[c]) TChooseSource;
    p += sizeof(TChooseSource) * std::size_t(categoryCount);
    menu->first = reinterpret_cast<int*>(p);
    menu->counts = menu->first + categoryCount;
    p += sizeof(int) * 2 * std::size_t(categoryCount);
    menu->entries = reinterpret_cast<std::uint16_t*>(p);
    menu->categoryCount = categoryCount;
    menu->entryCount = entryCount;
    menu->notify = MenuNotify;
    return menu;
}

// A row carries two category codes and can therefore appear in two categories; if both codes are
// equal, it still counts once.
bool InCategory(int row, std::uint32_t code) {
    const TCmdRecord& r = k_cmdTable[row];
    return r.Category() == code || r.SecondCategory() == code;
}

void TakeOwnership(CChoose* box, TCatMenu* menu) {
    box->ownedData = menu;
    box->SetFlags(box->Flags() | Cwindow::k_ownsData);
}

}  // namespace

bool CatNameLess(const char16_t* a, const char16_t* b) {
    auto lower = [](char16_t c) -> char16_t {
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    };
    // A leading symbol is skipped only when something follows it, so a one-character name is still
    // compared by that character. "ΣLIST" sorts as "LIST".
    auto start = [](const char16_t* s) { return s[0] > 127 && s[1] ? s + 1 : s; };
    const char16_t* p = start(a);
    const char16_t* q = start(b);
    for (; *p && *q; ++p, ++q) {
        char16_t x = lower(*p), y = lower(*q);
        if (x != y) return x < y;
    }
    // At least one name has ended here. Only a true prefix is less; equal names give false, as the
    // sort requires of its comparison.
    return !*p && *q;
}

std::u16string CatInsertionText(int row) {
    if (row < 0 || row >= k_cmdTableRows) return u"";
    const TCmdRecord& r = k_cmdTable[row];
    // The operator test comes before the argument test, so a row up to 31 gets its spaces and no
    // parenthesis, whatever its argument count.
    if (row <= k_lastOperatorRow) return u" " + std::u16string(r.m_name) + u" ";
    if (r.m_maxArgs > 0) return std::u16string(r.m_name) + u"(";
    return r.m_name;
}

// Collects the rows as 16-bit numbers so that SortRows serves both this list and a record's
// entries.
std::vector<int> CatCatalogRows() {
    std::vector<std::uint16_t> rows;
    ForEachMenuRow([&](int row) {
        if (Listed(row)) rows.push_back(std::uint16_t(row));
    });
    SortRows(rows.data(), rows.data() + rows.size());
    return std::vector<int>(rows.begin(), rows.end());
}

CChoose* CatOpenGroupedMenu(std::uint32_t titleId, int helpId, const TCatCategory* categories,
                            int count, TCatAcceptFn accept, TChooseFooterFn rowInfo) {
    if (!categories || count <= 0) return nullptr;
    // This pass sizes the block and the loop below fills it. Both must use the same row walk and
    // the same InCategory test, or the fill would overrun the entries. A row in two categories
    // counts twice.
    int total = 0;
    for (int c = 0; c < count; ++c)
        ForEachMenuRow([&](int row) { total += InCategory(row, categories[c].m_code); });
    TCatMenu* menu = NewMenu(count, total);
    if (!menu) return nullptr;
    menu->accept = accept;
    menu->categories = categories;
    menu->messageId = titleId;
    menu->helpId = helpId;
    menu->getItem = CategoryItem;
    menu->countFn = CategoryCount;
    int at = 0;
    for (int c = 0; c < count; ++c) {
        menu->first[c] = at;
        // Listed is not asked here, so a row flagged as not in the catalog can still appear in a
        // grouped menu.
        ForEachMenuRow([&](int row) {
            if (InCategory(row, categories[c].m_code)) menu->entries[at++] = std::uint16_t(row);
        });
        menu->counts[c] = at - menu->first[c];
        // Sorts just this category's slice, from first[c] up to at.
        if (categories[c].m_sorted) SortRows(menu->entries + menu->first[c], menu->entries + at);
        TChooseSource& source = menu->categorySources[c];
        source.messageId = categories[c].m_nameId;
        source.helpId = categories[c].m_helpId;
        source.getItem = EntryItem;
        source.countFn = EntryCount;
    }
    CChoose* box = CChoose::CChooseTwoLevel(g_desktop, menu, true, false,
                                            rowInfo ? rowInfo : SyntaxRowInfo, nullptr, nullptr);
    TakeOwnership(box, menu);
    return box;
}

CChoose* CatOpenCommandCatalog(std::uint32_t titleId, int helpId, TCatAcceptFn accept) {
    std::vector<int> rows = CatCatalogRows();
    // Zero categories marks the record as a catalog: EntryIndex and EntryCount then use entryCount
    // and do not read the empty first and counts arrays.
    TCatMenu* menu = NewMenu(0, int(rows.size()));
    if (!menu) return nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) menu->entries[i] = std::uint16_t(rows[i]);
    menu->accept = accept;
    menu->messageId = titleId;
    menu->helpId = helpId;
    menu->getItem = EntryItem;
    menu->countFn = EntryCount;
    auto* box =
        new CChoose(g_desktop, menu, true, false, false, SyntaxRowInfo, nullptr, nullptr, true);
    TakeOwnership(box, menu);
    return box;
}

int CatMenuRow(CChoose* box, int category, int index) {
    TCatMenu* menu = MenuOf(box);
    int at = menu ? EntryIndex(menu, category, index) : -1;
    return at < 0 ? -1 : menu->entries[at];
}

int CatCatalogIndexOfRow(CChoose* box, int row) {
    TCatMenu* menu = MenuOf(box);
    // Searches a catalog only; a grouped menu gives -1 even when it contains the row.
    if (!menu || menu->categoryCount) return -1;
    for (int i = 0; i < menu->entryCount; ++i)
        if (menu->entries[i] == row) return i;
    return -1;
}

bool CatIsCommandMenu(CChoose* box) { return MenuOf(box) != nullptr; }

bool CatFocusTakesText() {
    Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
    return focus && !(focus->Flags() & Cwindow::k_noTypedText);
}

// The box is deleted before the focus is read, otherwise the text could go to the box itself. The
// text must not live in the box's record. An empty text just closes the box.
void CatInsertAndClose(CChoose* box, const std::u16string& text) {
    delete box;
    Cwindow* target = g_desktop ? g_desktop->Focus() : nullptr;
    if (target && !text.empty()) target->InsertText(text.c_str());
}

void CatSetHelpTextRoutine(THelpTextFn routine) { s_helpText = routine; }

std::u16string CatSyntaxOfHelp(const char16_t* help) {
    if (!help) return u"";
    std::u16string head;
    for (int i = 0; i < k_helpScanUnits && help[i]; ++i) head.push_back(help[i]);
    std::size_t start = std::u16string::npos;
    for (const char16_t* marker :
         {SysGetString(k_textSyntax),
          SysGetString(SysTextInLanguage(k_textSyntax, k_languageEnglish))}) {
        // A missing marker is skipped, because searching for an empty string would match at
        // position 0.
        std::u16string m = marker ? marker : u"";
        std::size_t at = m.empty() ? std::u16string::npos : head.find(m);
        if (at != std::u16string::npos) {
            start = at + m.size();
            break;
        }
    }
    if (start == std::u16string::npos) {
        std::size_t colon = head.find(u':');
        if (colon == std::u16string::npos) return u"";
        start = colon + 1;
    }
    std::u16string out;
    // Nothing is trimmed: by the colon rule "Usage: F(x)", a line break and more text gives "
    // F(x)" with its leading space.
    for (std::size_t i = start; i < head.size() && head[i] >= 32 && out.size() < k_syntaxUnits; ++i)
        out.push_back(head[i]);
    return out;
}

std::u16string CatSyntaxLine(int helpId) {
    return s_helpText ? CatSyntaxOfHelp(s_helpText(helpId)) : u"";
}
