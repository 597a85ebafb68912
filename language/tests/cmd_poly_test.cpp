// POLYEVAL and FNROOT through the home road; FNROOT, MAKELIST and the sum against the
// references of tools/gen_list_fixtures.py (mpmath's findroot, exact decimal arithmetic).

#include <fstream>

#include "decimal/dec_text.h"
#include "language/cmd_poly.h"
#include "language/obj_access.h"
#include "language/tests/cmd_home_support.h"

namespace {

#define M "\xE2\x88\x92"

class CmdPolyTest : public CmdHomeTest {};

TEST_F(CmdPolyTest, PolyEval) {
    const TCmdCase cases[] = {
        {"POLYEVAL([1," M "3,2],3)", "2"},
        {"POLYEVAL([5],123)", "5"},
        {"POLYEVAL([2,0,1],.5)", "1.5"},
        {"POLYEVAL([1,0,1],(0,1))", "0"},
        {"POLYEVAL([1,2],{1,2})", "{3,4}"},
        {"POLYEVAL([[1,2],[3,4]],3)", "Error 47"},
        {"POLYEVAL(5,3)", "Error 47"},
        {"POLYEVAL([1,2],\"A\")", "Error 47"},
    };
    CMD_CHECK_TABLE(cases);
}

TEST_F(CmdPolyTest, FnRootStatuses) {
    const TCmdCase cases[] = {
        {"FNROOT(X\xC2\xB2-2,X,1)", "1.41421356237"},
        {"FNROOT(X=2,X)", "2"},
        {"FNROOT(5,X)", "Error 42"},
        {"FNROOT(X\xC2\xB2-2,X,\"A\")", "Error 47"},
        {"FNROOT(X\xC2\xB2-2,3)", "Error 47"},
        // The guesses evaluate; the variable keeps its own value.
        {"FNROOT(X-A,X,A+1)", "0"},
        {"X", "0"},
    };
    CMD_CHECK_TABLE(cases);
}

TEST_F(CmdPolyTest, FnRootWithoutARootReportsTheExtremum) {
    std::u16string text = U16("FNROOT(X\xC2\xB2+1,X,1)");
    TQVObj* result = ParseAndEvaluate(text.c_str());
    Held held(result);
    ASSERT_TRUE(ObjIsList(result));
    ASSERT_EQ(ObjItemCount(result), 2);
    ASSERT_TRUE(ObjIsError(ObjItems(result)[0]));
    EXPECT_EQ(ObjErrorCode(ObjItems(result)[0]), 41);
    TDecimal x{};
    ASSERT_TRUE(ObjGetReal(ObjItems(result)[1], &x));
    TDecimal tiny{};
    DecParse("1E-3", tiny, nullptr, true, '.', 0);
    EXPECT_TRUE(DecMagnitudeLess(x, tiny)) << "the search ends near the minimum at 0";
}

// Each search has its own value cell: the inner FNROOT solves Y² = X for the outer one's X.
TEST_F(CmdPolyTest, NestedFnRoot) {
    EXPECT_EQ(Home("FNROOT(FNROOT(Y\xC2\xB2-X,Y,1)-3,X,5)"), "9");
}

TEST_F(CmdPolyTest, CancelKeyStopsTheSearchAndAcceptShowsProgress) {
    static int s_polls = 0;
    static int s_shown = 0;
    s_polls = 0;
    s_shown = 0;
    TFnRootHost host{};
    // The accept key is down at the search's first step (not when it starts); the cancel
    // key from the tenth step on.
    host.m_keyDown = [](int code) {
        if (code == k_fnRootAcceptKey) return ++s_polls == 2;
        return code == k_fnRootCancelKey && s_polls >= 10;
    };
    host.m_showProgress = [](const char16_t* const lines[3]) {
        ++s_shown;
        EXPECT_NE(std::u16string(lines[1]).find(u':'), std::u16string::npos);
    };
    CmdSetFnRootHost(host);
    EXPECT_EQ(Home("FNROOT(X\xC2\xB2+1,X,1)"), "Error 30");
    EXPECT_GT(s_shown, 0);
    CmdSetFnRootHost(TFnRootHost{});
}

TEST_F(CmdPolyTest, FnRootMatchesTheReference) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/fnroot_reference.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t bar = line.rfind('|');
        std::u16string entry = U16(line.substr(0, bar));
        TDecimal want{}, got{}, diff{}, unit{};
        ASSERT_TRUE(DecStatusOk(DecParse(line.substr(bar + 1).c_str(), want, nullptr, true, '.', 0)));
        DecNormalize(0, want);
        TQVObj* v = ParseAndEvaluate(entry.c_str());
        bool real = ObjGetReal(v, &got);
        ObjFreeIfUnused(v);
        ASSERT_TRUE(real) << line;
        // Within one unit of the 12th digit.
        unit = want;
        unit.m_mant = k_decMantOne;
        unit.m_exp -= 11;
        unit.m_kind = 1;
        DecSub(got, want, diff);
        EXPECT_TRUE(DecMagnitudeLessEq(diff, unit)) << line;
        ++cases;
    }
    EXPECT_GE(cases, 12);
}

TEST_F(CmdPolyTest, MakeListAndSumMatchTheReference) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/makelist_sigma_reference.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t bar = line.rfind('|');
        EXPECT_EQ(Home(line.substr(0, bar)), line.substr(bar + 1)) << line;
        ++cases;
    }
    EXPECT_EQ(cases, 120);
}

}  // namespace
