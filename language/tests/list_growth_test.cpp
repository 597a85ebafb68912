// Lists grown item by item: an element store past the end, L(0):= and CONCAT onto the
// variable's own list grow a list that only its variable holds within its room, and move it
// only now and then. Every program runs with growth in place and with every growth copying
// (and with the evaluator's shortcuts on and off): all four give the values worked by hand,
// and a list that another variable or an outside holder (the history) still sees never
// changes under it.

#include <gtest/gtest.h>

#include <string>

#include "language/eval_fast.h"
#include "language/obj_edit.h"
#include "language/tests/cmd_home_support.h"

namespace {

TQVObj* s_lists[10];
int s_moves = 0;  // stores into L1-L9 after which the variable holds another list object

TQVObj* GetList(const TCmdRecord* record, TQVObj** args, int count) {
    return CmdIndexList(count, args, s_lists[cmdtest::Param(record)]);
}
TQVObj* StoreList(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) {
    TQVObj** slot = &s_lists[cmdtest::Param(record)];
    TQVObj* before = *slot;
    TQVObj* result = CmdStoreListElement(count, slot, value, args);
    if (*slot != before) ++s_moves;
    return result;
}

class ListGrowth : public CmdHomeTest {
protected:
    void SetUp() override {
        CmdHomeTest::SetUp();
        for (TQVObj*& l : s_lists) {
            l = ObjNewList(0);
            ObjAddRef(l);
        }
        TCmdVariableHost host{};
        host.m_getHomeVar = cmdtest::GetReal;
        host.m_storeHomeVar = cmdtest::StoreReal;
        host.m_getMatrixVar = cmdtest::GetMatrix;
        host.m_storeMatrixVar = cmdtest::StoreMatrix;
        host.m_getListVar = GetList;
        host.m_storeListVar = StoreList;
        CmdSetVariableHost(host);
    }
    void TearDown() override {
        ObjSetInPlaceGrowth(true);
        EvalSetShortcuts(true);
        for (TQVObj*& l : s_lists) ObjRelease(l);
        CmdHomeTest::TearDown();
    }
    // The entries run one after the other from empty lists and A-Z at 0; the last one's text.
    static std::string Run(const std::vector<std::string>& entries, bool inPlace, bool shortcuts) {
        for (TQVObj*& l : s_lists) cmdtest::Put(&l, ObjNewList(0));
        for (TQVObj*& r : cmdtest::s_reals) cmdtest::Put(&r, ObjStaticZero());
        for (TQVObj*& m : cmdtest::s_matrices)
            cmdtest::Put(&m, ObjFinishMatrix(NumNewMatrix(k_matMatrix, 1, 1, 1, false)));
        ObjSetInPlaceGrowth(inPlace);
        EvalSetShortcuts(shortcuts);
        std::string text;
        for (const std::string& e : entries) text = Home(e);
        ObjSetInPlaceGrowth(true);
        EvalSetShortcuts(true);
        return text;
    }
    static void Check(const std::vector<std::string>& entries, const std::string& expected) {
        std::string what = entries.back();
        for (bool inPlace : {true, false}) {
            for (bool shortcuts : {true, false}) {
                EXPECT_EQ(Run(entries, inPlace, shortcuts), expected)
                    << what << (inPlace ? " in place" : " copying")
                    << (shortcuts ? "" : ", general road");
            }
        }
    }
};

TEST_F(ListGrowth, GrownListsHoldWhatCopiesWouldHold) {
    struct TCase {
        std::vector<std::string> m_entries;
        const char* m_out;
    };
    const TCase cases[] = {
        {{"FOR K FROM 1 TO 5 DO L1(K):=K; END; L1"}, "{1,2,3,4,5}"},
        {{"FOR K FROM 1 TO 5 DO L1(K):=K; END"}, "{1,2,3,4,5}"},
        {{"FOR K FROM 1 TO 4 DO L1(0):=K*K; END; L1"}, "{1,4,9,16}"},
        {{"FOR K FROM 1 TO 4 DO L1:=CONCAT(L1,K); END; L1"}, "{1,2,3,4}"},
        {{"FOR K FROM 1 TO 4 DO CONCAT(L1,K)\u25BAL1; END"}, "{1,2,3,4}"},
        {{"FOR K FROM 2 TO 6 STEP 2 DO L1(K):=K; END; L1"}, "{0,2,0,4,0,6}"},
        {{"L1:={}", "L1(0):=1", "L1(0):=2", "L1:=CONCAT(L1,3,{4,5})", "L1"}, "{1,2,3,4,5}"},
        {{"LOCAL l:={}, i; FOR i FROM 1 TO 5 DO l:=CONCAT(l,i); END; l"}, "{1,2,3,4,5}"},
        {{"LOCAL l:={}, i; FOR i FROM 1 TO 5 DO l(i):=i; END"}, "{1,2,3,4,5}"},
        {{"LOCAL l:={}, i, n:=0; FOR i FROM 1 TO 4 DO l(0):=i; n:=n+1; END; {l, n}"},
         "{{1,2,3,4},4}"},
        {{"LOCAL l:={}, i:=0; WHILE i<4 DO i:=i+1; l:=CONCAT(l,i); END; l"}, "{1,2,3,4}"},
        // Another variable holds the list: it keeps what it saw.
        {{"LOCAL l:={1}, m, i; m:=l; FOR i FROM 2 TO 4 DO l:=CONCAT(l,i); END; {l, m}"},
         "{{1,2,3,4},{1}}"},
        {{"LOCAL l:={1}, m, i; FOR i FROM 2 TO 4 DO m:=l; l(i):=i; END; {l, m}"},
         "{{1,2,3,4},{1,2,3}}"},
        {{"L2:={7}", "FOR K FROM 1 TO 3 DO L1:=L2; L2:=CONCAT(L2,K); END", "{L1, L2}"},
         "{{7,1,2},{7,1,2,3}}"},
        {{"LOCAL l:={1}, i; FOR i FROM 1 TO 2 DO L1:=l; l(0):=i; END; {l, L1}"}, "{{1,1,2},{1,1}}"},
        // A list appended to itself, or inside what is appended, holds a copy.
        {{"LOCAL l:={1}; l:=CONCAT(l,l); l"}, "{1,1}"},
        {{"LOCAL l:={1}; l:=CONCAT(l,{l}); l:=CONCAT(l,{l}); l"}, "{1,{1},{1,{1}}}"},
        {{"LOCAL l:={1}; l(0):=l; l(0):=l; l"}, "{1,{1},{1,{1}}}"},
        // CONCAT into another variable leaves its first argument as it was.
        {{"LOCAL l:={1}, m; m:=CONCAT(l,2); {l, m}"}, "{{1},{1,2}}"},
        // A FOR whose last run ends before its store: the list as the run before left it.
        {{"LOCAL l:={}, i; FOR i FROM 1 TO 3 DO l(i):=expr(\"IF i==3 THEN CONTINUE; END; i\"); "
          "END"},
         "{1,2}"},
        {{"FOR K FROM 1 TO 3 DO L1:=CONCAT(L1,expr(\"IF K==3 THEN CONTINUE; END; K\")); END"},
         "{1,2}"},
        {{"LOCAL l:={}, i; FOR i FROM 1 TO 3 DO l(i):=expr(\"IF i==3 THEN BREAK; END; i\"); "
          "END"},
         "0"},
        // A matrix variable's cells stored by a loop whose body is the store alone: written
        // in place once the matrix is the variable's own, never under another holder.
        {{"FOR K FROM 1 TO 3 DO M1(K,K):=K; END"}, "[[1,0,0],[0,2,0],[0,0,3]]"},
        {{"M2:=M1", "FOR K FROM 1 TO 3 DO M1(1,K):=K; END", "{M1, M2}"}, "{[[1,2,3]],[[0]]}"},
        {{"FOR K FROM 1 TO 3 DO M1(1,K):=K; END", "M2:=M1", "M1(1,1):=9", "{M1, M2}"},
         "{[[9,2,3]],[[1,2,3]]}"},
        // 999 items at most; a failed growth leaves the list as it was.
        {{"LOCAL l:={}, i; IFERR FOR i FROM 1 TO 1000 DO l(i):=i; END; THEN {SIZE(l), l(999)} "
          "END"},
         "{999,999}"},
        {{"LOCAL l:=MAKELIST(X,X,1,999); IFERR l:=CONCAT(l,1); THEN SIZE(l) END"}, "999"},
        {{"FOR K FROM 1 TO 999 DO L1(0):=K; END", "L1(0):=1"}, "Error 38"},
    };
    for (const TCase& c : cases) Check(c.m_entries, c.m_out);
}

// An outside holder (the history, an answer kept by the caller) of a variable's list sees
// the list it took, whatever grows after.
TEST_F(ListGrowth, AListTheHistoryHoldsNeverChanges) {
    for (bool inPlace : {true, false}) {
        ObjSetInPlaceGrowth(inPlace);
        Home("L1:={1,2}");
        TQVObj* kept = s_lists[1];
        ObjAddRef(kept);
        Home("L1(3):=3");
        Home("L1:=CONCAT(L1,4)");
        Home("L1(0):=5");
        Home("FOR K FROM 6 TO 8 DO L1(K):=K; END");
        char16_t* text = ObjToText(kept);
        EXPECT_EQ(U8(text), "{1,2}") << inPlace;
        ObjFreeText(text);
        EXPECT_EQ(Home("L1"), "{1,2,3,4,5,6,7,8}") << inPlace;
        ObjRelease(kept);
    }
}

// Appending item after item moves the list a logarithmic number of times, whichever way
// the items come; copying moves it at every append.
TEST_F(ListGrowth, AppendsMoveTheListRarely) {
    const char* loops[] = {
        "FOR K FROM 1 TO 200 DO L1(K):=K; END",
        "FOR K FROM 1 TO 200 DO L1(0):=K; END",
        "FOR K FROM 1 TO 200 DO L1(0):=K; A:=A+1; END",
    };
    for (const char* loop : loops) {
        s_moves = 0;
        EXPECT_EQ(Run({loop, "SIZE(L1)"}, true, true), "200") << loop;
        EXPECT_LE(s_moves, 8) << loop;
        s_moves = 0;
        Run({loop}, false, true);
        EXPECT_EQ(s_moves, 200) << loop;
    }
    // CONCAT's moves show as a new object in the variable after the store.
    for (bool inPlace : {true, false}) {
        Run({"L1:={}"}, inPlace, true);
        ObjSetInPlaceGrowth(inPlace);
        int moves = 0;
        for (int k = 0; k < 100; ++k) {
            TQVObj* before = s_lists[1];
            Home(k % 2 ? "L1:=CONCAT(L1,K)" : "CONCAT(L1,K)\u25BAL1");
            if (s_lists[1] != before) ++moves;
        }
        if (inPlace)
            EXPECT_LE(moves, 8);
        else
            EXPECT_EQ(moves, 100);
        EXPECT_EQ(Home("SIZE(L1)"), "100");
    }
}

}  // namespace
