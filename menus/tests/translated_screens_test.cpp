// The built-in translated tables on the screen: key screens in German and Chinese
// against golden pictures, the palette's syllable candidates drawn with real glyphs,
// and the language list of Home Modes switching the texts at once and back on cancel.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "home/home_modes.h"
#include "menus/menus_install_a.h"
#include "menus/pinyin_table.h"
#include "menus/tests/menus_fixture.h"
#include "platform/sys_texts.h"
#include "system/dialog.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/font.h"

using namespace menus_test;

namespace {

enum : int { k_home = 11, k_appLibrary = 12, k_choose = 1, k_cancel = 46, k_modes = 41 };
enum : int { k_letterZ = 44, k_letterU = 38, k_letterO = 31 };
enum : int { k_german = 4, k_chinese = 2 };

// The text of an index as the language's table file under platform/texts/ gives it,
// in UTF-8 (the files hold no escapes in the texts used here).
std::string FileText(const char* code, int index) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/../../../platform/texts/" + code + ".tsv");
    const std::string head = std::to_string(index) + "\t";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
    }
    return "";
}

std::string Utf8(const char16_t* t, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        const char16_t c = t[i];
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class TranslatedScreens : public MenusScreen {
protected:
    TranslatedScreens() { MenusInstallCatalogs(); }
    ~TranslatedScreens() override {
        SysSettings().m_language = 1;
        SysSettings().m_font = 2;
        m_screen.SetSettingsFont(2);
    }
    void SetLanguage(int language, int font) {
        SysSettings().m_language = std::uint32_t(language);
        SysSettings().m_font = std::uint32_t(font);
        m_screen.SetSettingsFont(font);
    }
    // Whether a full repaint draws the UTF-8 text as one piece.
    bool Draws(const std::string& text) {
        std::vector<std::string> drawn;
        GfxSetTextDrawObserver(
            [](const char16_t* t, int n, int, int, Cbitmap*, void* user) {
                static_cast<std::vector<std::string>*>(user)->push_back(Utf8(t, n));
            },
            &drawn);
        m_screen.Desktop().Repaint(true);
        GfxSetTextDrawObserver(nullptr, nullptr);
        return std::find(drawn.begin(), drawn.end(), text) != drawn.end();
    }
    void ExpectGolden(const std::string& name) {
        m_screen.Desktop().Repaint(true);
        int diff = 0;
        EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, name, &diff)) << name << " " << diff;
    }
};

// Home with the Home Modes form, the App Library, a message box (an error of the Home
// line) and the palette with the candidates of "zuo", in German and in Chinese, in the
// small font.
TEST_F(TranslatedScreens, GoldenKeyScreensInGermanAndChinese) {
    const struct {
        int language;
        const char* code;
        const char* tag;
    } languages[] = {{k_german, "deu", "german"}, {k_chinese, "chs", "chinese"}};
    for (const auto& l : languages) {
        SetLanguage(l.language, 1);
        Keys({k_modes, k_home});
        EXPECT_TRUE(Draws(FileText(l.code, 33))) << l.tag;  // the form's title
        ExpectGolden(std::string("translated_home_modes_") + l.tag);
        Keys({k_home});

        Keys({k_appLibrary});
        EXPECT_TRUE(Draws(FileText(l.code, 80))) << l.tag;
        ExpectGolden(std::string("translated_app_library_") + l.tag);
        Keys({k_home});

        Enter(u"1+");
        EXPECT_TRUE(Draws(FileText(l.code, 609))) << l.tag;  // the syntax error
        ExpectGolden(std::string("translated_message_box_") + l.tag);
        Keys({k_enter});
        m_screen.CommandLine().SetText(u"");

        Keys({k_chars, k_letterZ, k_letterU, k_letterO});
        ExpectGolden(std::string("translated_palette_zuo_") + l.tag);
        Keys({4});  // CANCL
        ASSERT_EQ(CCharChooser::Active(), nullptr);
    }
}

// Every candidate of the syllable input has a glyph in both fonts.
TEST(TranslatedGlyphs, EverySyllableCandidateHasAGlyph) {
    int candidates = 0;
    for (int row = 0; row < k_pinyinRowCount; ++row) {
        for (const char16_t* c = k_pinyinTable[row].m_candidates; c && *c; ++c, ++candidates) {
            for (int font = 1; font <= 2; ++font) {
                EXPECT_NE(GfxGetGlyph(*c, font), nullptr) << row << " U+" << std::hex << int(*c);
            }
        }
    }
    EXPECT_GT(candidates, 6000);
}

// Browsing the language list of Home Modes switches the built-in texts at once, title and
// soft keys alike; cancelling brings back the texts of the language the form opened with.
TEST_F(TranslatedScreens, BrowsingTheLanguagesSwitchesBuiltInTextsAndCancelGoesBack) {
    SetLanguage(1, 2);
    Keys({k_modes, k_home});
    auto* form = dynamic_cast<Cdialog*>(m_screen.Desktop().Focus());
    ASSERT_NE(form, nullptr);
    form->SetCurrentField(k_groupChoice, 4);  // Language
    Keys({k_choose});
    EXPECT_TRUE(Draws("Home Modes"));
    Keys({k_up});  // Deutsch, first in the list
    SysRunDeferredAction();
    EXPECT_EQ(SysSettings().m_language, 4u);
    EXPECT_TRUE(Draws(FileText("deu", 33)));
    EXPECT_TRUE(Draws(FileText("deu", 5)));  // CANCL on the bar
    EXPECT_FALSE(Draws("Home Modes"));
    Keys({k_down, k_down, k_down, k_down, k_down, k_down});  // to Chinese, last
    SysRunDeferredAction();
    EXPECT_EQ(SysSettings().m_language, 2u);
    EXPECT_TRUE(Draws(FileText("chs", 33)));
    Keys({k_cancel});
    SysRunDeferredAction();
    EXPECT_EQ(SysSettings().m_language, 1u);
    EXPECT_TRUE(Draws("Home Modes"));
    EXPECT_FALSE(Draws(FileText("deu", 33)));
    Keys({k_home});
}

}  // namespace
