// The Sequence app from the Home line: definitions stored into U1..U0, the order and
// usability the analysis finds, terms against worked values and an outside reference, the
// shared cache, CHECK, and what a reload keeps.
#include <fstream>
#include <sstream>

#include "apps/sequence/seq_analysis.h"
#include "apps/sequence/tests/seq_fixture.h"

using namespace sequence_test;

namespace {

using SeqTerms = SequenceHome;

TEST_F(SeqTerms, WorkedTermsAndTheirErrors) {
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"U1:={\"U1(N-1)+1\",1}", "{\"U1(N-1)+1\",1}"},
        {u"U1(5)", "5"},
        {u"U1(1)", "1"},
        {u"U1(0)", "ER: Invalid input"},
        {u"U1(65536)", "ER: Invalid input"},
        {u"U1(2.5)", "ER: Invalid input"},
        {u"U2:={\"U2(N-1)+U2(N-2)\",1,1}", "{\"U2(N-1)+U2(N-2)\",1,1}"},
        {u"U2(10)", "55"},
        {u"U2(3)+U2(2)", "3"},
        {u"U3:=\"N^2\"", "\"N^2\""},
        {u"U3(3)", "9"},
        {u"U3", "N^2"},
        {u"U4(7)", "ER: No definition in Symbolic view"},
        {u"U4", "ER: No definition in Symbolic view"},
        // The argument is evaluated for a read: a program's locals and expressions work.
        {u"U2(2*5)", "55"},
        // A list of more than three parts, or none, is refused; so is a list at an index.
        {u"U5:={\"N\",1,2,3}", "ER: Invalid input"},
        {u"U5:={}", "ER: Invalid input"},
        {u"U5(N):={\"N\"}", "ER: Invalid input"},
        {u"U5(N+1):=\"N\"", "ER: Invalid input"},
        // An initial term must be a real.
        {u"U5:={\"N\",\"N\"}", "ER: Invalid input"},
        {u"U5(N-1):=\"X\"", "ER: Invalid input"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
}

TEST_F(SeqTerms, AnIndexArgumentPicksThePartStored) {
    // U(N) := general term, U(N-1) := U(1), U(N-2) := U(2); then the term reads them.
    Answer(u"U1(N):=\"U1(N-1)*U1(N-2)\"");
    Answer(u"U1(N-1):=3");
    EXPECT_EQ(State(0) & k_seqUsable, 0);  // U(2) still missing
    Answer(u"U1(N-2):=2");
    EXPECT_EQ(State(0), k_seqUsable | k_seqAnalysed | 2 << k_seqOrderShift);
    EXPECT_EQ(Answer(u"U1(1)"), "3");
    EXPECT_EQ(Answer(u"U1(2)"), "2");
    EXPECT_EQ(Answer(u"U1(4)"), "12");
    // An empty string clears a part.
    Answer(u"U1(N-2):=\"\"");
    EXPECT_EQ(State(0) & k_seqUsable, 0);
    EXPECT_EQ(Answer(u"U1(4)"), "ER: No definition in Symbolic view");
}

// The state byte the analysis gives each definition of U1 (U2 defined as U2(N-1)+1 with
// U2(1) = 1 where a case reads it; U3 left empty).
TEST_F(SeqTerms, OrderAndUsabilityOfDefinitions) {
    const struct {
        const char16_t* general;
        const char16_t* first;
        const char16_t* second;
        int order;
        bool usable;
    } cases[] = {
        {u"N^2", u"", u"", 0, true},
        {u"U1(N-1)+1", u"1", u"", 1, true},
        {u"U1(N-1)+1", u"", u"", 1, false},
        {u"U1(N-1)+U1(N-2)", u"1", u"1", 2, true},
        {u"U1(N-1)+U1(N-2)", u"1", u"", 2, false},
        {u"U1(N-2)", u"1", u"1", 2, true},
        {u"U2(N)+N", u"", u"", 0, true},
        {u"U2(N-1)*2", u"", u"", 0, true},
        {u"U1(N-1)+U2(N-1)", u"1", u"", 1, true},
        {u"U1(N-1-1)", u"1", u"1", 2, true},
        {u"U1(N+2-3)+1", u"1", u"", 1, true},
        // Refused: a later term, a product of N, an index past N-2, an empty sequence read,
        // a term reading itself at the same index.
        {u"U2(N+1)", u"1", u"1", 2, false},
        {u"U2(2*N)", u"1", u"1", 2, false},
        {u"U2(N+3)", u"1", u"1", 2, false},
        {u"U1(N+3)", u"1", u"1", 2, false},
        {u"U1(N-3)", u"1", u"1", 2, false},
        {u"U1(1-N)", u"1", u"1", 2, false},
        {u"U2(N,1)", u"1", u"1", 2, false},
        {u"U3(N-1)", u"1", u"1", 2, false},
        {u"U1(N)+1", u"1", u"1", 2, false},
    };
    for (const auto& c : cases) {
        Answer(u"U2:={\"U2(N-1)+1\",1}");
        std::u16string entry = u"U1:={\"" + std::u16string(c.general) + u"\"";
        entry += c.first[0] ? u"," + std::u16string(c.first) : u",\"\"";
        entry += c.second[0] ? u"," + std::u16string(c.second) : u",\"\"";
        entry += u"}";
        Answer(entry.c_str());
        const std::uint8_t s = State(0);
        const bool analysed = (s & k_seqAnalysed) != 0;
        EXPECT_EQ(SeqOrder(s), c.order) << Ascii(c.general);
        EXPECT_EQ((s & k_seqUsable) != 0, c.usable) << Ascii(c.general);
        if (!c.usable && c.order == 2 && !analysed) {
            EXPECT_EQ(s, k_seqStateDefault);
        }
    }
}

TEST_F(SeqTerms, NothingRecursesOnAForwardOrSameIndexReference) {
    // The sum N+3 once passed for N-1; U1(N)+1 reads the term it defines.
    const char16_t* entries[] = {u"U1:={\"U1(N+3)\",1,1}", u"U1:={\"U1(N)+1\",1,1}",
                                 u"U1:={\"U2(N)\",1,1}"};
    Answer(u"U2:=\"U1(N)\"");
    for (const char16_t* e : entries) {
        Answer(e);
        EXPECT_EQ(Answer(u"U1(5)"), "ER: No definition in Symbolic view") << Ascii(e);
        EXPECT_EQ(Answer(u"CHECK(1)"), "ER: No definition in Symbolic view") << Ascii(e);
    }
}

TEST_F(SeqTerms, ASequenceReadingAnUnusableOneIsUnusable) {
    Answer(u"U3:=\"U3(N+1)\"");  // fails the analysis
    Answer(u"U2:={\"U3(N-1)+1\",1}");
    Answer(u"U1:={\"U2(N-1)+1\",1}");
    EXPECT_EQ(State(1) & k_seqUsable, 0);
    EXPECT_EQ(State(0) & k_seqUsable, 0);
    Answer(u"U3:=\"N\"");
    EXPECT_NE(State(1) & k_seqUsable, 0);
    EXPECT_NE(State(0) & k_seqUsable, 0);
    // U3(N) = N, U2(N) = U3(N-1)+1 = N, U1(N) = U2(N-1)+1 = N.
    EXPECT_EQ(Answer(u"U1(9)"), "9");
}

TEST_F(SeqTerms, TermsMatchTheReferenceRecurrences) {
    std::ifstream in(k_dataDir + "/seq_reference.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '|');) f.push_back(part);
        if (f.size() == 4) f.push_back("");
        ASSERT_EQ(f.size(), 5u) << line;
        std::string store = "U1:={\"" + f[0] + "\"," + (f[1].empty() ? "\"\"" : f[1]) + "," +
                            (f[2].empty() ? "\"\"" : f[2]) + "}";
        Answer(store);
        // Within 1E-10 relative: the reference is exact, the calculator rounds each step.
        std::string test = "ABS(U1(" + f[3] + ")-(" + f[4] + "))<=1E-10*MAX(1,ABS(" + f[4] + "))";
        EXPECT_EQ(Answer(test), "1") << line << " gave " << Answer("U1(" + f[3] + ")");
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

TEST_F(SeqTerms, TenSequencesShareTheCache) {
    // Sequence i: U(N) = U(N-1) + i + 1 with U(1) = i, so U(N) = i + (N-1)(i+1).
    const char16_t* names[10] = {u"U1", u"U2", u"U3", u"U4", u"U5",
                                 u"U6", u"U7", u"U8", u"U9", u"U0"};
    for (int i = 0; i < 10; ++i) {
        std::u16string e = std::u16string(names[i]) + u":={\"" + names[i] + u"(N-1)+" +
                           std::u16string(1, char16_t(u'0' + (i + 1) % 10)) +
                           (i == 9 ? u"+10" : u"") + u"\"," +
                           std::u16string(1, char16_t(u'0' + i)) + u"}";
        Answer(e.c_str());
    }
    // U0 (i = 9): U(N) = U(N-1) + 0 + 10.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 10; ++i) {
            const int n = 30 + 7 * i + round * 100;
            std::u16string e = std::u16string(names[i]) + u"(" + std::u16string(u"") +
                               char16_t(u'0' + n / 100 % 10) + char16_t(u'0' + n / 10 % 10) +
                               char16_t(u'0' + n % 10) + u")";
            EXPECT_EQ(Answer(e.c_str()), std::to_string(i + (n - 1) * (i + 1))) << Ascii(e.c_str());
        }
    }
    TSeqModel* model = SeqModelOf(App());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->cache.BlockCount(), 10);
    EXPECT_EQ(model->cache.BlockSize(), 20);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(model->cache.FilledCount(i), 20) << i;
    // Far below the window: the window moves down and the term is right.
    EXPECT_EQ(Answer(u"U1(3)"), "2");
    EXPECT_EQ(model->cache.Start(0), 2);
}

TEST_F(SeqTerms, ADefinitionChangeStartsFromTheInitialTermsAgain) {
    Answer(u"U1:={\"U1(N-1)+1\",1}");
    EXPECT_EQ(Answer(u"U1(20)"), "20");
    Answer(u"U1(N-1):=100");
    EXPECT_EQ(Answer(u"U1(20)"), "119");
    Answer(u"U1(N):=\"U1(N-1)+2\"");
    EXPECT_EQ(Answer(u"U1(20)"), "138");
}

TEST_F(SeqTerms, AFarTermOfARecursiveSequenceIsComputed) {
    Answer(u"U1:={\"U1(N-1)+U1(N-2)-U1(N-1)+1\",1,1}");
    // U(N) = U(N-2) + 1: odd N gives (N+1)/2, even N gives N/2.
    EXPECT_EQ(Answer(u"U1(32800)"), "16400");
    EXPECT_EQ(Answer(u"U1(65535)"), "32768");
    EXPECT_EQ(Answer(u"U1(40001)"), "20001");
}

TEST_F(SeqTerms, CheckAndUncheck) {
    Answer(u"U1:={\"U1(N-1)+1\",1}");
    Answer(u"U2:=\"U2(N-1)\"");
    const struct {
        const char16_t* entry;
        const char* answer;
        std::uint32_t mask;
    } cases[] = {
        {u"CHECK(1)", "1", 0x1},
        {u"CHECK(2)", "ER: No definition in Symbolic view", 0x1},
        {u"CHECK(3)", "ER: No definition in Symbolic view", 0x1},
        {u"CHECK(10)", "ER: Out of bounds", 0x1},
        {u"CHECK(-1)", "ER: Out of bounds", 0x1},
        {u"UNCHECK(1)", "1", 0x0},
        {u"UNCHECK(11)", "ER: Out of bounds", 0x0},
        {u"CHECK(1)", "1", 0x1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
        EXPECT_EQ(SeqBlockChecked(Block()), c.mask) << Ascii(c.entry);
    }
    // A definition that stops being usable is unchecked.
    Answer(u"U1(N-1):=\"\"");
    EXPECT_EQ(SeqBlockChecked(Block()), 0u);
}

TEST_F(SeqTerms, ReloadAnalysesAgainAndDistrustsSavedStates) {
    Answer(u"U1:={\"U1(N-1)+1\",1}");
    Answer(u"U2:=\"N*3\"");
    Answer(u"CHECK(1)");
    // A forged state: U1 marked computable without initial terms (order 0).
    std::uint8_t* block = SysAppGetDataForWrite(App());
    block[k_seqStatesAt] = k_seqUsable | k_seqAnalysed;
    Restart();
    SysStartApp(App(), false);
    EXPECT_EQ(State(0), k_seqUsable | k_seqAnalysed | 1 << k_seqOrderShift);
    EXPECT_EQ(Answer(u"U1(7)"), "7");
    EXPECT_EQ(Answer(u"U2(7)"), "21");
    EXPECT_EQ(Answer(u"U1"), "U1(N-1)+1");
    EXPECT_EQ(SeqBlockChecked(Block()), 0x1u);
}

TEST_F(SeqTerms, PlotVariablesReadAndWriteTheBlock) {
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"Nmin", "1"},        {u"Nmax", "24"},    {u"Xmin", "−1.4"},   {u"Ymax", "10"},
        {u"Axes", "1"},        {u"GridDots", "0"}, {u"Nmax:=40", "40"}, {u"Nmax", "40"},
        {u"GridDots:=1", "1"}, {u"GridDots", "1"}, {u"NumZoom", "4"},   {u"NumType", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
}

}  // namespace
