// The command catalog, the grouped menu and the program toolbox: the catalog's rows and
// order, what a choice inserts, the syntax line, and key scripts on the home screen.

#include "menus/cmd_menu.h"

#include <algorithm>
#include <set>

#include "menus/catalog_sources.h"
#include "menus/tests/catalog_fixture.h"
#include "menus/toolbox.h"
#include "system/sys_app_program.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_settings.h"

using namespace catalog_test;

namespace {

// The scan compares the whole name with its case, so "string" does not match "STRING", and gives
// the first row that fits or -1. It covers the whole table, so a row found here need not be one
// the catalog lists.
int RowOf(const char16_t* name) {
    for (int r = 0; r < k_cmdTableRows; ++r)
        if (std::u16string_view(k_cmdTable[r].m_name) == name) return r;
    return -1;
}

// The result is a place in the catalog's order, not a table row. A name the table lacks and a row
// the catalog leaves out both give -1, since RowOf's -1 is then searched for like a row number and
// not found.
int PositionOf(const std::vector<int>& rows, const char16_t* name) {
    auto at = std::find(rows.begin(), rows.end(), RowOf(name));
    return at == rows.end() ? -1 : int(at - rows.begin());
}

TEST(CommandCatalog, HoldsEveryListedNameOfTheTable) {
    std::vector<int> rows = CatCatalogRows();
    EXPECT_EQ(rows.size(), 262u);  // the listed commands and statement keywords
    // The set drops duplicates, so equal sizes in the next check mean that no row is listed twice.
    std::set<int> listed(rows.begin(), rows.end());
    EXPECT_EQ(listed.size(), rows.size());
    for (int r = 0; r < k_cmdTableRows; ++r) {
        // Two stretches of the table feed the catalog: the rows before the separator, and those
        // after it up to but not including k_cmdEndRow. The separator row belongs to neither, and
        // the flag then takes single rows out of both stretches.
        bool inRanges = r < k_cmdSeparatorRow || (r > k_cmdSeparatorRow && r < k_cmdEndRow);
        bool expected = inRanges && !(k_cmdTable[r].m_flags & k_cmdNotInCatalog);
        EXPECT_EQ(listed.count(r) == 1, expected) << r;
    }
    for (const char16_t* absent : {u"EVALLIST", u"Ticks", u"A"})
        EXPECT_EQ(PositionOf(rows, absent), -1);
}

TEST(CommandCatalog, SortsWithoutCaseAndPastALeadingSymbol) {
    std::vector<int> rows = CatCatalogRows();
    // Punctuation before letters.
    EXPECT_LT(PositionOf(rows, u"!"), PositionOf(rows, u"ABS"));
    EXPECT_LT(PositionOf(rows, u"%"), PositionOf(rows, u"ABS"));
    // "string" between "STEP" and "student".
    EXPECT_LT(PositionOf(rows, u"STEP"), PositionOf(rows, u"string"));
    EXPECT_LT(PositionOf(rows, u"string"), PositionOf(rows, u"student"));
    // ∆LIST among the L names: its neighbours' first letters (past a leading symbol) are L.
    int delta = PositionOf(rows, u"\u2206LIST");
    // Being found is not enough here: at position 0 the neighbour check below would index the rows
    // with -1.
    ASSERT_GT(delta, 0);
    auto letter = [&](int at) {
        const char16_t* n = k_cmdTable[rows[std::size_t(at)]].m_name;
        return n[0] > 127 && n[1] ? n[1] : n[0];
    };
    EXPECT_TRUE(letter(delta - 1) == u'L' || letter(delta - 1) == u'l');
    EXPECT_TRUE(letter(delta + 1) == u'L' || letter(delta + 1) == u'l');
}

TEST(CommandCatalog, NameOrderCases) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool less;
    } cases[] = {
        {u"STEP", u"string", true},   {u"string", u"student", true}, {u"abc", u"ABD", true},
        {u"ABC", u"abc", false},      {u"SIN", u"SINH", true},       {u"SINH", u"SIN", false},
        {u"\u2206LIST", u"LN", true}, {u"LCM", u"\u2206LIST", true}, {u"!", u"a", true},
        {u"\u221A", u"z", false},  // one character: compared as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(CatNameLess(c.a, c.b), c.less)
            << std::string(c.a, c.a + std::char_traits<char16_t>::length(c.a));
}

// Operators, also those spelled as words such as AND, get a space on both sides. Functions get an
// opening parenthesis, and names such as Ans and e go in bare.
TEST(CommandCatalog, InsertionTextByKindOfRow) {
    const struct {
        const char16_t* name;
        const char16_t* text;
    } cases[] = {
        {u"+", u" + "},   {u"AND", u" AND "}, {u"SIN", u"SIN("},
        {u"Ans", u"Ans"}, {u"e", u"e"},       {u"MAKELIST", u"MAKELIST("},
    };
    for (const auto& c : cases) {
        int row = RowOf(c.name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(CatInsertionText(row), c.text) << row;
    }
}

TEST(CommandCatalog, SyntaxLineOfAHelpText) {
    std::u16string longSyntax(60, u'x');
    // The marker starts at index 195 and its colon falls at index 201, outside the first 200
    // characters. The expected result is empty, so that colon does not serve as the plain-colon
    // fallback either.
    std::u16string late = std::u16string(195, u'.') + u"Syntax: TOO LATE";
    const struct {
        std::u16string help;
        std::u16string syntax;
    } cases[] = {
        {u"Sine\nSyntax: SIN(value)\nThe sine.", u" SIN(value)"},
        {u"centimeter:1/100th of a meter", u"1/100th of a meter"},
        {u"No marker at all", u""},
        {u"Syntax:" + longSyntax, longSyntax.substr(0, 49)},
        {u"a: Syntax: b", u" b"},  // the marker wins over an earlier colon
        {late, u""},               // the marker must lie in the first 200 characters
    };
    // The result starts right behind the colon, so a space after it is kept, and it stops at the
    // line break. Without the marker a plain colon is enough, as in the centimeter case. Of the 60
    // x's only 49 come back.
    for (const auto& c : cases) EXPECT_EQ(CatSyntaxOfHelp(c.help.c_str()), c.syntax);
    EXPECT_EQ(CatSyntaxOfHelp(nullptr), u"");
}

using CommandMenus = CatalogScreen;

TEST_F(CommandMenus, CatalogTabInsertsSinAndAnOperator) {
    Keys({k_keyToolbox});
    ASSERT_EQ(Focused(), u"Program Commands");  // PRGM when nothing was used before
    Keys({SoftKey(3)});
    ASSERT_EQ(Focused(), u"Catalog");
    // While the box is open the typed letters pick a row in it and do not reach the command line,
    // which holds just "SIN(" after Enter.
    Type(u"SIN");
    Keys({k_keyEnter});
    EXPECT_EQ(Line(), u"SIN(");
    EXPECT_EQ(DesktopFocusedChoose(), nullptr);
    // Emptied so that the next check of the line sees the second insertion alone.
    m_screen.CommandLine().SetText(nullptr);
    // CATLG was used last: the key reopens it, on the row chosen last.
    Keys({k_keyToolbox});
    ASSERT_EQ(Focused(), u"Catalog");
    EXPECT_EQ(std::u16string(DesktopFocusedChoose()->ItemText(DesktopFocusedChoose()->Selected())),
              u"SIN");
    Type(u"+");
    Keys({k_keyEnter});
    EXPECT_EQ(Line(), u" + ");
}

TEST_F(CommandMenus, PrgmTabInsertsACommandAndRemembersItsCategory) {
    Keys({k_keyToolbox});
    ASSERT_EQ(Focused(), u"Program Commands");
    // Five steps from the first category give index 5, the number looked for below in the saved
    // state and in the reopened box.
    Down(5);  // Loop
    Keys({k_keyRight});
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    // The text is copied while the box is still open, because Enter closes it.
    std::u16string first = box->ItemText(0);
    Keys({k_keyEnter});
    int row = RowOf(first.c_str());
    ASSERT_GE(row, 0);
    // The expected text is worked out from the row that was chosen, so the test does not depend on
    // which command stands first in the category.
    EXPECT_EQ(Line(), CatInsertionText(row));
    // The category index sits in the low four bits. The mask keeps out the flags for the tab used
    // last, which share this entry.
    EXPECT_EQ(SysSettings().m_menuState[k_toolboxStateFlags] & 0x0F, 5);
    Keys({k_keyToolbox});
    EXPECT_EQ(DesktopFocusedChoose()->Selected(CChoose::k_left), 5);
}

TEST_F(CommandMenus, UserTabUsedLastWithoutExportsFallsBack) {
    // The state is written directly, as if USER had been the last tab, while no program exports
    // anything.
    SysSettings().m_menuState[k_toolboxStateFlags] = k_toolboxUserLast;
    Keys({k_keyToolbox});
    EXPECT_EQ(Focused(), u"Program Commands");
    int beeps = Beeps();
    Keys({SoftKey(2)});  // USER without exports: the error signal, the box stays
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(Focused(), u"Program Commands");
    // With both flags set, USER is still passed over for want of exports, but now the fallback is
    // the catalog and not the program commands.
    SysSettings().m_menuState[k_toolboxStateFlags] = k_toolboxUserLast | k_toolboxCatalogLast;
    // The box is still open from the steps above, so ON comes first and the toolbox key then opens
    // it anew with the flags just set.
    Keys({k_keyOn, k_keyToolbox});
    EXPECT_EQ(Focused(), u"Catalog");
}

TEST_F(CommandMenus, AppPrefixOnlyForAnotherApp) {
    TAppInstance* current = SysCurrentApp();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(CatAppPrefix(current), u"");
    for (TAppInstance* app : SysAppList()) {
        // The current app has an empty prefix, on which back() below would be undefined.
        if (app == current) continue;
        std::u16string name = SysAppDisplayName(app);
        std::u16string prefix = CatAppPrefix(app);
        EXPECT_EQ(prefix.back(), u'.');
        EXPECT_EQ(prefix.find(u' '), std::u16string::npos);
        // Together with the check for spaces this shows that a space in the name is replaced and
        // not dropped: a name of 10 characters must give a prefix of 11, the last being the dot.
        EXPECT_EQ(prefix.size(), name.size() + 1);
    }
}

TEST_F(CommandMenus, MenusOpenOnlyOverWindowsThatTakeText) {
    Cwindow* focus = m_screen.Desktop().Focus();
    ASSERT_NE(focus, nullptr);
    // The flag is set on the window that has the focus, and neither the toolbox key nor the Vars
    // key may then open a box.
    focus->SetFlags(focus->Flags() | Cwindow::k_noTypedText);
    Keys({k_keyToolbox, k_keyVars});
    EXPECT_EQ(DesktopFocusedChoose(), nullptr);
    focus->SetFlags(focus->Flags() & ~Cwindow::k_noTypedText);
}

TEST_F(CommandMenus, UserAndAppTabsListExportedFunctions) {
    // The program is handed to SysAddProgram. The test keeps the pointer only to set the source
    // and does not delete it.
    auto* library = new TProgram(u"LIB", true);
    SysAddProgram(library);
    // The source must be accepted before the menu is opened, since the USER tab is expected to
    // list its exported function.
    ASSERT_TRUE(library->SetSource(u"EXPORT TWICE(x)\nBEGIN\n RETURN 3*x;\nEND;\n", true).m_ok);
    ASSERT_TRUE(SysAppProgram(SysCurrentApp())
                    ->SetSource(u"EXPORT HALF(x)\nBEGIN\n RETURN x/2;\nEND;\n", true)
                    .m_ok);
    Keys({k_keyToolbox, SoftKey(2)});
    ASSERT_EQ(Focused(), u"Program Functions");
    // Right goes from the list of programs to the functions of the selected one, and Enter inserts
    // the first of them.
    Keys({k_keyRight, k_keyEnter});
    EXPECT_EQ(Line(), u"TWICE");
    m_screen.CommandLine().SetText(nullptr);
    Keys({k_keyToolbox});  // USER used last, and a program still exports
    ASSERT_EQ(Focused(), u"Program Functions");
    Keys({SoftKey(1)});
    ASSERT_EQ(Focused(), u"App Functions");
    EXPECT_EQ(DesktopFocusedChoose()->Selected(CChoose::k_left), 0);  // the current app
    Keys({k_keyRight, k_keyEnter});
    // The app's function arrives with an opening parenthesis, unlike TWICE above, and without an
    // app prefix, as it belongs to the current app.
    EXPECT_EQ(Line(), u"HALF(");
}

TEST_F(CommandMenus, SyntaxLineComesFromTheHelpText) {
    CatSetHelpTextRoutine([](int helpId) -> const char16_t* {
        return helpId == int(k_cmdTable[RowOf(u"SIN")].m_helpId.m_value)
                   ? u"Sine\nSyntax: SIN(value)"
                   : nullptr;
    });
    Keys({k_keyToolbox, SoftKey(3)});
    Type(u"SIN");
    std::vector<std::string> drawn;
    // The observer gets each drawn text with its length, so the string is built from n characters
    // and not up to a terminator. The last argument carries the vector to it.
    GfxSetTextDrawObserver(
        [](const char16_t* t, int n, int, int, Cbitmap*, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(
                sysobj_test::Ascii(std::u16string(t, std::size_t(n)).c_str()));
        },
        &drawn);
    // The forced repaint draws the open box again while the observer is in place.
    m_screen.Desktop().Repaint(true);
    // Taken out before the checks, so that no later drawing writes into the local vector after the
    // test has ended.
    GfxSetTextDrawObserver(nullptr, nullptr);
    CatSetHelpTextRoutine(nullptr);
    // The leading space is the one behind the colon of the marker, kept as in the syntax line
    // test.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), " SIN(value)"), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "262"), drawn.end());  // the item count
}

}  // namespace
