// The history rows beyond plain text: a registered textbook routine draws the items as
// pictures (pairs when they fit), SHOW draws from its own copy, long rows scroll sideways,
// and golden screens of a history and of the Home Modes form.

#include "home/tests/home_fixture.h"

#include "home/home_history_show.h"
#include "home/home_history_textbook.h"
#include "system/sys_settings.h"

using namespace home_test;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

// A stand-in picture: a frame as wide as 10 pixels a character of the item's text and 20
// high, so that the layout's choices can be read off the calls.
struct TFakeTextbook {
    static inline std::vector<std::string> drawn;
    static bool Draw(const TQVObj* obj, const THomeItemFormat& format, int, Cbitmap* target, int x,
                     int y, int* width, int* height) {
        char16_t* text = ObjToText(obj, format.chars, format.layout, format.flags);
        std::string s = Ascii(text);
        ObjFreeText(text);
        *width = 10 * int(s.size());
        *height = 20;
        if (target) {
            target->DrawRect(x, y, *width, *height, 7, 0);
            drawn.push_back(s + "@" + std::to_string(y));
        }
        return true;
    }
};

class HomeRows : public HomeScreen {
protected:
    HomeRows() {
        TFakeTextbook::drawn.clear();
        HomeRegisterTextbook(TFakeTextbook::Draw);
    }
    ~HomeRows() override {
        HomeRegisterTextbook(nullptr);
        SysSettings().m_textbookDisplay = 0;
    }
};

TEST_F(HomeRows, TextbookPicturesPairWhenTheyFitAndGoToTextOtherwise) {
    Enter(u"1+1");
    Enter(u"3/4");
    SysSettings().m_textbookDisplay = 1;
    TFakeTextbook::drawn.clear();
    std::vector<TDrawn> texts = ListTexts();
    EXPECT_TRUE(texts.empty());
    // Bottom up: .75 and 3/4 share a row (height 20), then 2 and 1+1 after the separator.
    int h = List()->Height();
    std::vector<std::string> want = {".75@" + std::to_string(h - 20), "3/4@" + std::to_string(h - 20),
                                     "2@" + std::to_string(h - 43), "1+1@" + std::to_string(h - 43)};
    EXPECT_EQ(TFakeTextbook::drawn, want);
    // Too wide to share: each picture takes its own row.
    Enter(u"\"abcdefghijklm\"");
    TFakeTextbook::drawn.clear();
    ListTexts();
    ASSERT_GE(TFakeTextbook::drawn.size(), 2u);
    EXPECT_EQ(TFakeTextbook::drawn[0], "\"abcdefghijklm\"@" + std::to_string(h - 20));
    EXPECT_EQ(TFakeTextbook::drawn[1], "\"abcdefghijklm\"@" + std::to_string(h - 40));
    // Without the setting the items are text again.
    SysSettings().m_textbookDisplay = 0;
    EXPECT_FALSE(ListTexts().empty());
}

TEST_F(HomeRows, BothFormsOfAnItemShowTheSameFraction) {
    Enter(u"0.333333333333");
    Keys({18});
    char16_t* text = HomeItemText(0);
    THomeItemFormat f = HomeItemFormat(1);
    char16_t* box = ObjToText(HomeItemObject(0), f.chars, f.layout, f.flags);
    EXPECT_EQ(std::u16string(text), std::u16string(box));
    EXPECT_EQ(Ascii(text), "1/3");
    ObjFreeText(text);
    ObjFreeText(box);
}

TEST_F(HomeRows, ShowKeepsItsOwnCopyOfTheItem) {
    Enter(u"2^10");
    Keys({9, 4});  // select the result, SHOW
    ASSERT_NE(HomeFocusedShow(), nullptr);
    // The history is cleared under the open view; it still draws its own item.
    SysClearHistory();
    List()->ForgetAllRowTexts();
    TFakeTextbook::drawn.clear();
    m_screen.Desktop().Repaint(true);
    ASSERT_FALSE(TFakeTextbook::drawn.empty());
    EXPECT_EQ(TFakeTextbook::drawn.back().substr(0, 5), "1024@");
    Keys({50});
    EXPECT_EQ(HomeFocusedShow(), nullptr);
    // Leaving home with SHOW open takes it down with the list.
    Enter(u"5");
    Keys({9, 4});
    ASSERT_NE(HomeFocusedShow(), nullptr);
    SysLeaveCurrentView();
    EXPECT_EQ(HomeFocusedShow(), nullptr);
    EXPECT_EQ(List(), nullptr);
    SysShowHomeView();
}

TEST_F(HomeRows, ALongRowScrollsSidewaysToItsEndsOnly) {
    HomeRegisterTextbook(nullptr);
    std::u16string entry = u"\"";
    for (int k = 0; k < 6; ++k) entry += u"abcdefghij";
    entry += u"\"";
    Enter(entry.c_str());
    Keys({9, 9});  // the entry
    ListTexts();
    Clist* list = List();
    ASSERT_EQ(list->m_active, 1);
    // Shifted right: the end; shifted left: the start.
    Keys({10 + 51});
    int most = HomeFlagScroll(Flags(1));
    EXPECT_GT(most, 0);
    EXPECT_EQ(list->ScrollRow(1), 0u);  // nothing further right
    EXPECT_EQ(HomeFlagScroll(Flags(1)), most);
    EXPECT_EQ(list->ScrollRow(-1), 30u);
    EXPECT_EQ(HomeFlagScroll(Flags(1)), most - 1);
    Keys({14 + 51});
    EXPECT_EQ(HomeFlagScroll(Flags(1)), 0);
    EXPECT_EQ(list->ScrollRow(-1), 0u);
    // Held right: one pixel every 30 ms.
    m_screen.SetKeyDown(10, true);
    m_screen.PostKey(10);
    Pump();
    EXPECT_EQ(HomeFlagScroll(Flags(1)), 1);
    m_screen.Advance(90);
    m_screen.RunUntilIdle();
    EXPECT_EQ(HomeFlagScroll(Flags(1)), 4);
    m_screen.SetKeyDown(10, false);
    // The scrolled row starts left of the window.
    std::vector<TDrawn> rows = ListTexts();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().x, -4);
}

TEST_F(HomeRows, GoldenHistoryAndHomeModes) {
    HomeRegisterTextbook(nullptr);
    for (int font : {2, 1}) {
        SysSettings().m_font = std::uint32_t(font);
        m_screen.SetSettingsFont(font);
        SysClearHistory();
        List()->ForgetAllRowTexts();
        Enter(u"3/4");
        Enter(u"√(2)");
        Enter(u"2^10");
        Enter(u"[[1,2],[3,4]]");
        Keys({9});
        m_screen.Desktop().Repaint(true);
        int diff = 0;
        std::string name = "home_history_font" + std::to_string(font);
        EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, name, &diff)) << name << " " << diff;
        Keys({41, 11});
        m_screen.Desktop().Repaint(true);
        name = "home_modes_font" + std::to_string(font);
        EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, name, &diff)) << name << " " << diff;
        Keys({11});
    }
    SysSettings().m_font = 2;
    m_screen.SetSettingsFont(2);
}

}  // namespace
