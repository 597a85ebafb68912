// The language list of Home Modes and the first start's chooser: browsing switches every
// text at once, choosing keeps the language (and writes the "language" file), cancelling
// returns to the language of the opening. Text tables for the other languages are loaded as
// a peer would send them: English in row 0, a few texts of their own in the others.

#include <cstring>
#include <string>
#include <vector>

#include "home/home_modes.h"
#include "home/tests/home_fixture.h"
#include "platform/hal_language_file.h"
#include "platform/sys_text_host.h"
#include "platform/sys_texts_builtin.h"
#include "platform/sys_texts_downloaded.h"
#include "system/dialog.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/choose.h"

using namespace home_test;

namespace {

enum : int { k_up = 9, k_down = 15, k_enter = 50, k_cancel = 46, k_home = 11, k_choose = 1 };
enum : int { k_language = 4 };
constexpr uint32_t k_titleHomeModes = 33, k_titleChooseDefault = k_textChooseDefaultLanguage;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}
void PutText(std::vector<uint8_t>& out, const char16_t* text) {
    for (; text && *text; ++text) {
        out.push_back(uint8_t(*text & 0xFF));
        out.push_back(uint8_t(*text >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

// Seven rows (language n in row n - 1): English in full, the others only their titles.
std::vector<uint8_t> Tables() {
    const struct {
        int language;
        const char16_t* homeModes;
        const char16_t* chooseDefault;
    } own[] = {{3, u"Modes Maison", u"Langue par defaut"},
               {5, u"Modos Inicio", u"Idioma"},
               {4, u"Grundmodi", u"Standardsprache"}};
    std::vector<uint8_t> out;
    Put32(out, 7);
    Put32(out, k_sysTextCount);
    for (int row = 0; row < 7; ++row) {
        Put32(out, uint32_t(row));
        for (uint32_t id = 0; id < k_sysTextCount; ++id) {
            const char16_t* text = row == 0 ? SysGetBuiltinString(k_languageEnglish, id) : nullptr;
            for (const auto& o : own) {
                if (o.language != row + 1) continue;
                if (id == k_titleHomeModes) text = o.homeModes;
                if (id == k_titleChooseDefault) text = o.chooseDefault;
            }
            PutText(out, text);
        }
    }
    return out;
}

class Language : public HomeScreen {
protected:
    Language() {
        std::vector<uint8_t> tables = Tables();
        EXPECT_TRUE(SysLoadDownloadedStrings(tables.data(), tables.size()));
        SysSettings().m_language = 1;
    }
    ~Language() override { SysFreeDownloadedStrings(); }

    Cdialog* Form() { return dynamic_cast<Cdialog*>(m_screen.Desktop().Focus()); }
    CChoose* List() { return DesktopFocusedChoose(); }
    void OpenModesList() {
        Keys({41, k_home});  // Home Modes
        ASSERT_NE(Form(), nullptr);
        Form()->SetCurrentField(k_groupChoice, k_language);
        Keys({k_choose});
        ASSERT_NE(List(), nullptr);
    }
    // Keys, then the deferred action as the event pump runs it before repainting.
    void Browse(std::initializer_list<int> codes) {
        for (int code : codes) {
            Keys({code});
            SysRunDeferredAction();
        }
    }
};

TEST_F(Language, BrowsingTheListSwitchesTheTextsAndCancelGoesBack) {
    OpenModesList();
    EXPECT_TRUE(Shows("Home Modes"));
    EXPECT_TRUE(Shows("2."));  // rows are numbered before the names
    EXPECT_TRUE(Shows("English"));
    EXPECT_EQ(List()->Selected(), 1);  // English
    Browse({k_down});                  // Espanol
    EXPECT_EQ(SysSettings().m_language, 5u);
    EXPECT_TRUE(Shows("Modos Inicio"));
    Browse({k_down});  // Francais
    EXPECT_EQ(SysSettings().m_language, 3u);
    EXPECT_TRUE(Shows("Modes Maison"));
    EXPECT_FALSE(Shows("Modos Inicio"));
    Browse({k_cancel});
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(SysSettings().m_language, 1u);
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->Choice(k_language), HomeRowOfLanguage(1));
    EXPECT_TRUE(Shows("Home Modes"));
    EXPECT_EQ(SysObject()->m_deferredAction, nullptr);
}

TEST_F(Language, ChoosingKeepsTheLanguageForTheNextScreens) {
    OpenModesList();
    Browse({k_up, k_enter});  // Deutsch
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(SysSettings().m_language, 4u);
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->Choice(k_language), HomeRowOfLanguage(4));
    char16_t name[k_languageNameUnits] = {};
    EXPECT_EQ(HalReadLanguageFile(name), 4);
    // The next screen comes up in the new language.
    Keys({k_home, 41, k_home});
    EXPECT_TRUE(Shows("Grundmodi"));
    EXPECT_FALSE(Shows("Home Modes"));
}

TEST_F(Language, FirstStartChooserSwitchesAsItIsBrowsedAndClosesOnChoice) {
    SysChooseLanguageAtFirstStart(nullptr);
    CChoose* chooser = List();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->Selected(), 1);
    EXPECT_TRUE(Shows("Choose Default Language"));
    Browse({k_down, k_down});
    EXPECT_EQ(SysSettings().m_language, 3u);
    EXPECT_TRUE(Shows("Langue par defaut"));
    Browse({k_enter});
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(SysSettings().m_language, 3u);
    char16_t name[k_languageNameUnits] = {};
    EXPECT_EQ(HalReadLanguageFile(name), 3);
}

TEST_F(Language, FirstStartChooserCancelledKeepsEnglish) {
    SysChooseLanguageAtFirstStart(nullptr);
    ASSERT_NE(List(), nullptr);
    Browse({k_down, k_cancel});
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(SysSettings().m_language, 1u);
}

}  // namespace
