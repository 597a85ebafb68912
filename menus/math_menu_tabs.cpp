// The Math menu's MATH and CATLG tabs are the command menus' grouped menu and catalog: this
// joins the two (the tab remembers the chosen category or row, then inserts as they do), and
// gives the command menus' syntax line the help texts.

#include "menus/menus_install.h"

#include <string>

#include "menus/cmd_menu.h"
#include "menus/help_text.h"
#include "menus/math_menu.h"
#include "toolkit/choose.h"

namespace {

constexpr std::uint32_t k_textCatalogTitle = 1341;

TCatCategory s_categories[k_mathCategoryCount];

bool MathAccept(CChoose* box, int category, int row) {
    MathMenuCategoryChosen(category);
    MathMenuCloseAndInsert(box, CatInsertionText(row).c_str());
    return true;
}

bool CatalogAccept(CChoose* box, int, int row) {
    MathMenuCatalogRowChosen(row);
    MathMenuCloseAndInsert(box, CatInsertionText(row).c_str());
    return true;
}

CChoose* OpenMathTab(int category) {
    CChoose* box = CatOpenGroupedMenu(k_mathMenuTitleId, k_mathMenuHelpId, s_categories,
                                      k_mathCategoryCount, MathAccept);
    if (box) box->Select(category, false);
    return box;
}

CChoose* OpenCatalogTab(int row) {
    CChoose* box = CatOpenCommandCatalog(k_textCatalogTitle, k_helpNoTopic, CatalogAccept);
    if (box) box->Select(std::max(CatCatalogIndexOfRow(box, row), 0), false);
    return box;
}

// Only the first 200 characters of a help text are searched for its syntax.
const char16_t* HelpTextForSyntax(int helpId) {
    static thread_local char16_t text[256];
    return HelpGetText(helpId, 0, 256, text);
}

}  // namespace

void MenusJoinMathTabs() {
    for (int i = 0; i < k_mathCategoryCount; ++i) {
        const TMathCategory& c = k_mathCategories[i];
        s_categories[i] = {c.m_nameId, static_cast<int>(c.m_helpId), c.m_code, c.m_sorted};
    }
    MathMenuSetTabOpeners(OpenMathTab, OpenCatalogTab);
    CatSetHelpTextRoutine(HelpTextForSyntax);
}
