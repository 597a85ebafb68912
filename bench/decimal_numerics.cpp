// Benchmarks of the root finder, the integrator and the linear fit.
#include <benchmark/benchmark.h>

#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "decimal/num_raw.h"
#include "decimal/num_solve.h"
#include "decimal/num_stat.h"

namespace {

// Times a root search, an integration and a straight-line fit, each driven through a callback:
// Cubic and Sine supply function values, and Pair supplies data points. Inputs that need building
// are made before the timed loops. Cubic works as (x*x - 2)*x - 5 and rounds once, at the end.
void Cubic(const TDecimal& x, void*, TDecimal& out) {  // x^3 - 2x - 5
    TNumRaw r;
    out = r.Round(r.Sub(r.Mul(r.Sub(r.Mul(x, x), num::FromInt(2)), x), num::FromInt(5)));
}

void Sine(const TDecimal& x, void*, TDecimal& out) { DecSin(x, out, k_decAngleRadians); }

// Points lie flat in the vector as x, y, x, y, so point 999 starts at element 1998 and its y
// follows directly.
const TDecimal* Pair(void* data, void*, int32_t, int32_t index) {
    return &static_cast<std::vector<TDecimal>*>(data)->at(2 * static_cast<size_t>(index));
}

void BM_NumSolveRoot(benchmark::State& state) {
    for (auto _ : state) {
        TDecimal root, other;
        // The cubic is -5 at 0 and 975 at 10, so a root lies between the two starting values.
        benchmark::DoNotOptimize(NumSolveRoot(num::FromInt(0), num::FromInt(10), Cubic, nullptr, nullptr, root, other));
    }
}
BENCHMARK(BM_NumSolveRoot);

void BM_NumIntegrate(benchmark::State& state) {
    const TDecimal tol = NumPow10(-10);
    for (auto _ : state) {
        TDecimal value, error;
        benchmark::DoNotOptimize(
            NumIntegrate(Sine, nullptr, tol, num::FromInt(0), num::FromInt(1), value, &error));
    }
}
BENCHMARK(BM_NumIntegrate);

void BM_NumStatFitLinear(benchmark::State& state) {
    std::vector<TDecimal> data;
    TNumRaw r;
    for (int i = 0; i < 1000; ++i) {
        data.push_back(num::FromInt(i));
        // The remainder adds a repeatable scatter of -6 to 6 around y = 3x: for i = 1, 7919 % 13
        // is 2, which gives 3 + 2 - 6 = -1.
        data.push_back(r.Round(r.Add(r.Mul(num::FromInt(3), num::FromInt(i)), num::FromInt((i * 7919) % 13 - 6))));
    }
    for (auto _ : state) {
        TDecimal m, b, corr;
        TNumStatFitResults res;
        // The results are written through these pointers, so the three locals must outlive the
        // call.
        res.m_m = &m;
        res.m_b = &b;
        res.m_r = &corr;
        benchmark::DoNotOptimize(
            NumStatFitLinearFamily(&data, nullptr, 1000, Pair, k_numFitLinear, res));
    }
}
BENCHMARK(BM_NumStatFitLinear);

}  // namespace
