// The Math menu: tab selection, the tab keys, the menu state and the insertion.

#include "menus/math_menu.h"

#include "menus/constants_menu.h"
#include "menus/units_menu.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

// Shows one choose box at a time for the four tabs and remembers it in s_box and s_tab. A tab key
// deletes the open box and calls MathMenuOpenTab, which opens the new one at its stored selection
// and then installs the tab keys. The selections live packed in four settings bytes and are read
// and written as a whole TMathMenuState. A choice ends in MathMenuCloseAndInsert, which deletes
// the box before typing the text, so that the text reaches the window underneath.
const TMathCategory k_mathCategories[k_mathCategoryCount] = {
    {205, 229, 1, true},  {149, 235, 2, true},  {214, 240, 3, true},  {1077, 246, 4, false},
    {216, 265, 5, true},  {217, 276, 6, true},  {151, 294, 7, true},  {218, 304, 8, true},
    {152, 307, 9, true},  {219, 333, 10, true}, {220, 337, 11, true}, {160, 347, 12, true},
    {222, 368, 13, true}, {223, 380, 14, true},
};

namespace {

// Bits of the first state byte.
enum : uint8_t {
    k_stateCategory = 0x0F,
    k_stateUnits = 0x10,
    k_statePhys = 0x20,
    k_stateCatalog = 0x40,
    // Stored inverted, so a cleared byte reads back as m_valueOnly being true.
    k_stateValueOff = 0x80,
};

TMathTabOpener s_openMath = nullptr;
TMathTabOpener s_openCatalog = nullptr;
// The code here only compares this with another box pointer and does not dereference it. s_tab
// counts only while the focused box is this one.
CChoose* s_box = nullptr;
int s_tab = -1;

bool TabAvailable(int tab) {
    if (tab == k_mathTabMath) return s_openMath != nullptr;
    if (tab == k_mathTabCatalog) return s_openCatalog != nullptr;
    return true;
}

bool TabAction(int tab) {
    CChoose* box = DesktopFocusedChoose();
    if (MathMenuFocusedTab() == tab) return true;
    // Tested before the open box is deleted, so a tab without an opener beeps and leaves the
    // current one in place.
    if (!TabAvailable(tab)) {
        TkBeep();
        return true;
    }
    if (box && box == s_box) {
        s_box = nullptr;
        delete box;
    }
    MathMenuOpenTab(tab);
    return true;
}

bool MathKey(const TSoftKey*, int) { return TabAction(k_mathTabMath); }
bool UnitsKey(const TSoftKey*, int) { return TabAction(k_mathTabUnits); }
bool PhysKey(const TSoftKey*, int) { return TabAction(k_mathTabPhys); }
bool CatalogKey(const TSoftKey*, int) { return TabAction(k_mathTabCatalog); }

bool ValueKey(const TSoftKey*, int) {
    TMathMenuState s = MathMenuState();
    s.m_valueOnly = !s.m_valueOnly;
    // The state is stored before the keys are installed, because MathMenuInstallTabKeys reads it
    // again to choose the value key's face.
    MathMenuSetState(s);
    MathMenuInstallTabKeys(k_mathTabPhys);
    if (CChoose* box = DesktopFocusedChoose()) box->Repaint(true);
    return true;
}

constexpr TSoftKey Tab(uint32_t id, bool (*action)(const TSoftKey*, int)) {
    return TSoftKey{nullptr, id, {}, action, nullptr};
}

// Inactive and active faces of the four tab keys, then the value key's two faces.
const TSoftKey k_tabKeys[4][2] = {
    {Tab(225, MathKey), Tab(226, MathKey)},
    {Tab(793, UnitsKey), Tab(794, UnitsKey)},
    {Tab(228, PhysKey), Tab(227, PhysKey)},
    {Tab(1342, CatalogKey), Tab(1343, CatalogKey)},
};
const TSoftKey k_valueKeys[2] = {Tab(168, ValueKey), Tab(169, ValueKey)};

bool TakesTypedText(Cwindow* w) { return w && !(w->Flags() & Cwindow::k_noTypedText); }

}  // namespace

TMathMenuState MathMenuState() {
    const uint8_t* b = SysSettings().m_menuState;
    TMathMenuState s;
    s.m_mathCategory = b[0] & k_stateCategory;
    // The four bits can hold 14 and 15, which are past the last category; such values fall back to
    // 0. The two range checks below do the same for their fields.
    if (s.m_mathCategory >= k_mathCategoryCount) s.m_mathCategory = 0;
    s.m_unitsLast = b[0] & k_stateUnits;
    s.m_physLast = b[0] & k_statePhys;
    s.m_catalogLast = b[0] & k_stateCatalog;
    s.m_valueOnly = !(b[0] & k_stateValueOff);
    s.m_unitsCategory = b[1] & 0x1F;
    if (s.m_unitsCategory >= k_unitsCategoryCount) s.m_unitsCategory = 0;
    // The second byte shares its bits between two fields: 0x45 gives units category 5 from the low
    // five bits and group 2 from the two above.
    s.m_physGroup = (b[1] >> 5) & 3;
    if (s.m_physGroup >= 3) s.m_physGroup = 0;
    // Low byte first: row 300 is stored as 44 and 1.
    s.m_catalogRow = b[2] | (b[3] << 8);
    return s;
}

void MathMenuSetState(const TMathMenuState& s) {
    uint8_t* b = SysSettings().m_menuState;
    // The bytes are rewritten completely, so a caller that changes one field has to start from
    // MathMenuState() to keep the others. Values too large for their bits are cut, not refused.
    b[0] = static_cast<uint8_t>(
        (s.m_mathCategory & k_stateCategory) | (s.m_unitsLast ? k_stateUnits : 0) |
        (s.m_physLast ? k_statePhys : 0) | (s.m_catalogLast ? k_stateCatalog : 0) |
        (s.m_valueOnly ? 0 : k_stateValueOff));
    b[1] = static_cast<uint8_t>((s.m_unitsCategory & 0x1F) | ((s.m_physGroup & 3) << 5));
    b[2] = static_cast<uint8_t>(s.m_catalogRow & 0xFF);
    b[3] = static_cast<uint8_t>((s.m_catalogRow >> 8) & 0xFF);
}

void MathMenuSetTabOpeners(TMathTabOpener math, TMathTabOpener catalog) {
    s_openMath = math;
    s_openCatalog = catalog;
}

void MathMenuCategoryChosen(int category) {
    TMathMenuState s = MathMenuState();
    s.m_mathCategory = category;
    // MATH has no flag of its own: it is the tab used last when the other three are clear.
    s.m_unitsLast = s.m_physLast = s.m_catalogLast = false;
    MathMenuSetState(s);
}

void MathMenuCatalogRowChosen(int row) {
    TMathMenuState s = MathMenuState();
    s.m_catalogRow = row;
    s.m_catalogLast = true;
    // CatOpenMathMenu tests PHYS and UNITS before CATLG, so a flag left set here would win over
    // the catalog.
    s.m_unitsLast = s.m_physLast = false;
    MathMenuSetState(s);
}

int MathMenuFocusedTab() {
    CChoose* box = DesktopFocusedChoose();
    return box && box == s_box ? s_tab : -1;
}

void MathMenuInstallTabKeys(int tab) {
    Cmenu* menu = ToolkitLinks().menu;
    if (!menu) return;
    for (int i = 0; i < 4; ++i) menu->Current().keys[i] = &k_tabKeys[i][i == tab ? 1 : 0];
    // On the PHYS tab the fourth key toggles between value and value with unit, replacing the
    // CATLG key just set by the loop.
    if (tab == k_mathTabPhys)
        menu->Current().keys[3] = &k_valueKeys[MathMenuState().m_valueOnly ? 1 : 0];
    menu->Current().flags &= ~0xFu;
    menu->Repaint(true);
}

CChoose* MathMenuOpenTab(int tab) {
    TMathMenuState s = MathMenuState();
    CChoose* box = nullptr;
    switch (tab) {
        case k_mathTabMath:
            box = s_openMath ? s_openMath(s.m_mathCategory) : nullptr;
            break;
        case k_mathTabUnits:
            box = MathOpenUnitsBox(s.m_unitsCategory);
            break;
        case k_mathTabPhys:
            box = MathOpenPhysBox(s.m_physGroup);
            break;
        case k_mathTabCatalog:
            box = s_openCatalog ? s_openCatalog(s.m_catalogRow) : nullptr;
            break;
        default:
            break;
    }
    // On failure s_box and s_tab keep their old values, and the tab keys are not touched.
    if (!box) {
        TkBeep();
        return nullptr;
    }
    s_box = box;
    s_tab = tab;
    // Done after the box has opened, because the keys are written into whichever bar is current at
    // that moment.
    MathMenuInstallTabKeys(tab);
    return box;
}

CChoose* CatOpenMathMenu() {
    // Without a focused window that takes typed text, nothing opens and no beep sounds.
    if (!g_desktop || !TakesTypedText(g_desktop->Focus())) return nullptr;
    TMathMenuState s = MathMenuState();
    int tab = s.m_physLast      ? k_mathTabPhys
              : s.m_unitsLast   ? k_mathTabUnits
              : s.m_catalogLast ? k_mathTabCatalog
                                : k_mathTabMath;
    // Until the command menus' layer registers the grouped menu and the catalog, those
    // tabs are not there: UNITS stands in for them.
    if ((tab == k_mathTabMath && !s_openMath) || (tab == k_mathTabCatalog && !s_openCatalog))
        tab = k_mathTabUnits;
    return MathMenuOpenTab(tab);
}

// The text is read after the box is deleted, so it must not point into memory the box owns. A null
// or empty text just closes the box.
void MathMenuCloseAndInsert(CChoose* box, const char16_t* text) {
    if (box == s_box) s_box = nullptr;
    delete box;  // the focus goes back to the window the menu was opened over
    Cwindow* target = g_desktop ? g_desktop->Focus() : nullptr;
    if (target && text && *text) target->InsertText(text);
}
