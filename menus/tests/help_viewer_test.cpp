// The help viewer: every command has a topic with a syntax line, the key table, KEYS mode
// through keys, the tree keys, the language fallback and a language change while shown.

#include "menus/help_viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "language/cmd_table.h"
#include "menus/help_text.h"
#include "menus/tests/menus_fixture.h"
#include "system/sys_settings.h"
#include "system/sys_views.h"

using namespace menus_test;

namespace {

// Positions of the viewer's keys on the menu bar, counted from 0 at the left.
enum : int { k_treeKey = 0, k_keysKey = 1, k_okKey = 5 };
constexpr int k_keysGroup = 502;  // "Keys and operators"

// Copies the text into a string and frees the allocated original, so callers own nothing. A topic
// without text gives an empty string, the same as an empty text would.
std::u16string TopicText(int topic, int language = 0) {
    char16_t* text = HelpGetText(topic, language, 0, nullptr);
    std::u16string s = text ? text : u"";
    std::free(text);
    return s;
}

TEST(HelpTopics, EveryCommandNameHasATopicWithASyntaxLine) {
    // The rows that carry no topic of their own (help id 604) are these four.
    std::set<std::u16string> without;
    for (int row = 0; row < k_cmdTableRows; ++row) {
        const TCmdRecord& r = k_cmdTable[row];
        if (!r.m_name || !r.m_name[0]) continue;
        int topic = static_cast<int>(r.m_helpId.m_value);
        // Names are gathered here and compared as a set at the end, so a fifth name without a
        // topic fails the test, and so does one of the four gaining a topic.
        if (topic == k_helpNoTopic) {
            without.insert(r.m_name);
            continue;
        }
        std::u16string text = TopicText(topic);
        ASSERT_FALSE(text.empty()) << row;
        // One topic can serve several commands and hold several syntax lines, so it is enough that
        // one of those lines contains the name.
        bool named = false;
        for (size_t at = text.find(u"Syntax:"); at != std::u16string::npos;
             at = text.find(u"Syntax:", at + 1)) {
            size_t end = text.find(u'\n', at);
            // When the syntax line is the last one, end is npos. The length is then larger than
            // what remains, and substr stops at the end of the text.
            if (text.substr(at, end - at).find(r.m_name) != std::u16string::npos) named = true;
        }
        EXPECT_TRUE(named) << "row " << row << " topic " << topic;
        // Room for 49 characters and the terminator.
        char16_t line[50];
        EXPECT_TRUE(HelpSyntaxLine(topic, line, 50)) << row;
        EXPECT_GT(std::u16string(line).size(), 0u) << row;
        EXPECT_FALSE(std::u16string(HelpGetTitle(topic)).empty()) << row;
    }
    EXPECT_EQ(without,
              (std::set<std::u16string>{u"\u2081\u2080^", u"EVALLIST", u"Ticks", u"Time"}));
}

TEST(HelpTopics, SyntaxLineIsTheTextAfterTheMarkerUpToTheLineEnd) {
    char16_t line[50];
    ASSERT_TRUE(HelpSyntaxLine(564, line, 50));
    EXPECT_EQ(std::u16string(line), u"SIN(x)");
    // The room counts the terminator: 12 leaves 11 characters, which end in the middle of THEN.
    ASSERT_TRUE(HelpSyntaxLine(407, line, 12));  // cut to the room given
    EXPECT_EQ(std::u16string(line), u"IF test THE");
    // A topic without a syntax line and a topic number out of range both give false.
    EXPECT_FALSE(HelpSyntaxLine(k_helpNoTopic, line, 50));
    EXPECT_FALSE(HelpSyntaxLine(-1, line, 50));
}

TEST(HelpTopics, OtherLanguagesFallBackToTheFirstThatHasAText) {
    EXPECT_EQ(TopicText(564, 3), TopicText(564, 1));
    EXPECT_FALSE(TopicText(k_helpNoTopic, 5).empty());
    char16_t small[5];
    // When a buffer is passed, the result is that buffer and there is nothing to free. A room of 5
    // holds four characters and the terminator, hence "Synt".
    EXPECT_EQ(HelpGetText(564, 1, 5, small), small);
    EXPECT_EQ(std::u16string(small), u"Synt");
    // The count is one past the last topic number, and the result is null even though a buffer is
    // there.
    EXPECT_EQ(HelpGetText(k_helpTopicCount, 1, 5, small), nullptr);
    EXPECT_EQ(std::u16string(HelpGetTreeLabel(339)), u"!");
    EXPECT_EQ(std::u16string(HelpGetTreeLabel(564)), u"SIN");  // no label: the title
}

// A walk from the root, topic 0, with a stack of topics still to visit. Each visit adds one to the
// topic's counter, so a topic listed under two parents would show 2 and one that no list names
// would show 0.
TEST(HelpTopics, TreeReachesEveryWrittenTopicOnce) {
    std::vector<int> seen(k_helpTopicCount, 0);
    std::vector<int> stack{0};
    while (!stack.empty()) {
        int t = stack.back();
        stack.pop_back();
        ++seen[t];
        int count = 0;
        const uint16_t* children = HelpChildren(t, count);
        for (int i = 0; i < count; ++i) stack.push_back(children[i]);
    }
    for (int t = 0; t < k_helpTopicCount; ++t) {
        // An empty title marks a number without a written topic, and such a number must not appear
        // in the tree.
        bool written = HelpGetTitle(t)[0] != 0;
        EXPECT_EQ(seen[t], written ? 1 : 0) << t;
    }
    EXPECT_EQ(seen[k_helpNoTopic], 1);
}

TEST(HelpKeys, KeyTableGivesEachKeyItsTopic) {
    // key code -> topic, as the key table lists them; every other code below 102 gives 604.
    std::map<int, int> expected = {
        {9, 561},  {10, 561}, {14, 561}, {15, 561}, {60, 561}, {61, 561}, {65, 561}, {66, 561},
        {11, 1},   {12, 2},   {13, 75},  {16, 79},  {17, 228}, {18, 560}, {19, 562}, {35, 576},
        {36, 577}, {40, 578}, {45, 579}, {48, 580}, {49, 581}, {50, 582}, {62, 77},  {63, 78},
        {67, 558}, {68, 393}, {75, 273}, {82, 557}, {83, 549}, {84, 596}, {85, 597}, {86, 339},
        {88, 551}, {93, 553}, {94, 242}, {95, 245}, {96, 306}, {98, 555}};
    // These ten keys share a single topic.
    for (int k : {32, 33, 34, 37, 38, 39, 42, 43, 44, 47}) expected[k] = 575;
    // Runs of neighbouring keys have neighbouring topics. In this one key 20 gives 563, key 21
    // gives 564 (SIN) and key 31 gives 574.
    for (int k = 20; k <= 31; ++k) expected[k] = 563 + k - 20;
    for (int k = 69; k <= 74; ++k) expected[k] = 583 + k - 69;
    for (int k = 76; k <= 81; ++k) expected[k] = 590 + k - 76;
    for (int k = 89; k <= 91; ++k) expected[k] = 598 + k - 89;
    for (int k = 99; k <= 101; ++k) expected[k] = 601 + k - 99;
    // Codes from 102 up are included to show that the same keys in the other planes have no topic
    // of their own.
    for (int code = 0; code < 256; ++code) {
        if ((code >= 6 && code <= 8) || (code >= 57 && code <= 59)) continue;  // app views
        auto it = expected.find(code);
        int want = code < 102 && it != expected.end() ? it->second : k_helpNoTopic;
        EXPECT_EQ(help::HelpTopicForKey(code), want) << code;
        if (want != k_helpNoTopic) {
            EXPECT_FALSE(TopicText(want).empty()) << code;
        }
    }
}

class HelpViewer : public MenusScreen {
protected:
    // Asked for again at each use, because the viewer can close between two keys and the result is
    // then null.
    help::CHelp* Viewer() { return help::CHelp::Active(); }
};

TEST_F(HelpViewer, HelpKeyOpensTheFocusedWindowsTopicAndOkCloses) {
    Keys({k_chars});  // the palette's topic is 558
    // The depth of the menu stack and the first label are noted before the viewer opens, to show
    // after closing that its bars are gone and the palette's is back.
    int bars = m_screen.Menu().StackCount();
    std::u16string echo = m_screen.Menu().KeyLabel(0);
    Keys({k_help});
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(Viewer()->Topic(), 558);
    ASSERT_NE(Viewer()->Editor(), nullptr);
    EXPECT_TRUE(Viewer()->Editor()->ReadOnly());
    EXPECT_EQ(std::u16string(Viewer()->Editor()->Text()), TopicText(558));
    Keys({k_help});  // refused inside the viewer
    EXPECT_EQ(Viewer()->Topic(), 558);
    Keys({k_treeKey, k_down, k_enter, k_keysKey});  // bars pushed and popped on the way
    // This first OK comes while KEYS mode is on, so a second one is needed to close the viewer.
    Keys({k_okKey});
    Keys({k_okKey});
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_EQ(m_screen.Menu().StackCount(), bars);
    EXPECT_EQ(m_screen.Menu().KeyLabel(0), echo);
    EXPECT_NE(CCharChooser::Active(), nullptr);
    EXPECT_EQ(g_desktop->Focus(), CCharChooser::Active());
}

TEST_F(HelpViewer, KeysModeOpensTheTopicOfTheNextKey) {
    help::CHelp::Open(1);
    Keys({k_keysKey});
    ASSERT_TRUE(Viewer()->KeysMode());
    // In KEYS mode no editor exists; one is there again once a key has brought up its topic.
    EXPECT_EQ(Viewer()->Editor(), nullptr);
    Keys({16});  // Vars
    EXPECT_FALSE(Viewer()->KeysMode());
    EXPECT_EQ(Viewer()->Topic(), 79);
    ASSERT_NE(Viewer()->Editor(), nullptr);
    Keys({k_keysKey});
    // Key 21 alone would give topic 564. With 102 added the code is 123, outside the key table, so
    // the viewer shows the topic for missing help.
    Keys({21 + 102});  // a letter of the alpha plane
    EXPECT_EQ(Viewer()->Topic(), k_helpNoTopic);
    EXPECT_EQ(std::u16string(Viewer()->Editor()->Text()), TopicText(k_helpNoTopic));
}

TEST_F(HelpViewer, TreeLeftCollapsesTheParentRightOnALeafDoesNothing) {
    help::CHelp::Open(564);  // SIN, under the keys
    Keys({k_treeKey});
    ASSERT_TRUE(Viewer()->TreeShown());
    // The topic shown before the tree is kept apart from the selection, so the moves below leave
    // it alone and CANCL can return to it.
    EXPECT_EQ(Viewer()->TopicBeforeTree(), 564);
    EXPECT_FALSE(Viewer()->Collapsed(k_keysGroup));  // the path to the topic is open
    // SIN has no children, so there is nothing to open and the selection stays.
    Keys({k_right});
    EXPECT_EQ(Viewer()->Topic(), 564);
    // On a leaf, Left moves to the parent and collapses it in the same step.
    Keys({k_left});
    EXPECT_EQ(Viewer()->Topic(), k_keysGroup);
    EXPECT_TRUE(Viewer()->Collapsed(k_keysGroup));
    Keys({k_right});  // opens it again and moves to its first child
    EXPECT_FALSE(Viewer()->Collapsed(k_keysGroup));
    int count = 0;
    EXPECT_EQ(Viewer()->Topic(), HelpChildren(k_keysGroup, count)[0]);
    Keys({66});  // to "No help available", the root open
    EXPECT_EQ(Viewer()->Topic(), k_helpNoTopic);
    // Key 60 goes to the root, topic 0, the opposite of key 66 above.
    Keys({60});
    EXPECT_EQ(Viewer()->Topic(), 0);
    Keys({4});  // CANCL: back to the topic shown before
    EXPECT_EQ(Viewer()->Topic(), 564);
    EXPECT_FALSE(Viewer()->TreeShown());
}

TEST_F(HelpViewer, LanguageChangeShowsTheTopicAgainInTheNewLanguage) {
    help::CHelp::Open(79);
    EXPECT_EQ(Viewer()->ShownLanguage(), 1);
    // Only the setting changes here. The viewer takes up the new language when it is painted, so
    // the repaint must come before the checks.
    SysSettings().m_language = 3;
    m_screen.Desktop().Repaint(true);
    // This is the language asked for, not the one the text was found in: it says 3 although the
    // text shown is that of language 1.
    EXPECT_EQ(Viewer()->ShownLanguage(), 3);
    EXPECT_EQ(std::u16string(Viewer()->Editor()->Text()), TopicText(79, 1));  // English fallback
    // Set back so that the language does not carry over into later tests.
    SysSettings().m_language = 1;
}

TEST_F(HelpViewer, AViewChangeClosesTheViewer) {
    help::CHelp::Open(1);
    // The viewer gets no key here; setting another view is by itself enough to close it.
    SysSetView(SysSystemView(k_viewHomeModes));
    EXPECT_EQ(Viewer(), nullptr);
    SysSetView(nullptr);
}

TEST_F(HelpViewer, GoldenTopic) {
    help::CHelp::Open(564);
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "help_topic_sin", &diff)) << diff;
    // The second image is taken from the same viewer, so the tree is drawn with the path to topic
    // 564 open.
    Keys({k_treeKey});
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "help_tree", &diff)) << diff;
}

}  // namespace
