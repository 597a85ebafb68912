// The Finance app's commands and variables from the Home line: the Calc commands against
// the annuity equation worked in Python decimal (tools/gen_finance_fixtures.py), the
// defaults of their optional arguments, their refusals, DoFinance on the app's data, and
// the variables' setters.

#include <map>

#include "apps/finance/tests/fin_fixture.h"

using namespace fin_test;

namespace {

// The largest magnitude among an entry's numeric arguments.
TDecimal LargestArgument(const std::string& entry) {
    TDecimal largest = num::k_zero;
    std::string args = entry.substr(entry.find('(') + 1);
    args.pop_back();
    std::istringstream in(args);
    for (std::string a; std::getline(in, a, ',');) {
        TDecimal v = num::Abs(Number(a));
        if (num::IsFinite(v) && num::Gt(v, largest)) largest = v;
    }
    return largest;
}

class FinanceCommands : public FinanceScreen {
protected:
    FinanceCommands() { StartApp(); }
};

TEST_F(FinanceCommands, CalcCommandsMatchTheAnnuityEquation) {
    int checked = 0;
    for (const std::string& line : FixtureLines("finance_commands.txt")) {
        const std::size_t arrow = line.find(" -> ");
        ASSERT_NE(arrow, std::string::npos) << line;
        const std::string entry = line.substr(0, arrow), want = line.substr(arrow + 4);
        const std::string got = Answer(entry);
        if (want.rfind("ER:", 0) == 0) {
            EXPECT_EQ(got, want) << entry;
        } else {
            // The rate iteration stops at a relative change below 1E-12: 5 units; the
            // closed forms 3 units, as the library's own tests allow.
            // A result that cancels down from the cash flows keeps their precision only.
            const int units = entry.rfind("CalcIPYR", 0) == 0 ? 5 : 3;
            EXPECT_TRUE(Near(Number(got), Number(want), units, LargestArgument(entry)))
                << entry << " gave " << got << ", expected " << want;
        }
        ++checked;
    }
    EXPECT_GE(checked, 20);
}

// The edge cases of the argument defaults: P/YR = C/YR = 12 and payments at the beginning
// when only four values are given, C/YR following a given P/YR.
TEST_F(FinanceCommands, MissingArgumentsTakeTheirDefaults) {
    EXPECT_EQ(Answer("CalcPMT(360,6,100000,0)"), Answer("CalcPMT(360,6,100000,0,12,12,0)"));
    EXPECT_NE(Answer("CalcPMT(360,6,100000,0)"), Answer("CalcPMT(360,6,100000,0,12,12,1)"));
    EXPECT_EQ(Answer("CalcFV(10,5,-100,0,1)"), Answer("CalcFV(10,5,-100,0,1,1,0)"));
    EXPECT_NE(Answer("CalcFV(10,5,-100,0,1)"), Answer("CalcFV(10,5,-100,0,1,12,0)"));
    EXPECT_EQ(Answer("CalcPMT(360,6,100000,0,12,12,7)"), Answer("CalcPMT(360,6,100000,0,12,12,1)"));
}

// DoFinance solves from the app's data what the Calc command solves from its arguments.
TEST_F(FinanceCommands, DoFinanceSolvesTheNamedValueIntoTheData) {
    std::map<std::string, TDecimal> want;
    for (const std::string& line : FixtureLines("finance_commands.txt")) {
        const std::size_t arrow = line.find(" -> ");
        want[line.substr(0, arrow)] = Number(line.substr(arrow + 4));
    }
    Answer("NbPmt:=360");
    Answer("IPYR:=6");
    Answer("PV:=100000");
    Answer("FV:=0");
    // The app's own default is payments at the end of each period (BEG = 1).
    EXPECT_EQ(Answer("BEG"), "1");
    const TDecimal payment = want["CalcPMT(360,6,100000,0,12,12,1)"];
    for (const char* name : {"PMTV", "PMT"}) {
        Answer("PMTV:=0");
        EXPECT_TRUE(Near(Number(Answer(std::string("DoFinance(") + name + ")")), payment, 3))
            << name;
        EXPECT_TRUE(Near(Get(k_finPMT), payment, 3)) << name;
    }
    Answer("PMTV:=-599.55");
    const TDecimal n = want["CalcNbPmt(6,100000,-599.55,0,12,12,1)"];
    EXPECT_TRUE(Near(Number(Answer("DoFinance(N)")), n, 3));
    EXPECT_TRUE(Near(Number(Answer("NbPmt")), n, 3));
    Answer("NbPmt:=360");
    const TDecimal rate = want["CalcIPYR(360,100000,-599.55,0,12,12,1)"];
    EXPECT_TRUE(Near(Number(Answer("DoFinance(I)")), rate, 5));
    EXPECT_TRUE(Near(Number(Answer("DoFinance(IPYR)")), rate, 5));
    Answer("IPYR:=6");
    EXPECT_TRUE(Near(Number(Answer("DoFinance(PV)")), want["CalcPV(360,6,-599.55,0,12,12,1)"], 3));
    Answer("PV:=100000");
    // FV cancels down from balances of about 6E5.
    EXPECT_TRUE(Near(Number(Answer("DoFinance(FV)")), want["CalcFV(360,6,100000,-599.55,12,12,1)"],
                     3, num::Lit("6E5")));
    // Refusals leave the data as it was.
    const TDecimal pmt = Get(k_finPMT);
    EXPECT_EQ(Answer("DoFinance(X)"), "ER: Invalid input");
    EXPECT_EQ(Answer("DoFinance(2*PMTV)"), "ER: Invalid input");
    Answer("IPYR:=-100");
    EXPECT_EQ(Answer("DoFinance(PMTV)"), "ER: Invalid I%");
    EXPECT_TRUE(num::Eq(Get(k_finPMT), pmt));
}

TEST_F(FinanceCommands, VariablesKeepTheirRules) {
    struct TCase {
        const char* entry;
        const char* answer;
    };
    const TCase cases[] = {
        {"BEG:=5", "1"},
        {"BEG", "1"},
        {"BEG:=0", "0"},
        {"BEG", "0"},
        {"BEG:=\"x\"", "ER: Invalid input"},
        {"PPYR:=4", "4"},
        {"PPYR", "4"},
        {"PPYR:=1.5", "ER: Out of bounds"},
        {"CPYR:=0", "ER: Out of bounds"},
        {"CPYR:=-12", "ER: Out of bounds"},
        {"PPYR", "4"},
        {"CPYR", "12"},
        {"NbPmt:=10.5", "10.5"},
        {"NbPmt", "10.5"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << c.entry;
}

}  // namespace
