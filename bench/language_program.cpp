// A program loop through the home road: the sum of i for i from 1 to 100,000 in a FOR loop
// with a LOCAL accumulator, parsed, evaluated and printed as one home entry.

#include <benchmark/benchmark.h>

#include "bench/home_entry_bench.h"

#include "language/eval_home.h"
#include "language/to_text.h"

namespace {

void BM_ProgramForLoop(benchmark::State& state) {
    RunHomeEntry(state, u"LOCAL s:=0, i; FOR i FROM 1 TO 100000 DO s:=s+i; END; s");
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ProgramForLoop)->Unit(benchmark::kMillisecond);

}  // namespace
