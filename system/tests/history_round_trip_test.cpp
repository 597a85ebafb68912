// The home history through save-all and the next start: every entry and result comes back as
// it was shown, with its flag word, errors included.

#include <string>
#include <vector>

#include "language/obj_new.h"
#include "system/home_store.h"
#include "system/sys_settings.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

class HistoryRoundTrip : public ::testing::Test {
protected:
    TTempFolder m_folder;
};

// What the history shows for item i, newest first, and its flag word.
struct TShown {
    std::string text;
    std::uint32_t flags;
};

std::vector<TShown> Shown(CSystem& sys) {
    std::vector<TShown> out;
    for (int i = 0; i < SysHistoryCount(); ++i)
        out.push_back({Text(sys.m_history[i]), SysSettings().m_historyFlags[i]});
    return out;
}

TEST_F(HistoryRoundTrip, EveryKindOfResultComesBackAsShown) {
    // Entry texts as typed, then what the result is made of: an expression evaluated, or an
    // error object of a code (results of evaluation that failed).
    struct TCase {
        std::u16string entry;
        int errorCode;  // -1: the entry's value is the result
    };
    const std::u16string longString = u"\"" + std::u16string(300, u'w') + u"\"";
    std::u16string longList = u"{";
    for (int i = 0; i < 200; ++i) longList += (i ? u"," : u"") + std::u16string(1, u'1' + i % 9);
    longList += u"}";
    const TCase cases[] = {
        {u"1+1", -1},     {u"1/0", 6},       // "ER: X/0" is what the home screen showed
        {u"2^(1/2)", -1}, {u"ASIN(5)", 24},  // another error code
        {u"3+4*i", -1},   {u"[[1,2],[3,4]]", -1},
        {longString, -1},                 // a long result
        {longList, -1},   {u"LOOP", 65},  // "Program Interrupted", the error that is a heap object
    };
    std::vector<TShown> before;
    {
        TStartedSystem sys;
        SysRunDeferredAction();
        std::uint32_t number = 1;
        for (const TCase& c : cases) {
            TQVObj* entry = ParseText(c.entry.c_str(), nullptr, false, nullptr, nullptr);
            ASSERT_FALSE(ObjIsError(entry)) << Ascii(c.entry.c_str());
            SysAddHistoryEntry(entry, number << 19);
            TQVObj* result = c.errorCode >= 0 ? ObjErrorObject(c.errorCode) : EvalObject(entry);
            ObjAddRef(result);
            // Every other result shown as a fraction (display mode 1).
            SysAddHistoryEntry(result, (number << 19) | 1u | (number % 2 ? 2u : 0u));
            ObjRelease(result);
            ++number;
        }
        before = Shown(*sys);
        ASSERT_EQ(before.size(), 2 * std::size(cases));
        EXPECT_EQ(before[0].text, "Program Interrupted");               // the newest result
        EXPECT_EQ(before[before.size() - 4].text.substr(0, 3), "ER:");  // 1/0
        ASSERT_TRUE(SysSaveAll());
    }
    TStartedSystem sys;
    std::vector<TShown> after = Shown(*sys);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].text, before[i].text) << "item " << i;
        EXPECT_EQ(after[i].flags, before[i].flags) << "item " << i;
    }
}

TEST_F(HistoryRoundTrip, AnErrorResultStaysAns) {
    {
        TStartedSystem sys;
        SysRunDeferredAction();
        // The home screen makes an evaluation's error Ans like any other result.
        TQVObj* error = ObjErrorObject(6);
        ObjAddRef(error);
        ObjRelease(sys->m_ans);
        sys->m_ans = error;
        ASSERT_EQ(Text(sys->m_ans).substr(0, 3), "ER:");
        ASSERT_TRUE(SysSaveAll());
    }
    TStartedSystem sys;
    EXPECT_EQ(Text(sys->m_ans).substr(0, 3), "ER:");
}

}  // namespace
