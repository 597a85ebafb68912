// The tree walkers on long chains: equality, clone, containment and printing, each keeping
// its pending work on a heap stack of its own.

#include <benchmark/benchmark.h>

#include "language/cmd_table.h"
#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/ops_routines.h"
#include "language/to_text.h"

namespace {

// 1 followed by n squares, held once.
TQVObj* SquareChain(int64_t n) {
    const TCmdRecord* square = CmdFindByName(u"\u00B2");
    TQVObj* top = ObjNewRealFromInt(1);
    for (int64_t i = 0; i < n; ++i) top = ObjNewCall(square, &top, 1);
    ObjAddRef(top);
    return top;
}

void BM_EqualChain(benchmark::State& state) {
    TQVObj* a = SquareChain(state.range(0));
    TQVObj* b = SquareChain(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ObjEqual(a, b));
    ObjRelease(a);
    ObjRelease(b);
}
BENCHMARK(BM_EqualChain)->Arg(1000)->Arg(100000);

void BM_CloneChain(benchmark::State& state) {
    TQVObj* a = SquareChain(state.range(0));
    for (auto _ : state) {
        TQVObj* copy = ObjClone(a);
        // Through a const copy: the read-write form of DoNotOptimize miscompiles here.
        const TQVObj* seen = copy;
        benchmark::DoNotOptimize(seen);
        ObjFreeIfUnused(copy);
    }
    ObjRelease(a);
}
BENCHMARK(BM_CloneChain)->Arg(1000)->Arg(100000);

void BM_ContainsChain(benchmark::State& state) {
    TQVObj* a = SquareChain(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ObjContains(a, ObjStaticTwo()));
    ObjRelease(a);
}
BENCHMARK(BM_ContainsChain)->Arg(1000)->Arg(100000);

void BM_PrintChain(benchmark::State& state) {
    TQVObj* a = SquareChain(state.range(0));
    for (auto _ : state) {
        char16_t* text = ObjToText(a);
        const char16_t* seen = text;
        benchmark::DoNotOptimize(seen);
        ObjFreeText(text);
    }
    ObjRelease(a);
}
BENCHMARK(BM_PrintChain)->Arg(1000)->Arg(100000);

}  // namespace
