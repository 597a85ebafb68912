// The decimal library side by side with a reference software decimal library
// (BID64: 16 digits, binary-integer encoding) on the same operands. Each
// benchmark runs a batch of ours and a batch of the reference in turn, so that
// both see the same machine load, and reports ours_ns, bid64_ns (per
// operation) and their ratio (below 1: ours is faster).
//
// The batches hold 4,096 varied operands (see bid64_operands.h), and every
// option (angle mode, format words, decimal point) comes from bid64_runtime.cpp
// at run time; this executable is built without interprocedural optimisation,
// so that nothing here is specialised into the library's routines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "bench/bid64_operands.h"
#include "bench/bid64_runtime.h"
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

void Binary(benchmark::State& state, TBinaryOurs ours, TBinaryBid bid,
            const std::vector<TOperand>& a, const std::vector<TOperand>& b) {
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
// The reference has radians only: degrees and grads are converted first, as a
// caller of it would.
BID_UINT64 ToRadians(BID_UINT64 x, int mode, _IDEC_flags* flags) {
    static const BID_UINT64 perDegree =
        bid64_from_string(const_cast<char*>("0.01745329251994329576923690768489"), 0, flags);
    static const BID_UINT64 perGrad =
        bid64_from_string(const_cast<char*>("0.01570796326794896619231321691640"), 0, flags);
    if (mode == k_decAngleDegrees) return bid64_mul(x, perDegree, k_nearestEven, flags);
    if (mode == k_decAngleGrads) return bid64_mul(x, perGrad, k_nearestEven, flags);
    return x;
}

using TTrigOurs = TDecStatus (*)(const TDecimal&, TDecimal&, int);

void Trig(benchmark::State& state, TTrigOurs ours, TUnaryBid bid) {
    const int mode = AngleMode(int(state.range(0)));
    const std::vector<TOperand>& a = UserAngles();
    TDecimal r{};
    BID_UINT64 q = 0;
    _IDEC_flags flags = 0;
    SideBySide(
        state,
        [&](int i) {
            benchmark::DoNotOptimize(ours(a[i].ours, r, mode));
            benchmark::DoNotOptimize(r);
        },
        [&](int i) {
            q = bid(ToRadians(a[i].bid, mode, &flags), k_nearestEven, &flags);
            benchmark::DoNotOptimize(q);
        });
}

void BM_Sin(benchmark::State& s) { Trig(s, DecSin, bid64_sin); }
void BM_Cos(benchmark::State& s) { Trig(s, DecCos, bid64_cos); }
void BM_Tan(benchmark::State& s) { Trig(s, DecTan, bid64_tan); }
void BM_Atan(benchmark::State& s) {
    Unary(
        s,
        [](const TDecimal& x, TDecimal& r) {
            return DecNormalize(DecArcTrigKernel(x, r, k_decTrigTan, k_decAngleRadians), r);
        },
        bid64_atan, Mixed(0));
}
void BM_Ln(benchmark::State& s) {
    Unary(
        s, [](const TDecimal& x, TDecimal& r) { return DecNormalize(DecLn(x, r), r); }, bid64_log,
        LogArguments());
}
void BM_Log10(benchmark::State& s) {
    Unary(
        s, [](const TDecimal& x, TDecimal& r) { return DecNormalize(DecLog10(x, r), r); },
        bid64_log10, LogArguments());
}
void BM_Exp(benchmark::State& s) { Unary(s, DecExpValue, bid64_exp, Exponents()); }

void BM_PowInteger(benchmark::State& s) {
    Binary(s, DecPow, bid64_pow, PowerBases(), IntegerExponents());
}

void BM_Parse(benchmark::State& s) {
    const std::vector<TOperand>& a = TextOperands();
    char point = 0, grouping = 0;
    ParseOptions(point, grouping);
    TDecimal r{};
    BID_UINT64 q = 0;
    _IDEC_flags flags = 0;
    SideBySide(
        s,
        [&](int i) {
            DecParse(a[i].text.c_str(), r, nullptr, true, point, grouping);
            benchmark::DoNotOptimize(DecNormalize(0, r));
            benchmark::DoNotOptimize(r);
        },
        [&](int i) {
            q = bid64_from_string(const_cast<char*>(a[i].text.c_str()), k_nearestEven, &flags);
            benchmark::DoNotOptimize(q);
        });
}

// The reference for formatting: BID64's conversion to text, then the display
// layout of standard mode done on its digits (rounding to the digit budget,
// dropping trailing zeros, positional text where it fits the width budget,
// scientific notation otherwise, U+2212 for minus signs), written into the
// same UTF-16 buffer as ours.
char16_t* RefFormat(BID_UINT64 x, char16_t* out, uint32_t chars, uint32_t layout, uint32_t flags) {
    char text[48];
    _IDEC_flags f = 0;
    bid64_to_string(text, x, &f);
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    char digits[24];
    int n = 0;
    while (*p == '0') ++p;
    while (*p >= '0' && *p <= '9' && n < 20) digits[n++] = *p++;
    while (*p >= '0' && *p <= '9') ++p;
    int exp = *p == 'E' ? std::atoi(p + 1) : 0;
    char16_t* o = out;
    if (n == 0) {
        *o++ = u'0';
        *o = 0;
        return out;
    }
    // Scientific exponent of the leading digit, then rounding half up to the budget.
    int lead = exp + n - 1;
    const int budget = int(layout >> 16 & 0xFF);
    if (n > budget) {
        const bool up = digits[budget] >= '5';
        n = budget;
        for (int i = n - 1; up && i >= 0; --i) {
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                digits[0] = '1';
                ++lead;
            }
        }
    }
    while (n > 1 && digits[n - 1] == '0') --n;
    if (negative) *o++ = u'\u2212';
    const int width = int(layout >> 8 & 0xFF);
    const char16_t point = char16_t(chars & 0xFF);
    const bool noLeadingZero = (flags & k_decFmtNoLeadingZero) != 0;
    if (lead >= 0 && lead < width) {
        for (int i = 0; i <= lead; ++i) *o++ = i < n ? char16_t(digits[i]) : u'0';
        if (n > lead + 1) {
            *o++ = point;
            for (int i = lead + 1; i < n; ++i) *o++ = char16_t(digits[i]);
        }
    } else if (lead < 0 && n - lead <= width - 1) {
        if (!noLeadingZero) *o++ = u'0';
        *o++ = point;
        for (int i = -1; i > lead; --i) *o++ = u'0';
        for (int i = 0; i < n; ++i) *o++ = char16_t(digits[i]);
    } else {
        *o++ = char16_t(digits[0]);
        if (n > 1) {
            *o++ = point;
            for (int i = 1; i < n; ++i) *o++ = char16_t(digits[i]);
        }
        *o++ = char16_t(chars >> 16 & 0xFF);
        int e = lead;
        if (e < 0) {
            *o++ = u'\u2212';
            e = -e;
        }
        char16_t rev[8];
        int k = 0;
        do {
            rev[k++] = char16_t(u'0' + e % 10);
            e /= 10;
        } while (e != 0);
        while (k > 0) *o++ = rev[--k];
    }
    *o = 0;
    return out;
}

// Our display text against BID64's own conversion to text alone (which lays
// nothing out: no digit or width budget, no rounding, ASCII only). Argument:
// the width budget (16 is the Home screen's; 40 a wide line), set into the
// Home layout word read at run time.
void BM_FormatConversion(benchmark::State& s) {
    const std::vector<TOperand>& a = TextOperands();
    uint32_t chars = 0, layout = 0, flags = 0;
    HomeFormatOptions(chars, layout, flags);
    layout = (layout & ~uint32_t{0xFF00}) | (uint32_t(s.range(0)) & 0xFF) << 8;
    char16_t ours[64];
    char ref[64];
    _IDEC_flags f = 0;
    SideBySide(
        s,
        [&](int i) { benchmark::DoNotOptimize(DecFormatW(a[i].ours, ours, chars, layout, flags)); },
        [&](int i) {
            bid64_to_string(ref, a[i].bid, &f);
            benchmark::DoNotOptimize(ref);
        });
}

// Our display text against BID64's conversion plus the display layout written
// above (RefFormat), which gives the same texts.
void BM_FormatWithRefLayout(benchmark::State& s) {
    const std::vector<TOperand>& a = TextOperands();
    uint32_t chars = 0, layout = 0, flags = 0;
    HomeFormatOptions(chars, layout, flags);
    char16_t ours[64];
    char16_t ref[64];
    SideBySide(
        s,
        [&](int i) { benchmark::DoNotOptimize(DecFormatW(a[i].ours, ours, chars, layout, flags)); },
        [&](int i) { benchmark::DoNotOptimize(RefFormat(a[i].bid, ref, chars, layout, flags)); });
    // How many texts differ between the two: the reference does the same work
    // only while this stays 0.
    int differ = 0;
    for (int i = 0; i < k_batch; ++i) {
        const char16_t* x = DecFormatW(a[i].ours, ours, chars, layout, flags);
        RefFormat(a[i].bid, ref, chars, layout, flags);
        if (x == nullptr || std::u16string_view(x) != std::u16string_view(ref)) {
            ++differ;
            if (std::getenv("QV_BENCH_SHOW_DIFFER") != nullptr) {
                std::string o8, r8;
                for (const char16_t* c = x ? x : u"(null)"; *c; ++c)
                    o8 += *c < 128 ? char(*c) : '-';
                for (const char16_t* c = ref; *c; ++c) r8 += *c < 128 ? char(*c) : '-';
                std::fprintf(stderr, "%s: ours %s ref %s\n", a[i].text.c_str(), o8.c_str(),
                             r8.c_str());
            }
        }
    }
    s.counters["differ"] = differ;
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
                           bid64_mul(b[i].bid, b[j].bid, k_nearestEven, &flags), k_nearestEven,
                           &flags);
            im = bid64_add(bid64_mul(a[i].bid, b[j].bid, k_nearestEven, &flags),
                           bid64_mul(b[i].bid, a[j].bid, k_nearestEven, &flags), k_nearestEven,
                           &flags);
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
            re = bid64_log(bid64_hypot(a[i].bid, b[i].bid, k_nearestEven, &flags), k_nearestEven,
                           &flags);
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
// Argument: the angle mode (0 radians, 1 degrees, 2 grads).
BENCHMARK(BM_Sin)->DenseRange(0, 2);
BENCHMARK(BM_Cos)->DenseRange(0, 2);
BENCHMARK(BM_Tan)->DenseRange(0, 2);
BENCHMARK(BM_Atan);
BENCHMARK(BM_Ln);
BENCHMARK(BM_Log10);
BENCHMARK(BM_Exp);
BENCHMARK(BM_Pow);
BENCHMARK(BM_PowInteger);
BENCHMARK(BM_Parse);
// Argument: the width budget.
BENCHMARK(BM_FormatConversion)->Arg(16)->Arg(40);
BENCHMARK(BM_FormatWithRefLayout);
BENCHMARK(BM_ComplexMul);
BENCHMARK(BM_ComplexLn);

}  // namespace
