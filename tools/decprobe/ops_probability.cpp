// The decprobe operations of the probability library, the distributions and the time value
// of money; operands in the order the routines take them (see the usage text).
#include <algorithm>
#include <array>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_distributions.h"
#include "decimal/num_random_gamma.h"
#include "decimal/num_tvm.h"
#include "probe_ops.h"

namespace {

// Reads exactly N operands.
template <size_t N>
bool ReadAll(std::span<const std::string_view> operands, std::array<TDecimal, N>& values) {
    // N is deduced from the caller's array, so the array size alone fixes the operand count. On a
    // bad operand the earlier slots are already filled, and the callers return without using them.
    if (operands.size() != N) return false;
    for (size_t i = 0; i < N; ++i)
        if (!ProbeReadDecimal(operands[i], values[i])) return false;
    return true;
}

template <TDecStatus (*Op)(const TDecimal&, const TDecimal&, const TDecimal&, TDecimal&)>
bool Ternary(std::span<const std::string_view> operands, std::string& answer) {
    std::array<TDecimal, 3> v;
    if (!ReadAll(operands, v)) return false;
    TDecimal result;
    // The result starts at zero so that an error return that writes nothing still prints a defined
    // value.
    DecSetZero(result);
    answer = ProbeAnswer(result, Op(v[0], v[1], v[2], result));
    return true;
}

// One routine counts both ways, and the flag decides whether order matters: choosing 2 from 5
// gives 10 combinations but 20 permutations.
template <bool Permutations>
bool CombPerm(std::span<const std::string_view> operands, std::string& answer) {
    std::array<TDecimal, 2> v;
    if (!ReadAll(operands, v)) return false;
    TDecimal result;
    DecSetZero(result);
    answer = ProbeAnswer(result, NumCombPerm(v[0], v[1], result, Permutations));
    return true;
}

bool Fact(std::span<const std::string_view> o, std::string& a) { return ProbeUnary(o, a, NumFactorial); }
bool Gamma(std::span<const std::string_view> o, std::string& a) { return ProbeUnary(o, a, NumGamma); }
bool LnGamma(std::span<const std::string_view> o, std::string& a) { return ProbeUnary(o, a, NumLnGamma); }

// The seven TVM operands besides the solved one, which `solve` receives in its place.
enum class TTvmTarget { k_n, k_pv, k_pmt, k_fv };

template <TTvmTarget Target>
bool TvmSolve(std::span<const std::string_view> operands, std::string& answer) {
    std::array<TDecimal, 7> v;
    if (!ReadAll(operands, v)) return false;
    // The last operand is the payment timing, which the solvers take as an int and not as a
    // decimal.
    int timing = DecToInt32(v[6]);
    TDecimal r;
    DecSetZero(r);
    TDecStatus st = 0;
    // The six decimal operands keep their order and r takes the place of the unknown, so the
    // operands behind it move up by one. For tvm-pv, v[2] is the payment because r stands in the
    // present value slot, while for tvm-pmt v[2] is the present value.
    switch (Target) {
        case TTvmTarget::k_n: st = NumTvmSolveN(r, v[0], v[1], v[2], v[3], v[4], v[5], timing); break;
        case TTvmTarget::k_pv: st = NumTvmSolvePV(v[0], v[1], r, v[2], v[3], v[4], v[5], timing); break;
        case TTvmTarget::k_pmt: st = NumTvmSolvePMT(v[0], v[1], v[2], r, v[3], v[4], v[5], timing); break;
        case TTvmTarget::k_fv: st = NumTvmSolveFV(v[0], v[1], v[2], v[3], r, v[4], v[5], timing); break;
    }
    answer = ProbeAnswer(r, st);
    return true;
}

// N, the seed I%YR, PV, PMT, FV, P/YR, C/YR, S and an optional odd-period mode.
bool TvmIyr(std::span<const std::string_view> operands, std::string& answer) {
    std::array<TDecimal, 9> v;
    // With eight operands the ninth value, the odd-period mode, is set to zero. Any count other
    // than eight or nine fails in ReadAll.
    if (operands.size() == 8) {
        std::array<TDecimal, 8> w;
        if (!ReadAll(operands, w)) return false;
        std::copy(w.begin(), w.end(), v.begin());
        DecSetZero(v[8]);
    } else if (!ReadAll(operands, v)) {
        return false;
    }
    // This copy carries the seed into the solver and the solution out of it, so after a failure
    // the answer shows whatever the solver left there.
    TDecimal iyr = v[1];
    TDecStatus st = NumTvmSolveIYR(v[0], iyr, v[2], v[3], v[4], v[5], v[6], DecToInt32(v[7]),
                                   nullptr, DecToInt32(v[8]));
    answer = ProbeAnswer(iyr, st);
    return true;
}

// ProbeBinary takes a function pointer, so these routines need only a thin function with the
// signature of ProbeOp::run. The macro writes that function and is undefined after its last use.
#define PROBE_BINARY(name, fn) \
    bool name(std::span<const std::string_view> o, std::string& a) { return ProbeBinary(o, a, fn); }
PROBE_BINARY(PoissonPdf, NumPoissonPdf)
PROBE_BINARY(PoissonCdf, NumPoissonCdf)
PROBE_BINARY(ChiSquareCdf, NumChiSquareCdf)
PROBE_BINARY(ChiSquareIcdf, NumChiSquareIcdf)
PROBE_BINARY(StudentCdf, NumStudentCdf)
PROBE_BINARY(StudentIcdf, NumStudentIcdf)
#undef PROBE_BINARY

constexpr ProbeOp k_probabilityOps[] = {
    {"fact", Fact},
    {"comb", CombPerm<false>},
    {"perm", CombPerm<true>},
    {"gamma", Gamma},
    {"lngamma", LnGamma},
    {"normcdf", Ternary<NumNormalUpperTail>},
    {"normicdf", Ternary<NumNormalIcdf>},
    {"binompdf", Ternary<NumBinomialPdf>},
    {"binomcdf", Ternary<NumBinomialCdf>},
    {"poisspdf", PoissonPdf},
    {"poisscdf", PoissonCdf},
    {"chi2cdf", ChiSquareCdf},
    {"chi2icdf", ChiSquareIcdf},
    {"tcdf", StudentCdf},
    {"ticdf", StudentIcdf},
    {"fcdf", Ternary<NumFisherCdf>},
    {"ficdf", Ternary<NumFisherIcdf>},
    {"tvm-n", TvmSolve<TTvmTarget::k_n>},
    {"tvm-iyr", TvmIyr},
    {"tvm-pv", TvmSolve<TTvmTarget::k_pv>},
    {"tvm-pmt", TvmSolve<TTvmTarget::k_pmt>},
    {"tvm-fv", TvmSolve<TTvmTarget::k_fv>},
};

}  // namespace

// The span points at a static table and remains valid after the call.
std::span<const ProbeOp> ProbeProbabilityOps() { return k_probabilityOps; }
