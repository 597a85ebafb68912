// LinSolveCore against exact elimination over fractions: random integer systems of 2 to 5
// equations with one solution, none or infinitely many (tools/gen_linsolver_fixtures.py).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/linsolver/linsolver_core.h"
#include "decimal/num_value.h"
#include "language/num_matrix.h"
#include "language/obj.h"

namespace {

// The tests here compare LinSolveCore with precomputed results read from a text file. ReadSystems
// turns each data line into a record of size, cells, outcome word and expected values. The test
// then builds an n by n + 1 matrix from each record, solves it and checks first the outcome and
// then the values to a tolerance.
struct TSystem {
    int n = 0;
    std::vector<int> cells;
    std::string outcome;
    std::vector<std::string> values;
};

std::vector<TSystem> ReadSystems() {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/systems.txt");
    std::vector<TSystem> systems;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # hold no system.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        TSystem s;
        words >> s.n;
        // Each equation has n coefficients and a constant, so n = 3 reads 12 numbers before the
        // outcome word.
        s.cells.resize(std::size_t(s.n * (s.n + 1)));
        for (int& c : s.cells) words >> c;
        words >> s.outcome;
        // Whatever is left on the line is taken as expected values, so a line may end right after
        // its outcome.
        std::string v;
        while (words >> v) s.values.push_back(v);
        systems.push_back(s);
    }
    return systems;
}

// |got - want| within 1e-10 of |want| (or of 1 for values below 1).
bool Near(const TDecimal& got, const TDecimal& want) {
    // The tolerance grows with the expected value: 50 allows 5E-9, while 0.002 is held to 1E-10
    // because the scale never drops below 1.
    TDecimal scale = num::Abs(want);
    if (num::Lt(scale, num::k_one)) scale = num::k_one;
    return num::Le(num::Abs(num::Sub(got, want)), num::Mul(scale, num::Lit("1E-10")));
}

TEST(LinSolveCore, AgreesWithExactEliminationOnRandomIntegerSystems) {
    std::vector<TSystem> systems = ReadSystems();
    // An unopened data file yields an empty list, which would pass the loop unnoticed without this
    // check.
    ASSERT_GE(systems.size(), 100u);
    int seen[3] = {};
    for (const TSystem& s : systems) {
        SCOPED_TRACE(testing::Message() << s.n << " equations, first cell " << s.cells[0]);
        TQVObj* m = NumNewMatrix(k_matMatrix, s.n, s.n + 1, k_matFillZero, false);
        ObjAddRef(m);
        // Cells are listed row by row: with n = 3, k = 6 lands in row 1, column 2.
        for (int k = 0; k < int(s.cells.size()); ++k)
            m->SetMatrixCell(k / (s.n + 1), k % (s.n + 1), num::FromInt(s.cells[k]));
        TDecimal out[k_linMaxEquations];
        int outcome = LinSolveCore(m, out);
        ObjRelease(m);
        // A word other than "one" or "none" counts as many solutions.
        const int want = s.outcome == "one"    ? k_linOneSolution
                         : s.outcome == "none" ? k_linNoSolution
                                               : k_linManySolutions;
        ++seen[want];
        ASSERT_EQ(outcome, want);
        for (int k = 0; k < int(s.values.size()); ++k) {
            TDecimal expected = num::Lit(s.values[std::size_t(k)]);
            EXPECT_TRUE(Near(out[k], expected))
                << "value " << k + 1 << " want " << s.values[std::size_t(k)];
        }
    }
    // The data must exercise each outcome more than 20 times, or agreement would prove little
    // about it.
    EXPECT_GT(seen[k_linOneSolution], 20);
    EXPECT_GT(seen[k_linNoSolution], 20);
    EXPECT_GT(seen[k_linManySolutions], 20);
}

}  // namespace
