// The dynamic choose-box source and the app and program rows.

#include "menus/catalog_sources.h"

#include "system/sys_apps.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "toolkit/font.h"

namespace {

// Lets a choose box of one to three columns show rows that builder routines make on demand, and
// collects the app and program rows such builders can use. The box calls back through LevelItem,
// LevelCount and DynamicNotify; each finds its record with CatDynamicMenuOf and reads rows through
// Row and Count, which keep one cached list per column. Prepare must run before the box opens,
// since it installs these callbacks and empties the caches.
std::uint32_t DynamicNotify(CChoose* box, int event, std::uintptr_t data);

TCatDynamicMenu* Of(CChoose* box) { return CatDynamicMenuOf(box); }

const char16_t* RowText(CChoose* box, int index, int parent, int grandparent, int level) {
    TCatDynamicMenu* menu = Of(box);
    const TCatRow* row = menu ? menu->Row(level, index, parent, grandparent) : nullptr;
    return row ? row->m_text.c_str() : u"";
}

template <int L>
const char16_t* LevelText(CChoose* box, int index, int parent, int grandparent) {
    return RowText(box, index, parent, grandparent, L);
}

template <int L>
int LevelCount(CChoose* box, int parent, int grandparent) {
    TCatDynamicMenu* menu = Of(box);
    return menu ? menu->Count(L, parent, grandparent) : 0;
}

template <int L>
const TLabelSource* LevelItem(CChoose* box, int index, int parent, int grandparent) {
    TCatDynamicMenu* menu = Of(box);
    const TCatRow* row = menu ? menu->Row(L, index, parent, grandparent) : nullptr;
    if (!row) return nullptr;
    // The last column yields a plain item; the columns before it yield a source whose callbacks
    // are those of level L + 1. Both live in the menu's scratch records, so a result holds only
    // until the next call for the same kind and level.
    if (L == menu->m_levels - 1) {
        menu->m_itemScratch.textFn = LevelText<L>;
        menu->m_itemScratch.helpId = row->m_helpId;
        return &menu->m_itemScratch;
    }
    TChooseSource& source = menu->m_sourceScratch[L];
    source.textFn = LevelText<L>;
    source.helpId = row->m_helpId;
    if constexpr (L < 2) {
        source.getItem = LevelItem<L + 1>;
        source.countFn = LevelCount<L + 1>;
    }
    return &source;
}

std::uint32_t DynamicNotify(CChoose* box, int event, std::uintptr_t data) {
    TCatDynamicMenu* menu = Of(box);
    if (!menu) return 0;
    if (event == k_chooseAccept && menu->m_accept) {
        int levels = menu->m_levels;
        // The parent is the selection one column to the left: the left column when there are two,
        // the middle one when there are three.
        int parent =
            levels >= 2 ? box->Selected(levels == 2 ? CChoose::k_left : CChoose::k_middle) : 0;
        int grandparent = levels == 3 ? box->Selected(CChoose::k_left) : 0;
        // The box is not touched after this call.
        menu->m_accept(box, int(data), parent, grandparent);
        return 1;
    }
    // A menu with m_event takes over cancel too, so it must delete the box itself; the deletion
    // below happens only without one.
    if (menu->m_event) return menu->m_event(box, event, data);
    if (event == k_chooseCancel) {
        delete box;
        return 1;
    }
    return 0;
}

}  // namespace

void TCatDynamicMenu::Prepare() {
    getItem = LevelItem<0>;
    countFn = LevelCount<0>;
    notify = DynamicNotify;
    for (Cache& c : m_cache) c = Cache{};
}

const TCatRow* TCatDynamicMenu::Row(int level, int index, int parent, int grandparent) {
    if (level < 0 || level >= m_levels || index < 0) return nullptr;
    // Called to fill the cache; the returned row stays valid until this level is rebuilt for other
    // parents or Prepare runs.
    Count(level, parent, grandparent);
    const std::vector<TCatRow>& rows = m_cache[level].rows;
    return index < int(rows.size()) ? &rows[std::size_t(index)] : nullptr;
}

int TCatDynamicMenu::Count(int level, int parent, int grandparent) {
    if (level < 0 || level >= m_levels || !m_rows[level]) return 0;
    Cache& c = m_cache[level];
    // Moving the left selection from row 0 to row 1 changes the middle column's parent, so its
    // rows are cleared and built again; repeated calls with the same parents reuse them.
    if (!c.valid || c.parent != parent || c.grandparent != grandparent) {
        c.rows.clear();
        m_rows[level](parent, grandparent, c.rows);
        c.valid = true;
        c.parent = parent;
        c.grandparent = grandparent;
    }
    return int(c.rows.size());
}

TCatDynamicMenu* CatDynamicMenuOf(CChoose* box) {
    // The notify pointer serves as the type tag: the downcast below holds because Prepare puts
    // DynamicNotify into TCatDynamicMenu records.
    if (!box || !box->Source() || box->Source()->notify != DynamicNotify) return nullptr;
    return static_cast<TCatDynamicMenu*>(const_cast<TChooseSource*>(box->Source()));
}

std::u16string CatAppPrefix(TAppInstance* app) {
    if (!app || app == SysCurrentApp()) return u"";
    std::u16string name = SysAppDisplayName(app);
    for (char16_t& c : name)
        if (c == u' ') c = u'_';
    return name + u".";
}

TAppInstance* CatAppAt(int row) {
    std::vector<TAppInstance*>& apps = SysAppList();
    return row >= 0 && row < int(apps.size()) ? apps[std::size_t(row)] : nullptr;
}

std::vector<std::u16string> CatProgramExports(TProgram* program, bool variables) {
    std::vector<std::u16string> names;
    if (!program) return names;
    const std::vector<TProgramExport>& table = program->Exports();
    // Functions come first in the table, then variables: with 3 functions and 2 variables, the
    // variables are entries 3 and 4.
    int begin = variables ? program->FunctionCount() : 0;
    int end = variables ? begin + program->VariableCount() : program->FunctionCount();
    for (int i = begin; i < end && i < int(table.size()); ++i)
        if (table[std::size_t(i)].m_kind == k_exportKindExported)
            names.push_back(table[std::size_t(i)].m_name);
    return names;
}

std::vector<int> CatExportingPrograms(bool variables, bool oldestFirst) {
    std::vector<int> rows;
    int n = SysProgramCount();
    for (int k = 0; k < n; ++k) {
        // With three programs, oldest first visits 2, 1, 0; the values returned are still indices
        // into the program array.
        int i = oldestFirst ? n - 1 - k : k;
        if (!CatProgramExports(SysProgramAt(i), variables).empty()) rows.push_back(i);
    }
    return rows;
}

int CatTextWidth(const char16_t* text, int font) {
    int advance = 0;
    GfxMeasureText(text, &advance, nullptr, font, 1 << 20, 127);
    return advance;
}
