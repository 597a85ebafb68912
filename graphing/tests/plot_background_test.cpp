// The plot background on an off-screen sketch-sized bitmap: golden pictures of every option
// combination, the dense-tick band, and the labels of an axis just inside and just outside
// their reach.

#include <string>

#include "graphing/tests/plot_test_support.h"
#include "platform/sys_texts.h"

namespace {

using plot_test::Dec;

class PlotBackgroundTest : public plot_test::TSystemFixture {};

TEST_F(PlotBackgroundTest, GoldenOptionCombinations) {
    const struct {
        const char* name;
        uint32_t options;
        bool split;
    } table[] = {
        {"plot_bg_none", 0x000, false},         {"plot_bg_axes", 0x001, false},
        {"plot_bg_labels", 0x002, false},       {"plot_bg_axes_labels", 0x003, false},
        {"plot_bg_dots", 0x004, false},         {"plot_bg_lines", 0x008, false},
        {"plot_bg_lines_dotted", 0x408, false}, {"plot_bg_all", 0x00F, false},
        {"plot_bg_all_split", 0x00F, true},
    };
    for (const auto& row : table) {
        const int W = row.split ? 128 : 255;
        plot_test::TBitmapPlotter p(plot_test::DefaultRange(),
                                    GraphPlotFlagsFromOptions(row.options, row.split), W);
        p.DrawBackground(Dec("1"), Dec("1"));
        p.DrawLabelsOver();
        EXPECT_EQ(plot_test::GoldenDifference(p.Bitmap(), row.name), 0) << row.name;
    }
}

TEST_F(PlotBackgroundTest, DenseTicksBecomeABandAndGridLinesAreLeftOut) {
    plot_test::TBitmapPlotter p(plot_test::DefaultRange(), GraphPlotFlagsFromOptions(0x009, false));
    p.DrawBackground(Dec("0.1"), Dec("0.1"));
    // Rows 53..57 (two either side of the X axis at row 55) are black across the width, and
    // columns 125..129 down the height; nothing else is drawn.
    for (int x = 0; x < 255; ++x) {
        for (int y = 0; y < 111; ++y) {
            const bool band = (y >= 53 && y <= 57) || (x >= 125 && x <= 129);
            EXPECT_EQ(p.Grey(x, y) >= 6, band) << x << "," << y;
            if ((p.Grey(x, y) >= 6) != band) return;
        }
    }
    EXPECT_EQ(plot_test::GoldenDifference(p.Bitmap(), "plot_bg_tick_band"), 0);
}

TEST_F(PlotBackgroundTest, GridLinesAtFourPixelsPerTickAndNotBelow) {
    // 25.4 / 254 = 0.1 per pixel: a tick of 0.4 spans 4 pixels (drawn), 0.39 fewer (left out).
    for (const char* tick : {"0.4", "0.39"}) {
        plot_test::TBitmapPlotter p(plot_test::DefaultRange(), k_plotXGridLines);
        p.DrawBackground(Dec(tick), Dec("100"));
        EXPECT_EQ(p.CountGrey(2) > 0, std::string(tick) == "0.4") << tick;
    }
}

TEST_F(PlotBackgroundTest, XLabelsFollowTheAxisUpTo40RowsOutside) {
    // Y from -15 to -4 puts the value 0 40 rows above the sketch; -15.1 .. -4.1 41 rows.
    const struct {
        const char* ymin;
        const char* ymax;
        bool labels;
    } table[] = {{"-15", "-4", true}, {"-15.1", "-4.1", false}};
    for (const auto& row : table) {
        TPlotRange r{Dec("-12.7"), Dec("12.7"), Dec(row.ymin), Dec(row.ymax)};
        plot_test::TBitmapPlotter p(r, k_plotXAxis | k_plotXLabels);
        p.DrawBackground(Dec("1"), Dec("1"));
        EXPECT_EQ(p.m_ownWindow.y.ZeroPixel(), row.labels ? -40 : -41);
        // No axis inside the sketch either way; the labels' rows are r + 3 .. r + 13 (off the
        // top), and the name's r - 13 .. r - 3: nothing shows, but only the first draws.
        EXPECT_EQ(p.CountGrey(7) + p.CountGrey(6), 0);
    }
    // Brought in to 8 rows above: the value labels (rows 11 below the axis row) show.
    TPlotRange near{Dec("-12.7"), Dec("12.7"), Dec("-11.8"), Dec("-0.8")};
    plot_test::TBitmapPlotter p(near, k_plotXAxis | k_plotXLabels);
    p.DrawBackground(Dec("1"), Dec("1"));
    EXPECT_EQ(p.m_ownWindow.y.ZeroPixel(), -8);
    EXPECT_GT(p.CountGrey(7) + p.CountGrey(6), 0);
    EXPECT_EQ(plot_test::GoldenDifference(p.Bitmap(), "plot_bg_axis_above"), 0);
}

TEST_F(PlotBackgroundTest, RangeCheckMessagesAreTheUserTexts) {
    const struct {
        const char* xmin;
        const char* xmax;
        const char* ymin;
        const char* ymax;
        const char16_t* text;
    } table[] = {
        {"1", "1", "-1", "1", u"XRNG minimum must be less than XRNG maximum."},
        {"1", "1.000000001", "-1", "1", u"XRNG is too narrow."},
        {"-1", "1", "2", "-2", u"YRNG minimum must be less than YRNG maximum."},
        {"-1", "1", "-1E-497", "1E-497", u"YRNG is too narrow."},
    };
    for (const auto& row : table) {
        TPlotRange r{Dec(row.xmin), Dec(row.xmax), Dec(row.ymin), Dec(row.ymax)};
        const uint32_t id = r.Check(true, true);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(std::u16string(SysGetString(id)), std::u16string(row.text)) << id;
    }
}

}  // namespace
