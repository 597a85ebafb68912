// The decimal library side by side with a reference software decimal library
// (BID64: 16 digits, binary-integer encoding) on the same operands. Each
// benchmark runs a batch of ours and a batch of the reference in turn, so that
// both see the same machine load, and reports ours_ns, bid64_ns (per
// operation) and their ratio (below 1: ours is faster).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bid64_operands.h"
#include "decimal/dec_complex.h"
#include "decimal/dec_real_func.h"

namespace {

using namespace bid64bench;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

template <class Ours, class Bid>
void SideBySide(benchmark::State& state, Ours ours, Bid bid) {
    double oursTime = 0, bidTime = 0;
    int64_t count = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < k_batch; ++i) ours(i);
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < k_batch; ++i) bid(i);
        const auto t2 = std::chrono::steady_clock::now();
        oursTime += Seconds(t0, t1);
        bidTime += Seconds(t1, t2);
        count += k_batch;
    }
    state.counters["ours_ns"] = oursTime / double(count) * 1e9;
    state.counters["bid64_ns"] = bidTime / double(count) * 1e9;
    state.counters["ratio"] = bidTime > 0 ? oursTime / bidTime : 0;
}

using TBinaryOurs = TDecStatus (*)(const TDecimal&, const TDecimal&, TDecimal&);
using TBinaryBid = BID_UINT64 (*)(BID_UINT64, BID_UINT64, _IDEC_round, _IDEC_flags*);
using TUnaryBid = BID_UINT64 (*)(BID_UINT64, _IDEC_round, _IDEC_flags*);

void Binary(benchmark::State& state, TBinaryOurs ours, TBinaryBid bid, const std::vector<TOperand>& a,
            const std::vector<TOperand>& b) {
    TDecimal r{};
    BID_UINT64 q = 0;
    _IDEC_flags flags = 0;
    SideBySide(
        state,
        [&](int i) {
            benchmark::DoNotOptimize(ours(a[i].ours, b[i].ours, r));
            benchmark::DoNotOptimize(r);
        },
        [&](int i) {
            q = bid(a[i].bid, b[i].bid, k_nearestEven, &flags);
            benchmark::DoNotOptimize(q);
        });
}

template <class Ours>
void Unary(benchmark::State& state, Ours ours, TUnaryBid bid, const std::vector<TOperand>& a) {
    TDecimal r{};
    BID_UINT64 q = 0;
    _IDEC_flags flags = 0;
    SideBySide(
        state,
        [&](int i) {
            benchmark::DoNotOptimize(ours(a[i].ours, r));
            benchmark::DoNotOptimize(r);
        },
        [&](int i) {
            q = bid(a[i].bid, k_nearestEven, &flags);
            benchmark::DoNotOptimize(q);
        });
}

void BM_Add(benchmark::State& s) { Binary(s, DecAdd, bid64_add, Mixed(0), Mixed(1)); }
void BM_Sub(benchmark::State& s) { Binary(s, DecSub, bid64_sub, Mixed(0), Mixed(1)); }
void BM_Mul(benchmark::State& s) { Binary(s, DecMul, bid64_mul, Mixed(0), Mixed(1)); }
void BM_Div(benchmark::State& s) { Binary(s, DecDiv, bid64_div, Mixed(0), Mixed(1)); }
void BM_Pow(benchmark::State& s) { Binary(s, DecPow, bid64_pow, Bases(), Powers()); }

void BM_Sqrt(benchmark::State& s) { Unary(s, DecSqrt, bid64_sqrt, Positive()); }
void BM_Sin(benchmark::State& s) {
    Unary(s, [](const TDecimal& x, TDecimal& r) { return DecSin(x, r, k_decAngleRadians); }, bid64_sin,
          Angles());
}
void BM_Cos(benchmark::State& s) {
    Unary(s, [](const TDecimal& x, TDecimal& r) { return DecCos(x, r, k_decAngleRadians); }, bid64_cos,
          Angles());
}
void BM_Tan(benchmark::State& s) {
    Unary(s, [](const TDecimal& x, TDecimal& r) { return DecTan(x, r, k_decAngleRadians); }, bid64_tan,
          Angles());
}
void BM_Atan(benchmark::State& s) {
    Unary(
        s,
        [](const TDecimal& x, TDecimal& r) {
            return DecNormalize(DecArcTrigKernel(x, r, k_decTrigTan, k_decAngleRadians), r);
        },
        bid64_atan, Mixed(0));
}
void BM_Ln(benchmark::State& s) {
    Unary(s, [](const TDecimal& x, TDecimal& r) { return DecNormalize(DecLn(x, r), r); }, bid64_log,
          Positive());
}
void BM_Exp(benchmark::State& s) { Unary(s, DecExpValue, bid64_exp, Exponents()); }

void BM_Parse(benchmark::State& s) {
    const std::vector<TOperand>& a = Mixed(0);
    TDecimal r{};
    BID_UINT64 q = 0;
    _IDEC_flags flags = 0;
    SideBySide(
        s,
        [&](int i) {
            DecParse(a[i].text.c_str(), r, nullptr, true, '.', 0);
            benchmark::DoNotOptimize(DecNormalize(0, r));
            benchmark::DoNotOptimize(r);
        },
        [&](int i) {
            q = bid64_from_string(const_cast<char*>(a[i].text.c_str()), k_nearestEven, &flags);
            benchmark::DoNotOptimize(q);
        });
}

void BM_Format(benchmark::State& s) {
    const std::vector<TOperand>& a = Mixed(0);
    const uint32_t chars = DecFormatChars(u'.', 0, u'E');
    const uint32_t layout = DecFormatLayout(12, 24, 0);
    char ours[64];
    char bid[64];
    _IDEC_flags flags = 0;
    SideBySide(
        s,
        [&](int i) { benchmark::DoNotOptimize(DecFormat(a[i].ours, ours, chars, layout, 0)); },
        [&](int i) {
            bid64_to_string(bid, a[i].bid, &flags);
            benchmark::DoNotOptimize(bid);
        });
}

// Complex products and logarithms: the reference has no complex type, so its
// side is the same formula in its real operations.
void BM_ComplexMul(benchmark::State& s) {
    const std::vector<TOperand>& a = Mixed(0);
    const std::vector<TOperand>& b = Mixed(1);
    TDecComplex r{};
    BID_UINT64 re = 0, im = 0;
    _IDEC_flags flags = 0;
    SideBySide(
        s,
        [&](int i) {
            const int j = (i + 1) % k_batch;
            const TDecComplex x{a[i].ours, b[i].ours}, y{a[j].ours, b[j].ours};
            benchmark::DoNotOptimize(DecComplexMulRaw(x, y, r));
            benchmark::DoNotOptimize(r);
        },
        [&](int i) {
            const int j = (i + 1) % k_batch;
            re = bid64_sub(bid64_mul(a[i].bid, a[j].bid, k_nearestEven, &flags),
                           bid64_mul(b[i].bid, b[j].bid, k_nearestEven, &flags), k_nearestEven, &flags);
            im = bid64_add(bid64_mul(a[i].bid, b[j].bid, k_nearestEven, &flags),
                           bid64_mul(b[i].bid, a[j].bid, k_nearestEven, &flags), k_nearestEven, &flags);
            benchmark::DoNotOptimize(re);
            benchmark::DoNotOptimize(im);
        });
}

void BM_ComplexLn(benchmark::State& s) {
    const std::vector<TOperand>& a = Mixed(0);
    const std::vector<TOperand>& b = Mixed(1);
    TDecComplex r{};
    BID_UINT64 re = 0, im = 0;
    _IDEC_flags flags = 0;
    SideBySide(
        s,
        [&](int i) {
            const TDecComplex x{a[i].ours, b[i].ours};
            benchmark::DoNotOptimize(DecComplexLn(x, r, k_decAngleRadians));
            benchmark::DoNotOptimize(r);
        },
        [&](int i) {
            re = bid64_log(bid64_hypot(a[i].bid, b[i].bid, k_nearestEven, &flags), k_nearestEven, &flags);
            im = bid64_atan2(b[i].bid, a[i].bid, k_nearestEven, &flags);
            benchmark::DoNotOptimize(re);
            benchmark::DoNotOptimize(im);
        });
}

BENCHMARK(BM_Add);
BENCHMARK(BM_Sub);
BENCHMARK(BM_Mul);
BENCHMARK(BM_Div);
BENCHMARK(BM_Sqrt);
BENCHMARK(BM_Sin);
BENCHMARK(BM_Cos);
BENCHMARK(BM_Tan);
BENCHMARK(BM_Atan);
BENCHMARK(BM_Ln);
BENCHMARK(BM_Exp);
BENCHMARK(BM_Pow);
BENCHMARK(BM_Parse);
BENCHMARK(BM_Format);
BENCHMARK(BM_ComplexMul);
BENCHMARK(BM_ComplexLn);

}  // namespace
