// The loop commands at their limits: MAKELIST of 999 items, a sum of 1000 terms, SORT of 999
// items and an FNROOT search, each one home entry over a local loop variable.

#include <benchmark/benchmark.h>

#include "language/eval_home.h"
#include "language/to_text.h"

namespace {

void RunEntry(benchmark::State& state, const char16_t* text) {
    for (auto _ : state) {
        char16_t* line = EvalHomeEntry(text);
        benchmark::DoNotOptimize(line);
        ObjFreeText(line);
    }
}

void BM_MakeList999(benchmark::State& state) {
    RunEntry(state, u"LOCAL k; MAKELIST(k\u00b2,k,1,999)");
}
BENCHMARK(BM_MakeList999);

// The power operator with a small integer exponent, over the Home variable X.
void BM_MakeListPower999(benchmark::State& state) { RunEntry(state, u"MAKELIST(X^2,X,1,999)"); }
BENCHMARK(BM_MakeListPower999);

void BM_Sum1000(benchmark::State& state) { RunEntry(state, u"LOCAL k; \u2211(k\u00b2,k,1,1000)"); }
BENCHMARK(BM_Sum1000);

void BM_Sort999(benchmark::State& state) {
    RunEntry(state, u"LOCAL k; SORT(MAKELIST((k*7919) MOD 1000,k,1,999))");
}
BENCHMARK(BM_Sort999);

void BM_FnRoot(benchmark::State& state) { RunEntry(state, u"LOCAL k; FNROOT(COS(k)-k,k,.5)"); }
BENCHMARK(BM_FnRoot);

}  // namespace
