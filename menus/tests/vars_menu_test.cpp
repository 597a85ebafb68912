// The Vars menu through keys on the home screen: HOME names and values, app variables with
// and without the app's prefix, the tab used last, the preview line, and its golden screen.

#include "menus/vars_menu.h"

#include "menus/cmd_menu_tabs.h"
#include "menus/tests/catalog_fixture.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_settings.h"

using namespace catalog_test;

namespace {

// Picks variables from the HOME, APP and USER tabs with keys and compares what lands on the
// command line: a name, a name with its app in front, or a value. The menu's state outlasts its
// box, so a test that opens it again counts on the tab used before, and empties the command line
// first to compare each choice alone. The preview texts are checked by direct calls, without
// opening the menu.
const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

// Positions in the HOME tab's category list: k_catReal is both the category number and the 4 Down
// presses that reach it from the top.
enum : int { k_catComplex, k_catList, k_catMatrix, k_catModes, k_catReal, k_catGraphics };

using VarsMenu = CatalogScreen;

TEST_F(VarsMenu, AppVariableOfAnotherAppGetsItsPrefix) {
    TTestFunctionApp function;
    TAppInstance* fn = FindBuiltIn(0);
    TAppInstance* solve = FindBuiltIn(1);
    ASSERT_TRUE(fn && solve);
    std::vector<TAppInstance*>& list = SysAppList();
    // Moves solve to the front and keeps the order of the others: from row 1, the list F, S, X
    // becomes S, F, X. Function's row changes with it, so AppRow(fn) is asked for afresh below.
    std::rotate(list.begin(), list.begin() + AppRow(solve), list.begin() + AppRow(solve) + 1);
    SysStartApp(solve, false);
    ASSERT_EQ(SysCurrentApp(), solve);

    Keys({k_keyVars});
    ASSERT_EQ(Focused(), u"Home Vars");
    Keys({SoftKey(1)});
    ASSERT_EQ(Focused(), u"App Vars");
    Down(AppRow(fn));
    Keys({k_keyRight, k_keyRight, k_keyEnter});
    EXPECT_EQ(Line(), u"Function.Xmin");
    EXPECT_EQ(DesktopFocusedChoose(), nullptr);

    // The APP tab comes back on the same app; from the current app no prefix.
    m_screen.CommandLine().SetText(nullptr);
    Keys({k_keyVars});
    ASSERT_EQ(Focused(), u"App Vars");
    EXPECT_EQ(DesktopFocusedChoose()->Selected(CChoose::k_left), AppRow(fn));
    Keys({k_keyOn});
    std::rotate(list.begin(), list.begin() + AppRow(fn), list.begin() + AppRow(fn) + 1);
    SysStartApp(fn, false);
    // The list was reordered since the last choice, so the saved app is set by hand: with 0 the
    // tab opens on fn, now in row 0, and the one Down goes from Xmin to Xmax.
    SysSettings().m_menuState[k_varsStateApp] = 0;
    Keys({k_keyVars, k_keyRight, k_keyRight, k_keyDown, k_keyEnter});
    EXPECT_EQ(Line(), u"Xmax");
}

TEST_F(VarsMenu, HomeTabInsertsTheNameOrWithValueItsValue) {
    sysobj_test::Store(u"A", u"5");
    Keys({k_keyVars});
    ASSERT_EQ(Focused(), u"Home Vars");
    Down(k_catReal);
    Keys({k_keyRight, k_keyEnter});
    EXPECT_EQ(Line(), u"A");
    // The low four bits hold the category; the other flag bits are masked off.
    EXPECT_EQ(SysSettings().m_menuState[k_varsStateFlags] & 0x0F, k_catReal);

    m_screen.CommandLine().SetText(nullptr);
    Keys({k_keyVars});  // back on the Real category
    ASSERT_EQ(DesktopFocusedChoose()->Selected(CChoose::k_left), k_catReal);
    Keys({k_keyRight, SoftKey(3)});
    EXPECT_TRUE(DesktopFocusedChoose()->Flags() & k_catValueMode);
    Keys({k_keyEnter});
    EXPECT_EQ(Line(), u"5");
}

TEST_F(VarsMenu, UserTabInsertsAnExportedVariableOrItsValue) {
    auto* library = new TProgram(u"LIB", true);
    SysAddProgram(library);
    // The source exports a single variable, so the first entry to the right is TOTAL and its value
    // is 5.
    ASSERT_TRUE(library->SetSource(u"EXPORT TOTAL:=5;\n", true).m_ok);
    Keys({k_keyVars, SoftKey(2)});
    ASSERT_EQ(Focused(), u"Program Functions");
    Keys({k_keyRight, k_keyEnter});
    EXPECT_EQ(Line(), u"TOTAL");
    m_screen.CommandLine().SetText(nullptr);
    Keys({k_keyVars});  // USER used last
    ASSERT_EQ(Focused(), u"Program Functions");
    Keys({k_keyRight, SoftKey(3), k_keyEnter});
    EXPECT_EQ(Line(), u"5");
}

TEST_F(VarsMenu, UserTabNeedsAProgramThatExportsVariables) {
    Keys({k_keyVars});
    // Counted after the menu is open, so the difference is the USER key's own beep.
    int beeps = Beeps();
    Keys({SoftKey(2)});
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(Focused(), u"Home Vars");
}

TEST_F(VarsMenu, PreviewShowsValuesSizesAndModes) {
    sysobj_test::Store(u"B", u"2.5");
    sysobj_test::Store(u"L1", u"{1,2,3}");
    sysobj_test::Store(u"M1", u"[[1,2,3],[4,5,6]]");
    auto row = [](const char16_t* name) {
        for (int r = 0; r < k_cmdTableRows; ++r)
            if (std::u16string_view(k_cmdTable[r].m_name) == name) return r;
        // A name that is not in the table gives -1, for which the preview is empty, as the last
        // check shows.
        return -1;
    };
    EXPECT_EQ(CatVariablePreview(k_catReal, row(u"B")), u"2.5");
    EXPECT_EQ(CatVariablePreview(k_catList, row(u"L1")), u"Size:3");
    EXPECT_EQ(CatVariablePreview(k_catMatrix, row(u"M1")), u"Size:2*3");
    EXPECT_FALSE(CatVariablePreview(k_catModes, row(u"HDigits")).empty());
    EXPECT_EQ(CatVariablePreview(k_catReal, -1), u"");
}

TEST_F(VarsMenu, GoldenHomeTab) {
    sysobj_test::Store(u"A", u"5");
    Keys({k_keyVars});
    Down(k_catReal);
    Keys({k_keyRight});
    m_screen.Desktop().Repaint(true);
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "vars_menu_home", &diff)) << diff;
}

}  // namespace
