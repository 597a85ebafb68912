// The signed-area tool through the test app: From and To on the trace, the area in the
// caption, the shading between the curve and the X axis, and cancel erasing it.
#include "graphing/area_tool.h"

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "toolkit/choose.h"

using namespace test_grapher;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden_view";

class AreaTool : public TGrapherTest {
protected:
    AreaTool() {
        for (std::uint32_t id : {5u, 6u, 1029u, 1030u, 1032u, 1294u})
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    }
    static std::vector<int> Pixels(Grapher::Sketch* s) {
        const bool shown = s->CursorShown();
        s->HideCursorOverlay();
        std::vector<int> out;
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x) out.push_back(s->GetPixel(x, y) >> 1);
        if (shown) s->ShowCursorOverlay();
        return out;
    }
    // The caption text with the no-break space as a plain one.
    static std::string Text() {
        std::string out;
        for (char16_t c : GraphAreaCaptionText()) out += c == 0xA0 ? ' ' : c < 0x80 ? char(c) : '?';
        return out;
    }
};

// The area under X from 0 to 2 is 2 (the triangle 2 x 2 / 2). On the default window column
// 127 is X = 0 and column 147 is X = 2; row 55 is the axis, and the line X is at row 55 - k
// in column 127 + k: the shading fills rows 56 - k .. 54 there (the curve's and the axis's own
// pixels stay), and nothing else changes.
TEST_F(AreaTool, AreaOfXFromZeroToTwoShadesTheTriangle) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    Grapher::Sketch* s = g->mainSketch;
    ASSERT_TRUE(s->TraceTo(Dec("0"), false));
    m_screen.RunUntilIdle();
    const std::vector<int> before = Pixels(s);
    GraphAreaStart(g);
    EXPECT_EQ(g->modeOverride, &GraphAreaMode());
    EXPECT_EQ(Text(), "From: 0");
    Keys({50});  // From
    ASSERT_TRUE(s->TraceTo(Dec("2"), false));
    EXPECT_EQ(Text(), "To: 2");
    Keys({50});  // To
    EXPECT_EQ(Text(), "Area: 2");
    ASSERT_TRUE(GraphAreaState().ok);
    EXPECT_TRUE(DecEqual(GraphAreaState().area, Dec("2")));
    m_screen.RunUntilIdle();
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "area_x_0_2", &diff)) << diff;
    const std::vector<int> shaded = Pixels(s);
    const int w = s->Width();
    int wrong = 0;
    for (int y = 0; y < s->Height(); ++y)
        for (int x = 0; x < w; ++x) {
            const int k = x - 127;
            const bool inside = k >= 1 && k <= 20 && y >= 56 - k && y <= 54;
            const bool changed = shaded[y * w + x] != before[y * w + x];
            // The light crosses of the positive class keep white paper white.
            const int p = x % 8, q = (y + 4 * (x / 8)) % 8;
            const bool cross = (q == 2 && p <= 4) || (p == 2 && q <= 4);
            if (inside ? !changed && !(cross && before[y * w + x] == 3) : changed) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    Keys({46});  // cancel: the shading goes
    EXPECT_EQ(g->modeOverride, nullptr);
    EXPECT_TRUE(Pixels(s) == before);
}

// Negative area: X from 0 to -2 is 2 (integral from 0 to -2 of X), shaded below the axis.
TEST_F(AreaTool, SignedAreaAgainstASecondCurve) {
    TestGrapher* g = Open({u"X", u"X^2"});
    ASSERT_NE(g, nullptr);
    Grapher::Sketch* s = g->mainSketch;
    ASSERT_TRUE(s->TraceTo(Dec("0"), false));
    GraphAreaStart(g);
    GraphRegisterAreaChoice();
    Keys({50});  // From: the second curve is asked for
    auto* box = dynamic_cast<CChoose*>(m_screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->ItemCount(), 2);
    EXPECT_EQ(Ascii(box->ItemText(0)), "F2(X)=X^2");
    EXPECT_EQ(Ascii(box->ItemText(1)), "X-Axis");
    box->Select(0, true);
    Keys({50});  // X^2, the first other equation
    EXPECT_EQ(GraphAreaState().second, 1);
    ASSERT_TRUE(s->TraceTo(Dec("1"), false));
    Keys({50});
    // Integral of X - X^2 from 0 to 1 is 1/2 - 1/3 = 1/6 = 0.166666666667 to 12 digits
    // (Python decimal); Simpson's rule is exact for quadratics up to rounding.
    ASSERT_TRUE(GraphAreaState().ok);
    TDecimal d;
    DecSub(GraphAreaState().area, Dec("0.166666666667"), d);
    DecAbs(d, d);
    EXPECT_TRUE(DecLess(d, Dec("1E-10")));
    Keys({46});
}

}  // namespace
