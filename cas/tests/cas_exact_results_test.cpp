// Results whose exact value giac knows keep the digits the calculator can show: exact
// integers are never cut by the matrix clean-up rule, integral cells of ichinrem cross as
// exact integers, and definite integrals whose exact antiderivative cancels are evaluated with
// enough precision (checked against mpmath).

#include <cmath>
#include <fstream>

#include "cas/tests/cas_fixture.h"

namespace {

using cas_test::TCasFixture;

class CasExactResults : public TCasFixture {};

struct TCase {
    const char* m_entry;
    const char* m_answer;
};

TEST_F(CasExactResults, IntegerResultsKeepEveryDigit) {
    // Worked by hand: the root and the eigenvalue are the entry itself; the second pivot of LU
    // is 2 - 100003300009/3 = -33334433334.333...; the remainders by sympy's crt.
    const TCase cases[] = {
        {"POLYROOT([1,-100003300009])", "[100003300009]"},
        {"POLYROOT([1,-100003300000])", "[100003300000]"},
        {"EIGENVAL([[100003300009]])", "[100003300009]"},
        {"LU([[1,2],[3,100003300009]])",
         "{[[1,0],[.333333333333,1]],[[3,100003300009],[0,-33334433334.3]],[[0,1],[1,0]]}"},
        {"ichinrem([2,3],[3,5])", "[8,15]"},
        {"ichinrem([2,1000000007],[3,1000000009])", "[5.000000075E17,1.000000016E18]"},
        {"ichinrem([5,999999999989],[7,999999999959])", "[6.66666666633E22,9.99999999948E23]"},
        {"ichinrem([1,100000000003],[2,100000000019],[3,100000000057])",
         "[9.49865985156E32,1.00000000079E33]"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Enter(c.m_entry), c.m_answer) << c.m_entry;
}

TEST_F(CasExactResults, ThresholdRowsStillCleanFloatRoundOff) {
    // A float eigenvalue beside a scale of 1 loses its round-off; an integral one stays whole.
    EXPECT_EQ(Enter("EIGENVAL([[2,0],[0,3]])"), "[2,3]");
    EXPECT_EQ(Enter("RREF([[1,2,3],[4,5,6]])"), "[[1,0,-1],[0,1,2]]");
}

// The calculator's answer as a number ("-3.5E-7", ".5").
double Number(const std::string& text) {
    std::string plain = text;
    if (!plain.empty() && plain[0] == '.') plain = "0" + plain;
    if (plain.size() > 1 && plain[0] == '-' && plain[1] == '.') plain.insert(1, "0");
    return std::stod(plain);
}

TEST_F(CasExactResults, DefiniteIntegralsAreRightToTwelveDigits) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/definite_integrals.txt");
    ASSERT_TRUE(in) << "definite_integrals.txt";
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        size_t at = 0;
        for (size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
            f.push_back(line.substr(at, bar - at));
        f.push_back(line.substr(at));
        ASSERT_EQ(f.size(), 4u) << line;
        const std::string entry = "\xe2\x88\xab(" + f[0] + ",X," + f[1] + "," + f[2] + ")";
        const std::string answer = Enter(entry);
        const double expected = std::stod(f[3]);
        ASSERT_NO_THROW(Number(answer)) << entry << " -> " << answer;
        // Twelve correct digits: within one unit of the twelfth.
        EXPECT_LE(std::fabs(Number(answer) - expected), 1e-11 * std::fabs(expected))
            << entry << " -> " << answer;
        ++count;
    }
    EXPECT_GE(count, 16);
}

}  // namespace
