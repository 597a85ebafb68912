// The amortization graph: its groups and bars against the simulated schedule
// (tools/gen_finance_fixtures.py), the bar width and group doubling, its refusals and
// failures (a zero scale among them), the cursor keys and caption, and a golden screen.

#include "apps/finance/fin_plot.h"

#include "apps/finance/fin_form.h"
#include "apps/finance/tests/fin_fixture.h"
#include "toolkit/message_box.h"

using namespace fin_test;

namespace {

constexpr int k_width = 256, k_height = 66;  // the window, and 111 - 12 - 33 rows of bars

std::vector<std::uint8_t> Block(const char* n, const char* rate, const char* pv, const char* pmt,
                                const char* pyr = "12") {
    std::vector<std::uint8_t> block(k_finBlockBytes);
    FinResetBlock(block.data());
    FinSet(block.data(), k_finN, num::Lit(n));
    FinSet(block.data(), k_finIYR, num::Lit(rate));
    FinSet(block.data(), k_finPV, num::Lit(pv));
    FinSet(block.data(), k_finPMT, num::Lit(pmt));
    FinSet(block.data(), k_finPYR, num::Lit(pyr));
    FinSet(block.data(), k_finCYR, num::Lit(pyr));
    return block;
}

// The first schedule of the fixture: 360 payments of -599.55 on 100000 at 6%, end of period,
// simulated with 2 places; its rows give the totals after each year.
TEST(FinancePlotModel, LoanBarsSplitEachYearsPaymentsIntoPrincipalAndInterest) {
    std::vector<std::vector<TDecimal>> years;  // cumulative principal, interest
    std::vector<double> principals;
    for (const std::string& line : FixtureLines("finance_schedule.txt")) {
        if (line.rfind("schedule", 0) == 0 && !years.empty()) break;
        if (line.rfind("row ", 0) != 0) continue;
        std::istringstream in(line);
        std::string word, x, p, i;
        in >> word >> x >> p >> i;
        years.push_back({Number(p), Number(i)});
        principals.push_back(std::stod(p));
    }
    ASSERT_EQ(years.size(), 30u);
    std::vector<std::uint8_t> block = Block("360", "6", "100000", "-599.550525153");
    TFinPlotModel m;
    ASSERT_EQ(FinBuildPlot(block.data(), k_width, k_height, 2, m), 0u);
    EXPECT_TRUE(num::Eq(m.groupSize, num::FromInt(12)));
    EXPECT_EQ(m.barWidth, 8);  // 256 / 30 groups
    ASSERT_EQ(m.bars.size(), 30u);
    for (std::size_t k = 0; k < 30; ++k) {
        const TFinBar& bar = m.bars[k];
        EXPECT_TRUE(num::Eq(bar.first, num::FromInt(int(12 * k + 1)))) << k;
        EXPECT_TRUE(num::Eq(bar.last, num::FromInt(int(12 * k + 12)))) << k;
        TDecimal principal = years[k][0], interest = years[k][1];
        if (k > 0) {
            principal = num::Sub(principal, years[k - 1][0]);
            interest = num::Sub(interest, years[k - 1][1]);
        }
        EXPECT_TRUE(Near(bar.value, principal, 1, num::Lit("1E5"))) << k;
        EXPECT_TRUE(Near(bar.interest, interest, 1, num::Lit("1E5"))) << k;
        // The principal's share of the bar's height from the top, the interest below it.
        const double share = principals[k] - (k > 0 ? principals[k - 1] : 0);
        const double rows = k_height * share / (12 * -599.550525153);
        EXPECT_EQ(bar.top, 0);
        EXPECT_LE(bar.split, rows) << k;
        EXPECT_GT(bar.split, rows - 1) << k;
    }
    EXPECT_LT(m.bars.front().split, m.bars.back().split);  // principal grows over the years
}

// Savings (PV 0, deposits): the bars grow with the balance, its interest on top.
TEST(FinancePlotModel, SavingsBarsGrowWithTheBalance) {
    std::vector<std::uint8_t> block = Block("120", "5", "0", "-100");
    TFinPlotModel m;
    ASSERT_EQ(FinBuildPlot(block.data(), k_width, k_height, 2, m), 0u);
    ASSERT_EQ(m.bars.size(), 10u);
    EXPECT_EQ(m.barWidth, 25);
    // The last bar reaches the top: its balance is FV.
    EXPECT_EQ(m.bars.back().top, 0);
    for (std::size_t k = 1; k < m.bars.size(); ++k) {
        EXPECT_LT(m.bars[k].top, m.bars[k - 1].top) << k;
        EXPECT_GE(m.bars[k].split, m.bars[k].top) << k;
        EXPECT_LE(m.bars[k].split, k_height) << k;
    }
}

TEST(FinancePlotModel, GroupsDoubleUntilBarsAreFourPixelsWide) {
    struct TCase {
        const char *n, *pyr;
        int group, bars, width;
    };
    const TCase cases[] = {
        {"360", "12", 12, 30, 8},    {"600", "12", 12, 50, 5}, {"1200", "12", 24, 50, 5},
        {"1", "12", 12, 1, 256},     {"64", "1", 1, 64, 4},    {"65", "1", 2, 33, 7},
        {"10000", "52", 208, 49, 5},
    };
    for (const TCase& c : cases) {
        std::vector<std::uint8_t> block = Block(c.n, "6", "100000", "-1000", c.pyr);
        TFinPlotModel m;
        FinBuildPlot(block.data(), k_width, k_height, 2, m);
        EXPECT_TRUE(num::Eq(m.groupSize, num::FromInt(c.group))) << c.n << " " << c.pyr;
        EXPECT_EQ(int(m.bars.size()), c.bars) << c.n << " " << c.pyr;
        EXPECT_EQ(m.barWidth, c.width) << c.n << " " << c.pyr;
    }
}

TEST(FinancePlotModel, RefusalsAndFailuresLeaveNoBars) {
    struct TCase {
        const char *n, *rate, *pv, *pmt, *pyr;
        std::uint32_t message;
        bool reopen;
    };
    const TCase cases[] = {
        {"0.5", "6", "100000", "-1000", "12", 616, true},  // "ER: Invalid N"
        {"0", "6", "100000", "-1000", "12", 616, true},
        {"12.5", "6", "100000", "-1000", "12", 616, true},
        {"12", "-99.5", "100000", "-1000", "12", 0, false},  // truncates to -99: allowed
        {"12", "-100", "100000", "-1000", "12", 612, true},  // "ER: Invalid I%"
        {"12", "6", "100000", "-1000", "0", 610, true},      // "ER: Invalid P/YR"
        {"12", "6", "100000", "-1000", "1.5", 610, false},   // the solver's status 23
        // PV and PMT both zero: FV is zero and gives no scale.
        {"12", "6", "0", "0", "12", 611, false},
        // No payment on a negative PV: the balance's own scale, never PMT's.
        {"12", "6", "-1000", "0", "12", 0, false},
    };
    for (const TCase& c : cases) {
        std::vector<std::uint8_t> block = Block(c.n, c.rate, c.pv, c.pmt, c.pyr);
        TFinPlotModel m;
        EXPECT_EQ(FinBuildPlot(block.data(), k_width, k_height, 2, m), c.message)
            << c.n << " " << c.rate << " " << c.pv << " " << c.pmt << " " << c.pyr;
        EXPECT_EQ(m.reopenNumeric, c.reopen) << c.n;
        if (c.message) {
            EXPECT_TRUE(m.bars.empty());
            EXPECT_EQ(m.plotHeight, -1);
        } else {
            EXPECT_FALSE(m.bars.empty());
        }
    }
}

class FinancePlotView : public FinanceScreen {
protected:
    FinancePlotView() { StartApp(); }
    void Loan() {
        Answer("NbPmt:=360");
        Answer("IPYR:=6");
        Answer("PV:=100000");
        Answer("PMTV:=-599.550525153");
    }
    std::string TakeMessage() {
        auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
        if (!box) return "";
        std::string text = Ascii(box->Text());
        Keys({k_enter});
        return text;
    }
};

TEST_F(FinancePlotView, CursorKeysWalkTheGroups) {
    FixedTwo();
    Loan();
    Keys({k_plot});
    financeapp::CFinancePlot* plot = FinPlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(m_screen.Desktop().Focus(), plot);
    // The window less the settings' (large) font and 33 rows.
    EXPECT_EQ(plot->Model().plotHeight, 111 - 16 - 33);
    EXPECT_EQ(plot->Cursor(), 0);
    EXPECT_EQ(WStrToUtf8(plot->CaptionLine(0)), "1-12 Principal −1228.00");
    EXPECT_EQ(WStrToUtf8(plot->CaptionLine(1)), "Interest −5966.60");
    Keys({k_left});
    EXPECT_EQ(plot->Cursor(), 0);
    Keys({k_right, k_right});
    EXPECT_EQ(plot->Cursor(), 2);
    Keys({61});  // shifted right: the last group
    EXPECT_EQ(plot->Cursor(), 29);
    EXPECT_EQ(WStrToUtf8(plot->CaptionLine(0)).substr(0, 8), "349-360 ");
    Keys({k_right});
    EXPECT_EQ(plot->Cursor(), 29);
    Keys({116});  // alpha left: the first
    EXPECT_EQ(plot->Cursor(), 0);
    Keys({112});
    EXPECT_EQ(plot->Cursor(), 29);
    Keys({65});
    EXPECT_EQ(plot->Cursor(), 0);
    m_screen.Desktop().Repaint(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "finance_amortization_graph"));
    Keys({k_home});
    EXPECT_EQ(FinPlot(), nullptr);
}

TEST_F(FinancePlotView, RefusedGraphReopensTheForm) {
    Answer("NbPmt:=0.5");
    Keys({k_plot});
    EXPECT_EQ(FinPlot(), nullptr);
    EXPECT_EQ(TakeMessage(), "ER: Invalid N");
    EXPECT_NE(FinForm(), nullptr);
    // A failure after the checks keeps the empty graph under its message.
    Answer("NbPmt:=12");
    Answer("PV:=0");
    Answer("PMTV:=0");
    Keys({k_plot});
    ASSERT_NE(FinPlot(), nullptr);
    EXPECT_EQ(TakeMessage(), "ER: Invalid input");
    EXPECT_TRUE(FinPlot()->Model().bars.empty());
}

}  // namespace
