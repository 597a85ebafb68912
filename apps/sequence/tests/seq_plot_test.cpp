// The Sequence app's Plot view: golden screens of a staircase and a cobweb, the integer
// trace, and what the plot leaves out.
#include "apps/sequence/seq_grapher.h"
#include "apps/sequence/tests/seq_fixture.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "graphing/caption.h"
#include "graphing/grapher.h"
#include "graphing/sketch.h"

using namespace sequence_test;

namespace {

// Drives the Plot view from the outside: each test defines and checks sequences through typed
// commands, opens the view, and then looks at the screen or asks the current grapher. Definitions,
// check marks and window settings come before the opening, since the grapher is filled on entry.
const std::string k_goldenDir = k_dataDir + "/golden";

TDecimal Int(int v) {
    TDecimal d;
    DecFromInt32(v, d);
    return d;
}
// The decimal starts zeroed, and the parser's result is not looked at, so callers must pass
// well-formed text.
TDecimal Dec(const char* text) {
    TDecimal d{};
    DecParse(text, d, nullptr, true, '.', 0);
    return d;
}

class SeqPlot : public SequenceHome {
protected:
    // The cast relies on the app's plot entry, which creates a SequenceGrapher. The screen runs
    // until idle first, so the view has been entered before the grapher is fetched.
    SequenceGrapher* Open() {
        EXPECT_TRUE(SysOpenAppView(1, nullptr));
        m_screen.RunUntilIdle();
        return static_cast<SequenceGrapher*>(GraphCurrent());
    }
    void ExpectGolden(const char* name) {
        int diff = 0;
        EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, name, &diff)) << name << " " << diff;
    }
    static int TraceIndex() { return DecToInt32(GraphCurrent()->GetTraceValue()); }
};

// U1 = U1(N-1)/2+3 from 1 and U2 = N/2 over N = 1..12 in the window X 0..13, Y 0..7.
TEST_F(SeqPlot, StairstepOfTwoSequences) {
    // The list gives the general term first, then U(1). The terms run 1, 3.5, 4.75 and on towards
    // 6, and U2 reaches 6 at N = 12, so both stay below Ymax.
    Answer(u"U1:={\"U1(N-1)/2+3\",1}");
    Answer(u"U2:=\"N/2\"");
    // CHECK has to follow the definitions: it refuses a sequence that is not usable, and storing
    // through the variable sets no check mark.
    Answer(u"CHECK(1)");
    Answer(u"CHECK(2)");
    Answer(u"Nmax:=12");
    Answer(u"Xmin:=0");
    Answer(u"Xmax:=13");
    Answer(u"Ymin:=0");
    Answer(u"Ymax:=7");
    SequenceGrapher* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->equations.Count(), 2);
    ExpectGolden("seq_stairstep");
}

// The logistic map U(N) = 2.8·U(N-1)·(1-U(N-1)) from 0.1, cobweb over 0..1.
TEST_F(SeqPlot, CobwebOfTheLogisticMap) {
    // The terms start 0.1, 0.252, 0.528 and settle near 1 - 1/2.8 = 0.643, inside the window.
    Answer(u"U1:={\"2.8*U1(N-1)*(1-U1(N-1))\",.1}");
    Answer(u"CHECK(1)");
    // The plot type is written straight into the block, before the view is opened.
    Block()[k_seqPlotTypeAt] = k_seqCobweb;
    Answer(u"Nmax:=30");
    Answer(u"Xmin:=0");
    Answer(u"Xmax:=1");
    Answer(u"Ymin:=0");
    Answer(u"Ymax:=1");
    ASSERT_NE(Open(), nullptr);
    ExpectGolden("seq_cobweb");
}

TEST_F(SeqPlot, TraceStepsByWholeIndexesNeverBelowOne) {
    // This recursion gives U(N) = N, so the value at the trace point must equal its index.
    Answer(u"U1:={\"U1(N-1)+1\",1}");
    Answer(u"CHECK(1)");
    SequenceGrapher* g = Open();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->mainSketch->TraceTo(Int(3), false));
    EXPECT_EQ(TraceIndex(), 3);
    const struct {
        int steps;
        bool moved;
        int index;
    } cases[] = {{1, true, 4}, {-1, true, 3}, {-2, true, 1}, {-1, false, 1}, {5, true, 6}};
    // The steps build on each other from index 3: 4, 3, 1, then a refused step that stays at 1,
    // then 6.
    for (const auto& c : cases) {
        EXPECT_EQ(g->mainSketch->StepTrace(c.steps), c.moved) << c.steps;
        EXPECT_EQ(TraceIndex(), c.index) << c.steps;
        EXPECT_EQ(DecToInt32(g->EvaluateEquation(0, g->GetTraceValue())), c.index);
    }
    // The trace value is only ever a positive whole number.
    EXPECT_FALSE(g->SetTraceValue(Dec("2.5")));
    EXPECT_FALSE(g->SetTraceValue(Dec("0")));
    // The refused values leave the trace where the last step put it.
    EXPECT_EQ(TraceIndex(), 6);
}

TEST_F(SeqPlot, TheDefinitionCaptionListsTheThreeParts) {
    Answer(u"U1:={\"U1(N-1)/2+3\",1}");
    Answer(u"CHECK(1)");
    SequenceGrapher* g = Open();
    ASSERT_NE(g, nullptr);
    g->ShowDefinition();
    ASSERT_NE(g->caption, nullptr);
    // U(2) was never given, so its place between the commas stays empty.
    EXPECT_EQ(Ascii(g->caption->ContentText().c_str()), "U1(1,2,N): 1, , U1(N-1)/2+3");
}

TEST_F(SeqPlot, NoCheckedSequenceGivesAnEmptyPlot) {
    // The sequence is computable but has no CHECK, which shows that the mark alone decides what is
    // plotted.
    Answer(u"U1:={\"U1(N-1)+1\",1}");
    SequenceGrapher* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->equations.Count(), 0);
}

}  // namespace

namespace {

// "U?(N)" for each checked sequence, "=…" added in full: no one part is the definition.
TEST_F(SeqPlot, EquationLabelsEndInAnEllipsis) {
    Answer(u"U2:={\"U2(N-1)*2\",1}");
    Answer(u"U0:=\"N\"");
    Answer(u"CHECK(2)");
    // Argument 0 names U0, which is the last sequence (index 9), so it becomes equation 1 after
    // U2. Equation 2 does not exist and its label is empty.
    Answer(u"CHECK(0)");
    SequenceGrapher* g = Open();
    ASSERT_NE(g, nullptr);
    const struct {
        int n;
        bool full;
        const char* label;
    } cases[] = {{0, false, "U2(N)"},
                 {0, true, "U2(N)=\xE2\x80\xA6"},
                 {1, true, "U0(N)=\xE2\x80\xA6"},
                 {2, true, ""}};
    for (const auto& c : cases) {
        char16_t text[32];
        g->GetEquationLabel(text, 32, c.n, c.full);
        EXPECT_EQ(WStrToUtf8(text), c.label) << c.n << c.full;
    }
}

}  // namespace
