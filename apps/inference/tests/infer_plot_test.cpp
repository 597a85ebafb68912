// The Inference plot: the frame worked out from the data (extents, centre, scale, curve kind,
// shading), the refusal of a zero scale, the curve cache following the extents, the α/C
// adjust mode with its steps and limits, and golden screens.

#include "apps/inference/infer_plot.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "apps/inference/infer_compute.h"
#include "apps/inference/infer_plot_frame.h"
#include "apps/inference/tests/infer_fixture.h"
#include "system/sys_views.h"
#include "toolkit/font.h"

using namespace infer_test;

namespace {

constexpr int k_plotW = 256, k_plotH = 111, k_lineH = 8;
constexpr int k_adjust = 0;

std::string Show(const TDecimal& d) {
    TDecimal r = d;
    DecNormalize(1, r);
    TQVObj* o = ObjNewReal(r, 0);
    ObjAddRef(o);
    char16_t* t = ObjToText(o);
    std::string s = t ? WStrToUtf8(t) : "";
    ObjFreeText(t);
    ObjRelease(o);
    return s;
}

// A block with the defaults, the given method, type and alternative, computed.
struct TBlock {
    std::uint8_t b[k_inferBlockBytes];
    TBlock(bool interval, int type, int alt) {
        InferResetBlock(b);
        InferSetMethod(b, interval);
        InferSetType(b, type);
        InferSetAltHyp(b, alt);
    }
    TBlock& Set(int cell, const char* v) {
        InferSetCell(b, cell, num::Lit(v));
        return *this;
    }
    TBlock& Compute() {
        EXPECT_EQ(InferCompute(b) & ~1, 0);
        return *this;
    }
    int Frame(TInferPlotFrame& f, bool adjusting = false) {
        return InferPlotFrame(b, adjusting, k_plotW, k_plotH, k_lineH, f);
    }
};

TEST(InferPlotFrame, ExtentsFollowTheStatistic) {
    const struct {
        bool interval;
        int type, alt;
        int cell;
        const char* value;  // set on the computed block: the score
        const char *left, *right;
    } cases[] = {
        {false, 0, 0, k_infTestScore, "-0.9", "4", "4"},
        {false, 1, 1, k_infTestScore, "50", "4", "30"},
        {false, 1, 0, k_infTestScore, "-50", "30", "4"},
        {false, 1, 0, k_infTestScore, "6.5", "4", "6.5"},
        {false, 1, 2, k_infTestScore, "-6.5", "6.5", "6.5"},
        {true, 0, 0, k_infCritScore, "-2.5", "3.5", "3.5"},
        // An interval draws both critical lines: its extents never depend on the alternative.
        {true, 4, 0, k_infCritScore, "-12.7", "12.7", "12.7"},
        {true, 4, 1, k_infCritScore, "-12.7", "12.7", "12.7"},
    };
    for (const auto& c : cases) {
        TBlock block(c.interval, c.type, c.alt);
        block.Compute().Set(c.cell, c.value);
        TInferPlotFrame f;
        ASSERT_EQ(block.Frame(f), k_inferFrameOk) << c.value;
        EXPECT_EQ(Show(f.leftExtent), c.left) << c.type << " " << c.value;
        EXPECT_EQ(Show(f.rightExtent), c.right) << c.type << " " << c.value;
    }
}

TEST(InferPlotFrame, DefaultZTestFrame) {
    TBlock block(false, 0, 0);
    block.Compute();
    TInferPlotFrame f;
    ASSERT_EQ(block.Frame(f), k_inferFrameOk);
    // Around µ0 = 0.5, four standard errors σ/√n = 0.0408283455457 each way.
    EXPECT_EQ(Show(f.centre), ".5");
    EXPECT_EQ(Show(f.left), ".336686617817");
    EXPECT_EQ(Show(f.right), ".663313382183");
    EXPECT_FALSE(f.studentT);
    // "<": the left tail up to x̄ = 0.461368 is shaded, nothing right of it.
    const int xbar = InferValueToColumn(f, num::Lit("0.461368"));
    EXPECT_EQ(xbar, 97);  // (0.461368 - left) / step, step = (right - left) / 255
    EXPECT_TRUE(InferColumnShaded(f, xbar));
    EXPECT_FALSE(InferColumnShaded(f, xbar + 1));
    EXPECT_TRUE(InferColumnShaded(f, 1));
    EXPECT_FALSE(InferColumnShaded(f, 255));
}

TEST(InferPlotFrame, TwoSidedAtTheCentreShadesEverything) {
    TBlock block(false, 1, 2);
    block.Compute().Set(k_infTestScore, "0");
    TInferPlotFrame f;
    ASSERT_EQ(block.Frame(f), k_inferFrameOk);
    for (int i = 1; i < k_plotW; ++i) EXPECT_TRUE(InferColumnShaded(f, i)) << i;
    // Away from the centre only both tails are.
    block.Set(k_infTestScore, "1");
    ASSERT_EQ(block.Frame(f), k_inferFrameOk);
    EXPECT_TRUE(InferColumnShaded(f, 10));
    EXPECT_FALSE(InferColumnShaded(f, 128));
    EXPECT_TRUE(InferColumnShaded(f, 250));
}

TEST(InferPlotFrame, StudentCurveUpToThirtyDegrees) {
    for (const auto& [n, t] : {std::pair{"31", true}, std::pair{"32", false}}) {
        TBlock block(false, 4, 0);
        block.Set(k_infN1, n).Compute();
        TInferPlotFrame f;
        ASSERT_EQ(block.Frame(f), k_inferFrameOk);
        EXPECT_EQ(f.studentT, t) << "n " << n;
        EXPECT_EQ(Show(f.centre), "0");
        EXPECT_EQ(Show(f.scale), "1");
    }
}

TEST(InferPlotFrame, ZeroScaleIsRefused) {
    // Both sample proportions 0: the two-proportion interval has no spread.
    TBlock block(true, 3, 0);
    block.Set(k_infX1, "0").Set(k_infX2, "0");
    EXPECT_EQ(InferCompute(block.b) & ~1, 0);
    TInferPlotFrame f;
    EXPECT_EQ(block.Frame(f), k_inferFrameNoScale);
}

class InferPlotView : public InferScreen {
protected:
    InferPlotView() { StartApp(); }
    void OpenPlot() {
        SysOpenAppView(0, nullptr);
        SysOpenAppView(1, nullptr);
    }
    CInferPlot* Plot() { return InferPlotWindow(); }
    std::string Level(int cell) { return Show(InferCellValue(Block(), cell)); }
};

TEST_F(InferPlotView, DefaultZTestGolden) {
    OpenPlot();
    ASSERT_NE(Plot(), nullptr);
    EXPECT_TRUE(InferValid(Block()));
    EXPECT_EQ(Plot()->GetHelpId(), 26);
    EXPECT_EQ(Utf8(Plot()->Caption(0)), "P=.172021922639");
    EXPECT_EQ(Utf8(Plot()->Caption(1)).substr(0, 7), "Test Z=");
    EXPECT_EQ(SoftKey(0), "\u03B1");
    EXPECT_EQ(SoftKey(1), "");
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "infer_plot_ztest"));
}

// The plot as the screen shows it: the paper, the axis row (the lowest row inked across the
// whole width: above it a flat curve's shading may be too) and its ink, and the vertical lines
// (columns inked all the way between the statistic's caption and the row of the axis names, where
// the curve never runs straight down).
struct TPlotPicture {
    std::vector<std::uint8_t> levels;
    int fh = GfxGetFont(0).lineHeight;
    std::uint8_t paper = 0, ink = 0;
    int axis = -1;
    std::vector<int> lines;

    explicit TPlotPicture(std::vector<std::uint8_t> screen) : levels(std::move(screen)) {
        paper = At(255, fh + 1);
        for (int y = k_plotH - 1; y > fh + 5 && axis < 0; --y) {
            int inked = 0;
            for (int x = 0; x < 256; ++x) inked += At(x, y) != paper;
            if (inked == 256) axis = y;
        }
        if (axis < 0) return;
        ink = At(0, axis);
        for (int x = 0; x < 256; ++x) {
            bool straight = true;
            for (int y = 2 * fh + 5; y <= axis - fh - 3 && straight; ++y)
                straight = At(x, y) == ink;
            if (straight) lines.push_back(x);
        }
    }
    std::uint8_t At(int x, int y) const { return levels[size_t(y * 256 + x)]; }
    bool IsLine(int x) const { return std::find(lines.begin(), lines.end(), x) != lines.end(); }
    // Inked pixels in columns [x0, x1] of rows [y0, y1], the lines' own columns left out.
    int InkBesideLines(int x0, int x1, int y0, int y1) const {
        int n = 0;
        for (int y = std::max(y0, 0); y <= std::min(y1, k_plotH - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, 255); ++x)
                n += !IsLine(x) && At(x, y) == ink;
        return n;
    }
    // The rows of the axis names: the score's above the axis, the value's below it.
    int NamesTop() const { return axis - fh - 2; }
    int NamesBottom() const { return axis + fh + 2; }
};

// The axis names at the right end (Z above the axis, x-bar below) stay whole: the screen's
// last column holds no ink next to the axis line.
TEST_F(InferPlotView, AxisNamesKeepClearOfTheRightEdge) {
    OpenPlot();
    ASSERT_NE(Plot(), nullptr);
    m_screen.Desktop().Repaint(true);
    m_screen.Desktop().PublishFrame();
    const TPlotPicture p(m_screen.Levels());
    ASSERT_GT(p.axis, 20);
    int near = 0;
    for (int y = p.axis - 16; y <= p.axis + 16; ++y)
        if (y != p.axis) near += p.At(255, y) != p.paper;
    EXPECT_EQ(near, 0);
    EXPECT_GT(p.InkBesideLines(240, 254, p.axis - 16, p.axis - 1) +
                  p.InkBesideLines(240, 254, p.axis + 1, p.axis + 16),
              10)
        << "both names drawn";
}

// With a bound or the statistic near the right end, or clamped onto the edge, the axis names
// move left of its line and keep a blank column on both sides of every line; a test's captions
// keep one beside its line; an interval's bound lines stop above the caption of the bottom
// row instead of crossing it.
TEST_F(InferPlotView, NamesAndCaptionsKeepClearOfTheLines) {
    const struct {
        const char* what;
        std::vector<const char16_t*> entries;
        bool interval;
    } cases[] = {
        {"T-Int 1µ, bounds ±3.25 of 3.5", {u"Method:=1", u"Type:=4", u"n1:=10"}, true},
        {"Z-Int 1µ, C .999", {u"Method:=1", u"Type:=0", u"Conf:=0.999"}, true},
        {"T-Int 2µ, bounds clamped to the edges",
         {u"Method:=1", u"Type:=5", u"n1:=4", u"n2:=5"},
         true},
        {"Z-Int 2π, C .999", {u"Method:=1", u"Type:=3", u"Conf:=0.999"}, true},
        {"Z-Test 1µ >, Z 3.92", {u"Method:=0", u"Type:=0", u"Mean1:=0.66", u"AltHyp:=1"}, false},
        {"Z-Test 1µ >, Z 4.9 on the edge",
         {u"Method:=0", u"Type:=0", u"Mean1:=0.7", u"AltHyp:=1"},
         false},
        {"T-Test 1µ ≠, T 4.08 on the edge",
         {u"Method:=0", u"Type:=4", u"Mean1:=0.9", u"n1:=8", u"AltHyp:=2"},
         false},
        {"Z-Test 1π >, Z 4 on the edge",
         {u"Method:=0", u"Type:=2", u"x1:=70", u"n1:=100", u"AltHyp:=1"},
         false},
        {"Z-Test 1µ <, the default", {u"Method:=0", u"Type:=0", u"AltHyp:=0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Answer(u"Method:=0"), "0");
        InferResetBlock(Block());
        for (const char16_t* e : c.entries) Answer(e);
        OpenPlot();
        ASSERT_NE(Plot(), nullptr);
        ASSERT_TRUE(InferValid(Block()));
        m_screen.Desktop().Repaint(true);
        m_screen.Desktop().PublishFrame();
        const TPlotPicture p(m_screen.Levels());
        ASSERT_GT(p.axis, 20);
        ASSERT_EQ(p.lines.size(), c.interval ? 2u : 1u);
        const int fh = p.fh;
        EXPECT_GT(p.InkBesideLines(192, 255, p.NamesTop(), p.axis - 3), 5) << "score name";
        EXPECT_GT(p.InkBesideLines(192, 255, p.axis + 3, p.NamesBottom()), 5) << "value name";
        if (!p.IsLine(255))
            EXPECT_EQ(p.InkBesideLines(255, 255, p.NamesTop(), p.NamesBottom()) -
                          p.InkBesideLines(255, 255, p.axis, p.axis),
                      0);
        for (int line : p.lines) {
            SCOPED_TRACE(line);
            for (int side : {line - 1, line + 1}) {
                EXPECT_EQ(p.InkBesideLines(side, side, p.NamesTop(), p.axis - 3), 0);
                EXPECT_EQ(p.InkBesideLines(side, side, p.axis + 3, p.NamesBottom()), 0);
                if (!c.interval) {
                    EXPECT_EQ(p.InkBesideLines(side, side, fh + 5, 2 * fh + 4), 0);
                    EXPECT_EQ(p.InkBesideLines(side, side, k_plotH - fh, k_plotH - 1), 0);
                }
            }
            if (c.interval) EXPECT_EQ(p.At(line, k_plotH - fh - 1), p.paper);
        }
    }
}

// With the statistic far out on one side the centre lies near the other end: its labels ("0"
// above the axis, the centre value below) stay whole on the screen and end a blank column
// short of the axis name on their row.
TEST_F(InferPlotView, CentreLabelsStayWholeBesideTheNames) {
    struct TDrawn {
        int x, y;
        std::u16string text;
    };
    const struct {
        const char* what;
        const char16_t* mean;
        const char16_t* alt;
    } cases[] = {
        {"Z -40: the centre near the right end", u"Mean1:=12340", u"AltHyp:=0"},
        {"Z 30.5: the centre near the left end", u"Mean1:=12350", u"AltHyp:=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InferResetBlock(Block());
        for (const char16_t* e : {u"\u00B50:=12345.6789", u"\u03C31:=1", u"n1:=50", c.mean, c.alt})
            Answer(e);
        OpenPlot();
        ASSERT_TRUE(InferValid(Block()));
        std::vector<TDrawn> drawn;
        GfxSetTextDrawObserver(
            [](const char16_t* t, int n, int x, int y, Cbitmap*, void* user) {
                static_cast<std::vector<TDrawn>*>(user)->push_back(
                    {x, y, std::u16string(t, std::size_t(n))});
            },
            &drawn);
        m_screen.Desktop().Repaint(true);
        GfxSetTextDrawObserver(nullptr, nullptr);
        auto find = [&](const std::u16string& text) -> const TDrawn* {
            for (const TDrawn& d : drawn)
                if (d.text == text) return &d;
            return nullptr;
        };
        const struct {
            std::u16string label, name;
        } rows[] = {{u"0", u"Z"}, {u"12345.6789", u"\uE000"}};
        for (const auto& row : rows) {
            const TDrawn* label = find(row.label);
            const TDrawn* name = find(row.name);
            ASSERT_NE(label, nullptr) << Utf8(row.label);
            ASSERT_NE(name, nullptr) << Utf8(row.name);
            EXPECT_EQ(label->y, name->y);
            int width = 0;
            GfxMeasureText(label->text.c_str(), &width, nullptr, 0, 1 << 20,
                           int(label->text.size()));
            EXPECT_GE(label->x, 0) << Utf8(row.label);
            EXPECT_LE(label->x + width + 1, name->x) << Utf8(row.label);
        }
    }
}

TEST_F(InferPlotView, TwoSidedTIntervalGolden) {
    EXPECT_EQ(Answer(u"Method:=1"), "1");
    EXPECT_EQ(Answer(u"Type:=4"), "4");
    EXPECT_EQ(Answer(u"n1:=10"), "10");
    OpenPlot();
    ASSERT_NE(Plot(), nullptr);
    EXPECT_EQ(SoftKey(0), "C");
    EXPECT_NE(Utf8(Plot()->Caption(3)).find("\u21E699% CI\u21E8"), std::string::npos);
    // The captions' arrows are drawn, in the small font and the large one alike.
    for (int font : {1, 2}) {
        EXPECT_NE(GfxGetGlyph(u'\u21E6', font), nullptr) << font;
        EXPECT_NE(GfxGetGlyph(u'\u21E8', font), nullptr) << font;
    }
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "infer_plot_tinterval"));
}

TEST_F(InferPlotView, AdjustStepsAlphaWithinItsLimits) {
    EXPECT_EQ(Answer(u"Alpha:=0.98"), ".98");
    OpenPlot();
    Keys({k_adjust});
    EXPECT_TRUE(Plot()->Adjusting());
    EXPECT_EQ(SoftKey(0), "\u03B1\u2022");
    const struct {
        int key;
        const char* alpha;
    } steps[] = {{k_up, ".99"}, {k_up, ".99"}, {k_down, ".98"}};
    for (const auto& s : steps) {
        Keys({s.key});
        EXPECT_EQ(Level(k_infAlpha), s.alpha);
        EXPECT_TRUE(InferValid(Block()));
    }
    EXPECT_EQ(SoftKey(1), "\u03B1=0.98");
    EXPECT_EQ(Answer(u"Alpha:=0.01"), ".01");
    OpenPlot();
    Keys({k_adjust, k_down});
    EXPECT_EQ(Level(k_infAlpha), ".01");
    EXPECT_EQ(SoftKey(1), "\u03B1=0.01");
    Keys({k_up});
    EXPECT_EQ(Level(k_infAlpha), ".02");
    // The recomputed critical value follows α: the inverse normal of 0.02.
    EXPECT_EQ(Level(k_infCritScore), "\u22122.05374891063");
    // Off again: the keys do nothing to α.
    Keys({k_adjust, k_up});
    EXPECT_FALSE(Plot()->Adjusting());
    EXPECT_EQ(Level(k_infAlpha), ".02");
}

// A T interval's critical value moves with C, and the curve's range with it: the curve drawn
// after adjusting is the one a fresh plot at that level draws.
TEST_F(InferPlotView, CurveFollowsTheRangeWhenCChanges) {
    EXPECT_EQ(Answer(u"Method:=1"), "1");
    EXPECT_EQ(Answer(u"Type:=4"), "4");
    EXPECT_EQ(Answer(u"n1:=3"), "3");
    EXPECT_EQ(Answer(u"Conf:=0.9"), ".9");
    OpenPlot();
    Keys({k_adjust});
    for (int k = 0; k < 8; ++k) Keys({k_up});
    EXPECT_EQ(Level(k_infConf), ".98");
    Keys({k_adjust});
    m_screen.Desktop().Repaint(true);
    const std::vector<std::uint8_t> adjusted = m_screen.Levels();
    OpenPlot();
    m_screen.Desktop().Repaint(true);
    EXPECT_EQ(m_screen.Levels(), adjusted);
}

TEST_F(InferPlotView, ZeroScaleShowsAMessageAndAnEmptyPlot) {
    EXPECT_EQ(Answer(u"Method:=1"), "1");
    EXPECT_EQ(Answer(u"Type:=3"), "3");
    EXPECT_EQ(Answer(u"x1:=0"), "0");
    EXPECT_EQ(Answer(u"x2:=0"), "0");
    OpenPlot();
    EXPECT_EQ(Message(), "ER: Undefined result");
    CloseMessage();
    EXPECT_EQ(Utf8(Plot()->Caption(0)), "");
}

TEST_F(InferPlotView, RefusedInputsShowTheMessage) {
    EXPECT_EQ(Answer(u"Type:=4"), "4");
    EXPECT_EQ(Answer(u"n1:=1"), "1");
    OpenPlot();
    EXPECT_EQ(Message(), "ER: Invalid input");
    CloseMessage();
    EXPECT_FALSE(InferValid(Block()));
}

}  // namespace

namespace {

// The top line: P while not adjusting; the critical value with its arrow toward the label in
// the adjust mode of a one-sided test; both critical values around the label when two-sided
// (adjusting).
TEST_F(InferPlotView, TopCaptionByModeAndAlternative) {
    const struct {
        const char16_t* alt;
        bool adjusting;
        const char* first;  // the caption begins with it
        const char* last;   // and ends with it
    } cases[] = {
        {u"AltHyp:=0", false, "P=", "922639"},
        {u"AltHyp:=0", true, "\u22121.64485362695", " \u21E6Crit. Z"},
        {u"AltHyp:=1", true, "Crit. Z\u21E8 ", "1.64485362695"},
        {u"AltHyp:=2", true, "\u22121.95996398", " 1.959963985"},
    };
    for (const auto& c : cases) {
        Answer(c.alt);
        OpenPlot();
        if (c.adjusting) Keys({k_adjust});
        const std::string top = Utf8(Plot()->Caption(0));
        EXPECT_EQ(top.substr(0, std::string(c.first).size()), c.first) << top;
        EXPECT_EQ(top.substr(top.size() - std::string(c.last).size()), c.last) << top;
        if (c.alt[7] == u'2') {
            EXPECT_NE(top.find(" \u21E6Crit. Z\u21E8 "), std::string::npos);
        }
    }
}

TEST(InferComposeCaption, TwoValuesAroundTheTextOneValueBesideIt) {
    const std::string two =
        Utf8(InferComposeCaption(true, 256, u"99% CI", true, num::Lit("-1.5"), num::Lit("2.25")));
    EXPECT_EQ(two, "\u22121.5 \u21E699% CI\u21E8 2.25");
    EXPECT_EQ(Utf8(InferComposeCaption(false, 200, u"P=", true, num::Lit("0.5"), num::k_zero)),
              "P=.5");
    EXPECT_EQ(Utf8(InferComposeCaption(false, 200, u" left", false, num::Lit("3"), num::k_zero)),
              "3 left");
}

}  // namespace
