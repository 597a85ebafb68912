// Speed of the rounded core operations and of packing, over a fixed set of 12-digit operands.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "decimal/dec_core.h"

namespace {

// Times the rounded arithmetic, square root, packing and unpacking on one table of 256 operands.
// Operands builds the table on its first call and returns the same constant array afterwards, so
// each benchmark fetches it before its timed loop. The loops step through the table and wrap at
// k_count, and DoNotOptimize keeps the compiler from dropping unused results.
constexpr size_t k_count = 256;

// Deterministic 12-digit operands of mixed signs and exponents within +-20.
const std::array<TDecimal, k_count>& Operands() {
    static const std::array<TDecimal, k_count> values = [] {
        std::array<TDecimal, k_count> v{};
        uint64_t state = 0x243F6A8885A308D3ULL;
        for (auto& x : v) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The mantissa holds one decimal digit per four bits, the leading one in bits 56 to
            // 59. Adding 1 to the top three state bits keeps that digit nonzero, from 1 to 8.
            uint64_t mant = (1 + (state >> 61)) << 56;
            uint64_t digits = state >> 8;
            // Eleven more digits fill nibbles 13 down to 3; the lowest three stay zero, which
            // makes 12 digits in all.
            for (int n = 13; n >= 3; --n, digits /= 10) mant |= (digits % 10) << (4 * n);
            // The shift leaves 24 bits, so the cast cannot turn negative and the exponent runs
            // from 0 to 20.
            DecSetValue(x, (state >> 3) & 1 ? 1 : -1, static_cast<int32_t>(state >> 40) % 21, mant);
        }
        return v;
    }();
    return values;
}

// Operands are taken in neighbouring pairs; the last, 255, is paired with 0.
template <TDecStatus (*Op)(const TDecimal&, const TDecimal&, TDecimal&)>
void BinaryBench(benchmark::State& state) {
    const auto& v = Operands();
    TDecimal out{};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Op(v[i], v[(i + 1) % k_count], out));
        benchmark::DoNotOptimize(out);
        i = (i + 1) % k_count;
    }
}

void BM_DecAdd(benchmark::State& state) { BinaryBench<DecAdd>(state); }
void BM_DecSub(benchmark::State& state) { BinaryBench<DecSub>(state); }
void BM_DecMul(benchmark::State& state) { BinaryBench<DecMul>(state); }
void BM_DecDiv(benchmark::State& state) { BinaryBench<DecDiv>(state); }

void BM_DecSqrt(benchmark::State& state) {
    std::array<TDecimal, k_count> v = Operands();
    // A negative operand has no real square root, so signs are forced positive on a copy; the
    // shared table is const.
    for (auto& x : v) x.m_kind = 1;
    TDecimal out{};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecSqrt(v[i], out));
        benchmark::DoNotOptimize(out);
        i = (i + 1) % k_count;
    }
}

void BM_DecPack(benchmark::State& state) {
    const auto& v = Operands();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecPack(v[i]));
        i = (i + 1) % k_count;
    }
}

void BM_DecUnpack(benchmark::State& state) {
    std::array<TPackedDecimal, k_count> packed{};
    // Packing is done ahead of the loop so that only DecUnpack is timed.
    for (size_t i = 0; i < k_count; ++i) packed[i] = DecPack(Operands()[i]);
    TDecimal out{};
    size_t i = 0;
    for (auto _ : state) {
        DecUnpack(packed[i], out);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % k_count;
    }
}

}  // namespace

BENCHMARK(BM_DecAdd);
BENCHMARK(BM_DecSub);
BENCHMARK(BM_DecMul);
BENCHMARK(BM_DecDiv);
BENCHMARK(BM_DecSqrt);
BENCHMARK(BM_DecPack);
BENCHMARK(BM_DecUnpack);
