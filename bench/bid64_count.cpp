// Instruction-count driver for the side-by-side comparison: runs one operation
// of this library or of BID64 on the benchmark's operands a fixed number of
// times, so that a run under `valgrind --tool=callgrind --toggle-collect=RunOurs`
// (or RunBid) gives repeatable per-call counts on a loaded machine.
//   bench_bid64_count OP [REPS [MODE]]   OP: add sub mul div sqrt sin cos tan atan ln exp pow
//                                            powint parse format formatw formatw40 cmul
// The operands are those of the side-by-side benchmark; MODE is the angle mode of sin, cos
// and tan (0 radians, 1 degrees, 2 grads; BID64 then converts to radians first).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bid64_operands.h"
#include "decimal/dec_complex.h"
#include "decimal/dec_real_func.h"

namespace {

using namespace bid64bench;

TDecimal g_ours;
BID_UINT64 g_bid;
char g_text[64];
char16_t g_text16[64];
_IDEC_flags g_flags;

using TCall = void (*)(int);

struct TOp {
    const char* name;
    TCall ours;
    TCall bid;
};

const std::vector<TOperand>* g_a;
const std::vector<TOperand>* g_b;
int g_mode = k_decAngleRadians;
BID_UINT64 g_perUnit = 0;  // radians per degree or grad for BID64, 0 in radians

BID_UINT64 ToRadians(BID_UINT64 x) {
    return g_perUnit == 0 ? x : bid64_mul(x, g_perUnit, k_nearestEven, &g_flags);
}

const TOp k_ops[] = {
    {"add", [](int i) { DecAdd((*g_a)[i].ours, (*g_b)[i].ours, g_ours); },
     [](int i) { g_bid = bid64_add((*g_a)[i].bid, (*g_b)[i].bid, k_nearestEven, &g_flags); }},
    {"sub", [](int i) { DecSub((*g_a)[i].ours, (*g_b)[i].ours, g_ours); },
     [](int i) { g_bid = bid64_sub((*g_a)[i].bid, (*g_b)[i].bid, k_nearestEven, &g_flags); }},
    {"mul", [](int i) { DecMul((*g_a)[i].ours, (*g_b)[i].ours, g_ours); },
     [](int i) { g_bid = bid64_mul((*g_a)[i].bid, (*g_b)[i].bid, k_nearestEven, &g_flags); }},
    {"div", [](int i) { DecDiv((*g_a)[i].ours, (*g_b)[i].ours, g_ours); },
     [](int i) { g_bid = bid64_div((*g_a)[i].bid, (*g_b)[i].bid, k_nearestEven, &g_flags); }},
    {"sqrt", [](int i) { DecSqrt((*g_a)[i].ours, g_ours); },
     [](int i) { g_bid = bid64_sqrt((*g_a)[i].bid, k_nearestEven, &g_flags); }},
    {"sin", [](int i) { DecSin((*g_a)[i].ours, g_ours, g_mode); },
     [](int i) { g_bid = bid64_sin(ToRadians((*g_a)[i].bid), k_nearestEven, &g_flags); }},
    {"cos", [](int i) { DecCos((*g_a)[i].ours, g_ours, g_mode); },
     [](int i) { g_bid = bid64_cos(ToRadians((*g_a)[i].bid), k_nearestEven, &g_flags); }},
    {"tan", [](int i) { DecTan((*g_a)[i].ours, g_ours, g_mode); },
     [](int i) { g_bid = bid64_tan(ToRadians((*g_a)[i].bid), k_nearestEven, &g_flags); }},
    {"atan",
     [](int i) {
         DecNormalize(DecArcTrigKernel((*g_a)[i].ours, g_ours, k_decTrigTan, k_decAngleRadians),
                      g_ours);
     },
     [](int i) { g_bid = bid64_atan((*g_a)[i].bid, k_nearestEven, &g_flags); }},
    {"ln", [](int i) { DecNormalize(DecLn((*g_a)[i].ours, g_ours), g_ours); },
     [](int i) { g_bid = bid64_log((*g_a)[i].bid, k_nearestEven, &g_flags); }},
    {"exp", [](int i) { DecExpValue((*g_a)[i].ours, g_ours); },
     [](int i) { g_bid = bid64_exp((*g_a)[i].bid, k_nearestEven, &g_flags); }},
    {"pow", [](int i) { DecPow((*g_a)[i].ours, (*g_b)[i].ours, g_ours); },
     [](int i) { g_bid = bid64_pow((*g_a)[i].bid, (*g_b)[i].bid, k_nearestEven, &g_flags); }},
    {"powint", [](int i) { DecPow((*g_a)[i].ours, (*g_b)[i].ours, g_ours); },
     [](int i) { g_bid = bid64_pow((*g_a)[i].bid, (*g_b)[i].bid, k_nearestEven, &g_flags); }},
    {"parse",
     [](int i) {
         DecParse((*g_a)[i].text.c_str(), g_ours, nullptr, true, '.', 0);
         DecNormalize(0, g_ours);
     },
     [](int i) {
         g_bid =
             bid64_from_string(const_cast<char*>((*g_a)[i].text.c_str()), k_nearestEven, &g_flags);
     }},
    {"format",
     [](int i) {
         DecFormat((*g_a)[i].ours, g_text, DecFormatChars(u'.', 0, u'E', u' '), 0x000C1010u,
                   k_decFmtStandard | k_decFmtNoLeadingZero);
     },
     [](int i) { bid64_to_string(g_text, (*g_a)[i].bid, &g_flags); }},
    // The UTF-16 form the calculator's screens use (BID64 has only the 8-bit one).
    {"formatw",
     [](int i) {
         DecFormatW((*g_a)[i].ours, g_text16, DecFormatChars(u'.', 0, u'E', u' '), 0x000C1010u,
                    k_decFmtStandard | k_decFmtNoLeadingZero);
     },
     [](int i) { bid64_to_string(g_text, (*g_a)[i].bid, &g_flags); }},
    // The same on a line 40 wide.
    {"formatw40",
     [](int i) {
         DecFormatW((*g_a)[i].ours, g_text16, DecFormatChars(u'.', 0, u'E', u' '), 0x000C2810u,
                    k_decFmtStandard | k_decFmtNoLeadingZero);
     },
     [](int i) { bid64_to_string(g_text, (*g_a)[i].bid, &g_flags); }},
    // The complex product, and BID64's same formula in its real operations.
    {"cmul",
     [](int i) {
         static TDecComplex r;
         const int j = (i + 1) % k_batch;
         const TDecComplex x{(*g_a)[i].ours, (*g_b)[i].ours}, y{(*g_a)[j].ours, (*g_b)[j].ours};
         DecComplexMulRaw(x, y, r);
     },
     [](int i) {
         const int j = (i + 1) % k_batch;
         const BID_UINT64 re =
             bid64_sub(bid64_mul((*g_a)[i].bid, (*g_a)[j].bid, k_nearestEven, &g_flags),
                       bid64_mul((*g_b)[i].bid, (*g_b)[j].bid, k_nearestEven, &g_flags),
                       k_nearestEven, &g_flags);
         g_bid = bid64_add(bid64_mul((*g_a)[i].bid, (*g_b)[j].bid, k_nearestEven, &g_flags),
                           bid64_mul((*g_b)[i].bid, (*g_a)[j].bid, k_nearestEven, &g_flags),
                           k_nearestEven, &g_flags) ^
                 re;
     }},
};

// The operand sets of the side-by-side benchmark, operation by operation.
void ChooseOperands(const char* name) {
    g_a = &Mixed(0);
    g_b = &Mixed(1);
    if (!std::strcmp(name, "sqrt")) g_a = &Positive();
    if (!std::strcmp(name, "sin") || !std::strcmp(name, "cos") || !std::strcmp(name, "tan"))
        g_a = &UserAngles();
    if (!std::strcmp(name, "ln")) g_a = &LogArguments();
    if (!std::strcmp(name, "parse") || !std::strcmp(name, "format") ||
        !std::strcmp(name, "formatw") || !std::strcmp(name, "formatw40"))
        g_a = &TextOperands();
    if (!std::strcmp(name, "exp")) g_a = &Exponents();
    if (!std::strcmp(name, "powint")) {
        g_a = &PowerBases();
        g_b = &IntegerExponents();
    }
    if (!std::strcmp(name, "pow")) {
        g_a = &Bases();
        g_b = &Powers();
    }
}

[[gnu::noipa]] void RunOurs(TCall call, int reps) {
    for (int r = 0; r < reps; ++r)
        for (int i = 0; i < k_batch; ++i) call(i);
}
[[gnu::noipa]] void RunBid(TCall call, int reps) {
    for (int r = 0; r < reps; ++r)
        for (int i = 0; i < k_batch; ++i) call(i);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help")) {
        std::printf(
            "usage: bench_bid64_count OP [REPS]\n  runs OP REPS times (default 4) over %d operands "
            "in RunOurs, then in RunBid\n  OP:",
            k_batch);
        for (const TOp& op : k_ops) std::printf(" %s", op.name);
        std::printf("\n");
        return argc < 2 ? 2 : 0;
    }
    const int reps = argc > 2 ? std::atoi(argv[2]) : 4;
    g_mode = argc > 3 ? std::atoi(argv[3]) : k_decAngleRadians;
    if (g_mode == k_decAngleDegrees || g_mode == k_decAngleGrads)
        g_perUnit = bid64_from_string(
            const_cast<char*>(g_mode == k_decAngleDegrees ? "0.01745329251994329576923690768489"
                                                          : "0.01570796326794896619231321691640"),
            k_nearestEven, &g_flags);
    for (const TOp& op : k_ops) {
        if (std::strcmp(op.name, argv[1]) != 0) continue;
        ChooseOperands(op.name);
        RunOurs(op.ours, reps);
        RunBid(op.bid, reps);
        return 0;
    }
    std::fprintf(stderr, "bench_bid64_count: unknown operation %s\n", argv[1]);
    return 2;
}
