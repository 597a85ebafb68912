// The benchmark loop over one Home entry: parse, evaluate and print through the home road.
#pragma once

#include <benchmark/benchmark.h>

#include "language/eval_home.h"
#include "language/to_text.h"

inline void RunHomeEntry(benchmark::State& state, const char16_t* text) {
    for (auto _ : state) {
        char16_t* line = EvalHomeEntry(text);
        benchmark::DoNotOptimize(line);
        ObjFreeText(line);
    }
}
