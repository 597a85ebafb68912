// InferCompute against tools/gen_inference_fixtures.py (mpmath at 30 digits: normal and t
// tails and quantiles, pooled and Welch T with unrounded Welch degrees of freedom, the
// proportion z), then the refusals and what they leave in the block.

#include "apps/inference/infer_compute.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/inference/infer_data.h"
#include "decimal/num_value.h"

namespace {

// Checks InferCompute from three sides, working on a local data block each time. Reference cases
// are read from a text file into TCase, loaded into a block by Prepare, computed, and compared
// cell by cell through Close. Refused inputs are tried with a marker in the result cells, to show
// that a failure leaves them untouched. Last, pairs of blocks that differ only in Pooled are
// computed and their bytes compared.
struct TCase {
    std::string line;
    bool interval = false;
    int type = 0, alt = 0, pooled = 0;
    std::vector<std::pair<int, std::string>> inputs, expected;
};

// A line holds the method, type, alternative and pooled flag, then cell=value pairs; those after
// "->" are expected results. In "test 0 2 0 3=0.5 -> 7=1.25", cell 3 is an input and cell 7 must
// come out as 1.25. Blank lines and lines starting with # are skipped. A file that can't be opened
// gives an empty list.
std::vector<TCase> ReadCases() {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/inference_cases.txt");
    std::vector<TCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        TCase c;
        c.line = line;
        std::istringstream words(line);
        std::string method, word;
        words >> method >> c.type >> c.alt >> c.pooled;
        c.interval = method == "interval";
        bool results = false;
        while (words >> word) {
            if (word == "->") {
                results = true;
                continue;
            }
            const auto eq = word.find('=');
            (results ? c.expected : c.inputs)
                .emplace_back(std::stoi(word.substr(0, eq)), word.substr(eq + 1));
        }
        cases.push_back(c);
    }
    return cases;
}

// Relative agreement to 10 significant digits (the library works to 12).
bool Close(const TDecimal& got, const std::string& want) {
    const TDecimal w = num::Lit(want);
    TDecimal scale = num::Abs(w);
    // Below 1 the tolerance becomes absolute, so values near zero are not held to an impossible
    // relative error: 250 allows 2.5E-8, while 0.001 allows 1E-10 and not 1E-13.
    if (num::Lt(scale, num::k_one)) scale = num::k_one;
    const TDecimal diff = num::Abs(num::Sub(got, w));
    return num::Le(diff, num::Mul(scale, num::Lit("1E-10")));
}

// For failure messages: the mantissa is printed in hex and the exponent in decimal.
std::string Show(const TDecimal& d) {
    std::ostringstream s;
    s << (d.m_kind < 0 ? "-" : "") << std::hex << d.m_mant << "e" << std::dec << d.m_exp;
    return s.str();
}

// The reset must come first, because callers pass an uninitialised array; it also gives cells the
// case does not list their default values.
void Prepare(std::uint8_t* block, const TCase& c) {
    InferResetBlock(block);
    InferSetMethod(block, c.interval);
    InferSetType(block, c.type);
    InferSetAltHyp(block, c.alt);
    InferSetPooled(block, c.pooled != 0);
    for (const auto& [cell, text] : c.inputs) InferSetCell(block, cell, num::Lit(text));
}

TEST(InferCompute, AgreesWithTheIndependentReference) {
    const std::vector<TCase> cases = ReadCases();
    // The exact count stops a missing or shortened file from passing with few or no comparisons.
    // Update it when cases are added.
    ASSERT_EQ(cases.size(), 26u);
    for (const TCase& c : cases) {
        std::uint8_t block[k_inferBlockBytes];
        Prepare(block, c);
        const TDecStatus st = InferCompute(block);
        EXPECT_TRUE(st == 0 || st == 1) << c.line;
        for (const auto& [cell, text] : c.expected) {
            const TDecimal got = InferCellValue(block, cell);
            EXPECT_TRUE(Close(got, text)) << c.line << "\n cell " << cell << " got " << Show(got);
        }
        // An interval's C is an input: it stays as typed.
        for (const auto& [cell, text] : c.inputs)
            if (c.interval && cell == k_infConf)
                EXPECT_TRUE(num::Eq(InferCellValue(block, cell), num::Lit(text))) << c.line;
    }
}

// Results outside the block's default: written only on success.
TEST(InferCompute, RefusedInputsStoreNothing) {
    struct TRefusal {
        bool interval;
        int type, cell;
        const char* value;
        TDecStatus status;
    };
    // Each entry changes one cell from the defaults. With the default n1 of 50, an x1 of 51 is
    // more successes than trials. An x1 of 50 makes the proportion 1, so the interval has no
    // spread, and this is reported with a different status.
    const TRefusal refusals[] = {
        {false, 0, k_infAlpha, "1", 24}, {false, 0, k_infAlpha, "0", 24},
        {true, 0, k_infConf, "1", 24},   {false, 0, k_infSigma1, "0", 24},
        {false, 2, k_infX1, "51", 24},   {false, 2, k_infX1, "2.5", 24},
        {false, 4, k_infN1, "1", 24},    {true, 5, k_infN2, "1", 24},
        {false, 2, k_infPi0, "1", 24},   {true, 2, k_infX1, "50", 59},
    };
    for (const TRefusal& r : refusals) {
        std::uint8_t block[k_inferBlockBytes];
        InferResetBlock(block);
        InferSetMethod(block, r.interval);
        InferSetType(block, r.type);
        InferSetCell(block, r.cell, num::Lit(r.value));
        // The marker differs from the zeros of a reset block, so storing zeros on failure would be
        // noticed too.
        const TDecimal marker = num::Lit("123");
        for (int k = k_infTestScore; k < k_inferCells; ++k) InferSetCell(block, k, marker);
        EXPECT_EQ(InferCompute(block), r.status) << r.type << " cell " << r.cell << "=" << r.value;
        for (int k = k_infTestScore; k < k_inferCells; ++k)
            EXPECT_TRUE(num::Eq(InferCellValue(block, k), marker)) << "cell " << k;
    }
}

// Pooled changes the two T µ1-µ2 computations and nothing else.
TEST(InferCompute, PooledMattersOnlyForTheTwoSampleT) {
    for (int interval = 0; interval < 2; ++interval) {
        for (int type = 0; type < 6; ++type) {
            std::uint8_t a[k_inferBlockBytes], b[k_inferBlockBytes];
            InferResetBlock(a);
            InferSetMethod(a, interval);
            InferSetType(a, type);
            // Copied after the method and type are set, so Pooled is the only difference between
            // the two inputs.
            std::copy(a, a + k_inferBlockBytes, b);
            InferSetPooled(b, true);
            InferCompute(a);
            InferCompute(b);
            // Cells take 16 bytes, so this compares cells 0 to k_infScale + 1. The range must end
            // before the flag byte, where the pooled bit always differs.
            const bool same = std::equal(a, a + k_infScale * 16 + 32, b);
            // The default samples are of equal size, so the pooled and Welch standard errors
            // coincide; the difference comes from the degrees of freedom, 98 against about 97.7.
            EXPECT_EQ(same, type != 5) << interval << " " << type;
        }
    }
}

}  // namespace
