// The value-to-pixel mapping, the range checks, tick pixels and label placement against the
// tables of tools/gen_plot_mapping_fixtures.py (Python decimal and fractions).

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphing/plot_labels.h"
#include "graphing/plot_range.h"
#include "graphing/plotter.h"
#include "graphing/tests/plot_test_support.h"

namespace {

using plot_test::Dec;

// One fixture line split into words: those before "->" are inputs, those after it expected
// results. The line number is kept only for failure messages.
struct TCase {
    int line;
    std::vector<std::string> in;
    std::vector<std::string> out;
};

// Reads the whole fixture again on each call and keeps the lines whose first word is the given
// kind. That word is dropped, so in[0] is the word after it. A file that cannot be opened gives an
// empty list, not an error.
std::vector<TCase> Cases(const std::string& kind) {
    std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/plot_mapping.txt");
    std::vector<TCase> cases;
    std::string text;
    // Counts blank and comment lines too, so the number in a failure message is the real line in
    // the fixture.
    for (int line = 1; std::getline(file, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        std::string word;
        words >> word;
        if (word != kind) continue;
        TCase c{line, {}, {}};
        bool after = false;
        while (words >> word) {
            // The arrow is not stored; it only switches the words that follow from inputs to
            // results.
            if (word == "->") {
                after = true;
            } else {
                (after ? c.out : c.in).push_back(word);
            }
        }
        cases.push_back(c);
    }
    return cases;
}

// The axis of a case: "W lo hi span" (columns 0..span - 1) or "H lo hi span" (rows).
TPlotAxis Axis(const TCase& c) {
    // With "W -12.7 12.7 255" the axis covers columns 0 to 254, so the span is a count of pixels
    // and the last one is span - 1. Any first word other than "W" is set up as rows.
    TPlotAxis a{};
    const int span = std::stoi(c.in[3]);
    if (c.in[0] == "W") {
        a.SetupX(Dec(c.in[1]), Dec(c.in[2]), 0, span - 1);
    } else {
        a.SetupY(Dec(c.in[1]), Dec(c.in[2]), 0, span - 1);
    }
    return a;
}

TEST(PlotMapping, PixelsAndSubPixelsOfValues) {
    auto cases = Cases("pixel");
    // Without a minimum count an empty or unreadable table would skip the loop and pass; the other
    // table tests guard themselves the same way.
    ASSERT_GT(cases.size(), 100u);
    for (const TCase& c : cases) {
        TPlotAxis a = Axis(c);
        TDecimal v = Dec(c.in[4]);
        EXPECT_EQ(a.ValueToPixel(v), std::stoi(c.out[0])) << "line " << c.line;
        // "a|b": either (an exact whole sub-pixel reached through an inexact scale).
        const std::string& want = c.out[1];
        const int sub = a.ValueToSubPixel(v);
        // A result written as "640|641" passes with either number; without a bar the match must be
        // exact.
        const size_t bar = want.find('|');
        if (bar == std::string::npos) {
            EXPECT_EQ(sub, std::stoi(want)) << "line " << c.line;
        } else {
            EXPECT_TRUE(sub == std::stoi(want.substr(0, bar)) ||
                        sub == std::stoi(want.substr(bar + 1)))
                << "line " << c.line << " got " << sub;
        }
    }
}

TEST(PlotMapping, ValuesAtPixelCentres) {
    auto cases = Cases("value");
    ASSERT_GT(cases.size(), 50u);
    for (const TCase& c : cases) {
        TPlotAxis a = Axis(c);
        TDecimal v = a.PixelToValue(std::stoi(c.in[4]));
        // The value is normalised before it is compared with the table's decimal. Two zeros are
        // accepted through DecIsZero, whatever DecEqual makes of their form.
        DecNormalize(k_decStatusOk, v);
        EXPECT_TRUE(DecEqual(v, Dec(c.out[0])) || (DecIsZero(v) && DecIsZero(Dec(c.out[0]))))
            << "line " << c.line << " wants " << c.out[0];
    }
}

TEST(PlotMapping, ZeroPixels) {
    auto cases = Cases("zero");
    ASSERT_GT(cases.size(), 5u);
    for (const TCase& c : cases)
        EXPECT_EQ(Axis(c).ZeroPixel(), std::stoi(c.out[0])) << "line " << c.line;
}

// Pixels and sub-pixels report non-finite values differently: a pixel goes to the end of the int
// range, with NaN on the same side as -Inf, while a sub-pixel becomes 0, the answer for a point
// that does not count.
TEST(PlotMapping, NonFiniteValuesNeverBecomePixels) {
    TPlotAxis a{};
    a.SetupX(Dec("-12.7"), Dec("12.7"), 0, 254);
    EXPECT_EQ(a.ValueToPixel(Dec("NaN")), INT32_MIN);
    EXPECT_EQ(a.ValueToPixel(Dec("-Inf")), INT32_MIN);
    EXPECT_EQ(a.ValueToPixel(Dec("Inf")), INT32_MAX);
    EXPECT_EQ(a.ValueToSubPixel(Dec("NaN")), 0);
    EXPECT_EQ(a.ValueToSubPixel(Dec("-Inf")), 0);
    // +Inf only counts where the limit reaches the top of the 16-bit range.
    EXPECT_EQ(a.ValueToSubPixel(Dec("Inf")), 0);
    // The limit is raised by hand, since SetupX gave this 255-column axis a lower one; +Inf then
    // lands on the limit itself.
    a.limit = 0xFFFF;
    EXPECT_EQ(a.ValueToSubPixel(Dec("Inf")), 0xFFFF);
}

// The first result is the message id, 0 when there is nothing to report, and the second is the
// validity flag. They are compared separately because a range can pass Check and still be invalid.
TEST(PlotRange, ChecksAndValidity) {
    auto cases = Cases("check");
    ASSERT_GT(cases.size(), 10u);
    for (const TCase& c : cases) {
        TPlotRange r{Dec(c.in[0]), Dec(c.in[1]), Dec(c.in[2]), Dec(c.in[3])};
        EXPECT_EQ(r.Check(true, true), static_cast<uint32_t>(std::stoi(c.out[0])))
            << "line " << c.line;
        EXPECT_EQ(r.IsValid(), c.out[1] == "1") << "line " << c.line;
    }
}

TEST(PlotRange, EachAxisIsCheckedOnlyWhenAsked) {
    // Both axes are wrong here: X runs backwards and Y has equal bounds, which also counts as an
    // order error. Asked about both, Check reports X first.
    TPlotRange r{Dec("2"), Dec("1"), Dec("3"), Dec("3")};
    EXPECT_EQ(r.Check(true, true), k_msgXRangeOrder);
    EXPECT_EQ(r.Check(false, true), k_msgYRangeOrder);
    EXPECT_EQ(r.Check(false, false), 0u);
}

TEST(PlotRange, ExtendSkipsUndefinedPointsAndAnInfinityMakesTheRangeInvalid) {
    TPlotRange r{};
    // An empty range has its minimum at +Inf, so the first defined point replaces it without a
    // special case.
    r.SetEmpty();
    EXPECT_FALSE(r.IsFinite());
    // An undefined y discards the whole point: its x of 1 is not taken either, and xmin stays at
    // +Inf.
    r.Extend(Dec("1"), Dec("NaN"));
    EXPECT_TRUE(DecEqual(r.xmin, Dec("Inf")));
    r.Extend(Dec("1"), Dec("2"));
    r.Extend(Dec("-3"), Dec("0.5"));
    EXPECT_TRUE(DecEqual(r.xmin, Dec("-3")) && DecEqual(r.xmax, Dec("1")));
    EXPECT_TRUE(DecEqual(r.ymin, Dec("0.5")) && DecEqual(r.ymax, Dec("2")));
    EXPECT_TRUE(r.IsValid());
    // Unlike NaN, an infinite y is not skipped; it becomes ymax and spoils the range.
    r.Extend(Dec("0"), Dec("Inf"));
    EXPECT_TRUE(DecEqual(r.ymax, Dec("Inf")));
    EXPECT_FALSE(r.IsFinite());
    // Check alone lets the infinite bound through; IsValid does not.
    EXPECT_EQ(r.Check(true, true), 0u);
    EXPECT_FALSE(r.IsValid());
}

TEST(PlotRange, TrigWindowAndStep) {
    TPlotRange r{};
    // The limits are 127 steps either side of 0: π/48 per step in radians (127 · 0.0654498... =
    // 8.3121...) and the same angle, 3.75 degrees, when the argument is true (127 · 3.75 =
    // 476.25).
    r.SetTrig(false);
    EXPECT_TRUE(DecEqual(r.xmax, Dec("8.31213056262")) && DecEqual(r.xmin, Dec("-8.31213056262")));
    EXPECT_TRUE(DecEqual(r.ymin, Dec("-5.5")) && DecEqual(r.ymax, Dec("5.5")));
    r.SetTrig(true);
    EXPECT_TRUE(DecEqual(r.xmax, Dec("476.25")) && DecEqual(r.xmin, Dec("-476.25")));
    // The step is the span divided by the count: 25.4 / 254 = 0.1, and 1 / 3 is cut to 12 digits.
    EXPECT_TRUE(DecEqual(GraphRangeStep(Dec("-12.7"), Dec("12.7"), 254), Dec("0.1")));
    EXPECT_TRUE(DecEqual(GraphRangeStep(Dec("0"), Dec("1"), 3), Dec("0.333333333333")));
}

TEST(PlotWindow, PointsRangesAndWidths) {
    TPlotWindow w = plot_test::MakeWindow(plot_test::DefaultRange(), 255, 111);
    TDecimal x, y;
    // Column 127 is -12.7 + 127 · 0.1 = 0, and row 55 is 5.5 - 55 · 0.1 = 0.
    w.PixelToPoint(127, 55, x, y);
    EXPECT_TRUE(DecIsZero(x) && DecIsZero(y));
    // Rows count downwards, so the last row, 110, holds ymin.
    w.PixelToPoint(0, 110, x, y);
    EXPECT_TRUE(DecEqual(x, Dec("-12.7")) && DecEqual(y, Dec("-5.5")));
    EXPECT_TRUE(DecEqual(w.x.Span(), Dec("25.4")));
    EXPECT_TRUE(DecEqual(w.x.PixelWidth(254), Dec("0.1")));
    TPlotRange r = w.GetRange();
    EXPECT_TRUE(DecEqual(r.ymax, Dec("5.5")));
    // Another pixel size over the same four values is still the same range.
    TPlotWindow same = plot_test::MakeWindow(r, 128, 55);
    EXPECT_TRUE(w.SameRange(same));
    r.ymax = Dec("5.6");
    EXPECT_FALSE(w.SameRange(plot_test::MakeWindow(r, 255, 111)));
}

TEST(PlotBackground, TickPixels) {
    auto cases = Cases("ticks");
    ASSERT_GT(cases.size(), 5u);
    for (const TCase& c : cases) {
        TPlotAxis a = Axis(c);
        const int span = std::stoi(c.in[3]);
        // The buffer has span + 4 entries, the same number that is passed to GraphTickPixels. The
        // returned count then trims it, so the comparison also catches missing or extra ticks.
        std::vector<int> pixels(static_cast<size_t>(span) + 4);
        int n = GraphTickPixels(a, Dec(c.in[4]), span + 4, span, pixels.data());
        pixels.resize(static_cast<size_t>(n));
        std::vector<int> want;
        for (const std::string& p : c.out) want.push_back(std::stoi(p));
        EXPECT_EQ(pixels, want) << "line " << c.line;
    }
}

// Inputs are the four bounds, width, height, the flag word and then one text width per label. As
// the widths come from the table, no font is involved.
TEST(PlotBackground, LabelPlaces) {
    auto cases = Cases("labels");
    ASSERT_GT(cases.size(), 20u);
    for (const TCase& c : cases) {
        TPlotRange r{Dec(c.in[0]), Dec(c.in[1]), Dec(c.in[2]), Dec(c.in[3])};
        const int W = std::stoi(c.in[4]), H = std::stoi(c.in[5]);
        const auto flags = static_cast<uint32_t>(std::stoul(c.in[6]));
        int32_t widths[k_plotLabelCount];
        for (int i = 0; i < k_plotLabelCount; ++i) widths[i] = std::stoi(c.in[7 + i]);
        TPlotLabelPlace places[k_plotLabelCount];
        uint32_t drawn =
            GraphLabelPlaces(plot_test::MakeWindow(r, W, H), flags, W, H, widths, places);
        // Walks the results at an uneven pace, because a label that is not drawn takes one word
        // and a drawn one takes two, left and top. For "- 10 20", label 0 is absent and label 1
        // sits at left 10, top 20.
        size_t k = 0;
        for (int i = 0; i < k_plotLabelCount; ++i) {
            ASSERT_LT(k, c.out.size()) << "line " << c.line;
            if (c.out[k] == "-") {
                EXPECT_FALSE(drawn & (1u << i)) << "line " << c.line << " label " << i;
                ++k;
                continue;
            }
            // Stops the test here, since the place of a label whose bit is clear says nothing
            // worth comparing.
            ASSERT_TRUE(drawn & (1u << i)) << "line " << c.line << " label " << i;
            EXPECT_EQ(places[i].left, std::stoi(c.out[k])) << "line " << c.line << " label " << i;
            EXPECT_EQ(places[i].top, std::stoi(c.out[k + 1]))
                << "line " << c.line << " label " << i;
            k += 2;
        }
    }
}

TEST(PlotFlags, OptionWordToPlotFlags) {
    // Axes (bit 0) gives both axes and both tick sets; Labels (bit 1) both label sets;
    // Grid Lines (bit 3) both line sets; a split screen drops the labels.
    struct {
        uint32_t options;
        bool split;
        uint32_t flags;
    } const table[] = {
        {0x001, false, 0x1 | 0x800 | 0x200 | 0x100000},
        {0x002, false, 0x2 | 0x1000},
        {0x008, false, 0x8 | 0x4000},
        {0x14D, false, 0x14D | 0x14D << 11 | 0x200 | 0x100000},
        {0x003, true, 0x1 | 0x800 | 0x200 | 0x100000},
        {0x404, false, 0x404 | 0x404 << 11},
    };
    // The Y flags are the X flags shifted up by 11 bits: 0x1 gives 0x800, 0x2 gives 0x1000 and the
    // tick flag 0x200 gives 0x100000. The last row has bit 0 clear and so gets no tick flags.
    for (const auto& row : table) {
        EXPECT_EQ(GraphPlotFlagsFromOptions(row.options, row.split), row.flags)
            << std::hex << row.options;
    }
}

}  // namespace

namespace {

// Windows over each of the four values changed alone are other ranges (the copy keeps its
// pixel sizes different too: only values count).
TEST(PlotWindow, RangesDifferingInAnyOneValueAreNotTheSame) {
    const TPlotWindow w = plot_test::MakeWindow(plot_test::DefaultRange(), 255, 111);
    struct TCase {
        const char* what;
        TDecimal TPlotRange::*value;
    } const cases[] = {
        {"Xmin", &TPlotRange::xmin},
        {"Xmax", &TPlotRange::xmax},
        {"Ymin", &TPlotRange::ymin},
        {"Ymax", &TPlotRange::ymax},
    };
    for (const TCase& c : cases) {
        TPlotRange r = plot_test::DefaultRange();
        // 0.5 differs from all four default bounds and keeps each minimum below its maximum, so
        // exactly one value changes and the range stays in order.
        r.*c.value = Dec("0.5");
        EXPECT_FALSE(w.SameRange(plot_test::MakeWindow(r, 128, 55))) << c.what;
        // Asked from both sides, so the answer cannot depend on which window is the receiver.
        EXPECT_FALSE(plot_test::MakeWindow(r, 128, 55).SameRange(w)) << c.what;
    }
}

// A point from pixels: both coordinates rounded to 12 digits, half to even (Python's
// Fraction of the pixel centre, rounded with decimal): thirds are where an unrounded
// quotient still carries 15 digits.
TEST(PlotWindow, PointsFromPixelsAreRoundedOnBothAxes) {
    const TPlotWindow w =
        plot_test::MakeWindow(TPlotRange{Dec("0"), Dec("1"), Dec("0"), Dec("1")}, 4, 4);
    // Four pixels over 0 to 1 put the centres a third apart. Y runs from the top, so row 1 is 1 -
    // 1/3 = 0.666666666667 while column 1 is 0.333333333333.
    struct TCase {
        int px, py;
        const char *x, *y;
    } const cases[] = {
        {1, 1, "0.333333333333", "0.666666666667"},
        {2, 2, "0.666666666667", "0.333333333333"},
        {0, 3, "0", "0"},
        {3, 0, "1", "1"},
    };
    for (const TCase& c : cases) {
        TDecimal x, y;
        w.PixelToPoint(c.px, c.py, x, y);
        EXPECT_TRUE(DecEqual(x, Dec(c.x))) << c.px << "," << c.py << " x";
        EXPECT_TRUE(DecEqual(y, Dec(c.y))) << c.px << "," << c.py << " y";
    }
}

// The last sub-pixel that counts, 9 pixels and 94 sub-pixels beyond the far edge: on the
// default window X maps 1280 sub-pixels a unit from 17600 at 0 (limit 254 * 128 + 2558 =
// 35070), Y -1280 from 8384 (limit 110 * 128 + 2558 = 16638); one sub-pixel further is off.
TEST(PlotMapping, TheSubPixelAtTheLimitStillCounts) {
    const TPlotWindow w = plot_test::MakeWindow(plot_test::DefaultRange(), 255, 111);
    // One sub-pixel is 1/1280 = 0.00078125. On X, 13.6484375 · 1280 + 17600 = 35070 is the limit,
    // and 13.64921875 would give 35071 and so returns 0. On Y the sub-pixel grows as the value
    // falls: 6.4484375 · 1280 + 8384 = 16638.
    struct TCase {
        bool onX;
        const char* value;
        uint16_t subPixel;
    } const cases[] = {
        {true, "13.646875", 35068},  {true, "13.6484375", 35070},  {true, "13.64921875", 0},
        {false, "-6.446875", 16636}, {false, "-6.4484375", 16638}, {false, "-6.44921875", 0},
    };
    for (const TCase& c : cases) {
        const TPlotAxis& axis = c.onX ? w.x : w.y;
        EXPECT_EQ(axis.ValueToSubPixel(Dec(c.value)), c.subPixel) << c.value;
    }
}

}  // namespace
