// Amortization: the principal and interest parts of a range of payments, simulated with
// rounded payments and balances or by the closed form, and the table walk over a schedule.
#include "decimal/num_arith.h"
#include "decimal/num_tvm.h"

using namespace num;

namespace {

constexpr int k_maxSimulatedPlaces = 10;

TDecimal RoundToPlaces(const TDecimal& x, int places) {
    TDecimal r{};
    DecRoundTo(x, places, r, 0);
    return r;
}

// The balance before payment `first` and after payment `last` (1-based) of the simulated
// schedule: every balance and the payment rounded to `places` decimals.
void SimulateRange(int first, int last, const TDecimal& rate, const TDecimal& pv,
                   const TDecimal& pmt, int timing, int places, TDecimal& before,
                   TDecimal& after, TDecimal& payment) {
    // The rounded payment also goes back to the caller, whose interest total must use the same
    // amount the balances were built from.
    payment = RoundToPlaces(pmt, places);
    TDecimal growth = Add(k_one, rate);
    TDecimal balance = pv;
    // Starts at 1 even for a late range, since each rounded balance depends on the one before.
    // With PV 1000, rate 0.01, payment -100 and timing 0, the balance goes 1000, 910.00, 819.10.
    // `before` is set only if first <= last.
    for (int k = 1; k <= last; ++k) {
        if (k == first) before = balance;
        // With payments at the beginning, payment 1 falls before any interest has accrued.
        if (k != 1 || timing == 0) balance = RoundToPlaces(Mul(balance, growth), places);
        balance = RoundToPlaces(Add(balance, payment), places);
    }
    after = balance;
}

}  // namespace

TDecStatus NumTvmBalance(const TDecimal& k, const TDecimal& rate, const TDecimal& pv,
                         const TDecimal& pmt, int timing, TDecimal& out) {
    if (Lt(k, k_one)) return Put(0, Neg(pv), out);
    TDecimal periods = k, start = pv;
    // A payment at the beginning merges with PV at once, leaving k - 1 periods of growth for the
    // sum; k = 1 gives PV + PMT.
    if (timing != 0) {
        periods = Sub(k, k_one);
        start = Add(pv, pmt);
    }
    TDecimal u{}, um1{}, b{};
    TDecStatus st = NumTvmFactors(rate, periods, false, u, um1, b);
    if (!DecStatusOk(st)) return Put(st, k_nan, out);
    return Put(1, Neg(Add(Mul(pmt, b), Mul(start, u))), out);
}

TDecStatus NumTvmAmortize(TDecimal& first, const TDecimal& count, const TDecimal& n,
                          const TDecimal& iyr, TDecimal& pv, const TDecimal& pmt,
                          const TDecimal& pyr, const TDecimal& cyr, int timing,
                          TDecimal& principal, TDecimal& interest, int places) {
    // Cleared before the checks, so rejected input leaves both parts zero, with `first` and `pv`
    // untouched.
    Put(0, k_zero, principal);
    Put(0, k_zero, interest);
    TDecimal rate{};
    TDecStatus st = NumTvmCheckInputs(n, iyr, pv, pmt, k_zero, pyr, cyr, rate);
    if (!DecStatusOk(st)) return st;
    if (!IsFinite(first) || !IsFinite(count) || !DecIsInteger(first) || !DecIsInteger(count) ||
        Lt(first, k_one) || Gt(first, n) || Lt(count, k_one))
        return k_numTvmInvalidN;
    TDecimal last = Sub(Add(first, count), k_one);
    // A fractional N ends at its whole part: N = 10.5, first 8 and count 5 give 12, cut to 10.
    if (Gt(last, n)) last = IntPart(n);
    TDecimal before{}, after{}, payment{};
    // The test is on the last payment, not the length of the range, so the loop is bounded and
    // `last` fits an int.
    if (Gt(last, FromInt(k_numTvmSimulatedPayments)) || places > k_maxSimulatedPlaces) {
        NumTvmBalance(Sub(first, k_one), rate, pv, pmt, timing, before);
        NumTvmBalance(last, rate, pv, pmt, timing, after);
        // NumTvmBalance returns the balance with its sign reversed; this restores the sign of PV.
        before = Neg(before);
        after = Neg(after);
        DecZeroIfNegligible(after, pv);
        payment = pmt;
    } else {
        SimulateRange(DecToInt32(first), DecToInt32(last), rate, pv, pmt, timing, places, before,
                      after, payment);
    }
    // Interest is what the payments leave after principal: 1000 falling to 819.10 over two
    // payments of -100 gives principal -180.90 and interest -19.10.
    TDecimal part = Sub(after, before);
    TDecimal payments = Add(Sub(last, first), k_one);
    TDecimal sum{};
    st = DecAddSubRaw(Mul(payment, payments), part, sum, true);
    Round(DecStatusOk(st) ? st : 1, sum, interest);
    Round(1, part, principal);
    Round(1, after, pv);
    Round(0, last, first);
    return 0;
}

TDecStatus NumTvmAmortizeTable(const TDecimal& first, const TDecimal& count, const TDecimal& n,
                               const TDecimal& iyr, const TDecimal& pv, const TDecimal& pmt,
                               const TDecimal& pyr, const TDecimal& cyr, int timing, int places,
                               TTvmRowFn row, void* userData) {
    if (row == nullptr) return 0;
    TDecimal start = first;
    // Each row restarts from the loan's own PV: the range simulation runs from payment 1.
    while (Le(start, n)) {
        // NumTvmAmortize overwrites its first and PV arguments, so each row passes copies and
        // keeps its starting number in rowFirst.
        TDecimal rowFirst = start, last = start, balance = pv, principal, interest;
        TDecStatus st = NumTvmAmortize(last, count, n, iyr, balance, pmt, pyr, cyr, timing,
                                       principal, interest, places);
        if (!DecStatusOk(st)) return st;
        st = row(userData, rowFirst, last, balance, principal, interest);
        if (!DecStatusOk(st)) return st;
        // For N = 30 and count 12 the rows are 1-12, 13-24 and 25-30, ending here.
        if (!Lt(last, n)) break;
        start = Add(last, k_one);
    }
    return 0;
}
