// Polar and parametric sketches through the test app: the trace steps the parameter and the
// cursor follows the curve's point; parametric items go by pairs; the parametric captions.
#include <cmath>

#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"

using namespace test_grapher;

namespace {

double ToDouble(const TDecimal& d) {
    char16_t buffer[40];
    TTextBuilder b;
    b.Init(buffer, 40);
    b.AppendReal(d);
    std::string s = Ascii(buffer);
    return std::stod(s);
}

class SketchPolar : public TGrapherTest {};

// r = 2: the trace starts at θ = 0 on (2, 0); twelve steps of π/24 reach θ = π/2 and (0, 2).
TEST_F(SketchPolar, TraceFollowsTheCurve) {
    Plan().kind = 1;
    TestGrapher* g = Open({u"2"});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->IsTracing());
    Grapher::Sketch* s = g->mainSketch;
    ASSERT_TRUE(s->TraceTo(Dec("0"), true));
    EXPECT_TRUE(DecEqual(g->cursor_x, Dec("2")));
    EXPECT_EQ(ToDouble(g->cursor_y), 0.0);
    EXPECT_EQ(s->cursorX, 127 + 20);
    EXPECT_EQ(s->cursorY, 55);
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(s->StepTrace(1));
    EXPECT_NEAR(ToDouble(g->GetTraceValue()), M_PI / 2, 1e-9);
    EXPECT_NEAR(ToDouble(g->cursor_x), 0.0, 1e-9);
    EXPECT_NEAR(ToDouble(g->cursor_y), 2.0, 1e-9);
    EXPECT_EQ(s->cursorX, 127);
    EXPECT_EQ(s->cursorY, 35);
    // The trace caption names θ and the traced value.
    EXPECT_EQ(CaptionText().substr(0, 4), "?: 1");
}

class SketchParametric : public TGrapherTest {
protected:
    TestGrapher* OpenPairs(std::vector<std::u16string> texts) {
        Plan().kind = 2;
        Plan().t0 = "-4";
        Plan().t1 = "4";
        Plan().step = "0.1";
        return Open(std::move(texts));
    }
};

TEST_F(SketchParametric, TraceStepsAndPairs) {
    TestGrapher* g = OpenPairs({u"T", u"T^2/4", u"2*T", u"-T"});
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->equations.Count(), 4);
    Grapher::Sketch* s = g->mainSketch;
    ASSERT_TRUE(s->TraceTo(Dec("2"), true));
    EXPECT_TRUE(DecEqual(g->cursor_x, Dec("2")));
    EXPECT_TRUE(DecEqual(g->cursor_y, Dec("1")));
    // The comma's thin space has no glyph in the built-in fonts: nothing is drawn for it.
    EXPECT_EQ(CaptionText(), "T: 2 (2, 1)");
    // The next equation is the next pair (item 2).
    Keys({15});
    EXPECT_EQ(g->GetCurrentEquation(), 2);
    EXPECT_TRUE(DecEqual(g->cursor_x, Dec("4")));
    EXPECT_TRUE(DecEqual(g->cursor_y, Dec("-2")));
    Keys({14});  // one step of T back
    EXPECT_TRUE(DecEqual(g->GetTraceValue(), Dec("1.9")));
    EXPECT_TRUE(DecEqual(g->cursor_x, Dec("3.8")));
    // A saved index naming a Y item restarts the trace at the first pair.
    GraphPlotState().m_tracedIndex = 3;
    s->ResetTrace();
    EXPECT_EQ(g->GetCurrentEquation(), 0);
}

// A long X text takes the width a short Y text leaves; two long texts share it.
TEST_F(SketchParametric, DefinitionCaptionSharesTheWidth) {
    struct Case {
        std::u16string x, y;
        const char* text;
    };
    const Case cases[] = {
        {u"T+1", u"T", "X1: T+1, Y1: T"},
        {u"T*T*T+T*T*T+T*T*T+T*T", u"T", "X1: T*T*T+T*T*T+T*T*T+T*T, Y1: T"},
        {u"T*T*T+T*T*T+T*T*T+T*T*T+T*T*T+T*T*T", u"T*T*T+T*T*T+T*T*T+T*T*T+T*T*T+T*T*T", ""},
    };
    for (const Case& c : cases) {
        TestGrapher* g = OpenPairs({c.x, c.y});
        ASSERT_NE(g, nullptr);
        g->ShowDefinition();
        std::string text = CaptionText();
        if (*c.text) {
            EXPECT_EQ(text, c.text);
        } else {
            // Both cut: each text ends in an ellipsis, and the Y label is still shown.
            EXPECT_NE(text.find(", Y1: "), std::string::npos) << text;
        }
        SysShowHomeView();
    }
}

}  // namespace
