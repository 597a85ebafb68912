// The Views menu: the error signal when there is nothing to list, the app's views after the
// sixth, and STARTVIEW 7 opening the same menu.

#include "menus/views_menu.h"

#include "menus/tests/catalog_fixture.h"
#include "system/cmd_interactive.h"

using namespace catalog_test;

namespace {

using ViewsMenu = CatalogScreen;

// Gives the Function app a chosen number of views, makes it current and opens the menu by key or
// by command. The first six views are left out, so 8 views give two entries, 7 give one, and 0 or
// 6 give none and a beep. The app passed in has to be in the app list; it is moved to the front,
// the others keeping their order, and then started.
void MakeFunctionCurrent(TAppInstance* fn) {
    std::vector<TAppInstance*>& list = SysAppList();
    auto at = std::find(list.begin(), list.end(), fn);
    std::rotate(list.begin(), at, at + 1);
    SysStartApp(fn, false);
}

TEST_F(ViewsMenu, NothingBeyondTheSixViewsGivesTheErrorSignal) {
    for (int views : {0, 6}) {
        TTestFunctionApp function(views);
        MakeFunctionCurrent(FindBuiltIn(0));
        int beeps = Beeps();
        Keys({k_keyViews});
        EXPECT_EQ(Beeps(), beeps + 1) << views;
        EXPECT_EQ(DesktopFocusedChoose(), nullptr) << views;
    }
}

TEST_F(ViewsMenu, ListsTheViewsAfterTheSixthAndOpensTheChosenOne) {
    TTestFunctionApp function(8);
    MakeFunctionCurrent(FindBuiltIn(0));
    Keys({k_keyViews});
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Focused(), u"Views");
    ASSERT_EQ(box->ItemCount(), 2);
    // Entry 1 is the second view after the six, number 6 + 1 = 7 counted from 0, the number
    // s_entered must show too.
    EXPECT_EQ(std::u16string(box->ItemText(1)), std::u16string(TkString(661 + 7)));
    Keys({k_keyDown, k_keyEnter});
    EXPECT_EQ(TTestFunctionApp::s_entered, 7);
    EXPECT_EQ(DesktopFocusedChoose(), nullptr);
}

TEST_F(ViewsMenu, StartViewSevenOpensTheMenu) {
    // Seven views leave one entry, enough for the menu to open instead of beeping.
    TTestFunctionApp function(7);
    MakeFunctionCurrent(FindBuiltIn(0));
    CmdRegisterInteractiveCommands(TInteractiveHost{});
    EXPECT_EQ(sysobj_test::Enter(u"STARTVIEW(7)"), "1");
    EXPECT_EQ(Focused(), u"Views");
}

}  // namespace
