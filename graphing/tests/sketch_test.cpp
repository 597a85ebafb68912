// The sketch through the test app: key auto-repeat timing, the free cursor's keys, the function
// trace's last column, the undefined traced point, the detail sketch's copy of the main one, and
// the saved view state (round trip through a restart, damaged states refused).
#include <filesystem>

#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "platform/hal_keys.h"

using namespace test_grapher;

namespace {

class SketchKeys : public TGrapherTest {};

// Holding the right arrow: the first step at once, the next after 400 ms, then every 80 ms up
// to the 11th step, then every 8 ms; letting go ends the repeat.
TEST_F(SketchKeys, AutoRepeatTiming) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    g->SetTracing(false, true);
    Grapher::Sketch* s = g->mainSketch;
    ASSERT_TRUE(s->MoveCursorTo(0, 55, false));
    m_screen.SetKeyDown(PhysicalKey(10), true);
    Keys({10});
    EXPECT_EQ(s->cursorX, 1);
    struct Step {
        uint32_t wait;
        int column;
    };
    const Step steps[] = {{399, 1},     {1, 2},  {79, 2}, {1, 3},
                          {80 * 9, 12}, {7, 12}, {1, 13}, {8 * 10, 23}};
    for (const Step& st : steps) {
        m_screen.Advance(st.wait);
        EXPECT_EQ(s->cursorX, st.column) << "after " << st.wait;
    }
    m_screen.SetKeyDown(PhysicalKey(10), false);
    m_screen.Advance(100);
    EXPECT_EQ(s->cursorX, 23);
    EXPECT_EQ(m_screen.Desktop().RepeatTimer(), 0);
}

// Taps: each press and release moves once, whatever the pause between presses, also while
// the repeat that the last press started still waits for its first step; free cursor and
// trace alike.
TEST_F(SketchKeys, EveryTapMovesOnce) {
    struct Case {
        bool tracing;
        uint32_t heldMs, pauseMs;
    };
    const Case cases[] = {{false, 50, 250}, {false, 50, 550}, {false, 10, 40},
                          {true, 50, 250},  {true, 100, 500}, {false, 399, 1}};
    for (const Case& c : cases) {
        TestGrapher* g = Open({u"X"});
        ASSERT_NE(g, nullptr);
        g->SetTracing(c.tracing, true);
        Grapher::Sketch* s = g->mainSketch;
        const int start = s->cursorX;
        for (int press = 0; press < 10; ++press) {
            m_screen.SetKeyDown(PhysicalKey(10), true);
            Keys({10});
            m_screen.Advance(c.heldMs);
            m_screen.SetKeyDown(PhysicalKey(10), false);
            m_screen.Advance(c.pauseMs);
        }
        EXPECT_EQ(s->cursorX - start, 10) << "tracing " << c.tracing << ", held " << c.heldMs
                                          << " ms, pause " << c.pauseMs << " ms";
        SysShowHomeView();
    }
}

TEST_F(SketchKeys, FreeCursorKeys) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    g->SetTracing(false, true);
    Grapher::Sketch* s = g->mainSketch;
    struct Case {
        int key, x, y;
    };
    // From the centre (127, 55): shifted arrows go to the edges.
    const Case cases[] = {{61, 254, 55}, {65, 0, 55}, {60, 0, 0},
                          {66, 0, 110},  {9, 0, 109}, {15, 0, 110}};
    s->MoveCursorTo(127, 55, false);
    for (const Case& c : cases) {
        Keys({c.key});
        EXPECT_EQ(s->cursorX, c.x) << c.key;
        EXPECT_EQ(s->cursorY, c.y) << c.key;
    }
    // The cursor values follow the pixel: column 0 is Xmin.
    EXPECT_TRUE(DecEqual(g->cursor_x, Dec("-12.7")));
    EXPECT_TRUE(DecEqual(g->cursor_y, Dec("-5.5")));
}

// Tracing across the whole width ends at column W - 1; one more step is refused.
TEST_F(SketchKeys, FunctionTraceEndsAtTheLastColumn) {
    TestGrapher* g = Open({u"X/2"});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->IsTracing());
    Keys({61});  // shifted right: to Xmax
    Grapher::Sketch* s = g->mainSketch;
    EXPECT_EQ(s->cursorX, 254);
    EXPECT_TRUE(DecEqual(g->GetTraceValue(), Dec("12.7")));
    EXPECT_TRUE(DecEqual(g->cursor_y, Dec("6.35")));
    EXPECT_FALSE(s->StepTrace(1));
    EXPECT_TRUE(s->StepTrace(-1));
    EXPECT_EQ(s->cursorX, 253);
    EXPECT_TRUE(DecEqual(g->GetTraceValue(), Dec("12.6")));
}

// √X left of 0 is undefined: the undefined-point image, and no crosshair lines.
TEST_F(SketchKeys, AnUndefinedTracedPoint) {
    TestGrapher* g = Open({u"\u221AX"});
    ASSERT_NE(g, nullptr);
    Grapher::Sketch* s = g->mainSketch;
    ASSERT_TRUE(s->TraceTo(Dec("-5"), true));
    EXPECT_EQ(g->cursor_y.m_kind, 0);
    EXPECT_EQ(g->CurrentMode()->cursorImage(s), Grapher::Sketch::CursorImage(9));
    EXPECT_EQ(s->Flags() & (Grapher::Sketch::k_columnDefined | Grapher::Sketch::k_rowDefined), 0u);
    ASSERT_TRUE(s->TraceTo(Dec("4"), true));
    EXPECT_TRUE(DecEqual(g->cursor_y, Dec("2")));
    EXPECT_EQ(g->CurrentMode()->cursorImage(s), nullptr);
    EXPECT_NE(s->Flags() & Grapher::Sketch::k_rowDefined, 0u);
}

// The detail sketch of the same range shows the main sketch's picture two columns to the left,
// and its own mapping puts every value on the pixel the copy shows it at.
TEST_F(SketchKeys, TheDetailCopyAndItsMappingAgree) {
    TestGrapher* g = Open({u"X/3"}, Grapher::k_layoutDetail);
    ASSERT_NE(g, nullptr);
    Grapher::Sketch* main = g->mainSketch;
    Grapher::Sketch* detail = g->detailSketch;
    ASSERT_NE(detail, nullptr);
    main->HideCursorOverlay();
    detail->HideCursorOverlay();
    int differing = 0;
    for (int y = 0; y < detail->Height(); ++y)
        for (int x = 0; x < detail->Width(); ++x)
            differing += detail->GetPixel(x, y) != main->GetPixel(x + 2, y);
    EXPECT_EQ(differing, 0);
    for (const char* v : {"-12.7", "-3.3", "0", "0.1", "7.77", "12.7"}) {
        TDecimal d = Dec(v);
        EXPECT_EQ(detail->window.x.ValueToPixel(d), main->window.x.ValueToPixel(d) - 2) << v;
    }
}

class SketchState : public TGrapherTest {
protected:
    std::vector<uint8_t> SaveChunk() {
        std::vector<uint8_t> out;
        SysSaveCurrentViewState(out);
        return out;
    }
};

// Split Plot Detail, trace, zoom; save everything, start again on the same folder: the same
// view comes back with the same state text and the same screen.
TEST_F(SketchState, ARestartGivesTheSameScreenBack) {
    TestGrapher* g = Open({u"X^2/4", u"-X"}, Grapher::k_layoutDetail);
    ASSERT_NE(g, nullptr);
    Keys({15});      // next equation
    Keys({10, 10});  // two columns right
    Keys({45});      // zoom in (the detail sketch)
    m_screen.RunUntilIdle();
    std::string before = State();
    uint32_t hash = m_screen.FrameHash();
    ASSERT_NE(before.find("++"), std::string::npos);
    ASSERT_TRUE(SysSaveAll());
    // The restart: a new system object on the same folder, which reopens the saved view.
    m_system.reset();
    m_system = std::make_unique<sysobj_test::TStartedSystem>(
        &m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
    m_screen.RunUntilIdle();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(m_screen.FrameHash(), hash);
}

// A damaged state is refused where it breaks; nothing crashes and the sketch keeps its range.
TEST_F(SketchState, DamagedStatesAreRefused) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    g->ZoomBy(0x0B);
    m_screen.RunUntilIdle();
    std::vector<uint8_t> good = SaveChunk();
    ASSERT_GT(good.size(), 195u);
    g->ZoomBy(0x13);  // back to the stored range
    m_screen.RunUntilIdle();
    const std::string expected = State();
    // The sketch's window starts after the identity (8), the shape byte (1), the cursor values
    // (32), the crosshair byte (1) and the trace (21): Xmin's record is 32 bytes into it.
    const size_t windowAt = 8 + 1 + 32 + 1 + 21;
    const size_t xminAt = windowAt + 32;
    struct Case {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;  // written at `at`; empty: cut the chunk there
    };
    const Case cases[] = {
        {"cut in the window", xminAt + 5, {}},
        {"cut after the shape", 9, {}},
        {"bad digits in Xmin", xminAt + 8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"Xmin infinite", xminAt + 3, {2}},
        {"Xmin above Xmax", xminAt + 3, {1}},  // -6.35 made +6.35
        {"a shape of another layout", 8, {13}},
        {"cursor value with bad digits", 9 + 8, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"a traced index beyond the equations", 9 + 33, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        if (c.bytes.empty())
            bad.resize(c.at);
        else
            std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.at));
        const bool taken = RestorePlot(nullptr, bad.size(), bad.data());
        m_screen.RunUntilIdle();
        EXPECT_EQ(State(), expected);
        // Another shape than the view's is no damage: the state is for another layout.
        EXPECT_EQ(taken, c.at == 8 && c.bytes.size() == 1);
    }
    // A mode index beyond the table refuses the whole state: the sketches before it are not
    // taken either.
    std::vector<uint8_t> badMode = good;
    badMode[windowAt + 152] = 200;
    EXPECT_FALSE(RestorePlot(nullptr, badMode.size(), badMode.data()));
    EXPECT_EQ(State(), expected);
    // The good state is taken.
    g->ZoomBy(0x13);
    EXPECT_TRUE(RestorePlot(nullptr, good.size(), good.data()));
    EXPECT_NE(State(), expected);
    EXPECT_NE(State().find("cart:-6.35"), std::string::npos);
}

}  // namespace

namespace {

// A function sketch whose plotting pass sees STOP go down (and up again) while it draws.
class StoppedSketch : public Grapher::FunctionSketch {
public:
    using FunctionSketch::FunctionSketch;
    static inline bool s_press = false;
    void PlotAll(Plotter& plotter) override {
        if (s_press) HalSetKeyDown(5);
        FunctionSketch::PlotAll(plotter);
        if (s_press) HalSetKeyUp(5);
    }
};

Grapher::Sketch* MakeStopped(Grapher* g, const TGraphRect& r) {
    return new StoppedSketch(r, g, Grapher::AppRange());
}

class SketchInterrupt : public TGrapherTest {};

// STOP during the plot marks the sketch interrupted and leaves part of the curve; key 7 plots
// it again, whole.
TEST_F(SketchInterrupt, StopThenResume) {
    Plan().makeSketch = MakeStopped;
    StoppedSketch::s_press = false;
    TestGrapher* g = Open({u"SIN(X)"});
    ASSERT_NE(g, nullptr);
    uint32_t whole = m_screen.FrameHash();
    SysShowHomeView();
    StoppedSketch::s_press = true;
    g = Open({u"SIN(X)"});
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->mainSketch->Flags() & Grapher::Sketch::k_interrupted, 0u);
    EXPECT_NE(m_screen.FrameHash(), whole);
    StoppedSketch::s_press = false;
    Keys({7});
    EXPECT_EQ(g->mainSketch->Flags() & Grapher::Sketch::k_interrupted, 0u);
    EXPECT_EQ(m_screen.FrameHash(), whole);
}

// ON held from before the plot starts does not stop it.
TEST_F(SketchInterrupt, AKeyHeldBeforeDoesNotStop) {
    HalSetKeyDown(46);
    TestGrapher* g = Open({u"SIN(X)"});
    HalSetKeyUp(46);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->mainSketch->Flags() & Grapher::Sketch::k_interrupted, 0u);
}

}  // namespace
