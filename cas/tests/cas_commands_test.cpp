// The giac-computed commands through the home command line: worked cases, argument errors,
// number theory against an independent reference, and the shapes of the matrix answers.

#include <fstream>

#include "cas/cas_commands.h"
#include "cas/tests/cas_fixture.h"
#include "language/cmd_registry.h"

namespace {

using cas_test::TCasFixture;

struct TCase {
    const char* entry;
    const char* answer;
};

class CasCommands : public TCasFixture {
protected:
    void Check(const TCase* cases, size_t n) {
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(Enter(cases[i].entry), cases[i].answer) << cases[i].entry;
    }
};

TEST_F(CasCommands, IntegerArithmeticWorkedCases) {
    const TCase cases[] = {
        {"iquo(7,2)", "3"}, {"irem(7,2)", "1"}, {"powmod(2,10,1000)", "24"}, {"igcd(12,18,27)", "3"},
        {"iegcd(3,5)", "[2,-1,1]"}, {"numer(6,4)", "3"}, {"denom(6,4)", "2"},
        {"ichinrem([2,3],[3,5])", "[8,15]"},
        // Integers beyond 2^53 cross exactly (a double would lose the remainder); the
        // quotient 14285714285714285714 comes back rounded once to 12 digits.
        {"irem(123456789012E10,7)", "2"}, {"iquo(1E20,7)", "1.42857142857E19"},
    };
    Check(cases, std::size(cases));
}

TEST_F(CasCommands, IntegerArgumentsAreCheckedBeforeGiacSeesThem) {
    const TCase cases[] = {
        {"iquo(7.5,2)", "ER: Invalid input"}, {"iquo(\"a\",2)", "ER: Bad argument type"},
        {"nextprime(2.5)", "ER: Invalid input"}, {"isprime(0.5)", "ER: Invalid input"},
        {"numer(0,0)", "ER: 0/0"}, {"ifactor(\"x\")", "ER: Bad argument type"},
        {"ichinrem(2,[3,5])", "ER: Bad argument type"},
        // A huge integer is still an exact integer, never a default value.
        {"isprime(1E20)", "0"}, {"nextprime(1E12)", "1000000000040"}  // 1000000000039 in 12 digits,
    };
    Check(cases, std::size(cases));
}

TEST_F(CasCommands, InverseDistributions) {
    const TCase cases[] = {
        {"binomial_icdf(10,0.5,0.5)", "5"}, {"poisson_icdf(4,0.5)", "4"},
        {"binomial_icdf(\"a\",0.5,0.5)", "ER: Invalid input"},
    };
    Check(cases, std::size(cases));
}

TEST_F(CasCommands, NumberTheoryMatchesTheIndependentReference) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/number_theory.txt");
    ASSERT_TRUE(in) << "number_theory.txt";
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        const size_t arrow = line.find(" -> ");
        ASSERT_NE(arrow, std::string::npos) << line;
        EXPECT_EQ(Enter(line.substr(0, arrow)), line.substr(arrow + 4)) << line;
        ++count;
    }
    EXPECT_GT(count, 100);
}

TEST_F(CasCommands, MatrixWorkedCases) {
    const TCase cases[] = {
        {"EIGENVAL([[2,0],[0,3]])", "[2,3]"}, {"EIGENVAL([[0,-1],[1,0]])", "[-i,i]"},
        {"POLYROOT([1,0,-1])", "[-1,1]"}, {"POLYROOT([[1,2],[3,4]])", "ER: Invalid dimension"},
        {"RANK([[1,2],[2,4]])", "1"}, {"RREF([[1,2,3],[4,5,6]])", "[[1,0,-1],[0,1,2]]"},
        {"SPECRAD([[1,2],[3,4]])", "5.37228132327"}, {"SPECNORM([[1,2],[3,4]])", "5.46498570422"},
        {"SVL([[1,2],[3,4]])", "[.365966190626,5.46498570422]"}, {"COND([[1,2],[3,4]])", "21"},
        {"RANK(5)", "ER: Bad argument type"}, {"LSQ([[1,2],[3,4]],5)", "ER: Bad argument type"},
    };
    Check(cases, std::size(cases));
}

TEST_F(CasCommands, RrefCleansRoundOffResiduesAgainstTheArgumentsScale) {
    // Exact reduction of these decimals leaves residues near 1E-13 beside entries of size 1.
    EXPECT_EQ(Enter("RREF([[0.1,0.2],[0.3,0.6]])"), "[[1,2],[0,0]]");
}

TEST_F(CasCommands, ListAnswersHoldTwoOrThreeMatrices) {
    const TCase cases[] = {
        {"SIZE(EIGENVV([[1,2],[3,4]]))", "2"}, {"SIZE(SCHUR([[1,2],[3,4]]))", "2"},
        {"SIZE(LU([[1,2],[3,4]]))", "3"}, {"SIZE(QR([[1,2],[3,4]]))", "3"},
        {"SIZE(SVD([[1,2],[3,4]]))", "3"}, {"SIZE(LQ([[1,2],[3,4]]))", "3"},
        {"LU([[1,2],[3,4]])", "{[[1,0],[.333333333333,1]],[[3,4],[0,.666666666667]],[[0,1],[1,0]]}"},
    };
    Check(cases, std::size(cases));
}

TEST_F(CasCommands, DerivativeAndIntegralRows) {
    const TCase cases[] = {
        {"\xe2\x88\x82(X^2,X=3)", "6"},
        {"\xe2\x88\xab(X^2,X,0,3)", "9"},
        {"\xe2\x88\xab(2*X,X,1,2)", "3"},
    };
    Check(cases, std::size(cases));
}

}  // namespace

namespace {

// Every giac-computed row of the command table takes the bridge's routine: none is left
// answering "undefined native call".
TEST_F(CasCommands, EveryGiacComputedRowIsRegistered) {
    for (int i = 0; i < k_casRowCount; ++i) {
        const std::u16string row = k_casRows[i].m_row;
        EXPECT_TRUE(CmdRegisterRoutine(row.c_str(), CasRoutine(k_casRows[i].m_routine), nullptr))
            << cas_test::Plain(row);
    }
    const char* entries[] = {"idivis(12)", "ithprime(3)", "euler(10)", "prevprime(10)", "SVL([[1]])"};
    for (const char* entry : entries) EXPECT_EQ(Enter(entry).find("native"), std::string::npos) << entry;
}

}  // namespace
