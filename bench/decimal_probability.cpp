// Speed of the main probability, distribution and finance routines on typical arguments
// (each call should stay well under 20 microseconds).
#include <benchmark/benchmark.h>

#include "decimal/num_arith.h"
#include "decimal/num_distributions.h"
#include "decimal/num_random_gamma.h"
#include "decimal/num_tvm.h"

namespace {

using num::Lit;

// Standard normal tails over the series and continued-fraction regions.
void BM_NumNormalUpperTail(benchmark::State& state) {
    // The literals are converted once, before the loop, so their parsing is not timed. The wrap
    // value 5 below is written by hand and must follow the length of this array, or the index
    // would skip values or run past the end.
    const TDecimal zs[] = {Lit("0.5"), Lit("-1.7"), Lit("2.4"), Lit("-3.9"), Lit("6.2")};
    TDecimal out;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumNormalUpperTail(num::k_zero, num::k_one, zs[i], out));
        i = (i + 1) % 5;
    }
}
BENCHMARK(BM_NumNormalUpperTail);

void BM_NumStudentCdf(benchmark::State& state) {
    // The two arrays are read in step, so they must keep equal lengths; the last pair has a
    // fractional first argument, 2.5 with 3.3.
    const TDecimal dfs[] = {Lit("3"), Lit("10"), Lit("29"), Lit("2.5")};
    const TDecimal ts[] = {Lit("1.2"), Lit("-2.1"), Lit("0.4"), Lit("3.3")};
    TDecimal out;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumStudentCdf(dfs[i], ts[i], out));
        i = (i + 1) % 4;
    }
}
BENCHMARK(BM_NumStudentCdf);

void BM_NumIncBeta(benchmark::State& state) {
    // One call takes the same position from all three arrays: the third passes 0.5, 20 and 0.05.
    const TDecimal as[] = {Lit("2"), Lit("10"), Lit("0.5"), Lit("30")};
    const TDecimal bs[] = {Lit("3"), Lit("10"), Lit("20"), Lit("40")};
    const TDecimal xs[] = {Lit("0.4"), Lit("0.5"), Lit("0.05"), Lit("0.45")};
    TDecimal out;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumIncBeta(as[i], bs[i], xs[i], out));
        i = (i + 1) % 4;
    }
}
BENCHMARK(BM_NumIncBeta);

void BM_NumFactorial(benchmark::State& state) {
    // The values run from a short product to 253!, about 5.2E499; 7.5 is not an integer, so no
    // plain product of whole numbers gives its result.
    const TDecimal xs[] = {Lit("20"), Lit("69"), Lit("170"), Lit("253"), Lit("7.5")};
    TDecimal out;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumFactorial(xs[i], out));
        i = (i + 1) % 5;
    }
}
BENCHMARK(BM_NumFactorial);

// A 30-year monthly mortgage's rate from its payment, the Finance app's default seed 0.
void BM_NumTvmSolveIYR(benchmark::State& state) {
    // The payment has the opposite sign to the loan, as money paid against money received. At 6% a
    // year, or 0.5% a month, 100000 over 360 months costs about 599.55 a month, so the rate sought
    // is close to 6.
    const TDecimal n = Lit("360"), pv = Lit("100000"), pmt = Lit("-599.55"), fv = Lit("0");
    const TDecimal twelve = Lit("12");
    TDecimal iyr;
    for (auto _ : state) {
        // Resetting the rate gives every solve the same starting value, whatever the previous
        // iteration left in it.
        iyr = num::k_zero;
        benchmark::DoNotOptimize(
            NumTvmSolveIYR(n, iyr, pv, pmt, fv, twelve, twelve, 0, nullptr, 0));
    }
}
BENCHMARK(BM_NumTvmSolveIYR);

void BM_NumIncGammaInverse(benchmark::State& state) {
    // Both arrays are indexed together, and each second argument is a probability strictly between
    // 0 and 1.
    const TDecimal as[] = {Lit("2.5"), Lit("5"), Lit("0.5")};
    const TDecimal ps[] = {Lit("0.5"), Lit("0.95"), Lit("0.3")};
    TDecimal out;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumIncGammaInverse(as[i], ps[i], out));
        i = (i + 1) % 3;
    }
}
BENCHMARK(BM_NumIncGammaInverse);

}  // namespace
