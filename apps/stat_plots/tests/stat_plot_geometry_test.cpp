// The plots' numbers against fixtures made by exact arithmetic (tools/gen_stat_plot_fixtures.py)
// and against hand-worked tables.
#include "apps/stat_plots/stat_plot_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_value.h"

namespace {

TDecimal D(const std::string& s) { return num::Lit(s); }

// Plain decimal text of the rounded value ("-2.5", "0.001", "10"), for comparing with fixtures.
std::string Text(const TDecimal& x) {
    // Works on a copy, as DecNormalize changes its argument; the digits and the exponent are then
    // read from the normalised form.
    TDecimal v = x;
    DecNormalize(0, v);
    if (!DecIsFinite(v)) return "?";
    std::string digits;
    // Each digit is one four-bit group of the mantissa, the leading one in bits 56 to 59. The
    // three groups below the twelfth digit are not read.
    for (int k = 0; k < 12; ++k)
        digits += static_cast<char>('0' + ((v.m_mant >> (4 * (14 - k))) & 0xF));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Tested before the sign is added, so a zero with a negative kind also gives "0".
    if (v.m_mant == 0) return "0";
    // 2.5 has exponent 0 and digits "25", so point is 1 and the text "2.5". 0.001 has exponent -3,
    // so point is -2 and two zeros go before the "1". 10 has exponent 1 and the single digit "1",
    // so one zero is appended.
    int point = v.m_exp + 1;  // digits before the point
    std::string s;
    if (point <= 0)
        s = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    else if (point >= static_cast<int>(digits.size()))
        s = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    else
        s = digits.substr(0, static_cast<size_t>(point)) + "." +
            digits.substr(static_cast<size_t>(point));
    return (v.m_kind < 0 ? "-" : "") + s;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Splits at '|' and keeps empty fields, so "a||b" gives three; the last field has no bar after it
// and is added after the loop.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    for (char c : line) {
        if (c == '|') {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    out.push_back(field);
    return out;
}

std::vector<std::vector<std::string>> Fixture(const std::string& name) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/" + name);
    // EXPECT and not ASSERT, which needs a void function. An unreadable file fails the test here
    // and gives no rows.
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(Fields(line));
    return rows;
}

TEST(StatHistogram, BinsMatchLeftClosedBinningFixture) {
    auto rows = Fixture("hist_bins.txt");
    // Without this a cut or empty fixture would pass, as the loop would have little or nothing to
    // compare.
    ASSERT_GE(rows.size(), 20u);
    for (const auto& row : rows) {
        // The row's fields are the values, their frequencies, the range with the bin width, and
        // the expected bins as "upper:height" words.
        std::vector<TDecimal> values, freqs;
        for (const auto& w : Words(row[0])) values.push_back(D(w));
        for (const auto& w : Words(row[1])) freqs.push_back(D(w));
        auto range = Words(row[2]);
        std::string got;
        for (const TStatBin& b :
             StatHistogramBins(values, freqs, D(range[0]), D(range[1]), D(range[2]))) {
            if (!got.empty()) got += ' ';
            got += Text(b.upper) + ":" + Text(b.height);
        }
        std::string want;
        // Joined again with single blanks, so the spacing in the fixture does not matter.
        for (const auto& w : Words(row[3])) want += (want.empty() ? "" : " ") + w;
        EXPECT_EQ(got, want) << row[0] << " | " << row[2];
    }
}

TEST(StatHistogram, AutoscaleMatchesFixture) {
    for (const auto& row : Fixture("hist_autoscale.txt")) {
        auto in = Words(row[0]), want = Words(row[1]);
        // w is both input and result: it goes in with the third number of the row and is compared
        // after the call together with the two limits.
        TDecimal w = D(in[2]), lo, hi;
        StatHistogramAutoscale(D(in[0]), D(in[1]), w, lo, hi);
        EXPECT_EQ(Text(w) + " " + Text(lo) + " " + Text(hi),
                  want[0] + " " + want[1] + " " + want[2])
            << row[0];
    }
}

TEST(StatHistogram, BinCountAndUnusableRanges) {
    // A part bin at the end counts as a whole one: 2.5 / 1 gives 3 and 1 / 0.3 gives 4. Reversed
    // or empty ranges and widths of zero or less give 0, and a huge range stops at 1000000.
    struct Case {
        const char *hmin, *hmax, *w;
        int32_t count;
    } cases[] = {
        {"0", "4", "1", 4},  {"0", "2.5", "1", 3},         {"0", "1", "0.3", 4},
        {"4", "0", "1", 0},  {"0", "0", "1", 0},           {"0", "4", "0", 0},
        {"0", "4", "-1", 0}, {"0", "1E400", "1", 1000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatHistogramBinCount(D(c.hmin), D(c.hmax), D(c.w)), c.count)
            << c.hmin << " " << c.hmax << " " << c.w;
}

TEST(StatNormalProbability, QuantilesMatchFixture) {
    for (const auto& row : Fixture("npp_quantiles.txt")) {
        auto in = Words(row[0]);
        // Compared as doubles within 1e-9, absolute for quantiles up to 1 in size and relative
        // above that. The twelve digits of Text are finer than this tolerance.
        double want = std::stod(Words(row[1])[0]);
        double got = std::stod(Text(StatNormalQuantile(std::stoi(in[0]), std::stoi(in[1]))));
        // The library's quantile keeps about ten digits in the far tails.
        EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << row[0];
    }
}

TEST(StatPareto, ItemsLargestFirstWithRunningSums) {
    // Sorting gives 3, 2, 1, and the sums run over the sorted order: 3, 3 + 2 = 5, 5 + 1 = 6.
    auto items = StatParetoItems({D("3"), D("1"), D("2")});
    ASSERT_EQ(items.size(), 3u);
    const char* want[3][2] = {{"3", "3"}, {"2", "5"}, {"1", "6"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Text(items[i].value), want[i][0]);
        EXPECT_EQ(Text(items[i].cumulative), want[i][1]);
    }
}

TEST(StatPareto, PercentOfTotalRoundsAndRefusesZeroTotal) {
    struct Case {
        const char *y, *total, *want;  // want null: refused
    } cases[] = {
        {"3", "6", "50"},     {"1", "3", "33.33"}, {"2", "3", "66.67"},
        {"-1", "0", nullptr}, {"0", "0", nullptr}, {"5", "-5", "-100"},
    };
    // Percentages are rounded to two decimals, so 2/3 gives 66.67. A negative total is accepted, 5
    // of -5 being -100; a total of zero is refused whatever y is.
    for (const Case& c : cases) {
        TDecimal out = D("7");
        bool ok = StatPercentOfTotal(D(c.y), D(c.total), out);
        EXPECT_EQ(ok, c.want != nullptr) << c.y << "/" << c.total;
        // The value is compared for accepted cases alone; what a refusal leaves in out is not
        // tested.
        if (c.want) {
            EXPECT_EQ(Text(out), c.want);
        }
    }
}

TEST(StatBoxes, RowsAndHeights) {
    // Two box plots in a 111-pixel window: rows 37 and 74 (a third and two thirds), height 22.
    EXPECT_EQ(StatBoxHeight(2), 22);
    EXPECT_EQ(StatBoxCentreRow(111, 2, 0), 37);
    EXPECT_EQ(StatBoxCentreRow(111, 2, 1), 74);
    // The height falls by 4 for each further plot: 30 - 4n for n from 1 to 5.
    const int heights[] = {26, 22, 18, 14, 10};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(StatBoxHeight(n), heights[n - 1]);
    EXPECT_EQ(StatBoxCentreRow(111, 1, 0), 55);
    // The window is divided before multiplying: 111 / 6 = 18, times 5 = 90. Multiplying first
    // would give 555 / 6 = 92.
    EXPECT_EQ(StatBoxCentreRow(111, 5, 4), 90);
}

TEST(StatBars, LayoutOfTwoSeries) {
    // n = 2: width 1/3, gap 1/9, offsets 1/9 and 1/9 + 4/9 = 5/9.
    TStatBarLayout l = StatBarLayout(2);
    EXPECT_EQ(Text(l.width), "0.333333333333");
    EXPECT_EQ(Text(l.gap), "0.111111111111");
    EXPECT_EQ(Text(l.Offset(0)), "0.111111111111");
    // The sum of twelve-digit parts, 0.111111111111 + 0.444444444444, ends in 5, where 5/9 rounded
    // once would end in 6.
    EXPECT_EQ(Text(l.Offset(1)), "0.555555555555");
}

// A step past either end stays at the end and beeps. Landing exactly on an end, as 1 - 1 = 0, is
// silent, and so is a step of 0.
TEST(StatTrace, StepIndexLimits) {
    struct Case {
        int32_t index, d, last, want;
        bool beep;
    } cases[] = {
        {0, 1, 3, 1, false}, {3, 1, 3, 3, true},  {0, -1, 3, 0, true},
        {2, 5, 3, 3, true},  {2, 0, 3, 2, false}, {1, -1, 3, 0, false},
    };
    for (const Case& c : cases) {
        TStatStep s = StatStepIndex(c.index, c.d, c.last);
        EXPECT_EQ(s.index, c.want) << c.index << "+" << c.d;
        EXPECT_EQ(s.beep, c.beep) << c.index << "+" << c.d;
    }
}

TEST(StatTrace, NearestIndexFirstOfEqualDistances) {
    // 2 lies equally far from 1 and 3, and 3 occurs twice: in both cases the lower index wins. An
    // empty list gives -1.
    std::vector<TDecimal> xs = {D("1"), D("3"), D("5"), D("3")};
    EXPECT_EQ(StatNearestIndex(xs, D("2")), 0);
    EXPECT_EQ(StatNearestIndex(xs, D("3.2")), 1);
    EXPECT_EQ(StatNearestIndex(xs, D("100")), 2);
    EXPECT_EQ(StatNearestIndex({}, D("1")), -1);
}

}  // namespace
