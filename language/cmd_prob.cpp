// The probability commands: combinations and permutations, the upper-tail probabilities and
// the densities, distribution functions and inverses of the distribution family.

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_distributions.h"
#include "decimal/num_random_gamma.h"
#include "language/cmd_value_commands.h"
#include "language/eval_host.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_support.h"

namespace {

// The status and raw value go through DecNormalize together, so a result is rounded once, at the
// very end. The status that comes back, not the one passed in, decides what ObjFromDecResult
// builds.
TQVObj* Rounded(TDecStatus status, TDecimal& value) {
    status = DecNormalize(status, value);
    return ObjFromDecResult(status, value);
}

// The first n arguments as decimals; false when one does not read.
bool ReadAll(TQVObj** args, int n, TDecimal* out) {
    // Stops at the first argument that does not read and leaves the later entries of `out` unset,
    // so callers must not use the array after false. `out` needs room for n values.
    for (int i = 0; i < n; ++i) {
        if (!ObjGetReal(args[i], &out[i])) return false;
    }
    return true;
}

using TFunc2 = TDecStatus (*)(const TDecimal&, const TDecimal&, TDecimal&);
using TFunc3 = TDecStatus (*)(const TDecimal&, const TDecimal&, const TDecimal&, TDecimal&);

// A library routine over the arguments in order, rounded; `readError` when one does not read.
TQVObj* Call2(TFunc2 f, TQVObj** args, int count, int readError) {
    // The count is tested before ReadAll, which trusts n and would otherwise index past the
    // arguments given.
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    TDecimal v[2], out{};
    if (!ReadAll(args, 2, v)) return ObjErrorObject(readError);
    // Rounded takes `out` by reference, so the order in which the two arguments are evaluated does
    // not matter: f has filled it before Rounded's body runs.
    return Rounded(f(v[0], v[1], out), out);
}

TQVObj* Call3(TFunc3 f, TQVObj** args, int count, int readError) {
    if (count != 3) return ObjErrorObject(k_errBadArgumentCount);
    TDecimal v[3], out{};
    if (!ReadAll(args, 3, v)) return ObjErrorObject(readError);
    return Rounded(f(v[0], v[1], v[2], out), out);
}

// The normal commands' arguments: x alone (mean 0, sigma 1) or mean, sigma, x.
bool NormalArguments(TQVObj** args, int count, TDecimal& mean, TDecimal& sigma, TDecimal& x,
                     TQVObj** error) {
    *error = nullptr;
    // Two arguments are refused, since mean and sigma come only as a pair. `*error` is set exactly
    // when the result is false, and callers return it unchanged.
    if (count != 1 && count != 3) {
        *error = ObjErrorObject(k_errBadArgumentCount);
        return false;
    }
    mean = DecConstTable[k_decConstZero];
    sigma = DecConstTable[k_decConstOne];
    TDecimal v[3];
    if (!ReadAll(args, count, v)) {
        *error = ObjErrorObject(k_errInvalidInput);
        return false;
    }
    if (count == 3) mean = v[0], sigma = v[1];
    // x is the last argument in both forms: v[0] for one argument, v[2] for three.
    x = v[count - 1];
    return true;
}

// NumNormalUpperTail and NumNormalIcdf are given the variance, while NumNormalPdf is given sigma
// itself. The commands that take sigma therefore square it here first; the product stays raw, as
// the final result is rounded later.
TDecimal Squared(const TDecimal& sigma) {
    TDecimal out{};
    DecMulRaw(sigma, sigma, out);
    return out;
}

// Adapts the argument order: the command is written (n, k, p), the library routine wants (n, p,
// k). Passing NumBinomialPdf straight to Call3 would swap k and p.
TDecStatus BinomialPdf(const TDecimal& n, const TDecimal& k, const TDecimal& p, TDecimal& out) {
    return NumBinomialPdf(n, p, k, out);
}

// Points at the host's two seed words. NumRandom is handed this pointer for each draw, and
// CmdRandSeed overwrites both words through it.
uint32_t* Seed() { return EvalHost().m_randomSeed(); }

// The integer lo + floor(r (hi - lo + 1)) of two integer objects.
TQVObj* RandomInteger(const TDecimal& r, int64_t a, int64_t b) {
    // The bounds may come in either order. With a = 6, b = 1 and r = 0.5: lo = 1, hi = 6, the span
    // is 6, r times the span is 3, and the result is 1 + 3 = 4.
    int64_t lo = a < b ? a : b, hi = a < b ? b : a;
    TDecimal span{}, scaled{}, whole{};
    // The + 1 makes hi itself reachable: for 1 to 6, r = 0.99 gives 5.94, cut to 5, so the result
    // is 6.
    DecFromInt64(hi - lo + 1, span);
    DecMul(r, span, scaled);
    DecIntPart(scaled, whole);
    return ObjNewInt64(lo + DecToInt64(whole));
}

// a + r (b - a), each step rounded, with a <= b.
TQVObj* RandomReal(const TDecimal& r, const TDecimal& a, const TDecimal& b) {
    // With a = 2, b = 4 and r = 0.25 the span is 2, the scaled part 0.5 and the result 2.5.
    TDecimal span{}, scaled{}, out{};
    DecSub(b, a, span);
    DecMul(r, span, scaled);
    TDecStatus status = DecAdd(a, scaled, out);
    return ObjFromDecResult(status, out);
}

// One item of the range forms: integers when both bounds are integer objects.
TQVObj* RandomInRange(const TDecimal& r, const TQVObj* a, const TQVObj* b) {
    // The kind of the objects decides, not their values: one real bound is enough to send the pair
    // to the real branch, where results may have fractions.
    if (ObjIsInteger(a) && ObjIsInteger(b)) {
        return RandomInteger(r, ObjIntegerValue(a), ObjIntegerValue(b));
    }
    TDecimal x{}, y{};
    if (!ObjGetReal(a, &x) || !ObjGetReal(b, &y)) return ObjErrorObject(k_errBadArgumentType);
    // RandomReal expects the smaller bound first, so reversed bounds are swapped here.
    if (DecLess(y, x)) return RandomReal(r, y, x);
    return RandomReal(r, x, y);
}

// `r` is a private copy that carries the current draw from item to item; it arrives holding the
// draw CmdRandom already made.
TQVObj* RandomList(TDecimal r, TQVObj** args) {
    TDecimal n{};
    // The item count may be any number object with a whole value; a fraction is a type error,
    // while a whole count outside 1 to k_objListMaxItems is invalid input.
    if (!ObjGetReal(args[0], &n) || !DecIsInteger(n)) return ObjErrorObject(k_errBadArgumentType);
    int64_t items = DecToInt64(n);
    if (n.m_kind < 0 || items < 1 || items > k_objListMaxItems) {
        return ObjErrorObject(k_errInvalidInput);
    }
    TQVObj* list = ObjNewList(int(items));
    if (ObjIsError(list)) return list;
    for (int i = 0; i < items; ++i) {
        TQVObj* item = RandomInRange(r, args[1], args[2]);
        if (ObjIsError(item)) {
            // Bounds are checked only as items are made, so bad ones show up here; the partly
            // filled list is given up before the item's error is returned.
            ObjFreeIfUnused(list);
            return item;
        }
        ObjSetItemRelease(list, i, item);
        // Drawing after each item means that a list of 3 advances the seed four times, counting
        // CmdRandom's first draw. Moving this call would change the sequence that follows a given
        // seed.
        NumRandom(r, Seed());
    }
    return list;
}

}  // namespace

TQVObj* CmdComb(const TCmdRecord*, TQVObj** args, int count) {
    // The command takes n then k, NumCombPerm takes k then n, so the lambda swaps them. The final
    // flag selects permutations: with n = 5 and k = 2, false gives 10 and true gives 20.
    return Call2([](const TDecimal& n, const TDecimal& k,
                    TDecimal& out) { return NumCombPerm(k, n, out, false); },
                 args, count, k_errBadArgumentType);
}

TQVObj* CmdPerm(const TCmdRecord*, TQVObj** args, int count) {
    return Call2([](const TDecimal& n, const TDecimal& k,
                    TDecimal& out) { return NumCombPerm(k, n, out, true); },
                 args, count, k_errBadArgumentType);
}

TQVObj* CmdRandom(const TCmdRecord*, TQVObj** args, int count) {
    // A wrong count returns before the draw, so it is the one refusal that leaves the seed alone.
    if (count < 0 || count > 3) return ObjErrorObject(k_errBadArgumentCount);
    // The draw comes first, so the seed advances even when the arguments are refused.
    TDecimal r{};
    NumRandom(r, Seed());
    if (count == 0) return ObjNewReal(r, 0);
    if (count == 1) {
        const TQVObj* x = args[0];
        // A single integer is a bound with 0 as the other end, both included: 6 can give seven
        // values, 0 to 6, and -5 gives -5 to 0.
        if (ObjIsInteger(x)) return RandomInteger(r, 0, ObjIntegerValue(x));
        if (!ObjIsReal(x)) return ObjErrorObject(k_errBadArgumentType);
        TDecimal out{};
        return ObjFromDecResult(DecMul(r, *ObjReal(x), out), out);
    }
    if (count == 2) return RandomInRange(r, args[0], args[1]);
    return RandomList(r, args);
}

TQVObj* CmdRandSeed(const TCmdRecord*, TQVObj** args, int count) {
    if (count < 0 || count > 1) return ObjErrorObject(k_errBadArgumentCount);
    TDecimal x{};
    if (count == 0)
        DecFromUInt32(EvalHost().m_ticks(), x);
    else if (!ObjGetReal(args[0], &x))
        return ObjErrorObject(k_errBadArgumentType);
    // The seed is touched only after the argument has been read, so a refused argument leaves the
    // running sequence as it was.
    uint32_t* words = Seed();
    // Zero bypasses NumRandSeed and clears both words. The low half goes into words[0] and the
    // high half into words[1].
    uint64_t seed = DecIsZero(x) ? 0 : NumRandSeed(x);
    words[0] = uint32_t(seed);
    words[1] = uint32_t(seed >> 32);
    return ObjStaticOne();
}

// The upper-tail commands answer k_errBadArgumentType for an unreadable argument; the density,
// distribution and inverse commands below answer k_errInvalidInput. Keep the two groups apart when
// sharing code.
TQVObj* CmdUtpc(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    TDecimal v[2], p{};
    if (!ReadAll(args, 2, v)) return ObjErrorObject(k_errBadArgumentType);
    return Rounded(NumChiSquareUpperTail(v[0], v[1], p), p);
}

TQVObj* CmdUtpf(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 3) return ObjErrorObject(k_errBadArgumentCount);
    TDecimal v[3], p{};
    if (!ReadAll(args, 3, v)) return ObjErrorObject(k_errBadArgumentType);
    return Rounded(NumFisherUpperTail(v[0], v[1], v[2], p), p);
}

TQVObj* CmdUtpn(const TCmdRecord*, TQVObj** args, int count) {
    // The arguments go through unchanged, so the second one is the variance here, unlike NORMALD's
    // sigma.
    return Call3(NumNormalUpperTail, args, count, k_errBadArgumentType);
}

// P(T > |t|): half the two-sided tail, so UTPT(df, -t) equals UTPT(df, t).
TQVObj* CmdUtpt(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    TDecimal v[2], p{}, out{};
    if (!ReadAll(args, 2, v)) return ObjErrorObject(k_errBadArgumentType);
    TDecStatus status = NumStudentTwoTail(v[0], v[1], p);
    // A failed tail must leave here, because halving returns a status of its own that would
    // replace the failure.
    if (!DecStatusOk(status)) return ObjErrorObject(status);
    return Rounded(DecHalveRaw(p, out), out);
}

TQVObj* CmdNormald(const TCmdRecord*, TQVObj** args, int count) {
    TDecimal mean{}, sigma{}, x{}, out{};
    TQVObj* error = nullptr;
    if (!NormalArguments(args, count, mean, sigma, x, &error)) return error;
    return Rounded(NumNormalPdf(x, mean, sigma, out), out);
}

// P(X <= x) as the upper tail at x reflected about the mean.
TQVObj* CmdNormaldCdf(const TCmdRecord*, TQVObj** args, int count) {
    TDecimal mean{}, sigma{}, x{}, twice{}, reflected{}, out{};
    TQVObj* error = nullptr;
    if (!NormalArguments(args, count, mean, sigma, x, &error)) return error;
    // With mean 100 and x = 115, twice is 200 and the reflected point 85; by symmetry P(X > 85)
    // equals P(X <= 115). Taking a tail directly also keeps the digits of a tiny probability,
    // which 1 - tail would cancel.
    DecDoubleRaw(mean, twice);
    DecAddSubRaw(twice, x, reflected, true);
    return Rounded(NumNormalUpperTail(mean, Squared(sigma), reflected, out), out);
}

TQVObj* CmdNormaldIcdf(const TCmdRecord*, TQVObj** args, int count) {
    TDecimal mean{}, sigma{}, p{}, out{};
    TQVObj* error = nullptr;
    // The last argument is a probability here; it travels through the slot the other normal
    // commands use for x.
    if (!NormalArguments(args, count, mean, sigma, p, &error)) return error;
    return Rounded(NumNormalIcdf(mean, Squared(sigma), p, out), out);
}

TQVObj* CmdBinomial(const TCmdRecord*, TQVObj** args, int count) {
    // From here on each command is one routine behind Call2 or Call3, which pass arguments in the
    // order written. A routine with another order needs an adapter such as BinomialPdf.
    return Call3(BinomialPdf, args, count, k_errInvalidInput);
}
TQVObj* CmdBinomialCdf(const TCmdRecord*, TQVObj** args, int count) {
    return Call3(NumBinomialCdf, args, count, k_errInvalidInput);
}
TQVObj* CmdChisquare(const TCmdRecord*, TQVObj** args, int count) {
    return Call2(NumChiSquarePdf, args, count, k_errInvalidInput);
}
TQVObj* CmdChisquareCdf(const TCmdRecord*, TQVObj** args, int count) {
    return Call2(NumChiSquareCdf, args, count, k_errInvalidInput);
}
TQVObj* CmdChisquareIcdf(const TCmdRecord*, TQVObj** args, int count) {
    // No range check is made on the probability or the other parameter here; the routine's status,
    // passed on by Rounded, is what turns into an error.
    return Call2(NumChiSquareIcdf, args, count, k_errInvalidInput);
}
TQVObj* CmdFisher(const TCmdRecord*, TQVObj** args, int count) {
    return Call3(NumFisherPdf, args, count, k_errInvalidInput);
}
TQVObj* CmdFisherCdf(const TCmdRecord*, TQVObj** args, int count) {
    return Call3(NumFisherCdf, args, count, k_errInvalidInput);
}
TQVObj* CmdFisherIcdf(const TCmdRecord*, TQVObj** args, int count) {
    return Call3(NumFisherIcdf, args, count, k_errInvalidInput);
}
TQVObj* CmdPoisson(const TCmdRecord*, TQVObj** args, int count) {
    return Call2(NumPoissonPdf, args, count, k_errInvalidInput);
}
TQVObj* CmdPoissonCdf(const TCmdRecord*, TQVObj** args, int count) {
    return Call2(NumPoissonCdf, args, count, k_errInvalidInput);
}
TQVObj* CmdStudent(const TCmdRecord*, TQVObj** args, int count) {
    return Call2(NumStudentPdf, args, count, k_errInvalidInput);
}
TQVObj* CmdStudentCdf(const TCmdRecord*, TQVObj** args, int count) {
    return Call2(NumStudentCdf, args, count, k_errInvalidInput);
}
TQVObj* CmdStudentIcdf(const TCmdRecord*, TQVObj** args, int count) {
    return Call2(NumStudentIcdf, args, count, k_errInvalidInput);
}
