// The amortization table's rows against schedules simulated payment by payment in Python
// decimal (tools/gen_finance_fixtures.py), whatever order the cells are asked in, and the
// group size that the form keeps whole.

#include "apps/finance/fin_amort.h"

#include "apps/finance/fin_form.h"
#include "apps/finance/tests/fin_fixture.h"

using namespace fin_test;

namespace {

struct TSchedule {
    std::vector<std::string> head;            // N I%YR PV PMT P/YR C/YR BEG group places
    std::vector<std::vector<TDecimal>> rows;  // principal interest balance
};

std::vector<TSchedule> Schedules() {
    std::vector<TSchedule> all;
    for (const std::string& line : FixtureLines("finance_schedule.txt")) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        std::vector<std::string> fields;
        for (std::string f; in >> f;) fields.push_back(f);
        if (word == "schedule") {
            all.push_back(TSchedule{fields, {}});
        } else if (!all.empty()) {
            all.back().rows.push_back({Number(fields[1]), Number(fields[2]), Number(fields[3])});
        }
    }
    return all;
}

std::vector<std::uint8_t> BlockOf(const TSchedule& s) {
    std::vector<std::uint8_t> block(k_finBlockBytes);
    FinResetBlock(block.data());
    const std::uint32_t at[8] = {k_finN,   k_finIYR, k_finPV,  k_finPMT,
                                 k_finPYR, k_finCYR, k_finBEG, k_finGroup};
    for (int k = 0; k < 8; ++k) FinSet(block.data(), at[k], Number(s.head[std::size_t(k)]));
    return block;
}

// Rounded schedules are exact in their places (one unit of slack for the 12-digit rounding
// of the parts); the closed form, like the solvers, within a few units of the balance's
// twelfth digit.
bool RowMatches(const TSchedule& s, const TDecimal& got, const TDecimal& want) {
    const int places = std::stoi(s.head[8]);
    return Near(got, want, places <= 10 ? 1 : 5, Number(s.head[2]));
}

TEST(FinanceAmortization, RowsMatchTheSimulatedSchedule) {
    const std::vector<TSchedule> all = Schedules();
    ASSERT_EQ(all.size(), 3u);
    for (const TSchedule& s : all) {
        std::vector<std::uint8_t> block = BlockOf(s);
        const int places = std::stoi(s.head[8]);
        EXPECT_TRUE(num::Eq(FinAmortLastRow(block.data()), num::FromInt(int(s.rows.size()))));
        for (std::size_t x = 0; x < s.rows.size(); ++x) {
            TFinAmortRow row;
            TDecStatus st = FinAmortRow(block.data(), num::FromInt(int(x + 1)), places, row);
            ASSERT_TRUE(st == 0 || st == 1) << s.head[0] << " row " << x + 1;
            const TDecimal got[3] = {row.principal, row.interest, row.balance};
            for (int c = 0; c < 3; ++c)
                EXPECT_TRUE(RowMatches(s, got[c], s.rows[x][std::size_t(c)]))
                    << "N " << s.head[0] << " group " << s.head[7] << " row " << x + 1 << " column "
                    << c;
        }
    }
}

// A repaint, a scroll or a copy asks cells in any order: backwards, the balance before the
// principal, one column down the whole table. Every cell still belongs to its own row, and
// the last row computed is kept with the data.
TEST(FinanceAmortization, CellsAskedInAnyOrderKeepTheirRow) {
    const TSchedule s = Schedules().front();
    std::vector<std::uint8_t> block = BlockOf(s);
    CFinAmortRows rows;
    const int count = int(s.rows.size());
    for (int x = count; x >= 1; --x) {
        for (int c : {2, 1, 0}) {
            TDecimal got = rows.Cell(block.data(), num::FromInt(x), c, 2);
            EXPECT_TRUE(RowMatches(s, got, s.rows[std::size_t(x - 1)][std::size_t(c)]))
                << "row " << x << " column " << c;
        }
    }
    for (int c : {1, 2})
        for (int x = 1; x <= count; ++x)
            EXPECT_TRUE(RowMatches(s, rows.Cell(block.data(), num::FromInt(x), c, 2),
                                   s.rows[std::size_t(x - 1)][std::size_t(c)]))
                << "row " << x << " column " << c;
    rows.Cell(block.data(), num::FromInt(5), 1, 2);
    rows.Clear();
    rows.Cell(block.data(), num::FromInt(3), 2, 2);
    EXPECT_TRUE(RowMatches(s, FinGet(block.data(), k_finLastPrincipal), s.rows[2][0]));
    EXPECT_TRUE(RowMatches(s, FinGet(block.data(), k_finLastInterest), s.rows[2][1]));
}

// The group size follows N as the form changes it, and never becomes a fraction: such an
// N is refused (false) where it is typed.
TEST(FinanceAmortization, GroupSizeFollowsNAndStaysWhole) {
    struct TCase {
        const char *oldN, *newN, *group, *pyr;
        bool accepted;
        const char* result;
    };
    const TCase cases[] = {
        {"0", "360", "12", "12", true, "12"},      // N above the group: kept
        {"360", "6", "12", "12", true, "6"},       // N below the group: |N|
        {"6", "360", "6", "12", true, "12"},       // grows past it again: P/YR
        {"6", "10", "6", "12", true, "10"},        // ... or |N| while below P/YR
        {"0", "-5", "12", "12", true, "5"},        // negative N: |N|
        {"0", "0", "12", "12", true, "1"},         // at least 1
        {"0", "0.5", "12", "12", true, "1"},       // below 1: 1
        {"360", "10.5", "12", "12", false, ""},    // would make the group 10.5
        {"6", "10.5", "6", "12", false, ""},       // likewise on the way up
        {"6", "100.5", "6", "12", true, "12"},     // P/YR: whole
        {"360", "100.5", "12", "12", true, "12"},  // above the group: kept
    };
    for (const TCase& c : cases) {
        TDecimal out;
        const bool ok = FinGroupAfterN(num::Lit(c.oldN), num::Lit(c.newN), num::Lit(c.group),
                                       num::Lit(c.pyr), out);
        EXPECT_EQ(ok, c.accepted) << c.oldN << " -> " << c.newN;
        if (ok) EXPECT_TRUE(num::Eq(out, num::Lit(c.result))) << c.oldN << " -> " << c.newN;
    }
    EXPECT_TRUE(FinGroupAllowed(num::Lit("12"), num::Lit("360")));
    EXPECT_TRUE(FinGroupAllowed(num::Lit("360"), num::Lit("360")));
    EXPECT_FALSE(FinGroupAllowed(num::Lit("361"), num::Lit("360")));
    EXPECT_FALSE(FinGroupAllowed(num::Lit("0"), num::Lit("360")));
    EXPECT_FALSE(FinGroupAllowed(num::Lit("2.5"), num::Lit("360")));
}

}  // namespace
