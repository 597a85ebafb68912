// Unit values: an entry that converts, adds and simplifies, and the SI factorisation alone.

#include <benchmark/benchmark.h>

#include "bench/home_entry_bench.h"

#include "language/eval_home.h"
#include "language/to_text.h"
#include "language/unit_core.h"

namespace {

void BM_UnitEntry(benchmark::State& state) {
    RunHomeEntry(state, u"usimplify(convert(3_mile,1_Km)*2_N+5_(m*N))");
}
BENCHMARK(BM_UnitEntry);

void BM_Factorize(benchmark::State& state) {
    // m^-3 kg^-1 s^4 A^2 K: capacitance per cubic metre and kelvin.
    TUnitDim d = UnitDimWithPower(0, 0, -3);
    d = UnitDimWithPower(d, 1, 4);
    d = UnitDimWithPower(d, 2, -1);
    d = UnitDimWithPower(d, 3, 1);
    d = UnitDimWithPower(d, 4, 2);
    for (auto _ : state) {
        uint8_t factors[k_unitMaxFactorBytes];
        int bytes = 0;
        benchmark::DoNotOptimize(ObjUnitFactorize(factors, &bytes, d));
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Factorize);

}  // namespace
