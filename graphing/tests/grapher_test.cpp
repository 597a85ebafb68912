// The grapher through the test app: starting a plot (curtains for no equation and bad ranges),
// the traced equation's wrap, the captions of the cursor and the trace, zoom and Undo Zoom,
// the range refusal and autoscale.
#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "language/obj_new.h"
#include "toolkit/choose.h"

using namespace test_grapher;

namespace {

class GrapherStart : public TGrapherTest {};

TEST_F(GrapherStart, NoEquationShowsTheCurtainAndContinuingDrawsTheAxes) {
    TestGrapher* g = Open({});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(MessageText(), "No equations checked.");
    EXPECT_NE(g->curtain, nullptr);
    EXPECT_EQ(g->mainSketch, nullptr);
    Keys({30});  // ENTER answers the box
    EXPECT_EQ(g->curtain, nullptr);
    ASSERT_NE(g->mainSketch, nullptr);
    // Axes only: the X axis row (y = 0 at row 55) and the Y axis column (x = 0 at column 127).
    EXPECT_EQ(g->mainSketch->GetPixel(10, 55) >> 1, 3);
    EXPECT_EQ(g->mainSketch->GetPixel(127, 10) >> 1, 3);
    EXPECT_EQ(g->mainSketch->GetPixel(10, 10) >> 1, 0);
}

// A range that cannot be drawn shows its message on a curtain leading to Plot Setup.
TEST_F(GrapherStart, BadRangesLeadToPlotSetup) {
    struct Case {
        int cell;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {1, "-12.7", "XRNG minimum must be less than XRNG maximum."},
        {3, "-6", "YRNG minimum must be less than YRNG maximum."},
        {1, "-12.6999999999", "XRNG is too narrow."},
        {3, "9.99999999999E499", ""},  // finite: plots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SetCell(0, "-12.7");
        SetCell(1, "12.7");
        SetCell(2, "-5.5");
        SetCell(3, "5.5");
        SetCell(c.cell, c.value);
        int setups = Plan().setupEnters;
        TestGrapher* g = Open({u"X"});
        ASSERT_NE(g, nullptr);
        if (*c.message) {
            EXPECT_EQ(MessageText(), c.message);
            Keys({30});
            EXPECT_EQ(Plan().setupEnters, setups + 1);
            EXPECT_EQ(Current(), nullptr);  // leaving the Plot view deleted the grapher
        } else {
            EXPECT_NE(g->mainSketch, nullptr);
        }
        SysShowHomeView();
    }
}

// An infinite bound stored in the app data (as an older program could leave it) is refused
// with "Insufficient numerical resolution." instead of drawing with a zero scale.
TEST_F(GrapherStart, AnInfiniteStoredBoundIsRefused) {
    TDecimal inf{};
    DecSetValue(inf, k_decKindPosInf, 0, 0);
    std::memcpy(SysAppGetDataForWrite(SysCurrentApp()) + 16 * 3, &inf, sizeof inf);
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(MessageText(), "Insufficient numerical resolution.");
    EXPECT_EQ(g->mainSketch, nullptr);
    Keys({30});
    EXPECT_EQ(Plan().setupEnters, 1);
}

// A saved cursor or tool value is taken unset (the empty value) or as a finite decimal; an
// infinity or a value no arithmetic makes is damage.
TEST(GraphTraceValue, UnsetOrFiniteOnly) {
    auto value = [](int8_t kind, int32_t exp, uint64_t mant) {
        TDecimal d{};
        DecSetValue(d, kind, exp, mant);
        return d;
    };
    const struct {
        const char* name;
        TDecimal value;
        bool ok;
    } cases[] = {
        {"unset", TDecimal{}, true},
        {"zero", value(k_decKindPositive, 0, 0), true},
        {"+infinity", value(k_decKindPosInf, 0, 0), false},
        {"-infinity", value(k_decKindNegInf, 0, 0), false},
        {"unknown kind", value(7, 0, 0), false},
        {"zero with an exponent", value(k_decKindPositive, 5, 0), false},
    };
    for (const auto& c : cases) EXPECT_EQ(GraphTraceValueOk(c.value), c.ok) << c.name;
}

TEST_F(GrapherStart, TheTracedEquationWraps) {
    TestGrapher* g = Open({u"X", u"2*X", u"3*X"});
    ASSERT_NE(g, nullptr);
    struct Case {
        int from, delta, to;
        bool changed;
    };
    const Case cases[] = {
        {0, -1, 2, true}, {2, 1, 0, true}, {1, 3, 1, false}, {0, -4, 2, true}, {1, 0, 1, false}};
    for (const Case& c : cases) {
        GraphPlotState().m_tracedIndex = c.from;
        EXPECT_EQ(g->StepCurrentEquation(c.delta), c.changed) << c.from << " " << c.delta;
        EXPECT_EQ(g->GetCurrentEquation(), c.to);
    }
}

TEST_F(GrapherStart, SteppingWithoutEquationsDoesNothing) {
    TestGrapher* g = Open({});
    ASSERT_NE(g, nullptr);
    GraphPlotState().m_tracedIndex = 0;
    EXPECT_FALSE(g->StepCurrentEquation(1));
    EXPECT_FALSE(g->StepCurrentEquation(-1));
    EXPECT_EQ(g->GetCurrentEquation(), 0);
}

class GrapherCaption : public TGrapherTest {};

TEST_F(GrapherCaption, CursorAndTraceCaptions) {
    TestGrapher* g = Open({u"X^2"});
    ASSERT_NE(g, nullptr);
    // Tracing starts on at the first plot; free cursor at the centre: the origin.
    g->SetTracing(false, true);
    g->mainSketch->MoveCursorTo(127, 55, false);
    EXPECT_EQ(CaptionText(), "X: 0 Y: 0");
    g->SetTracing(true, true);
    ASSERT_TRUE(g->mainSketch->TraceTo(Dec("2"), true));
    EXPECT_EQ(CaptionText(), "X: 2 F1(X): 4");
    EXPECT_EQ(g->mainSketch->cursorX, 127 + 20);
}

TEST_F(GrapherCaption, TheDefinitionShowsTheEquationText) {
    TestGrapher* g = Open({u"X^2", u"3*X"});
    ASSERT_NE(g, nullptr);
    GraphPlotState().m_tracedIndex = 1;
    g->ShowDefinition();
    EXPECT_EQ(CaptionText(), "F2(X): 3*X");
}

class GrapherZoom : public TGrapherTest {
protected:
    std::string Range() {
        std::u16string s;
        Current()->mainSketch->AppendWindowText(s);
        std::string a = Ascii(s);
        return a.substr(0, a.find(" curs:"));
    }
};

// Values worked by hand: the centre column 127 and row 55 keep their values (0), the spans
// halve or double (zoom factors 2), and Square gives Y a span of 25.4 x 110 / 254 = 11.
TEST_F(GrapherZoom, ZoomCodesKeepTheCentre) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    g->SetTracing(false, true);
    struct Case {
        std::uint32_t code;
        const char* range;
    };
    const Case cases[] = {
        {0x0B, "cart:-6.35?6.35?-2.75?2.75"},
        {0x13, "cart:-25.4?25.4?-11?11"},
        {0x09, "cart:-6.35?6.35?-5.5?5.5"},
        {0x12, "cart:-12.7?12.7?-11?11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        g->ApplyRange(Grapher::AppRange(), 2);  // back to the stored range
        SetCell(0, "-12.7");
        SetCell(1, "12.7");
        SetCell(2, "-5.5");
        SetCell(3, "5.5");
        g->ApplyRange(Grapher::AppRange(), 2);
        g->ZoomBy(c.code);
        EXPECT_EQ(Range(), c.range);
    }
}

TEST_F(GrapherZoom, SquareIsIdempotent) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    g->ApplyRange(g->mainSketch->ZoomRange(0x22), 0);
    EXPECT_EQ(Range(), "cart:-12.7?12.7?-5.5?5.5");
    SetCell(2, "-10");
    SetCell(3, "10");
    g->ApplyRange(Grapher::AppRange(), 2);
    g->ApplyRange(g->mainSketch->ZoomRange(0x22), 0);
    EXPECT_EQ(Range(), "cart:-12.7?12.7?-5.5?5.5");
    g->ApplyRange(g->mainSketch->ZoomRange(0x22), 0);
    EXPECT_EQ(Range(), "cart:-12.7?12.7?-5.5?5.5");
}

TEST_F(GrapherZoom, UndoZoomAndTheStoredRange) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->UndoZoomAvailable());
    Keys({45});  // zoom in
    EXPECT_EQ(Range(), "cart:-6.35?6.35?-2.75?2.75");
    TPlotRange stored = Grapher::AppRange();
    EXPECT_TRUE(DecEqual(stored.xmax, Dec("6.35")));
    ASSERT_TRUE(g->UndoZoomAvailable());
    g->UndoZoom();
    EXPECT_EQ(Range(), "cart:-12.7?12.7?-5.5?5.5");
}

TEST_F(GrapherZoom, ARangeWithoutResolutionIsRefused) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    TPlotRange r = Grapher::AppRange();
    r.xmax = r.xmin;
    EXPECT_FALSE(g->ApplyRange(r, 0));
    EXPECT_EQ(MessageText(), "Insufficient numerical resolution.");
    Keys({30});
    TPlotRange inf = Grapher::AppRange();
    DecSetValue(inf.ymax, k_decKindPosInf, 0, 0);
    EXPECT_FALSE(g->ApplyRange(inf, 0));
    EXPECT_EQ(MessageText(), "Insufficient numerical resolution.");
    Keys({30});
    EXPECT_EQ(Range(), "cart:-12.7?12.7?-5.5?5.5");
}

class GrapherAutoscale : public TGrapherTest {};

// sin sampled every 0.5 from -12.7 (and at 12.7): the extremes found lie just inside -1..1;
// X is the function's own range.
TEST_F(GrapherAutoscale, FindsTheValuesOfTheEquation) {
    TestGrapher* g = Open({u"SIN(X)"});
    ASSERT_NE(g, nullptr);
    g->AutoscaleApply(0xFFFFFFFFu);
    TPlotRange r = Grapher::AppRange();
    EXPECT_TRUE(DecEqual(r.xmin, Dec("-12.7")));
    EXPECT_TRUE(DecEqual(r.xmax, Dec("12.7")));
    EXPECT_TRUE(DecLess(Dec("0.99"), r.ymax) && DecLessEq(r.ymax, Dec("1")));
    EXPECT_TRUE(DecLess(r.ymin, Dec("-0.99")) && DecLessEq(Dec("-1"), r.ymin));
}

TEST_F(GrapherAutoscale, FailuresKeepTheRange) {
    struct Case {
        const char16_t* equation;
        const char* message;
    };
    const Case cases[] = {
        {u"\u221A(-1-X^2)", "Cannot autoscale. No points found."},
        {u"3", "Cannot autoscale. Only one Y value found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TestGrapher* g = Open({c.equation});
        ASSERT_NE(g, nullptr);
        g->AutoscaleApply(0xFFFFFFFFu);
        EXPECT_EQ(MessageText(), c.message);
        Keys({30});
        TPlotRange r = Grapher::AppRange();
        EXPECT_TRUE(DecEqual(r.ymax, Dec("5.5")));
        SysShowHomeView();
    }
}

// Autoscale asked for before the Plot view opens (from the Views menu): the range found goes
// into the app data and the plot starts with it. With several equations the choice comes first.
TEST_F(GrapherAutoscale, BeforeTheViewsExist) {
    GraphPlotState().m_autoscaleRequested = 1;
    TestGrapher* g = Open({u"SIN(X)", u"X/10"});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->mainSketch, nullptr);
    auto* box = dynamic_cast<CChoose*>(m_screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ItemCount(), 3);  // F1, F2, All plots
    EXPECT_EQ(Ascii(box->ItemText(2)), "All plots");
    box->Select(1, true);
    Keys({50});  // OK
    ASSERT_NE(g->mainSketch, nullptr);
    EXPECT_EQ(GraphPlotState().m_autoscaleRequested, 0);
    TPlotRange r = Grapher::AppRange();
    // X/10 over -12.7..12.7: -1.27..1.27.
    EXPECT_TRUE(DecEqual(r.ymin, Dec("-1.27")));
    EXPECT_TRUE(DecEqual(r.ymax, Dec("1.27")));
    EXPECT_TRUE(DecEqual(r.xmin, Dec("-12.7")));
}

// Infinite values are skipped: 1/X sampled at 0 must not stretch the range to infinity.
TEST_F(GrapherAutoscale, InfiniteSamplesAreSkipped) {
    SetCell(0, "-2");
    SetCell(1, "2");
    TestGrapher* g = Open({u"1/X"});
    ASSERT_NE(g, nullptr);
    g->AutoscaleApply(0xFFFFFFFFu);
    TPlotRange r = Grapher::AppRange();
    EXPECT_TRUE(r.IsValid());
}

}  // namespace

namespace {

class GrapherKeys : public TGrapherTest {};

// CLEAR erases the plot; key 7 in the full layout plots it again, the same picture.
TEST_F(GrapherKeys, ClearThenResume) {
    TestGrapher* g = Open({u"SIN(X)"});
    ASSERT_NE(g, nullptr);
    uint32_t plotted = m_screen.FrameHash();
    Keys({71});
    EXPECT_NE(g->mainSketch->Flags() & Grapher::Sketch::k_erased, 0u);
    EXPECT_NE(m_screen.FrameHash(), plotted);
    Keys({7});
    EXPECT_EQ(m_screen.FrameHash(), plotted);
}

// Key 7 is not the grapher's in a split layout: it goes on to the views (the Plot view itself).
TEST_F(GrapherKeys, ResumeIsRefusedInASplitLayout) {
    TestGrapher* g = Open({u"X"}, Grapher::k_layoutDetail);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->HandleCommonKey(7));
    EXPECT_TRUE(g->HandleCommonKey(50));
}

TEST_F(GrapherKeys, CopyPutsTheStateOnTheClipboard) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    size_t before = SysObject()->m_clipboard.size();
    Keys({79});
    EXPECT_GT(SysObject()->m_clipboard.size(), before);
    EXPECT_EQ(State().substr(0, 26), "+ #EQ:1 V:?-12.7,12.7? TR:");
}

// Leaving the Plot view stores the trace value into X and unregisters the grapher.
TEST_F(GrapherKeys, LeavingStoresTheTraceValue) {
    TestGrapher* g = Open({u"X^2"});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->mainSketch->TraceTo(Dec("2.5"), true));
    SysShowHomeView();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(sysobj_test::Enter(u"X"), "2.5");
}

TEST_F(GrapherKeys, OptionWordVariables) {
    Open({u"X"});
    SetOptionWord(0x14D);
    TQVObj* method = GraphOptionBitsVar(6, 3);
    EXPECT_EQ(sysobj_test::Text(method), "1");
    ObjRelease(method);
    struct Case {
        const char16_t* value;
        int error;  // 0: stored
        uint32_t word;
    };
    const Case cases[] = {{u"2", 0, 0x18D},
                          {u"0", 0, 0x10D},
                          {u"3", 18, 0x10D},
                          {u"1.5", 24, 0x10D},
                          {u"-1", 18, 0x10D}};
    for (const Case& c : cases) {
        TQVObj* v = ParseAndEvaluate(c.value);
        ObjAddRef(v);
        TQVObj* r = GraphSetOptionBitsVar(6, 3, v);
        if (c.error)
            EXPECT_EQ(sysobj_test::Text(r), sysobj_test::Text(ObjErrorObject(c.error)))
                << sysobj_test::Ascii(c.value);
        else
            EXPECT_EQ(r, nullptr);
        EXPECT_EQ(Grapher::OptionWord(), c.word) << sysobj_test::Ascii(c.value);
        ObjRelease(v);
    }
}

}  // namespace
