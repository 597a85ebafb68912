// Benchmarks of the matrix inverse, product and determinant.
#include <benchmark/benchmark.h>

#include "decimal/dec_intparts.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"

namespace {

// A well-conditioned n x n matrix with integer cells from a fixed sequence.
TQVObj* TestMatrix(int32_t n) {
    TQVObj* m = NumNewMatrix(k_matMatrix, n, n, k_matFillZero, false);
    uint32_t seed = 12345;
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < n; ++c) {
            seed = seed * 1103515245u + 12345u;
            TDecimal v;
            DecFromInt32(static_cast<int32_t>((seed >> 16) % 19) - 9 + (r == c ? 40 : 0), v);
            m->SetMatrixCell(r, c, v);
        }
    }
    return m;
}

void BM_NumMatrixInverse(benchmark::State& state) {
    TQVObj* a = TestMatrix(static_cast<int32_t>(state.range(0)));
    TQVObj* inv = nullptr;
    for (auto _ : state) benchmark::DoNotOptimize(NumMatrixInverse(a, &inv, true));
    ObjFreeIfUnused(inv);
    ObjFreeIfUnused(a);
}
BENCHMARK(BM_NumMatrixInverse)->Arg(10)->Arg(22)->Unit(benchmark::kMicrosecond);

void BM_NumMatrixMul(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    TQVObj* a = TestMatrix(n);
    TQVObj* b = TestMatrix(n);
    TQVObj* out = nullptr;
    for (auto _ : state) benchmark::DoNotOptimize(NumMatrixMul(a, b, &out, true));
    ObjFreeIfUnused(out);
    ObjFreeIfUnused(a);
    ObjFreeIfUnused(b);
}
BENCHMARK(BM_NumMatrixMul)->Arg(22)->Unit(benchmark::kMicrosecond);

// The determinant of an integer matrix (exact in wide integers while its minors fit, then by
// elimination) and of the same matrix scaled off the integers (elimination only).
void BM_NumMatrixDet(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    TQVObj* a = TestMatrix(n);
    if (state.range(1) != 0) {
        TDecimal half{};
        DecFromInt32(5, half);
        half.m_exp = -1;
        TQVObj* scaled = nullptr;
        NumMatrixScale(a, half, &scaled);
        ObjFreeIfUnused(a);
        a = scaled;
    }
    TDecimal d{};
    for (auto _ : state) benchmark::DoNotOptimize(NumMatrixDet(a, d, true));
    ObjFreeIfUnused(a);
}
BENCHMARK(BM_NumMatrixDet)->Args({6, 0})->Args({6, 1})->Args({22, 0})->Args({22, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
