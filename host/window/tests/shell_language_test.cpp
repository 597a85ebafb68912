// Shell languages offscreen: the start's fallback chain over translation files in the
// program folder, the Language submenu, and what choosing a language does to the menus and
// the calculator's own language.
#include "host/window/shell_language.h"

#include <QAction>
#include <QMenu>
#include <filesystem>

#include "host/window/help_docs.h"
#include "host/window/host_reset.h"
#include "host/window/tests/window_fixture.h"
#include "host/window/window_settings.h"
#include "system/sys_settings.h"

using namespace window_test;

namespace {

class ShellLanguage : public WindowFixture {
protected:
    // The name is appended straight to m_skins, which therefore has to end in a slash. The tests
    // install their files before Start, so the start-up search can find them.
    void Install(const char* abbreviation) {
        const std::string name = std::string("qvtavrin") + abbreviation + ".qm";
        std::filesystem::copy_file(std::string(QV_TEST_DATA_DIR) + "/" + name, m_skins + name);
    }
    // Replaces the system's locale answer with one that has only the user interface language set.
    // The lambda holds the identifier by value because it is called after this method has
    // returned. It has to be in place before Start.
    void UiLanguage(int id) {
        HostSetLocaleQuery([id] {
            THostLocaleIds ids;
            ids.userUi = id;
            return ids;
        });
    }
    // The Language submenu as it opens: its entries' identifiers and check marks.
    std::vector<std::pair<int, bool>> LanguageEntries() {
        // Entries and identifiers are matched by position alone, so the menu is built first and
        // the two counts are compared before they are paired.
        m_window->BuildLanguageMenu();
        std::vector<std::pair<int, bool>> entries;
        const TShellLanguage& shell = HostShellLanguage();
        QList<QAction*> actions = m_window->LanguageMenu()->actions();
        EXPECT_EQ(size_t(actions.size()), shell.offered.size());
        for (int i = 0; i < actions.size(); ++i)
            entries.push_back({shell.offered[size_t(i)], actions[i]->isChecked()});
        return entries;
    }
    // A language's command is k_cmdLanguageFirst plus its place in the offered list, so the number
    // holds only for the present list. A language that is not offered fails the test and gives 0.
    int CommandOf(int languageId) {
        const TShellLanguage& shell = HostShellLanguage();
        for (size_t i = 0; i < shell.offered.size(); ++i)
            if (shell.offered[i] == languageId) return k_cmdLanguageFirst + int(i);
        ADD_FAILURE() << "not offered: " << languageId;
        return 0;
    }
};

// The low ten bits of an identifier are the language and the bits above them the sublanguage. So
// de_DE is 7 + 1024 = 1031 and de-CH is 7 + 2048 = 2055. For fr_LU the expected value is French
// with sublanguage 1, 12 + 1024 = 1036, not one of its own. An empty name and "C" name no language
// and give 0.
TEST_F(ShellLanguage, IdentifiersOfLocaleNames) {
    struct Case {
        const char* name;
        int id;
        const char* abbreviation;
    } cases[] = {
        {"de_DE", 1031, "DEU"}, {"de-CH", 2055, "DES"},       {"de", 7, "DEU"},
        {"nl", 19, "NLD"},      {"en_US", 1033, "ENU"},       {"es_ES", 1034, "ESP"},
        {"zh_CN", 2052, "CHS"}, {"fr_LU", 12 | 0x400, "FRA"}, {"", 0, ""},
        {"C", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostLanguageIdOfName(c.name), c.id) << c.name;
        EXPECT_EQ(HostLanguageAbbreviation(c.id), c.abbreviation) << c.name;
    }
    // An unknown identifier is shown in decimal: 0x1234 is 4660.
    EXPECT_EQ(HostLanguageName(0x1234), "4660 - ???");
}

// A language is named once, in its own words; only a territory other than the language's own
// adds its name.
TEST_F(ShellLanguage, LanguagesAreNamedOnceInTheirOwnWords) {
    // Sublanguage 1 is named like the bare language: 1034 is 10 + 1024, so both read the same.
    // 3084 is 12 + 3 * 1024, another territory, so it gets the bracketed name.
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {1034, "espa\u00f1ol"},
        {10, "espa\u00f1ol"},
        {1033, "English"},
        {7, "Deutsch"},
        {1031, "Deutsch"},
        {12, "fran\u00e7ais"},
        {16, "italiano"},
        {19, "Nederlands"},
        {4, "\u4e2d\u6587"},
        {2052, "\u4e2d\u6587"},
        {2055, "Deutsch (Schweiz)"},
        {3084, "fran\u00e7ais (Canada)"},
        {2058, "espa\u00f1ol (M\u00e9xico)"},
    };
    for (const auto& c : cases) EXPECT_EQ(HostLanguageName(c.id).toStdString(), c.name) << c.id;
}

TEST_F(ShellLanguage, TheShippedTranslationsCarryIdentifiersTheMapsKnow) {
    SkinSetProgramFolder(std::string(QV_TEST_DATA_DIR) + "/../../translations/");
    HostListLanguages();
    std::vector<uint16_t> offered = HostShellLanguage().offered;
    // The order in which a folder lists its files is not fixed, so the list is sorted before it is
    // compared.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<uint16_t>{4, 7, 12, 16, 19, 1033, 1034}));
    const std::pair<int, int> calculatorLanguage[] = {{4, 2},  {7, 4},  {12, 3},
                                                      {16, 7}, {19, 6}, {1034, 5}};
    // 1033 is the one offered identifier without a pair here: the loop demands a guide other than
    // the English one.
    for (auto [shell, calc] : calculatorLanguage) {
        EXPECT_EQ(HostCalcLanguageOfShellLanguage(shell), calc) << shell;
        EXPECT_NE(HostHelpFileName(true, shell), "Users_Guide_EN.pdf") << shell;
    }
}

// 0x0407 is 1031, whose abbreviation DEU picks the installed file. The window keeps the full
// identifier it was asked for, unlike the fallback to a primary language, which ends at 7.
TEST_F(ShellLanguage, TheUsersInterfaceLanguageIsFoundByItsAbbreviation) {
    Install("DEU");
    UiLanguage(0x0407);
    Start(false);
    EXPECT_EQ(m_window->ShellLanguage(), 0x0407);
    EXPECT_EQ(m_window->CalculatorMenu()->title(), "Taschenrechner");
    EXPECT_EQ(m_window->Action(k_cmdHideTitlebar)->text(), "Titelzeile ausblenden");
    EXPECT_EQ(m_window->Action(k_cmdCopy)->text(), "Copy");  // not translated: English
    // The help table knows German as 7 only.
    EXPECT_EQ(HostHelpFileName(true, m_window->ShellLanguage()), "Users_Guide_EN.pdf");
}

// 0x0C07 is 3 * 1024 + 7. With no file for that sublanguage, the low ten bits lead to 7 and so to
// the DEU file. The identifier has to be saved before Start, which reads it.
TEST_F(ShellLanguage, ASavedSublanguageFallsBackToItsPrimaryLanguage) {
    Install("DEU");
    HostSaveLanguageId(0x0C07);  // Austrian German: no file of its own
    Start(false);
    EXPECT_EQ(m_window->ShellLanguage(), 7);
    EXPECT_EQ(m_window->CalculatorMenu()->title(), "Taschenrechner");
}

TEST_F(ShellLanguage, WithoutFilesOnlyTheDefaultIsOffered) {
    UiLanguage(0x0407);
    Start(false);
    EXPECT_EQ(m_window->ShellLanguage(), 1033);
    EXPECT_EQ(m_window->CalculatorMenu()->title(), "Calculator");
    EXPECT_EQ(LanguageEntries(), (std::vector<std::pair<int, bool>>{{1033, true}}));
}

// Both files are German, yet each gets its own entry. Choosing 2055 changes the menus and the
// saved identifier, while the calculator's m_language stays at 1.
TEST_F(ShellLanguage, ASwissGermanFileIsItsOwnEntryAndLeavesTheCalculatorLanguage) {
    Install("DEU");
    Install("DES");
    Start();
    auto entries = LanguageEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries,
              (std::vector<std::pair<int, bool>>{{1031, false}, {1033, true}, {2055, false}}));
    m_window->OnCommand(CommandOf(2055));
    // The calculator's settings are read only once the host is idle, and under the global mutex.
    HostWaitIdle();
    EXPECT_EQ(m_window->ShellLanguage(), 2055);
    EXPECT_EQ(HostSavedLanguageId(), 2055);
    EXPECT_EQ(m_window->CalculatorMenu()->title(), "Taschenrechner (CH)");
    std::lock_guard hold(HostGlobalMutex());
    EXPECT_EQ(SysSettings().m_language, 1u);
}

TEST_F(ShellLanguage, ChoosingDutchSetsTheCalculatorsLanguageAndItsFile) {
    Install("NLD");
    Start();
    // The result is not needed: the call builds the menu, so that CommandOf below works from the
    // list the menu shows.
    LanguageEntries();
    {
        // The braces release the mutex before the command is sent. The checks further down take it
        // again for themselves.
        std::lock_guard hold(HostGlobalMutex());
        // A first-start chooser that is still waiting to be shown.
        SysSetDeferredAction([](void*) { ADD_FAILURE() << "the chooser ran"; }, nullptr);
    }
    m_window->OnCommand(CommandOf(19));
    HostWaitIdle();
    EXPECT_EQ(m_window->CalculatorMenu()->title(), "Rekenmachine");
    {
        std::lock_guard hold(HostGlobalMutex());
        EXPECT_EQ(SysSettings().m_language, 6u);
        // Choosing a language has to drop the waiting chooser without running it: the null pointer
        // shows the first, the silent ADD_FAILURE the second.
        EXPECT_EQ(SysObject()->m_deferredAction, nullptr);
    }
    std::ifstream in(m_root.Path() + "data/QVTavrin/language", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size is asserted, not just expected, because the next line indexes the string. The first
    // byte repeats the calculator language, 6.
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(bytes[0], 6);
}

}  // namespace
