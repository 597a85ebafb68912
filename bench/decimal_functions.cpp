// Speed of the real and complex functions on typical arguments (rounded entry points).
#include <benchmark/benchmark.h>

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_real_func.h"

namespace {

// 0.7853981 and friends, built digit by digit so that the benchmark needs no parser.
TDecimal Make(int8_t kind, int32_t exp, uint64_t mant) {
    // mant holds one decimal digit per four bits with the leading digit in bits 56 to 59, and exp
    // is that digit's power of ten: 0x0471234567890000 with exp 1 reads as 4.7123456789 times 10,
    // or 47.123456789.
    return TDecimal{0, 1, 0, kind, exp, mant};
}

const TDecimal k_x1 = Make(1, 0, 0x0123456789012000ULL);    // 1.23456789012
const TDecimal k_x2 = Make(1, 1, 0x0471234567890000ULL);    // 47.123456789
const TDecimal k_x3 = Make(-1, -1, 0x0345678901234000ULL);  // -0.345678901234

// Successive iterations rotate through the three arguments, so the reported time is an average
// over them and not the cost of one. The wrappers below bring each function to this signature by
// fixing its angle mode or second operand.
void RealBench(benchmark::State& state, TDecStatus (*f)(const TDecimal&, TDecimal&)) {
    const TDecimal args[3] = {k_x1, k_x2, k_x3};
    TDecimal r{};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(args[i], r));
        benchmark::DoNotOptimize(r);
        i = i == 2 ? 0 : i + 1;
    }
}

TDecStatus Sin(const TDecimal& x, TDecimal& r) { return DecSin(x, r, k_decAngleRadians); }
TDecStatus Cos(const TDecimal& x, TDecimal& r) { return DecCos(x, r, k_decAngleDegrees); }
TDecStatus Tan(const TDecimal& x, TDecimal& r) { return DecTan(x, r, k_decAngleRadians); }
TDecStatus Atan(const TDecimal& x, TDecimal& r) {
    // The kernel fills r before DecNormalize is entered, because arguments are evaluated before
    // the call; its return value is passed on as the first argument.
    return DecNormalize(DecArcTrigKernel(x, r, k_decTrigTan, k_decAngleRadians), r);
}
TDecStatus Ln(const TDecimal& x, TDecimal& r) {
    TDecimal a = x;
    // k_x3 is negative and has no real logarithm, so the sign is changed on a copy and the third
    // argument becomes 0.345678901234.
    a.m_kind = k_decKindPositive;
    return DecNormalize(DecLn(a, r), r);
}
TDecStatus Exp(const TDecimal& x, TDecimal& r) { return DecExpValue(x, r); }
TDecStatus Pow(const TDecimal& x, TDecimal& r) {
    TDecimal a = x;
    // The exponent is the fraction 1.23456789012, for which a negative base has no real power; the
    // base is therefore made positive here too.
    a.m_kind = k_decKindPositive;
    return DecPow(a, k_x1, r);
}

void BM_DecSin(benchmark::State& s) { RealBench(s, Sin); }
void BM_DecCos(benchmark::State& s) { RealBench(s, Cos); }
void BM_DecTan(benchmark::State& s) { RealBench(s, Tan); }
void BM_DecAtan(benchmark::State& s) { RealBench(s, Atan); }
void BM_DecLn(benchmark::State& s) { RealBench(s, Ln); }
void BM_DecExp(benchmark::State& s) { RealBench(s, Exp); }
void BM_DecPow(benchmark::State& s) { RealBench(s, Pow); }

void BM_DecComplexMul(benchmark::State& state) {
    // The operands stay the same for the whole run, so this time belongs to a single pair, unlike
    // the averages from RealBench.
    const TDecComplex a{k_x1, k_x3};
    const TDecComplex b{k_x2, k_x1};
    TDecComplex r{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecComplexMulRaw(a, b, r));
        benchmark::DoNotOptimize(r);
    }
}

void BM_DecComplexLn(benchmark::State& state) {
    const TDecComplex a{k_x3, k_x2};
    TDecComplex r{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecComplexLn(a, r, k_decAngleRadians));
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK(BM_DecSin);
BENCHMARK(BM_DecCos);
BENCHMARK(BM_DecTan);
BENCHMARK(BM_DecAtan);
BENCHMARK(BM_DecLn);
BENCHMARK(BM_DecExp);
BENCHMARK(BM_DecPow);
BENCHMARK(BM_DecComplexMul);
BENCHMARK(BM_DecComplexLn);

}  // namespace
