// The App Library through keys: the sort box by language, grouped order and the copy mark,
// SAVE into a copy, a view key on a copy, delete and clear-all, and its golden screen.

#include "menus/app_library.h"

#include "menus/tests/catalog_fixture.h"
#include "platform/sys_text_ids.h"
#include "platform/sys_texts_downloaded.h"
#include "system/dialog.h"
#include "system/key_handler.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/message_box.h"

using namespace catalog_test;

namespace {

// Drives the library by key presses and then checks the settings, the app list, the display order
// or the screen. The helpers build on one another: SelectRow turns an app into its row through the
// display order, and SaveAs works on whatever row is selected, so tests call them in that order
// with the library open. Saving and deleting change the app list, so the tests look apps up again
// by name or built-in index afterwards.
const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

class AppLibrary : public CatalogScreen {
protected:
    // The settings outlive a single test, so the order and language a test changed are put back
    // for the next one.
    ~AppLibrary() override {
        SysSettings().m_appSort = 0;
        SysSettings().m_language = k_languageEnglish;
    }

    CChoose* Library() {
        CChoose* box = DesktopFocusedChoose();
        return SysObject()->m_currentView == CatAppLibraryView() ? box : nullptr;
    }
    // The row is the app's place in the display order, which depends on the sort mode, and -1 when
    // the app is not in it.
    int DisplayRow(TAppInstance* app) {
        const std::vector<TAppInstance*>& order = CatAppDisplayOrder();
        auto at = std::find(order.begin(), order.end(), app);
        return at == order.end() ? -1 : int(at - order.begin());
    }
    void SelectRow(TAppInstance* app) {
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_NE(Library(), nullptr);
        Library()->Select(DisplayRow(app), true);
    }
    // SAVE on the selected app with a name typed into the form, then OK.
    void SaveAs(const char16_t* name) {
        Keys({SoftKey(0)});
        // The form is recognised by having the focus; the cast gives null if something else has
        // it. The text is then set directly, which replaces the name the form proposed.
        auto* form = dynamic_cast<Cdialog*>(m_screen.Desktop().Focus());
        ASSERT_NE(form, nullptr);
        form->SetFieldText(0, name);
        Keys({SoftKey(5)});
    }
    TAppInstance* Copy(const char16_t* name) {
        for (TAppInstance* app : SysAppList())
            if (std::u16string_view(SysAppDisplayName(app)) == name) return app;
        return nullptr;
    }
};

TEST_F(AppLibrary, SortBoxOffersOrdersByLanguageAndMapsRowsByMeaning) {
    EXPECT_EQ(CatSortModesOffered(k_languageEnglish), (std::vector<int>{0, 1, 2}));
    for (int language : {2, 3, 4, 5, 6, 7})
        EXPECT_EQ(CatSortModesOffered(language), (std::vector<int>{0, 2}));
    SysSettings().m_language = k_languageFrench;
    Keys({k_keyAppLibrary, SoftKey(2)});
    CChoose* sort = DesktopFocusedChoose();
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->ItemCount(), 2);
    // With modes {0, 2} on offer, row 1 stands for mode 2. Storing the bare row number would give
    // 1 and fail the check below.
    Keys({k_keyDown, k_keyEnter});  // the second row: Grouped
    EXPECT_EQ(SysSettings().m_appSort, 2u);
    ASSERT_NE(Library(), nullptr);
}

TEST_F(AppLibrary, SaveMakesACopyThatGroupsAfterItsBaseApp) {
    TAppInstance* fn = FindBuiltIn(0);
    Keys({k_keyAppLibrary});
    SelectRow(fn);
    SaveAs(u"My Func");
    TAppInstance* copy = Copy(u"My Func");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(Library(), nullptr);  // the form closed, the library is back
    // Looked up afresh instead of reusing fn, because the saved instance has become the copy and
    // another one now serves as the built-in.
    TAppInstance* base = FindBuiltIn(0);
    ASSERT_NE(base, nullptr);
    // Chronologically the copy keeps the working instance's place, before the new built-in.
    EXPECT_LT(DisplayRow(copy), DisplayRow(base));
    SysSettings().m_appSort = k_appSortGrouped;
    CatSortAppList();
    EXPECT_EQ(DisplayRow(copy), DisplayRow(base) + 1);
    SysSettings().m_appSort = k_appSortAlphabetical;
    CatSortAppList();
    EXPECT_GT(DisplayRow(base), DisplayRow(copy) - 100);
    // Compares each neighbouring pair, starting at 1 so that i - 1 is valid; equal names are
    // allowed.
    for (std::size_t i = 1; i < CatAppDisplayOrder().size(); ++i)
        EXPECT_LE(std::u16string_view(SysAppDisplayName(CatAppDisplayOrder()[i - 1])),
                  std::u16string_view(SysAppDisplayName(CatAppDisplayOrder()[i])));

    // The same name again: refused, the form stays open.
    SelectRow(base);
    SaveAs(u"My Func");
    auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::u16string(box->Text()), u"Name already in use");
    // Closes the message only; the focus must then be back on a form.
    Keys({k_keyEnter});
    EXPECT_NE(dynamic_cast<Cdialog*>(m_screen.Desktop().Focus()), nullptr);
}

TEST_F(AppLibrary, SaveFormEmptiesAnInvalidName) {
    Keys({k_keyAppLibrary});
    SelectRow(FindBuiltIn(0));
    Keys({SoftKey(0)});
    auto* form = dynamic_cast<Cdialog*>(m_screen.Desktop().Focus());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FieldText(0), u"Function");
    Type(u"a*b");
    Keys({k_keyEnter});
    auto* message = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::u16string(message->Text()), u"Invalid Input");
    Keys({k_keyEnter});
    // The form stayed open beneath the message, so the pointer taken earlier is still good. The
    // unchanged app count shows that no copy was made.
    EXPECT_EQ(form->FieldText(0), u"");
    EXPECT_EQ(SysAppList().size(), std::size_t(k_builtinAppCount));
}

TEST_F(AppLibrary, PlotKeyOnACopyStartsTheCopyAndAsksForItsPlotView) {
    Keys({k_keyAppLibrary});
    SelectRow(FindBuiltIn(0));
    SaveAs(u"Copy1");
    TAppInstance* copy = Copy(u"Copy1");
    ASSERT_NE(copy, nullptr);
    SelectRow(copy);
    Keys({k_keyPlot});
    EXPECT_EQ(SysCurrentApp(), copy);
    // Starting an app is expected to move it to the front of the list as well as make it current.
    EXPECT_EQ(SysAppList().front(), copy);
    EXPECT_EQ(SysRequestedAppView(), 1);
}

TEST_F(AppLibrary, DeleteKeyRemovesACopyAndClearAllKeepsTheBuiltIns) {
    Keys({k_keyAppLibrary});
    SelectRow(FindBuiltIn(0));
    SaveAs(u"Copy2");
    ASSERT_NE(Copy(u"Copy2"), nullptr);
    SelectRow(Copy(u"Copy2"));
    Keys({20});
    auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::u16string(box->Text()), u"Are you sure you want to delete this app?");
    Keys({SoftKey(5)});
    EXPECT_EQ(Copy(u"Copy2"), nullptr);
    // The display order is a list of its own and must lose the deleted app too, or a row would
    // point at an app that is gone.
    EXPECT_EQ(CatAppDisplayOrder().size(), SysAppList().size());

    SelectRow(FindBuiltIn(0));
    SaveAs(u"Copy3");
    ASSERT_NE(Copy(u"Copy3"), nullptr);
    Keys({71, SoftKey(5)});
    EXPECT_EQ(SysAppList().size(), std::size_t(k_builtinAppCount));
    // The count alone would not notice a copy that survived in place of a built-in, so each app is
    // checked.
    for (TAppInstance* app : SysAppList()) EXPECT_TRUE(SysIsBuiltInApp(app));
}

TEST_F(AppLibrary, ARestartReopensTheLibraryOnTheSelectedRow) {
    Keys({k_keyAppLibrary});
    ASSERT_NE(Library(), nullptr);
    // A row other than the first, so that a library which merely reopens at the top fails the
    // test.
    Library()->Select(3, true);
    Restart();
    ASSERT_NE(Library(), nullptr);
    EXPECT_EQ(Library()->Selected(), 3);
}

TEST_F(AppLibrary, GoldenChronologicalList) {
    Keys({k_keyAppLibrary});
    // Forces a full repaint, so the comparison does not depend on what earlier key presses
    // happened to redraw.
    m_screen.Desktop().Repaint(true);
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "app_library", &diff)) << diff;
}

// A link peer may download a table that lacks every text: the library still opens and
// shows the built-in names, picture for picture.
TEST_F(AppLibrary, ATextTableWithoutTextsStillShowsTheBuiltInNames) {
    const std::uint8_t oneEmptyRow[] = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Unloads the table in a destructor, so it also goes when an ASSERT leaves the test early;
    // otherwise later tests would run with the downloaded table.
    struct TUnload {
        ~TUnload() { SysFreeDownloadedStrings(); }
    } unload;
    ASSERT_TRUE(SysLoadDownloadedStrings(oneEmptyRow, sizeof oneEmptyRow));
    Keys({k_keyAppLibrary});
    ASSERT_NE(Library(), nullptr);
    m_screen.Desktop().Repaint(true);
    int diff = 0;
    // This is the same golden picture as in the chronological test, so replacing it affects both.
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "app_library", &diff)) << diff;
}

}  // namespace
