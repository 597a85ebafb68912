// The home history through keys on the headless screen: ENTER, the rows drawn, selection,
// COPY and SHOW, the display-mode keys, delete and clear, and the line kept over a restart.

#include "home/home_history_keys.h"

#include "home/home_history_show.h"
#include "home/home_view.h"
#include "home/tests/home_fixture.h"
#include "language/obj_new.h"
#include "system/clipboard.h"
#include "system/cmd_interactive.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/message_box.h"

using namespace home_test;

namespace {

enum : int { k_up = 9, k_down = 15, k_enter = 50, k_del = 20, k_clear = 71, k_copy = 79 };
enum : int { k_soft3 = 3, k_soft4 = 4, k_soft5 = 5, k_frac = 18, k_dms = 69 };

using HomeHistory = HomeScreen;

TEST_F(HomeHistory, EnterRecordsEntryAndResultAndEmptiesTheLine) {
    SysSettings().m_textbookDisplay = 0;  // the rows' layout in linear form
    Enter(u"1+1");
    Enter(u"3/4");
    EXPECT_EQ(Line(), u"");
    EXPECT_EQ(Text(SysObject()->m_ans), ".75");
    ASSERT_EQ(Count(), 4);
    // Newest first: result, entry, result, entry; one entry number per pair.
    const struct {
        const char* text;
        std::uint32_t kind, number;
    } items[] = {{".75", 1, 1}, {"3/4", 0, 1}, {"2", 1, 0}, {"1+1", 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Item(i), items[i].text) << i;
        EXPECT_EQ(Flags(i) & k_homeKindResult, items[i].kind) << i;
        EXPECT_EQ(HomeFlagNumber(Flags(i)), items[i].number) << i;
    }
    ASSERT_TRUE(SysObject()->m_lastLines[0].has_value());
    EXPECT_EQ(*SysObject()->m_lastLines[0], u"3/4");
    // Each pair on one row: the entry at the left, the result at the right edge; the rows
    // of different entries 3 pixels apart.
    std::vector<TDrawn> rows = ListTexts();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, "1+1");
    EXPECT_EQ(rows[0].x, 0);
    EXPECT_EQ(rows[1].text, "2");
    EXPECT_EQ(rows[1].y, rows[0].y);
    EXPECT_EQ(rows[2].text, "3/4");
    EXPECT_EQ(rows[3].text, ".75");
    int lh = GfxGetFont(0).lineHeight;
    EXPECT_EQ(rows[2].y - rows[0].y, lh + 3);
    EXPECT_GT(rows[3].x, 200);
}

TEST_F(HomeHistory, EnterOnAnEmptyLineBeforeAnyEntryRecordsTheInputError) {
    Keys({k_enter});
    ASSERT_EQ(Count(), 1);
    EXPECT_TRUE(ObjIsError(HomeItemObject(0)));
    EXPECT_EQ(ObjErrorCode(HomeItemObject(0)), k_errInvalidInput);
    EXPECT_EQ(Flags(0) & k_homeKindResult, k_homeKindResult);
    EXPECT_TRUE(ObjIsError(SysObject()->m_ans));
}

TEST_F(HomeHistory, EnterOnAnEmptyLineRunsTheLastLineAgainAsAResultOnly) {
    SysSettings().m_textbookDisplay = 0;
    Enter(u"1+1");
    Keys({k_enter});
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Item(0), "2");
    EXPECT_EQ(Item(1), "2");
    EXPECT_EQ(HomeFlagNumber(Flags(0)), HomeFlagNumber(Flags(2)));
    // The newer result pairs with nothing: it has a row of its own, with no separator.
    std::vector<TDrawn> rows = ListTexts();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].text, "2");
    EXPECT_EQ(rows[2].y - rows[1].y, GfxGetFont(0).lineHeight);
}

// In textbook form a fraction's numerator stands above its denominator.
TEST_F(HomeHistory, TextbookFormDrawsAFractionOnTwoLevels) {
    SysSettings().m_textbookDisplay = 1;
    Enter(u"3/4");
    std::vector<TDrawn> rows = ListTexts();
    const TDrawn* three = nullptr;
    const TDrawn* four = nullptr;
    for (const TDrawn& d : rows) {
        if (d.text == "3" && d.x < 100) three = &d;
        if (d.text == "4" && d.x < 100) four = &d;
    }
    ASSERT_NE(three, nullptr);
    ASSERT_NE(four, nullptr);
    EXPECT_LT(three->y, four->y);
    SysSettings().m_textbookDisplay = 0;
    rows = ListTexts();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].text, "3/4");
}

TEST_F(HomeHistory, ASyntaxErrorKeepsTheLineAndRecordsNothing) {
    Type(u"1+*2");
    Keys({k_enter});
    EXPECT_EQ(Line(), u"1+*2");
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Text(SysObject()->m_ans), "0");
    EXPECT_NE(dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus()), nullptr);
    Keys({k_enter});  // closes the message
    EXPECT_EQ(m_screen.Desktop().Focus(), &m_screen.CommandLine());
    EXPECT_GE(m_screen.CommandLine().Cursor(), 2);
    EXPECT_LE(m_screen.CommandLine().Cursor(), 3);
}

TEST_F(HomeHistory, UpSelectsOlderItemsAndDownReturnsToTheLine) {
    Enter(u"1+1");
    Enter(u"3/4");
    Keys({k_up});
    EXPECT_EQ(List()->m_selected, 0);
    Keys({k_up, k_up, k_up, k_up});
    EXPECT_EQ(List()->m_selected, 3);  // stops at the oldest
    Keys({k_down, k_down, k_down, k_down});
    EXPECT_EQ(List()->m_selected, -1);
    Keys({k_up + 51});  // shifted up: the oldest
    EXPECT_EQ(List()->m_selected, 3);
    Keys({k_down + 51});
    EXPECT_EQ(List()->m_selected, -1);
}

TEST_F(HomeHistory, CopyAnOldEntryToTheLineAndEnterItAgain) {
    Enter(u"1+1");
    Enter(u"3/4");
    Keys({k_up, k_up, k_soft3});  // COPY of the entry 3/4
    EXPECT_EQ(Line(), u"3/4");
    Keys({k_enter});
    EXPECT_EQ(List()->m_selected, -1);
    ASSERT_EQ(Count(), 6);
    EXPECT_EQ(Item(0), ".75");
    EXPECT_EQ(HomeFlagNumber(Flags(0)), 2u);
    // With no selection COPY and SHOW are not shown and change nothing.
    EXPECT_EQ(std::u16string(m_screen.Menu().KeyLabel(k_soft3)), u"");
    EXPECT_EQ(std::u16string(m_screen.Menu().KeyLabel(k_soft4)), u"");
    HomeSoftCopy();
    HomeSoftShow();
    EXPECT_EQ(Line(), u"");
    EXPECT_EQ(m_screen.Desktop().Focus(), &m_screen.CommandLine());
    // The line after ENTER is fresh: an operator typed first follows Ans.
    Type(u"+");
    EXPECT_EQ(Line(), u"Ans+");
}

TEST_F(HomeHistory, ShowOpensTheSelectedItemAndOkCloses) {
    Enter(u"12345678901*98765432109");
    std::u16string words = u"\"";
    for (int k = 0; k < 30; ++k) words += u"abcdefghijklm ";
    words += u"\"";
    Enter(words.c_str());
    Keys({k_up, k_soft4});
    auto* show = dynamic_cast<CHomeShow*>(m_screen.Desktop().Focus());
    ASSERT_NE(show, nullptr);
    EXPECT_GE(show->LineCount(), 10);  // the long text wraps beyond one screen
    // The list below may repaint; the view keeps its own copy of the item.
    Keys({k_clear});
    Keys({k_down});
    EXPECT_EQ(show->FirstLine(), 1);
    Keys({k_soft5});  // OK
    EXPECT_EQ(HomeFocusedShow(), nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), &m_screen.CommandLine());
}

TEST_F(HomeHistory, CopyKeyPutsTheSelectedItemOnTheClipboard) {
    Enter(u"6*7");
    Keys({k_up, k_copy});
    EXPECT_EQ(SysClipboardRecordText(SysClipboardRecord()), u"42");
    // The command line's copy hook: the newest item while the line is empty.
    Keys({k_down});
    char16_t buffer[8];
    HomeCopyText(&m_screen.CommandLine(), buffer, 8);
    EXPECT_EQ(std::u16string(buffer), u"42");
    Type(u"123456789");
    HomeCopyText(&m_screen.CommandLine(), buffer, 8);
    EXPECT_EQ(std::u16string(buffer), u"1234567");  // cut to the buffer
}

TEST_F(HomeHistory, FractionKeyCyclesTheDisplayModes) {
    // 0.75 is at most 1: normal, fraction, normal. 2.5: normal, fraction, mixed, normal.
    const struct {
        const char16_t* entry;
        std::vector<std::string> texts;
    } cases[] = {
        {u"0.75", {"3/4", ".75"}},
        {u"2.5", {"5/2", "2+1/2", "2.5"}},
        {u"-1.75", {"-7/4", "-1-3/4", "-1.75"}},
    };
    for (const auto& c : cases) {
        Enter(c.entry);
        for (const std::string& want : c.texts) {
            Keys({k_frac});
            char16_t* text = HomeItemText(0);
            std::string got = Ascii(text);
            ObjFreeText(text);
            // The formatter's minus sign is U+2212.
            std::string plain = want;
            for (auto& ch : plain)
                if (ch == '-') ch = '?';
            EXPECT_EQ(got, plain) << Ascii(c.entry);
        }
    }
}

TEST_F(HomeHistory, DeleteRemovesTheNewestOrTheSelectedItem) {
    Enter(u"1+1");
    Keys({k_del});
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Item(0), "1+1");
    Keys({k_up, k_del});
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(List()->m_selected, -1);
    // On a line being typed, delete takes a character instead.
    Enter(u"2+2");
    Type(u"12");
    Keys({k_del});
    EXPECT_EQ(Count(), 2);
}

TEST_F(HomeHistory, ClearEmptiesTheLineFirstThenTheHistory) {
    Enter(u"1+1");
    Type(u"99");
    Keys({k_clear});
    EXPECT_EQ(Line(), u"");
    EXPECT_EQ(Count(), 2);
    Keys({k_clear});
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(ListTexts().empty());
    // The counter is not reset by clearing.
    Enter(u"5");
    EXPECT_EQ(HomeFlagNumber(Flags(0)), 1u);
}

TEST_F(HomeHistory, DmsKeyTypesDegreesMinutesAndSeconds) {
    Type(u"12");
    Keys({k_dms});
    Type(u"30");
    Keys({k_dms});
    Type(u"15.5");
    Keys({k_dms});
    EXPECT_EQ(Line(), u"12°30′15.5″");
}

TEST_F(HomeHistory, TheOldestItemGoesAtTheLimitAndNumbersWrap) {
    for (int k = 0; k < 65; ++k) Enter(u"1");
    EXPECT_EQ(Count(), 128);
    EXPECT_EQ(HomeFlagNumber(Flags(127)), 1u);  // entry 0's pair is gone
    EXPECT_EQ(HomeFlagNumber(Flags(0)), 64u);
    // Numbers go on from the newest item, also after they wrapped below the largest.
    SysClearHistory();
    HomeResetEntryCounter();
    SysAddHistoryEntry(ObjStaticOne(), 8191u << k_homeNumberShift);
    SysAddHistoryEntry(ObjStaticOne(), 8191u << k_homeNumberShift | k_homeKindResult);
    SysAddHistoryEntry(ObjStaticOne(), 1u << k_homeNumberShift);
    SysAddHistoryEntry(ObjStaticOne(), 1u << k_homeNumberShift | k_homeKindResult);
    Enter(u"7");
    EXPECT_EQ(HomeFlagNumber(Flags(0)), 2u);
    SysClearHistory();
    HomeResetEntryCounter();
    SysAddHistoryEntry(ObjStaticOne(), 8191u << k_homeNumberShift | k_homeKindResult);
    Enter(u"7");
    EXPECT_EQ(HomeFlagNumber(Flags(0)), 0u);
}

TEST_F(HomeHistory, TheLineSurvivesLeavingHomeAndARestart) {
    Enter(u"5*5");
    Type(u"1+23");
    m_screen.CommandLine().SetCursor(2);
    SysSetView(SysSystemView(k_viewHomeModes) ? SysSystemView(k_viewHomeModes) : nullptr);
    SysLeaveCurrentView();
    EXPECT_EQ(List(), nullptr);
    SysShowHomeView();
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(Line(), u"1+23");
    EXPECT_EQ(m_screen.CommandLine().Cursor(), 2);
    for (int round = 0; round < 2; ++round) {
        Restart();
        ASSERT_NE(List(), nullptr);
        EXPECT_EQ(Line(), u"1+23") << round;
        EXPECT_EQ(m_screen.CommandLine().Cursor(), 2) << round;
        ASSERT_EQ(Count(), 2);
        EXPECT_EQ(Item(0), "25");
    }
    // The counter goes on from the restored history.
    m_screen.CommandLine().SetText(nullptr);
    Enter(u"1");
    EXPECT_EQ(HomeFlagNumber(Flags(0)), 1u);
}

// An entry that leaves Home (here for Home Modes; STARTAPP does the same) is still emptied
// from the line: coming back to Home finds an empty line, not the entry to be joined to the
// next one.
TEST_F(HomeHistory, AnEntryThatLeavesHomeIsNotKeptOnTheLine) {
    CmdRegisterInteractiveCommands(TInteractiveHost{});
    Enter(u"STARTVIEW(-2)");
    EXPECT_NE(SysObject()->m_currentView, HomeViewRecord());
    SysShowHomeView();
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(Line(), u"");
    EXPECT_EQ(Item(0), "1");
    Enter(u"2+3");
    EXPECT_EQ(Item(0), "5");
}

}  // namespace
