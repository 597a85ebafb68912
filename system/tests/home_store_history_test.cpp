// The home history, the last command lines and the command-line evaluations.

#include "system/tests/sysobj_fixture.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

using namespace sysobj_test;

namespace {

// Drives the home history, the stored command lines and the three ways of evaluating the command
// line against a started system on a headless screen. Each test sets the line text or adds objects
// directly, calls one system routine, then reads the result back from the system object and its
// settings. Both newest-first stores put the latest item at index 0.
class HomeStore : public ::testing::Test {
protected:
    TTempFolder m_folder;
    THeadlessScreen m_screen;
    // Declared after the screen because it takes pointers to the screen's parts; members are
    // destroyed in reverse order, so the system goes first.
    TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal()};

    ~HomeStore() override {
        // The error messages shown are closed before the screen goes.
        for (int i = 0; i < 4; ++i) SysMessageBoxOk(nullptr, 0);
    }
    void SetLine(const char16_t* text) { m_screen.CommandLine().SetText(text); }
};

TEST_F(HomeStore, TheHundredAndTwentyNinthEntryDropsTheOldest) {
    // Value and flag word both equal i, so one number identifies an entry. After 129 additions
    // index 0 holds 129, index 127 holds 2, and 1 has been dropped.
    for (int i = 1; i <= 129; ++i) {
        TQVObj* r = ObjNewRealFromInt(i);
        SysAddHistoryEntry(r, uint32_t(i));
    }
    EXPECT_EQ(SysHistoryCount(), 128);
    EXPECT_EQ(Text(m_system->m_history[0]), "129");
    EXPECT_EQ(Text(m_system->m_history[127]), "2");
    EXPECT_EQ(SysSettings().m_historyFlags[0], 129u & ~k_historyScrollBits);
    EXPECT_EQ(SysSettings().m_historyFlags[127], 2u);
    SysClearHistory();
    EXPECT_EQ(SysHistoryCount(), 0);
    EXPECT_EQ(m_system->m_history[0], nullptr);
}

TEST_F(HomeStore, FlagWordsLoseTheScrollBits) {
    SysAddHistoryEntry(ObjStaticOne(), 0xFFFFFFFFu);
    // With all bits set on input, bits 3 to 18 come back cleared; bits 0 to 2 and 19 to 31
    // survive.
    EXPECT_EQ(SysSettings().m_historyFlags[0], 0xFFF80007u);
}

TEST_F(HomeStore, FiveLinesKeepTheLastFourNewestFirst) {
    for (const char16_t* line : {u"1", u"2", u"3", u"4", u"5"}) {
        SetLine(line);
        SysRotateEntryHistory();
    }
    const auto& lines = m_system->m_lastLines;
    EXPECT_EQ(*lines[0], u"5");
    EXPECT_EQ(*lines[3], u"2");
    EXPECT_EQ(m_screen.CommandLine().Text(), std::u16string(u"5")) << "a copy stays on the line";
}

TEST_F(HomeStore, RawEvaluationReturnsTheLastStatementUnevaluated) {
    SetLine(u"1+1;2+2;3+3");
    TQVObj* last = SysEvalCommandLineRaw(true);
    // Holds a reference while the object is examined; the release below gives it back.
    ObjAddRef(last);
    EXPECT_TRUE(ObjIsCall(last));
    EXPECT_EQ(Text(last), "3+3");
    ObjRelease(last);
    ASSERT_TRUE(m_system->m_lastLines[0].has_value());
    EXPECT_EQ(*m_system->m_lastLines[0], u"1+1;2+2;3+3");
    // The first error stops the statements and is returned.
    SetLine(u"1/0;2+2");
    TQVObj* error = SysEvalCommandLineRaw(false);
    EXPECT_TRUE(ObjIsError(error));
    ObjFreeIfUnused(error);
}

TEST_F(HomeStore, ASyntaxErrorMovesTheCursorAndShowsTheMessage) {
    SetLine(u"1+2+");
    m_screen.CommandLine().SetCursor(0);
    TQVObj* result = SysEvalCommandLine(true);
    EXPECT_TRUE(ObjIsError(result));
    ObjFreeIfUnused(result);
    EXPECT_GT(m_screen.CommandLine().Cursor(), 0);
    // A line that does not parse is not added to the stored lines.
    EXPECT_FALSE(m_system->m_lastLines[0].has_value());
    EXPECT_NE(m_screen.Desktop().Focus(), &m_screen.CommandLine()) << "a message box has the focus";
}

TEST_F(HomeStore, NumberEvaluation) {
    TDecimal d;
    SetLine(u"2+3");
    EXPECT_TRUE(SysEvalCommandLineNumber(true, &d));
    EXPECT_EQ(Text(ObjFromDecimal(&d)), "5");
    EXPECT_EQ(*m_system->m_lastLines[0], u"2+3");
    SetLine(u"{1,2}");
    // A list is no number: the call fails, the output becomes 0, and the stored line remains 2+3.
    EXPECT_FALSE(SysEvalCommandLineNumber(true, &d));
    EXPECT_EQ(Text(ObjFromDecimal(&d)), "0");
    EXPECT_EQ(*m_system->m_lastLines[0], u"2+3");
    EXPECT_TRUE(SysTextToDecimal(u"6/4", &d));
    EXPECT_EQ(Text(ObjFromDecimal(&d)), "1.5");
    EXPECT_FALSE(SysTextToDecimal(u"\"x\"", &d));
}

}  // namespace
