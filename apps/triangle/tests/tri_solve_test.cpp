// TriSolve as a property over the 42 sets of three or more given values: random valid
// triangles from tools/gen_triangle_fixtures.py (laws of sines and cosines in Python), the
// hidden values recomputed; then hand-worked cases, the ambiguous case and the refusals.

#include "apps/triangle/tri_solve.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/num_value.h"

namespace {

using num::Lit;

const TDecimal k_notGiven = num::k_minusOne;

struct TCase {
    int unit = 1, mask = 0, count = 0;
    std::string given[6];
    std::vector<std::vector<std::string>> solutions;
};

std::vector<TCase> ReadCases() {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/triangles.txt");
    std::vector<TCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        TCase c;
        words >> c.unit >> c.mask;
        for (std::string& g : c.given) words >> g;
        words >> c.count;
        c.solutions.resize(std::size_t(c.count), std::vector<std::string>(6));
        for (auto& s : c.solutions)
            for (std::string& v : s) words >> v;
        cases.push_back(c);
    }
    return cases;
}

// Within 1e-8 of the value (of 1 below 1).
bool Near(const TDecimal& got, const TDecimal& want) {
    TDecimal scale = num::Abs(want);
    if (num::Lt(scale, num::k_one)) scale = num::k_one;
    return num::Le(num::Abs(num::Sub(got, want)), num::Mul(scale, Lit("1E-8")));
}

std::string Show(const TDecimal& d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "kind %d exp %d mant %016llx", d.m_kind, d.m_exp,
                  static_cast<unsigned long long>(d.m_mant));
    return buffer;
}

TEST(TriSolve, RecomputesTheHiddenValuesOfRandomTrianglesForEveryKnownSet) {
    std::vector<TCase> cases = ReadCases();
    std::set<int> masks;
    int ambiguous = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " unit " << c.unit << " A "
                                        << c.given[0] << " alpha " << c.given[3]);
        masks.insert(c.mask);
        TDecimal cells[6];
        for (int k = 0; k < 6; ++k) cells[k] = Lit(c.given[k]);
        TTriangleResult r;
        int code = TriSolve(cells, false, c.unit, r);
        if (c.mask == 7) {
            EXPECT_EQ(code, k_triNoSide);
            continue;
        }
        ASSERT_EQ(code, k_triSolved);
        EXPECT_EQ(r.mask, std::uint32_t(~c.mask & 63));
        ASSERT_EQ(r.two + 1, c.count);
        ambiguous += r.two;
        for (int s = 0; s < c.count; ++s) {
            TDecimal values[6];
            int n = TriResultValues(r, s, values), next = 0;
            EXPECT_EQ(n, std::popcount(r.mask));
            for (int k = 0; k < 6; ++k) {
                if (!(r.mask >> (5 - k) & 1)) continue;
                TDecimal want = Lit(c.solutions[std::size_t(s)][std::size_t(k)]);
                EXPECT_TRUE(Near(values[next], want))
                    << "solution " << s + 1 << " cell " << k << " want "
                    << c.solutions[std::size_t(s)][std::size_t(k)] << " got " << Show(values[next]);
                if (s == 0) EXPECT_TRUE(Near(cells[k], want)) << "cell " << k << " not filled";
                ++next;
            }
        }
    }
    EXPECT_EQ(masks.size(), 42u);
    EXPECT_GT(ambiguous, 10);
}

struct TCells {
    TDecimal v[6] = {k_notGiven, k_notGiven, k_notGiven, k_notGiven, k_notGiven, k_notGiven};
    TCells(std::initializer_list<std::pair<int, const char*>> given) {
        for (auto& g : given) v[g.first] = Lit(g.second);
    }
};

enum : int { A = 0, B = 1, C = 2, Al = 3, Be = 4, De = 5 };

// Worked by hand (degrees unless said): the code and, when solved, the values of cells.
TEST(TriSolve, HandWorkedCasesAndRefusals) {
    const struct {
        const char* what;
        TCells cells;
        int unit;
        bool rect;
        int code;
        std::vector<std::pair<int, const char*>> want;
    } cases[] = {
        {"3-4-5",
         {{A, "3"}, {B, "4"}, {C, "5"}},
         1,
         false,
         k_triSolved,
         {{Al, "36.8698976458"}, {Be, "53.1301023542"}, {De, "90"}}},
        {"3-4-5 in radians",
         {{A, "3"}, {B, "4"}, {C, "5"}},
         0,
         false,
         k_triSolved,
         {{Al, "0.643501108793"}, {Be, "0.927295218002"}, {De, "1.57079632679"}}},
        {"3-4-5 with a right delta",
         {{A, "3"}, {B, "4"}, {C, "5"}, {De, "90"}},
         1,
         false,
         k_triSolved,
         {{Al, "36.8698976458"}, {Be, "53.1301023542"}}},
        {"3-4-5 with delta 89",
         {{A, "3"}, {B, "4"}, {C, "5"}, {De, "89"}},
         1,
         false,
         k_triNoSolution,
         {}},
        {"3-4-5 with delta 89.995 (within 0.01 degree)",
         {{A, "3"}, {B, "4"}, {C, "5"}, {De, "89.995"}},
         1,
         false,
         k_triSolved,
         {{Al, "36.8698976458"}}},
        {"angles above the half turn",
         {{C, "1"}, {Al, "100"}, {Be, "90"}},
         1,
         false,
         k_triSumTooLarge,
         {}},
        {"angles above the half turn in radians",
         {{C, "1"}, {Al, "2"}, {Be, "1.2"}},
         0,
         false,
         k_triSumTooLarge,
         {}},
        // Three angles that add up to the half turn up to their last digits are not refused.
        {"angles of pi to 15 digits",
         {{Al, "1.0471975511966"}, {Be, "1.0471975511966"}, {De, "1.0471975511966"}},
         0,
         false,
         k_triNoSide,
         {}},
        {"three sides of zero", {{A, "0"}, {B, "0"}, {C, "0"}}, 1, false, k_triInfinite, {}},
        {"two values", {{A, "3"}, {B, "4"}}, 1, false, k_triNotEnough, {}},
        {"three angles", {{Al, "60"}, {Be, "60"}, {De, "60"}}, 1, false, k_triNoSide, {}},
        {"equilateral",
         {{A, "2"}, {B, "2"}, {C, "2"}},
         1,
         false,
         k_triSolved,
         {{Al, "60"}, {Be, "60"}, {De, "60"}}},
        {"no triangle from three sides",
         {{A, "1"}, {B, "1"}, {C, "3"}},
         1,
         false,
         k_triNoSolution,
         {}},
        {"rect: two legs",
         {{A, "3"}, {B, "4"}},
         1,
         true,
         k_triSolved,
         {{C, "5"}, {Al, "36.8698976458"}, {Be, "53.1301023542"}}},
        {"rect in radians",
         {{A, "1"}, {B, "1"}},
         0,
         true,
         k_triSolved,
         {{C, "1.41421356237"}, {Al, "0.785398163397"}}},
        // h = 8 sin 30 = 4: A within the tolerance of h gives one (nearly right) triangle,
        // beta = asin(4 / 4.005), gamma the rest, C by the law of sines.
        {"SSA at h",
         {{A, "4.005"}, {B, "8"}, {Al, "30"}},
         1,
         false,
         k_triSolved,
         {{Be, "87.1367019001"}, {De, "62.8632980999"}, {C, "7.12826572051"}}},
        {"SSA exactly at h",
         {{A, "4"}, {B, "8"}, {Al, "30"}},
         1,
         false,
         k_triSolved,
         {{Be, "90"}, {De, "60"}}},
        {"SSA below h", {{A, "3.9"}, {B, "8"}, {Al, "30"}}, 1, false, k_triNoSolution, {}},
        // An obtuse given angle needs the longest side opposite it.
        {"SSA obtuse, opposite side shorter",
         {{A, "5.5"}, {B, "6"}, {Al, "120"}},
         1,
         false,
         k_triNoSolution,
         {}},
        {"SSA obtuse, opposite side equal",
         {{A, "6"}, {B, "6"}, {Al, "120"}},
         1,
         false,
         k_triNoSolution,
         {}},
        {"SSA obtuse, opposite side longer",
         {{A, "7"}, {B, "3"}, {Al, "120"}},
         1,
         false,
         k_triSolved,
         {{C, "5"}, {Be, "21.7867892983"}}},
        // With beta given, the second of the two triangles is the one that agrees.
        {"SSA with a check on the second solution",
         {{A, "5"}, {B, "8"}, {Al, "30"}, {Be, "126.869897646"}},
         1,
         false,
         k_triSolved,
         {{C, "3.92820323028"}, {De, "23.1301023542"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDecimal cells[6];
        std::copy(c.cells.v, c.cells.v + 6, cells);
        TTriangleResult r;
        ASSERT_EQ(TriSolve(cells, c.rect, c.unit, r), c.code);
        for (const auto& w : c.want)
            EXPECT_TRUE(Near(cells[w.first], Lit(w.second)))
                << "cell " << w.first << " got " << Show(cells[w.first]);
    }
}

TEST(TriSolve, TheAmbiguousCaseGivesBothTrianglesInOrder) {
    TDecimal cells[6] = {Lit("5"), Lit("8"), k_notGiven, Lit("30"), k_notGiven, k_notGiven};
    TTriangleResult r;
    ASSERT_EQ(TriSolve(cells, false, 1, r), k_triSolved);
    EXPECT_EQ(r.two, 1);
    EXPECT_EQ(r.mask, 0x0Bu);  // C, beta, delta
    TDecimal first[6], second[6];
    TriResultValues(r, 0, first);
    TriResultValues(r, 1, second);
    // C, beta, delta: 4 sqrt 3 + 3, asin 0.8, the rest; then 4 sqrt 3 - 3 and 180 - asin 0.8.
    EXPECT_TRUE(Near(first[0], Lit("9.92820323028")));
    EXPECT_TRUE(Near(first[1], Lit("53.1301023542")));
    EXPECT_TRUE(Near(first[2], Lit("96.8698976458")));
    EXPECT_TRUE(Near(second[0], Lit("3.92820323028")));
    EXPECT_TRUE(Near(second[1], Lit("126.869897646")));
    EXPECT_TRUE(Near(second[2], Lit("23.1301023542")));
}

// The mistakes a change to the solver could make, each with the case that shows it. The
// values are the laws of sines and cosines worked in Python (mpmath, 30 digits) and rounded
// to 12 digits; degrees unless said. Agreement is absolute: within 0.01 in the value's own
// unit, for a triangle of any size.
TEST(TriSolve, TolerancesEdgesAndDegenerateCases) {
    const struct {
        const char* what;
        TCells cells;
        int unit;
        int code;
        int two;
        std::vector<std::pair<int, const char*>> want;
    } cases[] = {
        // Two equal sides: one isosceles triangle, not a second one of zero width.
        {"SSA with equal sides",
         {{A, "5"}, {B, "5"}, {Al, "40"}},
         1,
         k_triSolved,
         0,
         {{C, "7.66044443119"}, {Be, "40"}, {De, "100"}}},
        // A right angle needs the longest side opposite it: an equal side makes no triangle.
        {"right angle opposite a side equal to the other",
         {{A, "5"}, {B, "5"}, {Al, "90"}},
         1,
         k_triNoSolution,
         0,
         {}},
        {"right angle opposite the longer side",
         {{A, "5"}, {B, "3"}, {Al, "90"}},
         1,
         k_triSolved,
         0,
         {{C, "4"}, {Be, "36.8698976458"}, {De, "53.1301023542"}}},
        // h = 8 sin 30 = 4. Within 0.01 of h, below or above it: one right-angled (or nearly
        // right) triangle; C = A sin 60 / sin 30 when the sine is clamped to 1.
        {"A = h - 0.01",
         {{A, "3.99"}, {B, "8"}, {Al, "30"}},
         1,
         k_triSolved,
         0,
         {{C, "6.9108827222"}, {Be, "90"}, {De, "60"}}},
        {"A = h - 0.009",
         {{A, "3.991"}, {B, "8"}, {Al, "30"}},
         1,
         k_triSolved,
         0,
         {{C, "6.91261477301"}, {Be, "90"}, {De, "60"}}},
        {"A = h - 0.005",
         {{A, "3.995"}, {B, "8"}, {Al, "30"}},
         1,
         k_triSolved,
         0,
         {{C, "6.91954297624"}, {Be, "90"}, {De, "60"}}},
        {"A = h + 0.009",
         {{A, "4.009"}, {B, "8"}, {Al, "30"}},
         1,
         k_triSolved,
         0,
         {{C, "7.19668227974"}, {Be, "86.1600803428"}, {De, "63.8399196572"}}},
        {"A = h - 0.02", {{A, "3.98"}, {B, "8"}, {Al, "30"}}, 1, k_triNoSolution, 0, {}},
        {"A = h + 0.02",
         {{A, "4.02"}, {B, "8"}, {Al, "30"}},
         1,
         k_triSolved,
         1,
         {{C, "7.32870291817"}, {Be, "84.2823203147"}, {De, "65.7176796853"}}},
        // The same 0.01 for a large and a small triangle (h = 4000 and h = 0.004).
        {"large: A = h - 0.005",
         {{A, "3999.995"}, {B, "8000"}, {Al, "30"}},
         1,
         k_triSolved,
         0,
         {{C, "6928.19457002"}, {Be, "90"}}},
        {"large: A = h - 0.02",
         {{A, "3999.98"}, {B, "8000"}, {Al, "30"}},
         1,
         k_triNoSolution,
         0,
         {}},
        {"large: A = h + 0.02", {{A, "4000.02"}, {B, "8000"}, {Al, "30"}}, 1, k_triSolved, 1, {}},
        {"small: A = h - 0.0005",
         {{A, "0.0035"}, {B, "0.008"}, {Al, "30"}},
         1,
         k_triSolved,
         0,
         {{C, "0.00606217782649"}, {Be, "90"}}},
        // The role of the sides swapped: C opposite the given delta, B the other side.
        {"C = h - 0.009 with B and delta",
         {{C, "3.991"}, {B, "8"}, {De, "30"}},
         1,
         k_triSolved,
         0,
         {{A, "6.91261477301"}, {Be, "90"}, {Al, "60"}}},
        // A given angle beyond the solver's inputs agrees within 0.01 of its own unit.
        {"3-4-5 with alpha off by 0.009",
         {{A, "3"}, {B, "4"}, {C, "5"}, {Al, "36.8788976458"}},
         1,
         k_triSolved,
         0,
         {{Be, "53.1301023542"}, {De, "90"}}},
        {"3-4-5 with alpha off by 0.011",
         {{A, "3"}, {B, "4"}, {C, "5"}, {Al, "36.8808976458"}},
         1,
         k_triNoSolution,
         0,
         {}},
        {"3000-4000-5000 with delta off by 0.011",
         {{A, "3000"}, {B, "4000"}, {C, "5000"}, {De, "90.011"}},
         1,
         k_triNoSolution,
         0,
         {}},
        {"0.003-0.004-0.005 with delta off by 0.009",
         {{A, "0.003"}, {B, "0.004"}, {C, "0.005"}, {De, "89.991"}},
         1,
         k_triSolved,
         0,
         {{Al, "36.8698976458"}, {Be, "53.1301023542"}}},
        {"3-4-5 in radians with delta 1.57",
         {{A, "3"}, {B, "4"}, {C, "5"}, {De, "1.57"}},
         0,
         k_triSolved,
         0,
         {{Al, "0.643501108793"}, {Be, "0.927295218002"}}},
        {"3-4-5 in radians with delta 1.56",
         {{A, "3"}, {B, "4"}, {C, "5"}, {De, "1.56"}},
         0,
         k_triNoSolution,
         0,
         {}},
        // The angle sum refuses a single angle past the half turn, whatever the sides.
        {"one angle of 181", {{B, "3"}, {C, "4"}, {Al, "181"}}, 1, k_triSumTooLarge, 0, {}},
        {"one angle of 180.001", {{B, "3"}, {C, "4"}, {Al, "180.001"}}, 1, k_triSumTooLarge, 0, {}},
        {"one angle of 3.1416 radians",
         {{B, "3"}, {C, "4"}, {Al, "3.1416"}},
         0,
         k_triSumTooLarge,
         0,
         {}},
        // Three 12-digit thirds of pi pass by a rounding only.
        {"three 12-digit thirds of pi",
         {{A, "1"}, {Al, "1.04719755120"}, {Be, "1.04719755120"}, {De, "1.04719755120"}},
         0,
         k_triSolved,
         0,
         {{B, "1"}, {C, "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDecimal cells[6];
        std::copy(c.cells.v, c.cells.v + 6, cells);
        TTriangleResult r;
        ASSERT_EQ(TriSolve(cells, false, c.unit, r), c.code);
        EXPECT_EQ(r.two, c.two);
        for (const auto& w : c.want)
            EXPECT_TRUE(Near(cells[w.first], Lit(w.second)))
                << "cell " << w.first << " got " << Show(cells[w.first]);
    }
}

// Both triangles come out rounded to 12 digits, the second as well as the first: A = 7,
// B = 10, alpha = 40 (law of sines in Python, 16 digits: 10.43216030467799,
// 66.67417652144138, 73.32582347855862; then 4.888728557701569, 113.3258234785586,
// 26.67417652144138).
TEST(TriSolve, BothAmbiguousTrianglesAreRoundedTo12Digits) {
    TDecimal cells[6] = {Lit("7"), Lit("10"), k_notGiven, Lit("40"), k_notGiven, k_notGiven};
    TTriangleResult r;
    ASSERT_EQ(TriSolve(cells, false, 1, r), k_triSolved);
    ASSERT_EQ(r.two, 1);
    const char* want[2][3] = {{"10.4321603047", "66.6741765214", "73.3258234786"},
                              {"4.8887285577", "113.325823479", "26.6741765214"}};
    for (int s = 0; s < 2; ++s) {
        TDecimal values[6];
        ASSERT_EQ(TriResultValues(r, s, values), 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(num::Eq(values[k], Lit(want[s][k])))
                << "solution " << s + 1 << " value " << k << " got " << Show(values[k]);
    }
}

TEST(TriSolve, EveryModeButRadiansIsDegrees) {
    EXPECT_EQ(TriAngleUnit(0), 0);
    EXPECT_EQ(TriAngleUnit(1), 1);
    EXPECT_EQ(TriAngleUnit(2), 1);  // grads
    EXPECT_TRUE(num::Eq(TriHalfTurn(TriAngleUnit(2)), Lit("180")));
}

}  // namespace
