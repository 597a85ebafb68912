// The Math menu's MATH and CATLG tabs as the command menus give them: the key opens them,
// a choice types the command's text, and the menu reopens on what was chosen.

#include <gtest/gtest.h>

#include "menus/cmd_menu.h"
#include "menus/math_menu.h"
#include "menus/menus_install.h"
#include "menus/tests/menus_fixture.h"
#include "toolkit/choose.h"

using namespace menus_test;

namespace {

// Checks both tabs against the box on the screen: each test moves through it with keys, asks
// CatMenuRow for the command row, and expects the command line to hold CatInsertionText of that
// row. The row has to be read before ENTER, since the choice closes the box. The next press of the
// MATH key must then come up on the same tab and choice.
enum : int { k_tabMathKey = 0, k_tabCatalogKey = 3 };

class MathTabs : public MenusScreen {
protected:
    MathTabs() { MenusJoinMathTabs(); }
    // The openers outlive the fixture object, so a later test would otherwise still find these
    // tabs registered.
    ~MathTabs() override { MathMenuSetTabOpeners(nullptr, nullptr); }
};

TEST_F(MathTabs, MathTabTypesTheChosenCommandAndReopensOnItsCategory) {
    Keys({k_math});
    if (MathMenuFocusedTab() != k_mathTabMath) Keys({k_tabMathKey});
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(CatIsCommandMenu(box));
    // Goes up to category 0 from whichever one is selected, so the two Downs end on 2.
    Repeat(k_up, box->Selected(CChoose::k_left));
    Repeat(k_down, 2);
    Keys({k_right});
    const int row = CatMenuRow(box, 2, 0);
    ASSERT_GE(row, 0);
    Keys({k_enter});
    EXPECT_EQ(DesktopFocusedChoose(), nullptr);
    EXPECT_EQ(Line(), CatInsertionText(row));
    EXPECT_EQ(MathMenuState().m_mathCategory, 2);
    Keys({k_math});
    ASSERT_EQ(MathMenuFocusedTab(), k_mathTabMath);
    EXPECT_EQ(DesktopFocusedChoose()->Selected(CChoose::k_left), 2);
}

TEST_F(MathTabs, CatalogTabTypesTheChosenNameAndReopensOnIt) {
    Keys({k_math, k_tabCatalogKey});
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(MathMenuFocusedTab(), k_mathTabCatalog);
    Repeat(k_down, 5);
    const int row = CatMenuRow(box, -1, box->Selected());
    ASSERT_GE(row, 0);
    Keys({k_enter});
    EXPECT_EQ(Line(), CatInsertionText(row));
    Keys({k_math});
    ASSERT_EQ(MathMenuFocusedTab(), k_mathTabCatalog);
    EXPECT_EQ(CatMenuRow(DesktopFocusedChoose(), -1, DesktopFocusedChoose()->Selected()), row);
}

}  // namespace
