// The program toolbox: its four tabs, the state it keeps in the settings, and what each
// tab inserts.

#include "menus/toolbox.h"

#include "language/cmd_table.h"
#include "menus/catalog_sources.h"
#include "menus/cmd_menu.h"
#include "menus/cmd_menu_tabs.h"
#include "system/sys_app_program.h"
#include "system/sys_apps.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/toolkit_links.h"

namespace {

// Puts up one of four choose boxes and types the chosen command or function into the focused
// window. CatOpenToolbox picks a tab from the saved flags, and OpenTab builds its box, restores
// the saved position, marks the box with the tab's flag and installs the tab keys. Those keys lead
// to PressTab, which deletes the box and goes through OpenTab again. The accept handlers save the
// position and the last tab in the settings first, and insert the text and close the box last.
enum : int { k_tabPrgm, k_tabApp, k_tabUser, k_tabCatalog };
// Indexed by the tab numbers above, so both lists must keep the same order. The flag set on a box
// is how PressTab knows which tab is showing.
constexpr std::uint32_t k_tabFlags[4] = {k_catTab0, k_catTab1, k_catTab2, k_catTab3};

constexpr std::uint32_t k_textProgramCommands = 366, k_textAppFunctions = 373,
                        k_textProgramFunctions = 159, k_textCatalog = 1341;
constexpr int k_helpProgramCommands = 393, k_helpCatalog = 604;

// The position in this table is what PrgmAccept saves and OpenTab selects again, so reordering the
// rows changes what a saved number means. It is kept in four bits, which leaves room for 16
// categories.
constexpr TCatCategory k_prgmCategories[] = {
    {541, 400, 0x10, true}, {1291, 394, 0x11, true}, {369, 406, 0x12, true},
    {370, 418, 0x13, true}, {371, 446, 0x14, true},  {218, 457, 0x15, true},
    {152, 472, 0x16, true}, {372, 486, 0x17, true},  {1292, 497, 0x18, true},
};
constexpr int k_prgmCategoryCount = int(sizeof(k_prgmCategories) / sizeof(k_prgmCategories[0]));

// Returns a reference, so an assignment through it writes straight into the settings. Each offset
// is one byte, which is why the callers cast and why the catalog row takes two.
std::uint8_t& State(int offset) { return SysSettings().m_menuState[offset]; }

// Records which tab was used last: the APP, USER and CATLG bits, one of them or none.
void SetLast(unsigned bit) {
    // The low nibble survives, so the PRGM category is remembered while other tabs are used: flags
    // 0x13 with the CATLG bit 0x40 become 0x43.
    State(k_toolboxStateFlags) =
        std::uint8_t((State(k_toolboxStateFlags) &
                      ~(k_toolboxAppLast | k_toolboxUserLast | k_toolboxCatalogLast)) |
                     bit);
}

// Asked again on each use, as the answer depends on the programs present at that moment. The tab
// key, PressTab and CatOpenToolbox share it and so agree on when USER can open.
bool AnyProgramExportsFunction() { return !CatExportingPrograms(false, true).empty(); }

CChoose* OpenTab(int tab);

void PressTab(CChoose* box, int tab) {
    // Pressing the key of the open tab leaves the box and its selection alone. A null box skips
    // this test and the tab is simply opened.
    if (box && (box->Flags() & k_tabFlags[tab])) return;
    // Tested before the delete below, so a refused press beeps and leaves the current box in
    // place.
    if (tab == k_tabUser && !AnyProgramExportsFunction()) {
        TkBeep();
        return;
    }
    // The caller's pointer is dead from here on. OpenTab needs nothing from the old box, because
    // positions come from the settings.
    delete box;
    OpenTab(tab);
}

// The handlers capture nothing, so each one spells out its own tab number. Only USER has a
// condition, the same one PressTab checks.
const TCatTabKey k_tabKeys[4] = {
    CatTabKey(368, 367, k_catTab0, nullptr, [](CChoose* b) { PressTab(b, k_tabPrgm); }),
    CatTabKey(164, 165, k_catTab1, nullptr, [](CChoose* b) { PressTab(b, k_tabApp); }),
    CatTabKey(157, 158, k_catTab2, AnyProgramExportsFunction,
              [](CChoose* b) { PressTab(b, k_tabUser); }),
    CatTabKey(1342, 1343, k_catTab3, nullptr, [](CChoose* b) { PressTab(b, k_tabCatalog); }),
};

// ---- PRGM and CATLG ----

bool PrgmAccept(CChoose* box, int category, int row) {
    // Replaces the low nibble only, and SetLast then clears the tab bits: flags 0x42 with category
    // 5 become 0x45 and then 0x05. PRGM has no bit of its own; no bit set means PRGM.
    State(k_toolboxStateFlags) =
        std::uint8_t((State(k_toolboxStateFlags) & 0xF0) | (category & 0x0F));
    SetLast(0);
    CatInsertAndClose(box, CatInsertionText(row));
    return true;
}

bool CatalogAccept(CChoose* box, int, int row) {
    // The row can exceed one byte, so it is split low byte first: row 300 (0x012C) is stored as
    // 0x2C and 0x01, and OpenTab joins the two again.
    State(k_toolboxStateCatalog) = std::uint8_t(row & 0xFF);
    State(k_toolboxStateCatalog + 1) = std::uint8_t(row >> 8);
    SetLast(k_toolboxCatalogLast);
    CatInsertAndClose(box, CatInsertionText(row));
    return true;
}

// ---- APP: the apps, then each app's command group and its program's functions ----

void AppRows(int, int, std::vector<TCatRow>& out) {
    std::vector<TAppInstance*>& apps = SysAppList();
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const TAppDescriptor* d = apps[i]->m_header.m_descriptor;
        // No app is skipped, so a row's position equals its index in the app list, and
        // AppFunctionRows can pass its argument straight to CatAppAt.
        out.push_back({SysAppDisplayName(apps[i]), d ? int(d->m_helpId) : k_helpInherit, int(i)});
    }
}

// Joins two sources in one flat list: the descriptor's command groups in table order, then the
// functions exported by the app's own program. An app without a descriptor still gets the second
// part; an unknown app gives no rows.
void AppFunctionRows(int app, int, std::vector<TCatRow>& out) {
    TAppInstance* instance = CatAppAt(app);
    if (!instance) return;
    const TAppDescriptor* d = instance->m_header.m_descriptor;
    for (int g = 0; d && g < d->m_cmdGroupCount; ++g) {
        const TAppVarGroup& group = d->m_cmdGroups[g];
        for (int i = 0; i < group.m_count; ++i)
            out.push_back({group.m_records[i].m_name, int(group.m_records[i].m_helpId.m_value), 0});
    }
    for (const std::u16string& name : CatProgramExports(SysAppProgram(instance), false))
        out.push_back({name, k_helpInherit, 0});
}

// Static because the box is handed a pointer to it and uses it after OpenTwoLevel has returned.
TCatDynamicMenu s_appMenu;

void AppAccept(CChoose* box, int index, int app, int) {
    const TCatRow* row = s_appMenu.Row(1, index, app, 0);
    if (!row) return;
    // The text is put together as a copy before the box closes: the app's prefix, the function
    // name and an opening parenthesis.
    std::u16string text = CatAppPrefix(CatAppAt(app)) + row->m_text + u"(";
    State(k_toolboxStateApp) = std::uint8_t(app);
    SetLast(k_toolboxAppLast);
    CatInsertAndClose(box, text);
}

// ---- USER: the programs that export functions (oldest first), then those functions ----

std::vector<int> s_userPrograms;

// Besides the rows it refills s_userPrograms, which turns a row position into a program index. If
// only programs 2 and 5 export functions, row 1 stands for program 5. UserFunctionRows relies on
// this list, so the left column must be filled first.
void UserRows(int, int, std::vector<TCatRow>& out) {
    s_userPrograms = CatExportingPrograms(false, true);
    for (int p : s_userPrograms)
        out.push_back({SysProgramAt(p)->GetDisplayName(), k_helpInherit, p});
}

void UserFunctionRows(int row, int, std::vector<TCatRow>& out) {
    // Covers a row asked for while the program list is empty or shorter than before.
    if (row < 0 || row >= int(s_userPrograms.size())) return;
    for (const std::u16string& name :
         CatProgramExports(SysProgramAt(s_userPrograms[std::size_t(row)]), false))
        out.push_back({name, k_helpInherit, 0});
}

TCatDynamicMenu s_userMenu;

// Unlike AppAccept it inserts the name as listed, with no prefix and no parenthesis.
void UserAccept(CChoose* box, int index, int program, int) {
    const TCatRow* row = s_userMenu.Row(1, index, program, 0);
    if (!row) return;
    std::u16string text = row->m_text;
    State(k_toolboxStateUser) = std::uint8_t(program);
    SetLast(k_toolboxUserLast);
    CatInsertAndClose(box, text);
}

// Sets the menu up afresh on each opening. The fields must be complete before Prepare and before
// the box is made, since both work from the menu itself.
CChoose* OpenTwoLevel(TCatDynamicMenu& menu, std::uint32_t title, TCatRowsFn left, TCatRowsFn right,
                      void (*accept)(CChoose*, int, int, int)) {
    menu.messageId = title;
    menu.m_levels = 2;
    menu.m_rows[0] = left;
    menu.m_rows[1] = right;
    menu.m_accept = accept;
    menu.Prepare();
    return CChoose::CChooseTwoLevel(g_desktop, &menu, true, false, nullptr, nullptr, nullptr);
}

CChoose* OpenTab(int tab) {
    CChoose* box = nullptr;
    switch (tab) {
        case k_tabPrgm:
            box = CatOpenGroupedMenu(k_textProgramCommands, k_helpProgramCommands, k_prgmCategories,
                                     k_prgmCategoryCount, PrgmAccept);
            if (box) box->Select(State(k_toolboxStateFlags) & 0x0F, false);
            break;
        case k_tabApp:
            box = OpenTwoLevel(s_appMenu, k_textAppFunctions, AppRows, AppFunctionRows, AppAccept);
            box->Select(State(k_toolboxStateApp), false);
            break;
        case k_tabUser:
            box = OpenTwoLevel(s_userMenu, k_textProgramFunctions, UserRows, UserFunctionRows,
                               UserAccept);
            box->Select(State(k_toolboxStateUser), false);
            break;
        default:
            box = CatOpenCommandCatalog(k_textCatalog, k_helpCatalog, CatalogAccept);
            if (box) {
                // The shift binds tighter than the OR, so 0x2C and 0x01 give 0x2C | 0x100, which
                // is 300 again.
                int row = State(k_toolboxStateCatalog) | State(k_toolboxStateCatalog + 1) << 8;
                // The saved number is a row of the command table, not a place in the list, so it
                // is translated first. A negative answer is raised to 0, which selects the first
                // entry.
                box->Select(std::max(CatCatalogIndexOfRow(box, row), 0), false);
            }
            break;
    }
    if (!box) return nullptr;
    // Added to the flags the box already has; PressTab reads it back.
    box->SetFlags(box->Flags() | k_tabFlags[tab]);
    CatInstallTabKeys(k_tabKeys);
    return box;
}

}  // namespace

bool CatOpenToolbox() {
    if (!CatFocusTakesText()) return false;
    // SetLast leaves at most one tab bit, so a remembered USER tab with no exporting program left
    // matches nothing further down and PRGM opens: flags 0x23 then give PRGM with category 3
    // selected.
    unsigned flags = State(k_toolboxStateFlags);
    int tab = k_tabPrgm;
    if (flags & k_toolboxAppLast) {
        tab = k_tabApp;
    } else if ((flags & k_toolboxUserLast) && AnyProgramExportsFunction()) {
        tab = k_tabUser;
    } else if (flags & k_toolboxCatalogLast) {
        tab = k_tabCatalog;
    }
    return OpenTab(tab) != nullptr;
}
