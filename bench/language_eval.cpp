// Parse, evaluate and print: the home road of one entry, and the evaluator's frame loop on a
// deep chain of calls.

#include <benchmark/benchmark.h>

#include "bench/home_entry_bench.h"

#include "language/eval.h"
#include "language/eval_home.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"

namespace {

void BM_HomeEntry(benchmark::State& state) {
    RunHomeEntry(state, u"SIN(2*3.5+1)^2-{1,2,3}*LN(4)/(7,2)");
}
BENCHMARK(BM_HomeEntry);

void BM_ParseOnly(benchmark::State& state) {
    const char16_t* text = u"IF A<B THEN SIN(2*X+1)^2-{1,2,3} ELSE [[1,2],[3,4]]*2 END";
    for (auto _ : state) {
        TQVObj* o = ParseText(text, nullptr, false, nullptr, nullptr);
        benchmark::DoNotOptimize(o);
        ObjFreeIfUnused(o);
    }
}
BENCHMARK(BM_ParseOnly);

// 1 + (1 + (1 + ...)) nested state.range(0) deep: one frame per level.
void BM_DeepChain(benchmark::State& state) {
    const TCmdRecord* plus = CmdFindByName(u"+");
    TQVObj* expr = ObjStaticOne();
    for (int i = 0; i < state.range(0); ++i) expr = ObjNewCall2(plus, ObjStaticOne(), expr);
    ObjAddRef(expr);
    for (auto _ : state) {
        TQVObj* v = EvalObject(expr);
        benchmark::DoNotOptimize(v);
        ObjFreeIfUnused(v);
    }
    ObjRelease(expr);
}
BENCHMARK(BM_DeepChain)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(20000);

}  // namespace
