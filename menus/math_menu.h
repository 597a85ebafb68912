// The Math menu (key 17): the MATH, UNITS, PHYS and CATLG tabs, each a choose box whose
// choice is typed into the focused window, with the tab keys on soft keys 0-3 and the tab
// and selection remembered in the settings' menu-state bytes.
#pragma once

#include <cstdint>

class CChoose;

enum TMathTab : int {
    k_mathTabMath = 0,
    k_mathTabUnits = 1,
    k_mathTabPhys = 2,
    k_mathTabCatalog = 3
};

// One category of the MATH tab's grouped menu: name text, help id, the command-table kind
// code it collects, whether its entries are sorted.
struct TMathCategory {
    uint32_t m_nameId;
    uint32_t m_helpId;
    uint32_t m_code;
    bool m_sorted;
};
inline constexpr int k_mathCategoryCount = 14;
extern const TMathCategory k_mathCategories[k_mathCategoryCount];
inline constexpr uint32_t k_mathMenuTitleId = 224;  // "Math Functions"
inline constexpr int k_mathMenuHelpId = 228;

// Opens the tab used last (PHYS, else UNITS, else CATLG, else MATH by the menu state);
// null when the focused window takes no typed text or the tab cannot open.
CChoose* CatOpenMathMenu();
// Opens one tab.
CChoose* MathMenuOpenTab(int tab);
// The tab of the open Math menu box, -1 when none is focused.
int MathMenuFocusedTab();

// The MATH and CATLG tabs are the command menus' grouped menu and catalog. Their layer
// registers the openers: (selected row or category) -> the opened box, which calls
// MathMenuCategoryChosen or MathMenuCatalogRowChosen from its accept before inserting.
using TMathTabOpener = CChoose* (*)(int selected);
void MathMenuSetTabOpeners(TMathTabOpener math, TMathTabOpener catalog);
void MathMenuCategoryChosen(int category);
void MathMenuCatalogRowChosen(int row);

// Menu state (the settings' bytes 416-421).
struct TMathMenuState {
    int m_mathCategory;  // 0-13
    bool m_unitsLast, m_physLast, m_catalogLast;
    int m_unitsCategory;  // 0-18
    int m_physGroup;      // 0-2
    int m_catalogRow;
    bool m_valueOnly;  // PHYS inserts the value without its unit (on by default)
};
TMathMenuState MathMenuState();
void MathMenuSetState(const TMathMenuState& state);

// Installs the tab keys (0-3) on the current bar for `tab`.
void MathMenuInstallTabKeys(int tab);
// Closes the focused Math menu box, then types `text` into the window that gets the focus.
void MathMenuCloseAndInsert(CChoose* box, const char16_t* text);
